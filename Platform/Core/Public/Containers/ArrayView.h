/*
 * Passes a pointer and a count together, so a function can accept an array, a raw buffer or a
 * braced list without copying. The view does not own or extend the life of the elements, and it
 * becomes stale if the source array reallocates or changes its count.
 */
#pragma once

#include <initializer_list>
#include "Containers/Array.h"

// A non-owning view of contiguous elements.
template<typename InElementType>
class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArrayView() = default;
	TArrayView(ElementType* InData, SizeType InNum) : DataPtr(InData), ArrayNum(InNum) {}
	template<typename OtherElement, typename Allocator>
	TArrayView(TArray<OtherElement, Allocator>& Other) : DataPtr(Other.GetData()), ArrayNum(Other.Num()) {}
	// The data pointer is const here, so this compiles only for views of const elements.
	template<typename OtherElement, typename Allocator>
	TArrayView(const TArray<OtherElement, Allocator>& Other) : DataPtr(Other.GetData()), ArrayNum(Other.Num()) {}
	// Only for arguments: the view must not outlive the full expression that made the list.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"
#endif
	TArrayView(std::initializer_list<std::remove_const_t<ElementType>> List) : DataPtr(List.begin()), ArrayNum(static_cast<SizeType>(List.size())) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

	SizeType Num() const { return ArrayNum; }
	bool IsEmpty() const { return ArrayNum == 0; }
	bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < ArrayNum; }
	ElementType* GetData() const { return DataPtr; }
	// A const view still gives writable elements unless ElementType is const, because constness
	// covers only the pointer and count.
	ElementType& operator[](SizeType Index) const { checkf(IsValidIndex(Index), TEXT("Array view index out of bounds")); return DataPtr[Index]; }
	ElementType* begin() const { return DataPtr; }
	ElementType* end() const { return DataPtr + ArrayNum; }

private:
	ElementType* DataPtr = nullptr;
	SizeType ArrayNum = 0;
};

template<typename T>
TArrayView<T> MakeArrayView(T* Data, int32 Num) { return TArrayView<T>(Data, Num); }
