/*
 * Points a component at a static mesh and passes questions about its body setup, sockets and
 * compile state on to that mesh. With no mesh set the answers are null or false.
 */
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMeshComponent)

UStaticMeshComponent::UStaticMeshComponent() = default;

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	// False means nothing changed, and the render state is then not marked dirty. Null is accepted
	// and clears the mesh.
	if (NewMesh == StaticMesh.Get())
	{
		return false;
	}
	StaticMesh = NewMesh;
	MarkRenderStateDirty();
	return true;
}

UBodySetup* UStaticMeshComponent::GetBodySetup()
{
	return StaticMesh ? StaticMesh->GetBodySetup() : nullptr;
}

bool UStaticMeshComponent::IsCompiling() const
{
	return StaticMesh && StaticMesh->IsCompiling();
}

const UStaticMeshSocket* UStaticMeshComponent::GetSocketByName(FName InSocketName) const
{
	return StaticMesh ? StaticMesh->FindSocket(InSocketName) : nullptr;
}

void UStaticMeshComponent::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << StaticMesh;
}
