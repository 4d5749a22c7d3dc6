#pragma once

#include "CoreMinimal.h"
#include "MeshTypes.h"

// The IDs of the valid elements of one container, for range-for. Elements are never deleted in
// the stand-in, so the valid IDs are 0 .. Num - 1.
template<typename ElementIDType>
class TElementIDs
{
public:
	class FIterator
	{
	public:
		explicit FIterator(int32 InIndex) : Index(InIndex) {}
		ElementIDType operator*() const { return ElementIDType(Index); }
		FIterator& operator++() { ++Index; return *this; }
		bool operator==(const FIterator& Other) const { return Index == Other.Index; }
		bool operator!=(const FIterator& Other) const { return Index != Other.Index; }

	private:
		int32 Index;
	};

	explicit TElementIDs(int32 InNum) : NumElements(InNum) {}
	FIterator begin() const { return FIterator(0); }
	FIterator end() const { return FIterator(NumElements); }
	FIterator CreateConstIterator() const { return begin(); }
	int32 Num() const { return NumElements; }

private:
	int32 NumElements;
};

// The elements of one type in a mesh description. Their data lives in the attribute arrays of
// the matching attribute set, indexed by element ID.
template<typename ElementIDType>
class TMeshElementContainer
{
public:
	int32 Num() const { return NumElements; }
	int32 GetArraySize() const { return NumElements; }
	bool IsValid(const ElementIDType ID) const { return ID.GetValue() >= 0 && ID.GetValue() < NumElements; }
	TElementIDs<ElementIDType> GetElementIDs() const { return TElementIDs<ElementIDType>(NumElements); }
	ElementIDType GetFirstValidID() const { return NumElements > 0 ? ElementIDType(0) : ElementIDType::Invalid; }

private:
	friend struct FMeshDescription;

	ElementIDType Add() { return ElementIDType(NumElements++); }
	void Reset() { NumElements = 0; }
	void SetNum(int32 InNum) { NumElements = InNum; }

	int32 NumElements = 0;
};

using FVertexArray = TMeshElementContainer<FVertexID>;
using FVertexInstanceArray = TMeshElementContainer<FVertexInstanceID>;
using FEdgeArray = TMeshElementContainer<FEdgeID>;
using FTriangleArray = TMeshElementContainer<FTriangleID>;
using FPolygonArray = TMeshElementContainer<FPolygonID>;
using FPolygonGroupArray = TMeshElementContainer<FPolygonGroupID>;
