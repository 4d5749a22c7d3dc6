#pragma once

#include "PhysicsEngine/ShapeElem.h"

// A box: centre and rotation in the body's space; X, Y and Z are its full extents along its own
// axes.
struct FKBoxElem : public FKShapeElem
{
	static const EAggCollisionShape::Type StaticShapeType = EAggCollisionShape::Box;

	FKBoxElem() : FKShapeElem(StaticShapeType) {}
	FKBoxElem(float s) : FKShapeElem(StaticShapeType), X(s), Y(s), Z(s) {}
	FKBoxElem(float InX, float InY, float InZ) : FKShapeElem(StaticShapeType), X(InX), Y(InY), Z(InZ) {}

	FTransform GetTransform() const { return FTransform(Rotation, Center); }
	void SetTransform(const FTransform& InTransform)
	{
		Rotation = InTransform.Rotator();
		Center = InTransform.GetLocation();
	}

	friend FArchive& operator<<(FArchive& Ar, FKBoxElem& Elem)
	{
		Elem.SerializeShapeElem(Ar);
		return Ar << Elem.Center << Elem.Rotation << Elem.X << Elem.Y << Elem.Z;
	}

	FVector Center = FVector(0, 0, 0);
	FRotator Rotation = FRotator(0, 0, 0);
	float X = 1.f;
	float Y = 1.f;
	float Z = 1.f;
};
