#pragma once

#include "CoreMinimal.h"

class UStaticMesh;

// Items that share one mesh asset and one bake transform, so the asset is baked once for them.
struct FNorvakGroup
{
	UStaticMesh* Mesh = nullptr;
	// The bake transform of the item that opened the group.
	FTransform BakeTransform = FTransform::Identity;
	// Indices into the item array the groups were built from, ascending.
	TArray<int32> ItemIndices;
	// Another group of the same build has the same mesh: one asset asked to take two shapes.
	bool bConflict = false;
};
