#pragma once

#include "CoreMinimal.h"
#include "NorvakGroup.h"
#include "NorvakItem.h"

// Collects items into groups of one mesh asset and one bake transform, in the order of the
// items that opened them, and marks assets asked to take two different shapes as in conflict.
class NORVAKTRANSFORM_API FNorvakGrouping
{
public:
	// Groups with the rotation-and-scale split.
	static TArray<FNorvakGroup> Build(const TArray<FNorvakItem>& Items);
	// Items with a null mesh, or whose split returns false, join no group. Bake transforms match
	// when rotations agree within 1e-4 (q and -q alike) and scales within 1e-4 per axis;
	// translations are not compared.
	static TArray<FNorvakGroup> Build(const TArray<FNorvakItem>& Items, TFunctionRef<bool(const FNorvakItem&, FTransform&)> Split);
};
