/*
 * Gives a placed actor a typed pointer to its mesh component, so callers reach it without casting
 * the root or searching the owned components.
 */
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class UStaticMeshComponent;

// An actor whose root is one static mesh component.
UCLASS()
class AStaticMeshActor : public AActor
{
	DECLARE_UOBJECT_CLASS(AStaticMeshActor, AActor)

public:
	ENGINE_API AStaticMeshActor();

	ENGINE_API static FName StaticMeshComponentName;

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

	ENGINE_API virtual void Serialize(FArchive& Ar) override;

private:
	TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
