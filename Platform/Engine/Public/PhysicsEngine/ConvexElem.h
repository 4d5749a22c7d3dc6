#pragma once

#include "PhysicsEngine/ShapeElem.h"

struct FKBoxElem;

// A convex hull: vertices in the element's own space, placed in the body by its transform.
struct FKConvexElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::Convex;

	enum class EConvexDataUpdateMethod
	{
		UpdateConvexDataOnlyIfMissing = 0,
		AlwaysUpdateConvexData
	};

	FKConvexElem() : FKShapeElem(StaticShapeType) {}
	FKConvexElem(const FKConvexElem& Other) = default;
	FKConvexElem& operator=(const FKConvexElem& Other) = default;

	FTransform GetTransform() const { return Transform; }
	// The body setup must be recooked afterwards (invalidate, then recreate its physics meshes).
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }
	// Recomputes ElemBox from VertexData.
	ENGINE_API void UpdateElemBox();
	// Folds the transform into the vertices and resets it to identity.
	ENGINE_API void BakeTransformToVerts();
	// The eight corners of the box, in the box's placement.
	ENGINE_API void ConvexFromBoxElem(const FKBoxElem& InBox);
	void Reset()
	{
		VertexData.Reset();
		IndexData.Reset();
		ElemBox = FBox(ForceInit);
		Transform = FTransform::Identity;
	}

	friend FArchive& operator<<(FArchive& Ar, FKConvexElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.VertexData << Elem.IndexData << Elem.ElemBox << Elem.Transform;
	}

	TArray<FVector> VertexData;
	TArray<int32> IndexData;
	FBox ElemBox = FBox(ForceInit);

protected:
	FTransform Transform;
};
