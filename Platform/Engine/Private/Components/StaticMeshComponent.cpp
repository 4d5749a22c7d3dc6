#include "Components/StaticMeshComponent.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMeshComponent)

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh.Get())
	{
		return false;
	}
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	return true;
}

void UStaticMeshComponent::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// The mesh class is the asset side's; its object part comes first, as for every UObject class.
	UObject* Mesh = reinterpret_cast<UObject*>(StaticMesh.Get());
	Ar << Mesh;
	StaticMesh = reinterpret_cast<UStaticMesh*>(Mesh);
}
