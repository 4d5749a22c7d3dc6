#pragma once

#include "Components/ActorComponent.h"
#include "Engine/StaticMesh.h"
#include "GameFramework/Actor.h"
#include "PhysicsEngine/BodySetup.h"

// Stand-in only: what the engine's objects count so tests can see what was asked of them.
struct FStandInEngineProbe
{
	// Render state is resent at the end of the frame; the stand-in only counts the requests.
	static int32 GetMarkRenderStateDirtyCount(const UActorComponent& Component) { return Component.MarkRenderStateDirtyCount; }

	static int32 GetPostEditMoveCount(const AActor& Actor) { return Actor.PostEditMoveCount; }
	static bool GetLastPostEditMoveFinished(const AActor& Actor) { return Actor.bLastPostEditMoveFinished; }

	// How often the render data was built and source geometry committed.
	static int32 GetBuildCount(const UStaticMesh& Mesh) { return Mesh.BuildCount; }
	static int32 GetCommitCount(const UStaticMesh& Mesh) { return Mesh.CommitCount; }

	// How often the physics data was dropped and the meshes recreated, and the number of simple
	// elements the current physics meshes were made from.
	static int32 GetInvalidatePhysicsDataCount(const UBodySetup& BodySetup) { return BodySetup.InvalidatePhysicsDataCount; }
	static int32 GetCreatePhysicsMeshesCount(const UBodySetup& BodySetup) { return BodySetup.CreatePhysicsMeshesCount; }
	static int32 GetPhysicsMeshElementCount(const UBodySetup& BodySetup) { return BodySetup.PhysicsMeshElementCount; }
};
