#pragma once

#include "CoreMinimal.h"

class UObject;
class UStaticMesh;
class UStaticMeshComponent;
class UWorld;

// How many components of a world show each mesh without being selected, counted in one pass
// over the level, so a run asks about every group without walking the level once per group.
class FNorvakOtherUsers
{
public:
	FNorvakOtherUsers(const TSet<UStaticMeshComponent*>& SelectedComponents, UWorld* World);

	// What FNorvakSelectionAction::CountOtherUsers returns for Mesh, as the level stood when
	// the index was built.
	int32 Count(const UStaticMesh* Mesh) const;

	// The mesh that Object counts as another user of, or null when it counts for none: it must
	// be a live static mesh component of World, not in SelectedComponents, showing a mesh.
	static UStaticMesh* GetCountedMesh(UObject* Object, const TSet<UStaticMeshComponent*>& SelectedComponents, const UWorld* World);

private:
	TMap<const UStaticMesh*, int32> Counts;
};
