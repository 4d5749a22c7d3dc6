/*
 * Adds a static type to an untyped weak reference, which itself decides whether the object can
 * still be reached. Objects go in as const T* and come back out through a cast to T*.
 */
#pragma once

#include <type_traits>
#include "HAL/Platform.h"
#include "Templates/TypeHash.h"

struct FWeakObjectPtr;

// A typed weak object reference over FWeakObjectPtr (declared in CoreUObject).
template<class T, class TWeakObjectPtrBase = FWeakObjectPtr>
struct TWeakObjectPtr
{
	TWeakObjectPtr() = default;
	TWeakObjectPtr(TYPE_OF_NULLPTR) {}
	// Admitting only pointers that convert to T* is what makes the unchecked cast in Get correct.
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object) : WeakPtr(static_cast<const T*>(Object)) {}
	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) : WeakPtr(Other.GetWeakPtrBase()) {}

	template<typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object) { WeakPtr = static_cast<const T*>(Object); return *this; }

	T* Get() const { return static_cast<T*>(WeakPtr.Get()); }
	T* Get(bool bEvenIfPendingKill) const { return static_cast<T*>(WeakPtr.Get(bEvenIfPendingKill)); }
	// Looks the object up again on each use and does not test for null, so check first.
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	bool IsValid() const { return WeakPtr.IsValid(); }
	bool IsStale() const { return WeakPtr.IsStale(); }
	void Reset() { WeakPtr.Reset(); }
	explicit operator bool() const { return IsValid(); }
	bool HasSameIndexAndSerialNumber(const TWeakObjectPtr& Other) const { return WeakPtr.HasSameIndexAndSerialNumber(Other.WeakPtr); }
	bool operator==(const TWeakObjectPtr& Other) const { return WeakPtr == Other.WeakPtr; }
	bool operator!=(const TWeakObjectPtr& Other) const { return !(WeakPtr == Other.WeakPtr); }
	// Resolves the reference first, so one whose object is gone equals a null pointer.
	bool operator==(const T* Other) const { return Get() == Other; }
	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return Ptr.WeakPtr.GetTypeHash(); }

	const TWeakObjectPtrBase& GetWeakPtrBase() const { return WeakPtr; }

private:
	// FWeakObjectPtr is only declared at this point; as a template parameter it need not be
	// complete until the template is instantiated.
	TWeakObjectPtrBase WeakPtr;
};
