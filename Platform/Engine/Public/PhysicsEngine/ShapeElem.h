#pragma once

#include "CoreMinimal.h"
#include "Serialization/Archive.h"

namespace EAggCollisionShape
{
	enum Type : int
	{
		Sphere,
		Box,
		Sphyl,
		Convex,
		TaperedCapsule,
		LevelSet,
		SkinnedLevelSet,
		MLLevelSet,
		SkinnedTriangleMesh,
		Unknown
	};
}

// The base of every simple collision element: its kind, a name and whether it adds mass.
struct FKShapeElem
{
	FKShapeElem() = default;
	explicit FKShapeElem(EAggCollisionShape::Type InShapeType) : ShapeType(InShapeType) {}
	FKShapeElem(const FKShapeElem&) = default;
	FKShapeElem& operator=(const FKShapeElem&) = default;
	virtual ~FKShapeElem() = default;

	EAggCollisionShape::Type GetShapeType() const { return ShapeType; }
	const FName& GetName() const { return Name; }
	void SetName(const FName& InName) { Name = InName; }
	bool GetContributeToMass() const { return bContributeToMass; }
	void SetContributeToMass(bool bInContributeToMass) { bContributeToMass = bInContributeToMass; }

	// Writes or reads the fields every element has.
	void SerializeShapeElem(FArchive& Ar)
	{
		Ar << Name << bContributeToMass;
	}

	FName Name;
	bool bContributeToMass = true;

private:
	EAggCollisionShape::Type ShapeType = EAggCollisionShape::Unknown;
};
