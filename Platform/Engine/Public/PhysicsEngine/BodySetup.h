#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "PhysicsEngine/BodySetupCore.h"
#include "PhysicsEngine/AggregateGeom.h"

// The collision of one body (a static mesh has one): simple collision elements, and the physics
// meshes cooked from them.
class UBodySetup : public UBodySetupCore
{
	DECLARE_UOBJECT_CLASS(UBodySetup, UBodySetupCore)

public:
	ENGINE_API virtual void Serialize(FArchive& Ar) override;
	ENGINE_API virtual void PostEditUndo() override;

	// Drops the cooked physics data, so it is rebuilt from AggGeom; releases the physics meshes.
	ENGINE_API virtual void InvalidatePhysicsData();
	// Cooks AggGeom (when needed) and creates the physics meshes from it now.
	ENGINE_API virtual void CreatePhysicsMeshes();
	ENGINE_API void ClearPhysicsMeshes();
	ENGINE_API void AddCollisionFrom(const FKAggregateGeom& FromAggGeom);
	ENGINE_API void RemoveSimpleCollision();

	FKAggregateGeom AggGeom;
	// Changes whenever the cooked data is dropped.
	FGuid BodySetupGuid;
	uint8 bCreatedPhysicsMeshes : 1 = false;
	bool bHasCookedCollisionData = true;

private:
	// Stand-in only: tests read the counters through FStandInEngineProbe, which the plug-in cannot see.
	friend struct FStandInEngineProbe;
	int32 InvalidatePhysicsDataCount = 0;
	int32 CreatePhysicsMeshesCount = 0;
	int32 PhysicsMeshElementCount = 0;
};
