#pragma once

#include "CoreMinimal.h"

// Counters of one run. Gathering fills the four Skipped counters of its own record; a run
// returns a fresh record in which they stay zero. Every group ends in exactly one of Baked and
// NotBaked.
struct FNorvakRunResult
{
	// Meshes (groups) whose bake succeeded.
	int32 Baked = 0;
	// Components given the baked mesh and a new transform.
	int32 ComponentsUpdated = 0;
	int32 SkippedInstanced = 0;
	int32 SkippedNoMesh = 0;
	// Components made by a construction script or added to the placed instance.
	int32 SkippedBlueprint = 0;
	// Components under a rotated, non-uniformly scaled parent.
	int32 SkippedUnrepresentable = 0;
	// Duplicates that were created and baked.
	int32 Duplicated = 0;
	// Groups left unbaked: cancelled, not answered, duplicate not created, or bake failed.
	int32 NotBaked = 0;
};
