/*
 * Holds a capsule with its own radius at each end, placed by a centre and a rotation.
 */
#pragma once

#include "PhysicsEngine/ShapeElem.h"

// A capsule whose two ends have different radii.
struct FKTaperedCapsuleElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::TaperedCapsule;

	FKTaperedCapsuleElem() : FKShapeElem(StaticShapeType) {}
	FKTaperedCapsuleElem(float InRadius0, float InRadius1, float InLength) : FKShapeElem(StaticShapeType), Radius0(InRadius0), Radius1(InRadius1), Length(InLength) {}

	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	// Only rotation and location are kept, so a scaled transform comes back from GetTransform
	// without its scale.
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}

	friend FArchive& operator<<(FArchive& Ar, FKTaperedCapsuleElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		// This order is the stored layout for both writing and reading, so reordering the fields
		// would misread existing data.
		return Ar << Elem.Center << Elem.Rotation << Elem.Radius0 << Elem.Radius1 << Elem.Length;
	}

	FVector Center = FVector(0, 0, 0);
	FRotator Rotation = FRotator(0, 0, 0);
	float Radius0 = 1.f;
	float Radius1 = 1.f;
	float Length = 1.f;
};
