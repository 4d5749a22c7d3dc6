#pragma once

#include <unordered_map>
#include <vector>
#include "UObject/Object.h"

// Every live object has a slot here. A slot's serial number changes whenever a new object takes
// it, which is how weak references tell a destroyed object from its successor.
struct FUObjectItem
{
	UObject* Object = nullptr;
	// 0 until the first weak reference to the object asks for one, as in the engine.
	int32 SerialNumber = 0;
	bool bGarbage = false;
	// What the object was hashed under, so it can be unhashed once only its base is left.
	const UObject* Outer = nullptr;
	const UClass* Class = nullptr;
	// Where the object sits in its outer's and its class's bucket.
	int32 OuterSlot = -1;
	int32 ClassSlot = -1;
};

class FUObjectArray
{
public:
	static FUObjectArray& Get();

	// Gives Object a slot and hashes it by outer and by class.
	int32 Allocate(UObject* Object, const UObject* Outer, const UClass* Class);
	void Free(int32 Index);
	FUObjectItem* IndexToObject(int32 Index);
	int32 Num() const { return static_cast<int32>(Items.size()); }
	int32 AllocateSerialNumber(int32 Index);

	// The engine's object hash: the objects directly inside an outer, and the objects of
	// exactly one class, so lookups never walk every object.
	const std::vector<UObject*>* FindObjectsWithOuter(const UObject* Outer) const;
	template<typename FunctionType>
	void ForEachClassWithObjects(FunctionType&& Function) const
	{
		for (const auto& [Class, Objects] : ByClass)
		{
			Function(Class, Objects);
		}
	}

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

	template<typename KeyType>
	void EraseFromBucket(std::unordered_map<KeyType, std::vector<UObject*>>& Buckets, KeyType Key, int32 Slot, int32 FUObjectItem::* SlotOf);

	std::vector<FUObjectItem> Items;
	std::vector<int32> FreeSlots;
	int32 NextSerialNumber = 1;
	std::unordered_multimap<FNameKey, UObject*, FNameKeyHash> ByName;
	// Buckets in no particular order: an object leaves its bucket by taking the last one's slot.
	std::unordered_map<const UObject*, std::vector<UObject*>> ByOuter;
	std::unordered_map<const UClass*, std::vector<UObject*>> ByClass;
};
