/*
 * Gives each static mesh actor a mesh component, created in the constructor as its root, and
 * serializes that reference after the base actor's data.
 */
#include "Engine/StaticMeshActor.h"
#include "Components/StaticMeshComponent.h"

IMPLEMENT_UOBJECT_CLASS(AStaticMeshActor)

FName AStaticMeshActor::StaticMeshComponentName(TEXT("StaticMeshComponent0"));

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(StaticMeshComponentName);
	RootComponent = StaticMeshComponent.Get();
}

void AStaticMeshActor::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << StaticMeshComponent;
}
