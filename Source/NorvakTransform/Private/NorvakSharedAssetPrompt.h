#pragma once

#include "CoreMinimal.h"
#include "NorvakSharedAssetChoice.h"

class UStaticMesh;

// Asks modally what to do with a mesh asset that other components use (bInPlaceAllowed true,
// OtherUsers of them) or that the selection would give two shapes (false: only a duplicate is
// possible). bApplyToRest is the check box "apply this answer to the remaining assets": its
// state on entry, and on return its state when the dialog closed, however it closed. Closing
// the dialog without a button answers Cancel.
ENorvakSharedAssetChoice ShowSharedAssetPrompt(UStaticMesh* Mesh, int32 OtherUsers, bool bInPlaceAllowed, bool& bApplyToRest);
