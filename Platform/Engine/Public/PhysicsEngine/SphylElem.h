#pragma once

#include "PhysicsEngine/ShapeElem.h"

// A capsule along its local Z axis. Length is the straight part between the centres of the two
// hemispheres; the tip-to-tip length adds the radius at both ends.
struct FKSphylElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::Sphyl;

	FKSphylElem() : FKShapeElem(StaticShapeType) {}
	FKSphylElem(float InRadius, float InLength) : FKShapeElem(StaticShapeType), Radius(InRadius), Length(InLength) {}

	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}

	friend FArchive& operator<<(FArchive& Ar, FKSphylElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Center << Elem.Rotation << Elem.Radius << Elem.Length;
	}

	FVector Center = FVector(0, 0, 0);
	FRotator Rotation = FRotator(0, 0, 0);
	float Radius = 1.f;
	float Length = 1.f;
};
