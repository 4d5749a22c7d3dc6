/*
 * Wraps one raw object pointer so that it can be stored, compared, hashed and passed as if it were
 * the pointer itself, without taking ownership. Archives handle it through the stream operator
 * below, which goes by way of UObject*, so an archive that maps one object to another can replace
 * the target.
 */
#pragma once

#include <type_traits>
#include "Serialization/Archive.h"
#include "Templates/TypeHash.h"

class UObject;

// A reference from one object to another. Converts to and compares with raw pointers.
template<typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(TYPE_OF_NULLPTR) {}
	TObjectPtr(T* InObject) : Object(InObject) {}
	// Lets a pointer to a derived class convert to one to its base, and drops out of overload
	// resolution where U* does not convert to T*.
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other) : Object(Other.Get()) {}

	TObjectPtr& operator=(T* InObject) { Object = InObject; return *this; }
	T* Get() const { return Object; }
	operator T*() const { return Object; }
	T* operator->() const { return Object; }
	T& operator*() const { return *Object; }
	explicit operator bool() const { return Object != nullptr; }

	template<typename U>
	bool operator==(const TObjectPtr<U>& Other) const { return Object == Other.Get(); }
	// Non-template, so `Ptr == RawPointer` and its reversed form resolve without ambiguity.
	friend bool operator==(const TObjectPtr& Ptr, const T* Other) { return Ptr.Object == Other; }
	friend bool operator==(const T* Other, const TObjectPtr& Ptr) { return Ptr.Object == Other; }
	friend bool operator==(const TObjectPtr& Ptr, T* Other) { return Ptr.Object == Other; }
	friend bool operator==(T* Other, const TObjectPtr& Ptr) { return Ptr.Object == Other; }
	friend bool operator==(const TObjectPtr& Ptr, TYPE_OF_NULLPTR) { return Ptr.Object == nullptr; }
	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return PointerHash(Ptr.Object); }

	// Lets archives reach the pointer itself, so duplication can redirect it.
	T*& GetRef() { return Object; }

private:
	T* Object = nullptr;
};

// Object pointers must go through operator<< one by one; a raw memory copy would hide the
// references from the archive.
template<typename T>
struct TCanBulkSerialize<TObjectPtr<T>>
{
	static constexpr bool Value = false;
};

template<typename T>
FArchive& operator<<(FArchive& Ar, TObjectPtr<T>& Ptr)
{
	// The archive may replace Raw, so the result is stored back in every case. The cast back to T
	// is unchecked.
	UObject* Raw = static_cast<UObject*>(Ptr.Get());
	Ar << Raw;
	Ptr = static_cast<T*>(Raw);
	return Ar;
}

// Nothing checks the downcast: the caller must know that Obj is a T or null.
template<typename T>
TObjectPtr<T> MakeObjectPtrUnsafe(UObject* Obj) { return TObjectPtr<T>(static_cast<T*>(Obj)); }
