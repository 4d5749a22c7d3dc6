/*
 * Wraps a std::vector in an array interface with signed 32-bit indices, where a failed search
 * gives INDEX_NONE. The vector handles growth and element lifetime. Removals by index and SetNum
 * end in MaybeShrink, which alone weighs the caller's shrinking choice. Predicate searches share
 * IndexOfByPredicate, and both sorts go through TDereferenceWrapper. Elements are contiguous, so
 * growing, inserting or removing can invalidate pointers, references and iterators that callers
 * still hold.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Containers/AllowShrinking.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Templates/UnrealTemplate.h"

namespace UE::Core::Private
{
	// The engine's sorts compare what pointers point to, not the pointers.
	template<typename T>
	struct TDereferenceWrapper
	{
		template<typename Pred>
		static bool Less(const Pred& Predicate, const T& A, const T& B) { return Predicate(A, B); }
	};
	// Chosen for pointer elements. Predicates therefore take references to the pointees, and an
	// array being sorted must hold no null pointers.
	template<typename T>
	struct TDereferenceWrapper<T*>
	{
		template<typename Pred>
		static bool Less(const Pred& Predicate, T* A, T* B) { return Predicate(*A, *B); }
	};
	// The default order needs only operator< on the element, or on the pointee for an array of
	// pointers.
	struct FLess
	{
		template<typename T>
		bool operator()(const T& A, const T& B) const { return A < B; }
	};
}

// A dynamically sized array of typed elements with the engine's interface.
template<typename InElementType, typename InAllocatorType = FDefaultAllocator>
class TArray
{
	using FStorage = std::vector<std::conditional_t<std::is_same_v<InElementType, bool>, char, InElementType>>;
	// A std::vector<bool> packs bits and has no real bool elements to point at, so GetData and
	// operator[] could not work on it.
	static_assert(!std::is_same_v<InElementType, bool>, "TArray<bool> is not supported by the stand-in; use TArray<uint8>");

public:
	using ElementType = InElementType;
	using SizeType = int32;
	using AllocatorType = InAllocatorType;

	TArray() = default;
	TArray(std::initializer_list<ElementType> Init) : Data(Init) {}
	TArray(const ElementType* Ptr, SizeType Count) : Data(Ptr, Ptr + Count) {}
	// Arrays that differ only in allocator are unrelated types, so their elements are copied one
	// by one. A template never counts as a copy constructor, which is why that one is declared as
	// well.
	template<typename OtherAllocator>
	TArray(const TArray<ElementType, OtherAllocator>& Other) : Data(Other.begin(), Other.end()) {}
	TArray(const TArray&) = default;
	// The standard leaves a moved-from vector in an unspecified state; clearing it guarantees that
	// the source is empty.
	TArray(TArray&& Other) noexcept : Data(std::move(Other.Data)) { Other.Data.clear(); }
	TArray& operator=(const TArray&) = default;
	TArray& operator=(TArray&& Other) noexcept
	{
		// Without this test, moving an array onto itself would end with the clear below and lose
		// its contents.
		if (this != &Other)
		{
			Data = std::move(Other.Data);
			Other.Data.clear();
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<ElementType> Init)
	{
		Data.assign(Init);
		return *this;
	}

	SizeType Num() const { return static_cast<SizeType>(Data.size()); }
	SizeType Max() const { return static_cast<SizeType>(Data.capacity()); }
	bool IsEmpty() const { return Data.empty(); }
	bool IsValidIndex(SizeType Index) const { return Index >= 0 && Index < Num(); }
	// Counts the reserved capacity, not just the elements in use, and leaves out memory that the
	// elements own themselves.
	SIZE_T GetAllocatedSize() const { return Data.capacity() * sizeof(ElementType); }
	static constexpr SIZE_T GetTypeSize() { return sizeof(ElementType); }

	ElementType* GetData() { return Data.data(); }
	const ElementType* GetData() const { return Data.data(); }

	ElementType& operator[](SizeType Index) { RangeCheck(Index); return Data[Index]; }
	const ElementType& operator[](SizeType Index) const { RangeCheck(Index); return Data[Index]; }
	// Counts back from the end: with 5 elements, 0 gives index 4 and 2 gives index 2. On an empty
	// array the index becomes -1 and fails the range check.
	ElementType& Last(SizeType IndexFromTheEnd = 0) { RangeCheck(Num() - IndexFromTheEnd - 1); return Data[Num() - IndexFromTheEnd - 1]; }
	const ElementType& Last(SizeType IndexFromTheEnd = 0) const { RangeCheck(Num() - IndexFromTheEnd - 1); return Data[Num() - IndexFromTheEnd - 1]; }
	ElementType& Top() { return Last(); }
	const ElementType& Top() const { return Last(); }

	SizeType Add(const ElementType& Item) { Data.push_back(Item); return Num() - 1; }
	SizeType Add(ElementType&& Item) { Data.push_back(std::move(Item)); return Num() - 1; }
	ElementType& Add_GetRef(const ElementType& Item) { Data.push_back(Item); return Data.back(); }
	ElementType& Add_GetRef(ElementType&& Item) { Data.push_back(std::move(Item)); return Data.back(); }
	template<typename... ArgsType>
	SizeType Emplace(ArgsType&&... Args) { Data.emplace_back(std::forward<ArgsType>(Args)...); return Num() - 1; }
	template<typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args) { return Data.emplace_back(std::forward<ArgsType>(Args)...); }
	// Returns the index of the first new element: adding 2 to an array of 3 returns 3 and leaves
	// 5. resize value-initialises the new elements, so plain numbers start at 0.
	SizeType AddDefaulted(SizeType Count = 1) { const SizeType Index = Num(); Data.resize(Data.size() + Count); return Index; }
	ElementType& AddDefaulted_GetRef() { Data.emplace_back(); return Data.back(); }
	// Value initialisation already gives zero numbers and null pointers; class types run their
	// default constructor instead.
	SizeType AddZeroed(SizeType Count = 1) { return AddDefaulted(Count); }
	// The new elements are initialised here too, because a vector cannot hold unconstructed ones.
	SizeType AddUninitialized(SizeType Count = 1) { return AddDefaulted(Count); }
	// Searches linearly with operator==, so the cost grows with the array. A duplicate returns the
	// index of the existing element.
	SizeType AddUnique(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	void Push(const ElementType& Item) { Add(Item); }
	ElementType Pop(EAllowShrinking = EAllowShrinking::Default)
	{
		RangeCheck(Num() - 1);
		// The value must be moved out first, since pop_back destroys the element.
		ElementType Result = std::move(Data.back());
		Data.pop_back();
		return Result;
	}

	// An Index equal to Num() is allowed and appends; elements from Index onwards shift up by one.
	SizeType Insert(const ElementType& Item, SizeType Index) { check(Index >= 0 && Index <= Num()); Data.insert(Data.begin() + Index, Item); return Index; }
	SizeType Insert(ElementType&& Item, SizeType Index) { check(Index >= 0 && Index <= Num()); Data.insert(Data.begin() + Index, std::move(Item)); return Index; }

	template<typename OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& Source) { Data.insert(Data.end(), Source.begin(), Source.end()); }
	// The source is cleared afterwards, because its elements have been moved from.
	void Append(TArray&& Source) { Data.insert(Data.end(), std::make_move_iterator(Source.Data.begin()), std::make_move_iterator(Source.Data.end())); Source.Data.clear(); }
	void Append(const ElementType* Ptr, SizeType Count) { Data.insert(Data.end(), Ptr, Ptr + Count); }
	void Append(std::initializer_list<ElementType> Init) { Data.insert(Data.end(), Init); }
	TArray& operator+=(const TArray& Other) { Append(Other); return *this; }

	void RemoveAt(SizeType Index, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { RemoveAt(Index, 1, AllowShrinking); }
	// Later elements shift down and keep their order, so the cost grows with the number behind the
	// gap. A Count of 0 is valid.
	void RemoveAt(SizeType Index, SizeType Count, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Data.erase(Data.begin() + Index, Data.begin() + Index + Count);
		MaybeShrink(AllowShrinking);
	}
	// Moves the last elements into the gap: O(Count), order not kept.
	void RemoveAtSwap(SizeType Index, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { RemoveAtSwap(Index, 1, AllowShrinking); }
	// Each step fills one slot of the gap from the end and drops the last element. Removing 2 at
	// index 0 from A B C D E first gives E B C D, then E D C.
	void RemoveAtSwap(SizeType Index, SizeType Count, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		for (SizeType Step = 0; Step < Count; ++Step)
		{
			const SizeType Target = Index + Step;
			const SizeType LastIndex = Num() - 1;
			// Moves only an element that lies beyond the removed range. Near the end of the array
			// the last element is itself due for removal, or is the target slot, and is simply
			// popped.
			if (Target != LastIndex && LastIndex >= Index + Count)
			{
				Data[Target] = std::move(Data[LastIndex]);
			}
			Data.pop_back();
		}
		MaybeShrink(AllowShrinking);
	}
	// Removes all matches in one pass, keeps the order of the rest and returns how many went.
	// Capacity is unchanged.
	SizeType Remove(const ElementType& Item)
	{
		const SizeType Before = Num();
		Data.erase(std::remove(Data.begin(), Data.end(), Item), Data.end());
		return Before - Num();
	}
	SizeType RemoveSingle(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	SizeType RemoveSwap(const ElementType& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Default)
	{
		SizeType Removed = 0;
		// Walks backwards so that the element swapped into the gap comes from the part already
		// examined; going forwards would skip it.
		for (SizeType Index = Num() - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				RemoveAtSwap(Index, AllowShrinking);
				++Removed;
			}
		}
		return Removed;
	}
	template<typename Predicate>
	SizeType RemoveAll(const Predicate& Pred)
	{
		const SizeType Before = Num();
		Data.erase(std::remove_if(Data.begin(), Data.end(), [&Pred](const ElementType& Item) { return Pred(Item); }), Data.end());
		return Before - Num();
	}

	// Keeps the existing buffer for reuse and reallocates only when NewSize exceeds the current
	// capacity.
	void Reset(SizeType NewSize = 0) { Data.clear(); if (NewSize > Max()) { Data.reserve(NewSize); } }
	// The swap hands the old buffer to Fresh, which frees it on return. Unlike Reset, this gives
	// the memory back.
	void Empty(SizeType Slack = 0) { FStorage Fresh; Fresh.reserve(Slack); Data.swap(Fresh); }
	void Reserve(SizeType Number) { Data.reserve(Number); }
	void Shrink() { Data.shrink_to_fit(); }
	// Growing value-initialises the added elements and shrinking destroys those at the end; the
	// ones in between are untouched.
	void SetNum(SizeType NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { check(NewNum >= 0); Data.resize(NewNum); MaybeShrink(AllowShrinking); }
	void SetNumZeroed(SizeType NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { SetNum(NewNum, AllowShrinking); }
	void SetNumUninitialized(SizeType NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Default) { SetNum(NewNum, AllowShrinking); }
	void Init(const ElementType& Element, SizeType Number) { Data.assign(Number, Element); }

	SizeType Find(const ElementType& Item) const
	{
		const auto It = std::find(Data.begin(), Data.end(), Item);
		return It == Data.end() ? INDEX_NONE : static_cast<SizeType>(It - Data.begin());
	}
	// OutIndex is written in both cases and holds INDEX_NONE when nothing matches.
	bool Find(const ElementType& Item, SizeType& OutIndex) const { OutIndex = Find(Item); return OutIndex != INDEX_NONE; }
	SizeType FindLast(const ElementType& Item) const
	{
		for (SizeType Index = Num() - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// The key may be of another type, as long as an element can be compared with it using ==.
	template<typename KeyType>
	SizeType IndexOfByKey(const KeyType& Key) const
	{
		for (SizeType Index = 0; Index < Num(); ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template<typename Predicate>
	SizeType IndexOfByPredicate(Predicate Pred) const
	{
		for (SizeType Index = 0; Index < Num(); ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Gives null when nothing matches. The pointer is good only until the array next changes its
	// storage.
	template<typename Predicate>
	ElementType* FindByPredicate(Predicate Pred)
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[Index];
	}
	template<typename Predicate>
	const ElementType* FindByPredicate(Predicate Pred) const
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : &Data[Index];
	}
	template<typename KeyType>
	ElementType* FindByKey(const KeyType& Key)
	{
		const SizeType Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : &Data[Index];
	}
	template<typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const ElementType& Item : Data)
		{
			if (Pred(Item))
			{
				Result.Add(Item);
			}
		}
		return Result;
	}
	template<typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		return std::find(Data.begin(), Data.end(), Item) != Data.end();
	}
	template<typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const { return IndexOfByPredicate(Pred) != INDEX_NONE; }

	void Sort() { Sort(UE::Core::Private::FLess()); }
	// Equal elements may end up in any order; use StableSort where their order matters. Pred must
	// be a strict ordering that returns false for equal elements, as std::sort requires.
	template<typename Predicate>
	void Sort(const Predicate& Pred)
	{
		std::sort(Data.begin(), Data.end(), [&Pred](const ElementType& A, const ElementType& B) { return UE::Core::Private::TDereferenceWrapper<ElementType>::Less(Pred, A, B); });
	}
	void StableSort() { StableSort(UE::Core::Private::FLess()); }
	template<typename Predicate>
	void StableSort(const Predicate& Pred)
	{
		std::stable_sort(Data.begin(), Data.end(), [&Pred](const ElementType& A, const ElementType& B) { return UE::Core::Private::TDereferenceWrapper<ElementType>::Less(Pred, A, B); });
	}

	void Swap(SizeType A, SizeType B) { RangeCheck(A); RangeCheck(B); std::swap(Data[A], Data[B]); }

	bool operator==(const TArray& Other) const { return Data == Other.Data; }
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

private:
	void RangeCheck(SizeType Index) const
	{
		checkf(Index >= 0 && Index < Num(), TEXT("Array index out of bounds"));
	}
	// With a capacity of 48, 15 elements trigger a release (45 < 48) but 16 do not. Capacities up
	// to 16 are kept, which avoids reallocating small arrays again and again.
	void MaybeShrink(EAllowShrinking AllowShrinking)
	{
		// Releases spare storage once most of it is unused, as the engine's arrays do.
		if (AllowShrinking == EAllowShrinking::Yes && Data.capacity() > 16 && Data.size() * 3 < Data.capacity())
		{
			Data.shrink_to_fit();
		}
	}

	FStorage Data;
};

template<typename T, int N>
using TInlineArray = TArray<T, TInlineAllocator<N>>;
