/*
 * Counts, per mesh, the unselected components of one world that show it. The constructor walks the
 * loaded static mesh components once and fills the map; later lookups only read it.
 */
#include "NorvakOtherUsers.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "UObject/UObjectHash.h"

FNorvakOtherUsers::FNorvakOtherUsers(const TSet<UStaticMeshComponent*>& SelectedComponents, UWorld* World)
{
	if (!World)
	{
		return;
	}
	TArray<UObject*> Objects;
	// Derived classes are included, so instanced components count as users too.
	GetObjectsOfClass(UStaticMeshComponent::StaticClass(), Objects, true, RF_ClassDefaultObject, EInternalObjectFlags::None);
	for (UObject* Object : Objects)
	{
		if (const UStaticMesh* Mesh = GetCountedMesh(Object, SelectedComponents, World))
		{
			++Counts.FindOrAdd(Mesh);
		}
	}
}

int32 FNorvakOtherUsers::Count(const UStaticMesh* Mesh) const
{
	const int32* Found = Mesh ? Counts.Find(Mesh) : nullptr;
	// A null mesh and a mesh nobody else shows both give 0.
	return Found ? *Found : 0;
}

UStaticMesh* FNorvakOtherUsers::GetCountedMesh(UObject* Object, const TSet<UStaticMeshComponent*>& SelectedComponents, const UWorld* World)
{
	UStaticMeshComponent* Component = Cast<UStaticMeshComponent>(Object);
	if (!IsValid(Component) || Component->GetWorld() != World || SelectedComponents.Contains(Component))
	{
		return nullptr;
	}
	return Component->GetStaticMesh().Get();
}
