#pragma once

#include "CoreMinimal.h"
#include "NorvakItem.h"
#include "NorvakPivotPosition.h"

// Describes one kind of command: how an item's world transform W splits into the part baked
// into the mesh (B) and the part the component keeps (R), so that R applied after B maps every
// local point where W did and nothing moves on screen.
struct NORVAKTRANSFORM_API FNorvakOperation
{
	// Writes the transform to bake into the item's mesh; false leaves the item out of the run.
	// The caller sets OutBake to the identity first.
	TFunction<bool(const FNorvakItem& Item, FTransform& OutBake)> SplitTransform;
	// The component's new world transform, given the bake transform of the item's group.
	TFunction<FTransform(const FNorvakItem& Item, const FTransform& Bake)> ResidualTransform;
	// Gathering skips components whose attach parent combines non-uniform world scale with a
	// rotation: the kept part would need shear.
	bool bSkipUnrepresentableParent = true;
	// Name of the run's single undo transaction.
	FText TransactionText;
	// First sentence of the summary, given the number of meshes baked.
	TFunction<FString(int32 Count)> FormatSummary;

	// Moves world rotation and scale into the mesh; the component keeps only its location.
	static FNorvakOperation RotationScaleBake();
	// Moves the mesh origin to a point of its bounding box or to the world origin.
	static FNorvakOperation SetPivot(ENorvakPivotPosition Position);
};
