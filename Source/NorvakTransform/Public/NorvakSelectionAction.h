#pragma once

#include "CoreMinimal.h"
#include "NorvakItem.h"
#include "NorvakOperation.h"
#include "NorvakPivotPosition.h"
#include "NorvakRunResult.h"
#include "NorvakSharedAssetChoice.h"

class UStaticMesh;
class UStaticMeshComponent;
class USceneComponent;
class UWorld;

// The workflow of both commands, from the editor selection to the summary notification. Holds
// no state: every member is static and runs on the editor's main thread.
class NORVAKTRANSFORM_API FNorvakSelectionAction
{
public:
	// Runs the rotation-and-scale bake on the editor selection.
	static void ExecuteFromEditorSelection();
	// One whole run: gathers the selection, runs it in the editor world, asking about shared
	// assets through the prompt (an answer may be remembered for the rest of the run), then logs
	// the summary and shows it as a notification. During play or simulate, and while another run
	// is under way (a chord pressed while its prompt is open), it does nothing but say so.
	static void Execute(const FNorvakOperation& Op);
	// A remembered ApplyToAll cannot be carried out in place on an asset in conflict, so it
	// falls back to Duplicate there; every other answer applies unchanged.
	static ENorvakSharedAssetChoice ResolveRememberedChoice(ENorvakSharedAssetChoice Remembered, bool bInPlaceAllowed);

	// One item per bakeable static mesh component of the selected actors, in selection order.
	// Skipped components are added to the Skipped counters of OutCounts, which are never reset.
	// Without an editor, nothing is gathered.
	static TArray<FNorvakItem> GatherFromSelection(FNorvakRunResult& OutCounts, const FNorvakOperation& Op);
	// True when the direct attach parent's world transform combines a non-uniform scale (by
	// magnitude, 0.001) with a rotation (1e-4): the component's kept transform would need shear.
	static bool HasUnrepresentableParent(const USceneComponent* Component);

	// Bakes the items in one transaction ("NorvakTransform", Operation.TransactionText): groups
	// by mesh and bake transform, asks Ask about meshes with other users or in conflict, bakes
	// each chosen mesh (or its duplicate) once, then gives every baked component its residual
	// world transform while its direct attach children keep their world placement. A run that
	// bakes nothing leaves no undo entry. World only decides who counts as another user. An
	// in-place answer for a mesh in conflict counts as Cancel, with a warning; a Run started
	// while another is under way does nothing.
	static FNorvakRunResult Run(const TArray<FNorvakItem>& Items, UWorld* World, const FNorvakAskDelegate& Ask, const FNorvakOperation& Operation);
	// Live static mesh components of World that show Mesh and are not in SelectedComponents;
	// 0 for a null mesh or world.
	static int32 CountOtherUsers(UStaticMesh* Mesh, const TSet<UStaticMeshComponent*>& SelectedComponents, UWorld* World);

	// Runs the pivot operation for Position on the editor selection.
	static void ExecuteSetPivot(ENorvakPivotPosition Position);
};
