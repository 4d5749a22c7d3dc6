#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Templates/Casts.h"
#include "ComponentInstanceDataCache.h"

class AActor;
class UWorld;

// A reusable part of an actor. Its owner is the actor found through its outer chain; making a
// component inside an actor adds it to that actor's owned components.
UCLASS()
class UActorComponent : public UObject
{
	DECLARE_UOBJECT_CLASS(UActorComponent, UObject)

public:
	ENGINE_API UActorComponent();

	ENGINE_API AActor* GetOwner() const;
	template<class T>
	T* GetOwner() const { return Cast<T>(GetOwner()); }

	ENGINE_API virtual UWorld* GetWorld() const override final;

	// Render state is resent at the end of the frame; the stand-in only counts the requests.
	ENGINE_API void MarkRenderStateDirty();

	bool IsCreatedByConstructionScript() const
	{
		return CreationMethod == EComponentCreationMethod::SimpleConstructionScript || CreationMethod == EComponentCreationMethod::UserConstructionScript;
	}

	bool IsRegistered() const { return bRegistered; }
	ENGINE_API void RegisterComponent();
	ENGINE_API void UnregisterComponent();
	// Marks the component as garbage and takes it off its owner.
	ENGINE_API virtual void DestroyComponent(bool bPromoteChildren = false);

	ENGINE_API virtual void PostInitProperties() override;
	ENGINE_API virtual void BeginDestroy() override;
	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	UPROPERTY()
	EComponentCreationMethod CreationMethod = EComponentCreationMethod::Native;

private:
	// Stand-in only: tests read the counters through FStandInEngineProbe, which the plug-in cannot see.
	friend struct FStandInEngineProbe;
	bool bRegistered = false;
	int32 MarkRenderStateDirtyCount = 0;
};
