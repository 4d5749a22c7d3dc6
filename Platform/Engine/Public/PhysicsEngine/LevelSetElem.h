#pragma once

#include "PhysicsEngine/ShapeElem.h"

// Collision from a signed distance grid, kept as its transform and grid values. The stand-in only stores it.
struct FKLevelSetElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::LevelSet;

	FKLevelSetElem() : FKShapeElem(StaticShapeType) {}

	FTransform GetTransform() const { return Transform; }
	void SetTransform(const FTransform& InTransform) { Transform = InTransform; }

	friend FArchive& operator<<(FArchive& Ar, FKLevelSetElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Transform << Elem.Data;
	}

	TArray<float> Data;

private:
	FTransform Transform;
};
