/*
 * Combines a vector of heap-allocated pairs, which sets the iteration order, with a hash index
 * from key to position. Both must change together: each key in Index maps to the slot of its pair
 * in Pairs. Insertions go through FindOrAdd and removals through Remove, which repairs the later
 * positions. As each pair has its own allocation, pointers to values survive other insertions and
 * removals.
 */
#pragma once

#include <memory>
#include <unordered_map>
#include "Containers/Array.h"
#include "Templates/Tuple.h"

// A hashed map. Pairs are kept in insertion order; a removal keeps the order of the rest.
template<typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator, typename KeyFuncs = void>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

	TMap() = default;
	// The pairs are held by unique_ptr, so a copy has to allocate new ones.
	TMap(const TMap& Other) { CopyFrom(Other); }
	TMap& operator=(const TMap& Other) { if (this != &Other) { CopyFrom(Other); } return *this; }
	TMap(TMap&&) = default;
	TMap& operator=(TMap&&) = default;

	int32 Num() const { return static_cast<int32>(Pairs.size()); }
	bool IsEmpty() const { return Pairs.empty(); }

	// An existing key gets the new value but keeps its place in the order.
	ValueType& Add(const KeyType& Key, const ValueType& Value)
	{
		ValueType& Slot = FindOrAdd(Key);
		Slot = Value;
		return Slot;
	}
	ValueType& Add(const KeyType& Key, ValueType&& Value)
	{
		ValueType& Slot = FindOrAdd(Key);
		Slot = std::move(Value);
		return Slot;
	}
	ValueType& Add(const KeyType& Key) { return FindOrAdd(Key); }
	// The value is constructed even if the key exists, and then replaces the old one.
	template<typename... ArgTypes>
	ValueType& Emplace(const KeyType& Key, ArgTypes&&... Args) { return Add(Key, ValueType(std::forward<ArgTypes>(Args)...)); }
	ValueType& FindOrAdd(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		if (It != Index.end())
		{
			return Pairs[It->second]->Value;
		}
		// A new key starts with a default value. The pair goes in first, so its position is the
		// size minus one.
		Pairs.push_back(std::make_unique<ElementType>(Key, ValueType()));
		Index.emplace(Key, Pairs.size() - 1);
		return Pairs.back()->Value;
	}
	ValueType* Find(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second]->Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const auto It = Index.find(Key);
		return It == Index.end() ? nullptr : &Pairs[It->second]->Value;
	}
	ValueType& FindChecked(const KeyType& Key) { ValueType* Value = Find(Key); check(Value); return *Value; }
	const ValueType& FindChecked(const KeyType& Key) const { const ValueType* Value = Find(Key); check(Value); return *Value; }
	// Returns a copy, or a default value for a missing key, so the caller cannot tell a missing
	// key from a stored default.
	ValueType FindRef(const KeyType& Key) const { const ValueType* Value = Find(Key); return Value ? *Value : ValueType(); }
	bool Contains(const KeyType& Key) const { return Index.find(Key) != Index.end(); }
	int32 Remove(const KeyType& Key)
	{
		const auto It = Index.find(Key);
		if (It == Index.end())
		{
			return 0;
		}
		const size_t Removed = It->second;
		Index.erase(It);
		Pairs.erase(Pairs.begin() + static_cast<std::ptrdiff_t>(Removed));
		// Pairs behind the gap moved down one slot. With A, B, C, D at 0 to 3, removing B turns C
		// into 1 and D into 2. This visits the whole index, so removal takes linear time.
		for (auto& Entry : Index)
		{
			if (Entry.second > Removed)
			{
				--Entry.second;
			}
		}
		return 1;
	}
	void Reset() { Pairs.clear(); Index.clear(); }
	void Empty(int32 = 0) { Reset(); }
	void GenerateKeyArray(TArray<KeyType>& OutKeys) const { OutKeys.Reset(); for (const auto& Pair : Pairs) { OutKeys.Add(Pair->Key); } }
	void GenerateValueArray(TArray<ValueType>& OutValues) const { OutValues.Reset(); for (const auto& Pair : Pairs) { OutValues.Add(Pair->Value); } }

	// The key must already be present; unlike std::map, this does not insert one.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }

	// Iteration yields TPair<Key, Value>& in insertion order.
	template<typename PairPtrIterator, typename PairType>
	class TIterator
	{
	public:
		explicit TIterator(PairPtrIterator InIt) : It(InIt) {}
		// The first dereference gives the unique_ptr, the second the pair. Keys must not be
		// changed this way, because Index keeps its own copy. Adding or removing pairs during a
		// loop can invalidate the iterator.
		PairType& operator*() const { return **It; }
		PairType* operator->() const { return &**It; }
		TIterator& operator++() { ++It; return *this; }
		bool operator!=(const TIterator& Other) const { return It != Other.It; }
		bool operator==(const TIterator& Other) const { return It == Other.It; }

	private:
		PairPtrIterator It;
	};
	using FStorage = std::vector<std::unique_ptr<ElementType>>;
	using FIterator = TIterator<typename FStorage::iterator, ElementType>;
	using FConstIterator = TIterator<typename FStorage::const_iterator, const ElementType>;

	FIterator begin() { return FIterator(Pairs.begin()); }
	FIterator end() { return FIterator(Pairs.end()); }
	// A const unique_ptr still gives a mutable pair, so the const PairType is what protects it
	// here.
	FConstIterator begin() const { return FConstIterator(Pairs.cbegin()); }
	FConstIterator end() const { return FConstIterator(Pairs.cend()); }

private:
	void CopyFrom(const TMap& Other)
	{
		// Clears first, so assignment must rule out self-copying beforehand. Adding in the
		// source's order gives the same positions.
		Reset();
		for (const auto& Pair : Other.Pairs)
		{
			Add(Pair->Key, Pair->Value);
		}
	}

	FStorage Pairs;
	std::unordered_map<KeyType, size_t, FEngineTypeHasher> Index;
};
