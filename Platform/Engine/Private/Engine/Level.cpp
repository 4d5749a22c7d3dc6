/*
 * Saves and loads a level's actors, followed by its owning world.
 */
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

IMPLEMENT_UOBJECT_CLASS(ULevel)

ULevel::ULevel() = default;

void ULevel::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << Actors;
	Ar << OwningWorld;
}
