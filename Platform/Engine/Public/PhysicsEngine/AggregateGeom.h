/*
 * Stores collision shapes by value, one array per shape struct, and offers a common FKShapeElem
 * view over them, addressed by one running index or by a type and an index.
 */
#pragma once

#include "CoreMinimal.h"
#include "PhysicsEngine/SphereElem.h"
#include "PhysicsEngine/BoxElem.h"
#include "PhysicsEngine/SphylElem.h"
#include "PhysicsEngine/ConvexElem.h"
#include "PhysicsEngine/TaperedCapsuleElem.h"
#include "PhysicsEngine/LevelSetElem.h"
#include "PhysicsEngine/SkinnedLevelSetElem.h"
#include "PhysicsEngine/MLLevelSetElem.h"
#include "PhysicsEngine/SkinnedTriangleMeshElem.h"

// The simple collision of a body: nine lists of elements.
struct FKAggregateGeom
{
	FKAggregateGeom() = default;
	FKAggregateGeom(const FKAggregateGeom&) = default;
	FKAggregateGeom& operator=(const FKAggregateGeom&) = default;

	// All nine lists.
	ENGINE_API int32 GetElementCount() const;
	ENGINE_API int32 GetElementCount(EAggCollisionShape::Type Type) const;
	// Elements by a running index over the lists in declaration order; null past the end.
	ENGINE_API FKShapeElem* GetElement(const int32 InIndex);
	ENGINE_API const FKShapeElem* GetElement(const int32 InIndex) const;
	// Index counts within the list of that type: with two spheres and three boxes, running index 3
	// is the second box, reached here as Box and 1.
	ENGINE_API FKShapeElem* GetElement(const EAggCollisionShape::Type Type, const int32 Index);
	ENGINE_API const FKShapeElem* GetElement(const EAggCollisionShape::Type Type, const int32 Index) const;
	ENGINE_API void EmptyElements();

	friend ENGINE_API FArchive& operator<<(FArchive& Ar, FKAggregateGeom& Geom);

	// Growing or shrinking a list can move its elements, so don't keep pointers into it across
	// such a change. Running indices shift too: adding a third sphere moves the first box from 2
	// to 3.
	TArray<FKSphereElem> SphereElems;
	TArray<FKBoxElem> BoxElems;
	TArray<FKSphylElem> SphylElems;
	TArray<FKConvexElem> ConvexElems;
	TArray<FKTaperedCapsuleElem> TaperedCapsuleElems;
	TArray<FKLevelSetElem> LevelSetElems;
	TArray<FKSkinnedLevelSetElem> SkinnedLevelSetElems;
	TArray<FKMLLevelSetElem> MLLevelSetElems;
	TArray<FKSkinnedTriangleMeshElem> SkinnedTriangleMeshElems;
};
