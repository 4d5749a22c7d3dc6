#pragma once

#include "CoreMinimal.h"
#include "Components/PrimitiveComponent.h"

// A primitive component that renders a mesh asset with materials.
UCLASS()
class UMeshComponent : public UPrimitiveComponent
{
	DECLARE_UOBJECT_CLASS(UMeshComponent, UPrimitiveComponent)

public:
	ENGINE_API UMeshComponent();
};
