#pragma once

#include "CoreMinimal.h"

// What one mesh bake does besides the geometry.
struct FNorvakTransformOptions
{
	// Build the mesh afterwards under the progress dialog, notify its editors and dirty its
	// package. When false nothing is built, and transformed simple collision recreates its
	// physics meshes at once instead.
	bool bRebuildMesh = true;
	bool bBakeSimpleCollision = true;
	// Re-express every socket so it keeps its place relative to the geometry.
	bool bBakeSockets = true;
};

// What one mesh bake did. The bake only adds to it and sets flags; the caller zeroes it.
struct FNorvakTransformStats
{
	int32 NumLODsBaked = 0;
	bool bHiResBaked = false;
	int32 NumSocketsBaked = 0;
	// Spheres, boxes, capsules and convex hulls transformed.
	int32 NumCollisionElementsBaked = 0;
	// Some simple collision is only approximately right, or was left untransformed.
	bool bCollisionApproximate = false;
	// Some rotated socket was re-expressed under a non-uniform scale.
	bool bSocketsApproximate = false;
};
