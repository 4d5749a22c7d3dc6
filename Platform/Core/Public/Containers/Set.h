/*
 * Keeps a set as an array of elements plus a hash map from each element to its position in that
 * array. Adding appends to both, lookups go through the map and return ids or pointers into the
 * array, and a removal renumbers the map so the two stay in step. Iteration walks the array alone,
 * so hash order never shows.
 */
#pragma once

#include <unordered_map>
#include "Containers/Array.h"
#include "Templates/TypeHash.h"

// The id is a plain array position, so removing an earlier element makes it point at a different
// one.
struct FSetElementId
{
	int32 Index = INDEX_NONE;
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
};

// A hashed set. Elements are kept in insertion order; a removal keeps the order of the rest.
template<typename InElementType, typename KeyFuncs = void, typename Allocator = FDefaultSetAllocator>
class TSet
{
public:
	using ElementType = InElementType;

	TSet() = default;
	TSet(std::initializer_list<ElementType> Init) { for (const ElementType& Item : Init) { Add(Item); } }
	template<typename OtherAllocator>
	explicit TSet(const TArray<ElementType, OtherAllocator>& Items) { Append(Items); }

	int32 Num() const { return Elements.Num(); }
	bool IsEmpty() const { return Elements.IsEmpty(); }

	// The first of two equal elements wins: a repeat leaves the stored one untouched and returns
	// its id. Adding A, B, A to an empty set gives ids 0, 1, 0.
	FSetElementId Add(const ElementType& Item, bool* bIsAlreadyInSetPtr = nullptr)
	{
		const auto It = Index.find(Item);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = It != Index.end();
		}
		if (It != Index.end())
		{
			return FSetElementId{It->second};
		}
		const int32 NewIndex = Elements.Add(Item);
		Index.emplace(Item, NewIndex);
		return FSetElementId{NewIndex};
	}
	template<typename... ArgTypes>
	FSetElementId Emplace(ArgTypes&&... Args) { return Add(ElementType(std::forward<ArgTypes>(Args)...)); }
	// The map holds its own copy of the element, so a change made through this reference must not
	// affect equality or hash, or lookups would still go by the old value.
	ElementType& FindOrAdd(const ElementType& Item) { return Elements[Add(Item).Index]; }
	template<typename OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& Items) { for (const ElementType& Item : Items) { Add(Item); } }
	void Append(const TSet& Other) { for (const ElementType& Item : Other) { Add(Item); } }

	bool Contains(const ElementType& Item) const { return Index.find(Item) != Index.end(); }
	const ElementType* Find(const ElementType& Item) const
	{
		const auto It = Index.find(Item);
		return It == Index.end() ? nullptr : &Elements[It->second];
	}
	ElementType* Find(const ElementType& Item)
	{
		const auto It = Index.find(Item);
		return It == Index.end() ? nullptr : &Elements[It->second];
	}
	FSetElementId FindId(const ElementType& Item) const
	{
		const auto It = Index.find(Item);
		return It == Index.end() ? FSetElementId{} : FSetElementId{It->second};
	}
	int32 Remove(const ElementType& Item)
	{
		const auto It = Index.find(Item);
		if (It == Index.end())
		{
			return 0;
		}
		// Read the position before the erase, which invalidates the iterator.
		const int32 Removed = It->second;
		Index.erase(It);
		Elements.RemoveAt(Removed);
		// The array closes the gap, so each later position drops by one: removing position 1 of
		// four turns 2 and 3 into 1 and 2. This makes a removal linear in the size of the set.
		for (auto& Entry : Index)
		{
			if (Entry.second > Removed)
			{
				--Entry.second;
			}
		}
		return 1;
	}
	void Reset() { Elements.Reset(); Index.clear(); }
	void Empty(int32 Slack = 0) { Elements.Empty(Slack); Index.clear(); }
	void Reserve(int32 Number) { Elements.Reserve(Number); Index.reserve(Number); }
	TArray<ElementType> Array() const { return Elements; }

	auto begin() const { return Elements.begin(); }
	auto end() const { return Elements.end(); }

private:
	TArray<ElementType> Elements;
	std::unordered_map<ElementType, int32, FEngineTypeHasher> Index;
};
