#pragma once

#include "PhysicsEngine/ShapeElem.h"

// Collision from a learned level set, kept as its transform and network weights. The stand-in only stores it.
struct FKMLLevelSetElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::MLLevelSet;

	FKMLLevelSetElem() : FKShapeElem(StaticShapeType) {}

	FTransform GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }

	friend FArchive& operator<<(FArchive& Ar, FKMLLevelSetElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Transform << Elem.Data;
	}

	TArray<float> Data;

private:
	FTransform Transform;
};
