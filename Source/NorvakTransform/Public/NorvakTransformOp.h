#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "NorvakTransformOptions.h"

class UStaticMesh;

// Bakes transforms into static mesh assets and keeps the meshes of every run consistent across
// undo and redo. Holds no state of its own beyond the list of each run's meshes.
class NORVAKTRANSFORM_API FNorvakTransformOp
{
public:
	// Transforms every source LOD and the hi-res source of Mesh by Transform's full matrix
	// (rotation, per-axis scale, translation), then on request its sockets and simple collision,
	// and rebuilds it. Runs inside the caller's transaction. True when geometry was baked; false,
	// with the mesh unchanged, for a null mesh, a zero or non-finite transform, or a mesh
	// without source geometry or none that could be read.
	static bool BakeIntoMesh(UStaticMesh* Mesh, const FTransform& Transform, const FNorvakTransformOptions& Options, FNorvakTransformStats& Stats);
	// Starts the list of meshes that the next run bakes, filed under the transaction open while
	// they are baked; a run calls it first. Earlier runs' lists stay while one of their meshes
	// is alive.
	static void BeginUndoTrackedBatch();
	// Sends every live mesh of the most recent run the post-edit-change notification and drops
	// dead entries.
	static void RebuildMeshesAfterUndo();
	// The same for the run whose transaction has this id, after that transaction was undone or
	// redone; nothing for a transaction of no run.
	static void RebuildMeshesAfterUndo(const FGuid& TransactionId);
};
