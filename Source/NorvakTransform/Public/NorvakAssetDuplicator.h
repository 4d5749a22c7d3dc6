#pragma once

#include "CoreMinimal.h"

class UStaticMesh;

// Makes the asset that a Duplicate answer asks for.
class NORVAKTRANSFORM_API FNorvakAssetDuplicator
{
public:
	// A separate, complete copy of Source next to it in its content folder, named after it with
	// "_Baked" (numbered when that name is taken). A mesh that is not a saved asset is copied
	// into the transient package under a name the engine chooses. Null when Source is null or no
	// static mesh could be made. The engine owns the copy.
	static UStaticMesh* Duplicate(UStaticMesh* Source);
};
