#pragma once

#include "PhysicsEngine/ShapeElem.h"

// Collision from a triangle mesh deformed by bones, kept as its transform and vertices. The stand-in only stores it.
struct FKSkinnedTriangleMeshElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::SkinnedTriangleMesh;

	FKSkinnedTriangleMeshElem() : FKShapeElem(StaticShapeType) {}

	FTransform GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }

	friend FArchive& operator<<(FArchive& Ar, FKSkinnedTriangleMeshElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Transform << Elem.Data;
	}

	TArray<float> Data;

private:
	FTransform Transform;
};
