#pragma once

#include <unordered_map>
#include <vector>
#include "UObject/Object.h"

// Every live object has a slot here. A slot's serial number changes whenever a new object takes
// it, which is how weak references tell a destroyed object from its successor.
struct FUObjectItem
{
	UObject* Object = nullptr;
	int32 SerialNumber = 0;
	bool bGarbage = false;
};

class FUObjectArray
{
public:
	static FUObjectArray& Get();

	int32 Allocate(UObject* Object);
	void Free(int32 Index);
	FUObjectItem* IndexToObject(int32 Index);
	int32 Num() const { return static_cast<int32>(Items.size()); }

	// Objects by outer and name, for name lookups and collision checks.
	void AddName(UObject* Object);
	void RemoveName(UObject* Object);
	UObject* FindByOuterAndName(const UObject* Outer, FName Name) const;

private:
	struct FNameKey
	{
		const UObject* Outer;
		int32 Name;
		bool operator==(const FNameKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
	};
	struct FNameKeyHash
	{
		size_t operator()(const FNameKey& Key) const { return std::hash<const void*>()(Key.Outer) ^ (static_cast<size_t>(Key.Name) * 0x9e3779b97f4a7c15ull); }
	};

	std::vector<FUObjectItem> Items;
	std::vector<int32> FreeSlots;
	int32 NextSerialNumber = 1;
	std::unordered_multimap<FNameKey, UObject*, FNameKeyHash> ByName;
};
