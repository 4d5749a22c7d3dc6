/*
 * Adds engine-style method names to std::unique_ptr, which still does the owning and deleting.
 */
#pragma once

#include <memory>
#include "Templates/UnrealTemplate.h"

template<typename T, typename Deleter = std::default_delete<T>>
class TUniquePtr : public std::unique_ptr<T, Deleter>
{
	using Super = std::unique_ptr<T, Deleter>;

public:
	using Super::Super;
	TUniquePtr() = default;
	TUniquePtr(TYPE_OF_NULLPTR) {}
	TUniquePtr(Super&& Other) : Super(std::move(Other)) {}
	/* The cast to the standard base lets its converting move accept a pointer to a derived type. */
	template<typename U, typename D>
	TUniquePtr(TUniquePtr<U, D>&& Other) : Super(std::move(static_cast<std::unique_ptr<U, D>&>(Other))) {}

	bool IsValid() const { return this->get() != nullptr; }
	T* Get() const { return this->get(); }
	/* Gives up ownership without deleting, so the caller must; Reset deletes the old object. */
	T* Release() { return this->release(); }
	void Reset(T* NewPtr = nullptr) { this->reset(NewPtr); }
};

template<typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}
