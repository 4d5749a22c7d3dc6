#pragma once

#include <functional>
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

// A reference that does not keep its object alive and reads as null once the object is
// destroyed or marked as garbage. It remembers the object's slot and serial number, so a new
// object in the same slot is never mistaken for the old one.
struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(TYPE_OF_NULLPTR) {}
	FWeakObjectPtr(const UObject* Object) { *this = Object; }
	template<typename T>
	FWeakObjectPtr(TObjectPtr<T> Object) { *this = static_cast<const UObject*>(Object.Get()); }

	COREUOBJECT_API void operator=(const UObject* Object);
	template<typename T>
	void operator=(TObjectPtr<T> Object) { *this = static_cast<const UObject*>(Object.Get()); }
	FWeakObjectPtr(const FWeakObjectPtr&) = default;
	FWeakObjectPtr& operator=(const FWeakObjectPtr&) = default;

	UObject* Get() const { return Get(false); }
	COREUOBJECT_API UObject* Get(bool bEvenIfGarbage) const;
	UObject* GetEvenIfUnreachable() const { return Get(true); }
	bool IsValid() const { return Get() != nullptr; }
	bool IsValid(bool bEvenIfGarbage, bool bThreadsafeTest = false) const { (void)bThreadsafeTest; return Get(bEvenIfGarbage) != nullptr; }
	COREUOBJECT_API bool IsStale(bool bIncludingGarbage = true) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE && ObjectSerialNumber == 0; }
	void Reset() { ObjectIndex = INDEX_NONE; ObjectSerialNumber = 0; }
	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	uint32 GetTypeHash() const { return static_cast<uint32>(ObjectIndex) ^ static_cast<uint32>(ObjectSerialNumber); }

	// Equal when set to the same object, or when neither resolves to a live object.
	bool operator==(const FWeakObjectPtr& Other) const
	{
		return HasSameIndexAndSerialNumber(Other) || (!IsValid() && !Other.IsValid());
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

protected:
	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& WeakObjectPtr) { return WeakObjectPtr.GetTypeHash(); }

template<typename UserClass>
struct TUObjectDelegateLiveness
{
	static std::function<bool()> Make(const UserClass* Object)
	{
		FWeakObjectPtr Weak(static_cast<const UObject*>(Object));
		return [Weak]() { return Weak.IsValid(); };
	}
};

#include "UObject/WeakObjectPtrTemplates.h"
