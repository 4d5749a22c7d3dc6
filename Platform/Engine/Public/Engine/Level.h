#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class AActor;
class UWorld;

// The actors of one level; the actors' outer.
UCLASS()
class ULevel : public UObject
{
	DECLARE_UOBJECT_CLASS(ULevel, UObject)

public:
	ENGINE_API ULevel();

	// Actors in order of spawning; a destroyed actor leaves no entry.
	TArray<TObjectPtr<AActor>> Actors;

	TObjectPtr<UWorld> OwningWorld;

	ENGINE_API virtual void Serialize(FArchive& Ar) override;
};
