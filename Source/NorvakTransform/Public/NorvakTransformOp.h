#pragma once

#include "CoreMinimal.h"
#include "NorvakTransformOptions.h"

class UStaticMesh;

// Bakes transforms into static mesh assets and keeps the meshes of the most recent run
// consistent across undo and redo. Holds no state of its own beyond that list.
class NORVAKTRANSFORM_API FNorvakTransformOp
{
public:
	// Transforms every source LOD and the hi-res source of Mesh by Transform's full matrix
	// (rotation, per-axis scale, translation), then on request its sockets and simple collision,
	// and rebuilds it. Runs inside the caller's transaction. True when geometry was baked; false,
	// with the mesh unchanged, for a null mesh, a zero or non-finite transform, or a mesh
	// without source geometry or none that could be read.
	static bool BakeIntoMesh(UStaticMesh* Mesh, const FTransform& Transform, const FNorvakTransformOptions& Options, FNorvakTransformStats& Stats);
	// Empties the list of meshes to rebuild after undo and redo; a run calls it first.
	static void BeginUndoTrackedBatch();
	// Sends every live tracked mesh the post-edit-change notification and drops dead entries.
	static void RebuildMeshesAfterUndo();
};
