#pragma once

#include "PhysicsEngine/ShapeElem.h"

// Collision from a level set deformed by bones, kept as its transform and grid values. The stand-in only stores it.
struct FKSkinnedLevelSetElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::SkinnedLevelSet;

	FKSkinnedLevelSetElem() : FKShapeElem(StaticShapeType) {}

	FTransform GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }

	friend FArchive& operator<<(FArchive& Ar, FKSkinnedLevelSetElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Transform << Elem.Data;
	}

	TArray<float> Data;

private:
	FTransform Transform;
};
