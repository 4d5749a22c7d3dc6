#pragma once

#include "CoreMinimal.h"
#include "Components/StaticMeshComponent.h"

// Instance data of one instance: its transform in the component's space.
struct FInstancedStaticMeshInstanceData
{
	FMatrix Transform;
};

// Shows one static mesh many times, each instance with its own transform.
UCLASS()
class UInstancedStaticMeshComponent : public UStaticMeshComponent
{
	DECLARE_UOBJECT_CLASS(UInstancedStaticMeshComponent, UStaticMeshComponent)

public:
	ENGINE_API UInstancedStaticMeshComponent();

	// The transform is local to the component unless bWorldSpace is true; returns the index.
	ENGINE_API virtual int32 AddInstance(const FTransform& InstanceTransform, bool bWorldSpace = false);
	ENGINE_API virtual TArray<int32> AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace = false, bool bUpdateNavigation = true);
	int32 GetInstanceCount() const { return PerInstanceSMData.Num(); }
	ENGINE_API bool GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace = false) const;

	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	TArray<FInstancedStaticMeshInstanceData> PerInstanceSMData;
};
