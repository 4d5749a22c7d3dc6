/*
 * Describes a simple collision sphere by centre and radius, with a transform view that carries
 * only the centre.
 */
#pragma once

#include "PhysicsEngine/ShapeElem.h"

// A sphere: centre in the body's space, radius.
struct FKSphereElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::Sphere;

	FKSphereElem() : FKShapeElem(StaticShapeType) {}
	FKSphereElem(float R) : FKShapeElem(StaticShapeType), Radius(R) {}

	FTransform GetTransform() const { return FTransform(Center); }
	// Rotation and scale of the incoming transform are dropped, and Radius stays as it was.
	void SetTransform(const FTransform& InTransform) { Center = InTransform.GetLocation(); }

	friend FArchive& operator<<(FArchive& Ar, FKSphereElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Center << Elem.Radius;
	}

	FVector Center = FVector(0, 0, 0);
	float Radius = 1.f;
};
