/*
 * Defines the integer IDs of mesh elements: a base struct with the value and its comparisons, and
 * a macro that stamps out a distinct struct for each element kind. An ID is a bare int32 with no
 * link to a mesh, so it has meaning only together with the description that issued it. A
 * default-made ID holds INDEX_NONE, the same as Invalid.
 */
#pragma once

#include "CoreMinimal.h"

// The ID of one element of a mesh description: an index into the element's container and into
// every attribute array of that element type.
struct FElementID
{
	constexpr FElementID() : IDValue(INDEX_NONE) {}
	constexpr FElementID(const int32 InIDValue) : IDValue(InIDValue) {}

	constexpr int32 GetValue() const { return IDValue; }
	constexpr operator int32() const { return IDValue; }

	constexpr bool operator==(const FElementID& Other) const { return IDValue == Other.IDValue; }
	constexpr bool operator!=(const FElementID& Other) const { return IDValue != Other.IDValue; }
	constexpr bool operator<(const FElementID& Other) const { return IDValue < Other.IDValue; }
	constexpr bool operator==(const int32 Other) const { return IDValue == Other; }
	constexpr bool operator!=(const int32 Other) const { return IDValue != Other; }

	friend uint32 GetTypeHash(const FElementID& ID) { return static_cast<uint32>(ID.IDValue); }

	static const FElementID Invalid;

protected:
	int32 IDValue;
};

inline const FElementID FElementID::Invalid(INDEX_NONE);

// Each struct declares its own Invalid, which hides the base one, so that TName::Invalid has the
// type TName. It is defined after the struct because the type is still incomplete inside its own
// body.
#define NORVAK_DECLARE_MESH_ELEMENT_ID(TName) \
	struct TName : public FElementID \
	{ \
		constexpr TName() = default; \
		constexpr TName(const int32 InIDValue) : FElementID(InIDValue) {} \
		constexpr TName(const FElementID InElementID) : FElementID(InElementID.GetValue()) {} \
		static const TName Invalid; \
	}; \
	inline const TName TName::Invalid(INDEX_NONE);

NORVAK_DECLARE_MESH_ELEMENT_ID(FVertexID)
NORVAK_DECLARE_MESH_ELEMENT_ID(FVertexInstanceID)
NORVAK_DECLARE_MESH_ELEMENT_ID(FEdgeID)
NORVAK_DECLARE_MESH_ELEMENT_ID(FTriangleID)
NORVAK_DECLARE_MESH_ELEMENT_ID(FPolygonID)
NORVAK_DECLARE_MESH_ELEMENT_ID(FPolygonGroupID)

#undef NORVAK_DECLARE_MESH_ELEMENT_ID
