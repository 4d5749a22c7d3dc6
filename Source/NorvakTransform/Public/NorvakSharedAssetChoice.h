#pragma once

#include "CoreMinimal.h"

class UStaticMesh;

// The answer for a mesh asset that other components also use, or that the selection would
// have to give two shapes.
enum class ENorvakSharedAssetChoice : uint8
{
	// Bake into a new duplicate of the asset and point the selected components at it.
	Duplicate = 0,
	// Bake the asset in place, changing every user of it.
	ApplyToAll = 1,
	// Leave the asset unbaked.
	Cancel = 2,
};

// Asked once per group that needs a decision. OtherUsers counts the other components of the
// world that show Mesh; bInPlaceAllowed is false for a mesh in conflict, for which the answer
// must not be ApplyToAll.
DECLARE_DELEGATE_RetVal_ThreeParams(ENorvakSharedAssetChoice, FNorvakAskDelegate, UStaticMesh* /*Mesh*/, int32 /*OtherUsers*/, bool /*bInPlaceAllowed*/);
