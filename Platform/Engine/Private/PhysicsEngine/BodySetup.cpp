/*
 * Holds a body's collision shapes and tracks whether physics meshes exist for them. Invalidating
 * clears that state and takes a new guid, and creating then counts the shapes present, so
 * PostEditUndo runs the two in that order, while RemoveSimpleCollision stops after the first.
 */
#include "PhysicsEngine/BodySetup.h"

IMPLEMENT_UOBJECT_CLASS(UBodySetupCore)
IMPLEMENT_UOBJECT_CLASS(UBodySetup)

void UBodySetupCore::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << BoneName;
}

void UBodySetup::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << AggGeom << BodySetupGuid;
}

void UBodySetup::PostEditUndo()
{
	// The restored elements need new physics meshes, as after any edit.
	Super::PostEditUndo();
	InvalidatePhysicsData();
	CreatePhysicsMeshes();
}

void UBodySetup::InvalidatePhysicsData()
{
	++InvalidatePhysicsDataCount;
	ClearPhysicsMeshes();
	BodySetupGuid = FGuid::NewGuid();
	bHasCookedCollisionData = true;
}

void UBodySetup::CreatePhysicsMeshes()
{
	++CreatePhysicsMeshesCount;
	PhysicsMeshElementCount = AggGeom.GetElementCount();
	bCreatedPhysicsMeshes = true;
}

void UBodySetup::ClearPhysicsMeshes()
{
	PhysicsMeshElementCount = 0;
	bCreatedPhysicsMeshes = false;
}

// Appends each list to its counterpart, so shapes already here stay and repeats are kept. The
// physics mesh state and the guid do not change here, unlike in RemoveSimpleCollision.
void UBodySetup::AddCollisionFrom(const FKAggregateGeom& FromAggGeom)
{
	AggGeom.SphereElems.Append(FromAggGeom.SphereElems);
	AggGeom.BoxElems.Append(FromAggGeom.BoxElems);
	AggGeom.SphylElems.Append(FromAggGeom.SphylElems);
	AggGeom.ConvexElems.Append(FromAggGeom.ConvexElems);
	AggGeom.TaperedCapsuleElems.Append(FromAggGeom.TaperedCapsuleElems);
	AggGeom.LevelSetElems.Append(FromAggGeom.LevelSetElems);
	AggGeom.SkinnedLevelSetElems.Append(FromAggGeom.SkinnedLevelSetElems);
	AggGeom.MLLevelSetElems.Append(FromAggGeom.MLLevelSetElems);
	AggGeom.SkinnedTriangleMeshElems.Append(FromAggGeom.SkinnedTriangleMeshElems);
}

void UBodySetup::RemoveSimpleCollision()
{
	AggGeom.EmptyElements();
	InvalidatePhysicsData();
}
