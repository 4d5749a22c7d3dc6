#pragma once

#include "CoreMinimal.h"

class UStaticMesh;
class UStaticMeshComponent;

// One gathered static mesh component. Holds engine objects without owning them.
struct FNorvakItem
{
	UStaticMeshComponent* Component = nullptr;
	// The mesh the component showed when it was gathered.
	UStaticMesh* Mesh = nullptr;
	// The component's world transform when it was gathered.
	FTransform WorldTransform = FTransform::Identity;
};
