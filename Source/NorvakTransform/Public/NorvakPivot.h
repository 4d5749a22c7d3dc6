#pragma once

#include "CoreMinimal.h"
#include "NorvakPivotPosition.h"

class UStaticMesh;

// Pivot points of a static mesh, in the mesh's own space. No state.
namespace NorvakPivot
{
	// The box of every vertex position of source LOD 0 (hi-res, other LODs, sockets and
	// collision take no part). False, with OutBounds untouched, for a null mesh or an LOD 0
	// without source geometry or vertices.
	NORVAKTRANSFORM_API bool ComputeLocalBounds(const UStaticMesh* Mesh, FBox& OutBounds);
	// The point of the local bounding box that Position names (centre, or the centre moved to
	// one face), or for WorldOrigin the world origin seen from the component (Mesh may then be
	// null; a zero scale axis gives 0). False, with OutPoint untouched, when there is no box.
	NORVAKTRANSFORM_API bool ComputePivotPoint(const UStaticMesh* Mesh, ENorvakPivotPosition Position, const FTransform& ComponentWorldTransform, FVector& OutPoint);
	// The lower-case name used in the summary ("bottom", "world origin"); "unknown" outside the
	// enumeration. Static lifetime.
	NORVAKTRANSFORM_API const wchar_t* GetPositionName(ENorvakPivotPosition Position);
}
