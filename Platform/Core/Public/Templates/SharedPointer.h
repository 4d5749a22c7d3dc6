/*
 * Builds owning, non-null and observing pointers on std::shared_ptr and std::weak_ptr, which do
 * the counting and deletion. Ownership enters through a raw pointer, MakeShared or MakeShareable,
 * and conversions and casts then share the same count. A weak pointer gives access only by
 * pinning, which yields a temporary owner. An object that derives from TSharedFromThis can hand
 * out owners of itself, but only once a shared pointer already owns it.
 */
#pragma once

#include <memory>
#include <type_traits>
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

// The mode selects no different counting: both values use std::shared_ptr. It does make separate
// types, and the converting constructors accept only pointers of the same mode.
enum class ESPMode : unsigned char
{
	NotThreadSafe = 0,
	ThreadSafe = 1
};

template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedRef;
template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TSharedPtr;
template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe> class TWeakPtr;

// Shared ownership over std::shared_ptr, with the engine's interface: TSharedPtr may be null,
// TSharedRef never is, TWeakPtr observes.
template<typename ObjectType, ESPMode Mode>
class TSharedPtr
{
public:
	TSharedPtr() = default;
	TSharedPtr(TYPE_OF_NULLPTR) {}
	// Starts a new reference count, so an object that already has an owner must not be passed
	// again as a raw pointer; two counts would each delete it. The count remembers Other, so
	// deletion goes through the type passed in even when ObjectType is a base of it.
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	explicit TSharedPtr(Other* Object) : Ptr(Object) {}
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TSharedPtr(const TSharedPtr<Other, Mode>& InOther) : Ptr(InOther.Ptr) {}
	// Takes over the source's share without changing the count and leaves the source null.
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TSharedPtr(TSharedPtr<Other, Mode>&& InOther) : Ptr(std::move(InOther.Ptr)) {}
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TSharedPtr(const TSharedRef<Other, Mode>& InOther) : Ptr(InOther.Ptr) {}
	explicit TSharedPtr(std::shared_ptr<ObjectType> InPtr) : Ptr(std::move(InPtr)) {}

	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return IsValid(); }
	ObjectType* Get() const { return Ptr.get(); }
	ObjectType* operator->() const { check(IsValid()); return Ptr.get(); }
	ObjectType& operator*() const { check(IsValid()); return *Ptr; }
	void Reset() { Ptr.reset(); }
	// A null pointer reports 0. With several threads the number may be out of date as soon as it
	// is read.
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	TSharedRef<ObjectType, Mode> ToSharedRef() const;

	template<typename Other>
	bool operator==(const TSharedPtr<Other, Mode>& Rhs) const { return Get() == Rhs.Get(); }
	template<typename Other>
	bool operator!=(const TSharedPtr<Other, Mode>& Rhs) const { return Get() != Rhs.Get(); }
	bool operator==(TYPE_OF_NULLPTR) const { return !IsValid(); }
	bool operator!=(TYPE_OF_NULLPTR) const { return IsValid(); }

	friend uint32 GetTypeHash(const TSharedPtr& P) { return PointerHash(P.Get()); }
	const std::shared_ptr<ObjectType>& GetStdPtr() const { return Ptr; }

private:
	// Each instantiation is a separate class, so the converting constructors need friendship to
	// read Ptr from a pointer to another type.
	template<typename, ESPMode> friend class TSharedPtr;
	template<typename, ESPMode> friend class TSharedRef;
	template<typename, ESPMode> friend class TWeakPtr;
	std::shared_ptr<ObjectType> Ptr;
};

template<typename ObjectType, ESPMode Mode>
class TSharedRef
{
public:
	// Null is checked here, on entry, which is why the accessors below dereference without a check
	// of their own.
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	explicit TSharedRef(Other* Object) : Ptr(Object) { check(Ptr); }
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TSharedRef(const TSharedRef<Other, Mode>& InOther) : Ptr(InOther.Ptr) {}
	explicit TSharedRef(std::shared_ptr<ObjectType> InPtr) : Ptr(std::move(InPtr)) { check(Ptr); }

	bool IsValid() const { return true; }
	ObjectType* operator->() const { return Ptr.get(); }
	ObjectType& operator*() const { return *Ptr; }
	ObjectType& Get() const { return *Ptr; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const { return TSharedPtr<ObjectType, Mode>(*this); }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }

	template<typename Other>
	bool operator==(const TSharedRef<Other, Mode>& Rhs) const { return Ptr.get() == Rhs.Ptr.get(); }
	template<typename Other>
	bool operator!=(const TSharedRef<Other, Mode>& Rhs) const { return Ptr.get() != Rhs.Ptr.get(); }
	friend uint32 GetTypeHash(const TSharedRef& R) { return PointerHash(R.Ptr.get()); }
	const std::shared_ptr<ObjectType>& GetStdPtr() const { return Ptr; }

private:
	template<typename, ESPMode> friend class TSharedPtr;
	template<typename, ESPMode> friend class TSharedRef;
	template<typename, ESPMode> friend class TWeakPtr;
	std::shared_ptr<ObjectType> Ptr;
};

// Defined after TSharedRef because the body needs that class to be complete. The new reference
// copies Ptr, so the count rises by one and this pointer keeps its share.
template<typename ObjectType, ESPMode Mode>
TSharedRef<ObjectType, Mode> TSharedPtr<ObjectType, Mode>::ToSharedRef() const
{
	check(IsValid());
	return TSharedRef<ObjectType, Mode>(Ptr);
}

template<typename ObjectType, ESPMode Mode>
class TWeakPtr
{
public:
	TWeakPtr() = default;
	TWeakPtr(TYPE_OF_NULLPTR) {}
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TWeakPtr(const TSharedPtr<Other, Mode>& Shared) : Ptr(Shared.Ptr) {}
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TWeakPtr(const TSharedRef<Other, Mode>& Shared) : Ptr(Shared.Ptr) {}
	template<typename Other, typename = std::enable_if_t<std::is_convertible_v<Other*, ObjectType*>>>
	TWeakPtr(const TWeakPtr<Other, Mode>& Weak) : Ptr(Weak.Ptr) {}

	// Locking tests for life and takes a share in one step. Pin once and test the result; after a
	// separate IsValid call, another thread could release the last owner before the object is
	// used.
	TSharedPtr<ObjectType, Mode> Pin() const { return TSharedPtr<ObjectType, Mode>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	void Reset() { Ptr.reset(); }
	// An expired pointer pins to null, so comparing it with a null address gives true.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

private:
	template<typename, ESPMode> friend class TWeakPtr;
	std::weak_ptr<ObjectType> Ptr;
};

// The standard base holds a weak reference that is filled in when the first shared pointer takes
// the object. Before that, as in the object's own constructor, shared_from_this throws
// std::bad_weak_ptr.
template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	TSharedRef<ObjectType, Mode> AsShared() { return TSharedRef<ObjectType, Mode>(this->shared_from_this()); }
	TSharedRef<const ObjectType, Mode> AsShared() const { return TSharedRef<const ObjectType, Mode>(this->shared_from_this()); }
	TWeakPtr<ObjectType, Mode> AsWeak() { return TWeakPtr<ObjectType, Mode>(AsShared()); }

protected:
	TSharedFromThis() = default;
	// Copying an object must not copy its owner link: the new object starts without one, and
	// assignment leaves the target's link as it was.
	TSharedFromThis(const TSharedFromThis&) {}
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;

	// For a class derived from ObjectType, AsShared would give only a reference to ObjectType.
	// This takes the type from the pointer passed in and casts the shared pointer down to it,
	// keeping the same count.
	template<typename OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* ThisPtr)
	{
		return TSharedRef<OtherType, Mode>(std::static_pointer_cast<OtherType>(ThisPtr->shared_from_this()));
	}
	template<typename OtherType>
	static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* ThisPtr)
	{
		return TSharedRef<const OtherType, Mode>(std::static_pointer_cast<const OtherType>(ThisPtr->shared_from_this()));
	}
};

// The object is built inside std::make_shared, so its constructor must be accessible there. A type
// with a private constructor has to be created by its own code and passed to MakeShareable.
template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<ObjectType, Mode>(std::make_shared<ObjectType>(std::forward<ArgTypes>(Args)...));
}

// Takes ownership of an object made with new and ends its life with plain delete. Call it once per
// object.
template<typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe>
TSharedRef<ObjectType, Mode> MakeShareable(ObjectType* Object)
{
	return TSharedRef<ObjectType, Mode>(std::shared_ptr<ObjectType>(Object));
}

// The cast is unchecked, so the caller must know that the object really is a To. Null stays null,
// and the result shares the source's count.
template<typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> StaticCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return TSharedPtr<To, Mode>(std::static_pointer_cast<To>(In.GetStdPtr()));
}

template<typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> StaticCastSharedRef(const TSharedRef<From, Mode>& In)
{
	return TSharedRef<To, Mode>(std::static_pointer_cast<To>(In.GetStdPtr()));
}

template<typename To, typename From, ESPMode Mode>
TSharedRef<To, Mode> ConstCastSharedRef(const TSharedRef<From, Mode>& In)
{
	return TSharedRef<To, Mode>(std::const_pointer_cast<To>(In.GetStdPtr()));
}

template<typename To, typename From, ESPMode Mode>
TSharedPtr<To, Mode> ConstCastSharedPtr(const TSharedPtr<From, Mode>& In)
{
	return TSharedPtr<To, Mode>(std::const_pointer_cast<To>(In.GetStdPtr()));
}
