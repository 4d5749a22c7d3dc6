/*
 * Keeps a list of instances whose matrices are relative to the component, converting world-space
 * transforms on the way in and out. An instance is known by its index in that list.
 */
#include "Components/InstancedStaticMeshComponent.h"

IMPLEMENT_UOBJECT_CLASS(UInstancedStaticMeshComponent)

UInstancedStaticMeshComponent::UInstancedStaticMeshComponent() = default;

int32 UInstancedStaticMeshComponent::AddInstance(const FTransform& InstanceTransform, bool bWorldSpace)
{
	// With the component at (100,0,0), unrotated and unscaled, a world position of (150,0,0) is
	// stored as (50,0,0).
	const FTransform Local = bWorldSpace ? InstanceTransform.GetRelativeTransform(GetComponentTransform()) : InstanceTransform;
	FInstancedStaticMeshInstanceData Data;
	Data.Transform = Local.ToMatrixWithScale();
	MarkRenderStateDirty();
	return PerInstanceSMData.Add(Data);
}

TArray<int32> UInstancedStaticMeshComponent::AddInstances(const TArray<FTransform>& InstanceTransforms, bool bShouldReturnIndices, bool bWorldSpace, bool bUpdateNavigation)
{
	(void)bUpdateNavigation;
	TArray<int32> Indices;
	for (const FTransform& Transform : InstanceTransforms)
	{
		const int32 Index = AddInstance(Transform, bWorldSpace);
		// Without this flag the instances are still added, but the returned array is empty.
		if (bShouldReturnIndices)
		{
			Indices.Add(Index);
		}
	}
	return Indices;
}

bool UInstancedStaticMeshComponent::GetInstanceTransform(int32 InstanceIndex, FTransform& OutInstanceTransform, bool bWorldSpace) const
{
	// An invalid index leaves the output transform untouched.
	if (!PerInstanceSMData.IsValidIndex(InstanceIndex))
	{
		return false;
	}
	OutInstanceTransform = FTransform(PerInstanceSMData[InstanceIndex].Transform);
	if (bWorldSpace)
	{
		// The instance goes on the left because FTransform applies the left operand first.
		OutInstanceTransform = OutInstanceTransform * GetComponentTransform();
	}
	return true;
}

void UInstancedStaticMeshComponent::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << PerInstanceSMData;
}
