#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Templates/Casts.h"
#include "Engine/EngineTypes.h"
#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"

class ULevel;
class UWorld;

// An object placed in a level. It owns components (the objects made inside it) and is placed by
// its root component.
UCLASS()
class AActor : public UObject
{
	DECLARE_UOBJECT_CLASS(AActor, UObject)

public:
	ENGINE_API AActor();

	// The owned-component set itself, in order of ownership.
	const TSet<UActorComponent*>& GetComponents() const { return OwnedComponents; }

	// The actor's own components of the element type (subclasses included). Child actors are not
	// supported by the stand-in, so bIncludeFromChildActors changes nothing.
	template<class ComponentType, class AllocatorType>
	void GetComponents(TArray<ComponentType*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (ComponentType* Typed = Cast<ComponentType>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}

	template<class ComponentType, class AllocatorType>
	void GetComponents(TArray<TObjectPtr<ComponentType>, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (ComponentType* Typed = Cast<ComponentType>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}

	template<class ComponentType, class AllocatorType>
	void GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<ComponentType*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (Component && ComponentClass.Get() && Component->IsA(ComponentClass.Get()))
			{
				if (ComponentType* Typed = Cast<ComponentType>(Component))
				{
					OutComponents.Add(Typed);
				}
			}
		}
	}

	template<class T>
	T* FindComponentByClass() const
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	// Called by a component made inside this actor, and when a component moves between actors.
	ENGINE_API void AddOwnedComponent(UActorComponent* Component);
	ENGINE_API void RemoveOwnedComponent(UActorComponent* Component);

	USceneComponent* GetRootComponent() const { return RootComponent; }
	// The component should be owned by this actor; false when it is not.
	ENGINE_API bool SetRootComponent(USceneComponent* NewRootComponent);

	ENGINE_API FTransform GetActorTransform() const;
	ENGINE_API FVector GetActorLocation() const;
	ENGINE_API FRotator GetActorRotation() const;
	ENGINE_API FQuat GetActorQuat() const;
	ENGINE_API FVector GetActorScale3D() const;
	ENGINE_API bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Attaches the root component.
	ENGINE_API bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	ENGINE_API bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	ENGINE_API AActor* GetAttachParentActor() const;

	// The network owner, not the owning actor of a component.
	AActor* GetOwner() const { return Owner; }
	void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

	ENGINE_API ULevel* GetLevel() const;
	ENGINE_API virtual UWorld* GetWorld() const override;

	// Editor notification after a move; the stand-in counts the calls and keeps the last flag.
	ENGINE_API virtual void PostEditMove(bool bFinished);

	// Marks the actor and its components as garbage and takes it out of its level.
	ENGINE_API bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	ENGINE_API virtual void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner);

	ENGINE_API virtual bool Modify(bool bAlwaysMarkDirty = true) override;
	ENGINE_API virtual void Serialize(FArchive& Ar) override;
	ENGINE_API virtual void BeginDestroy() override;

protected:
	TObjectPtr<USceneComponent> RootComponent;

private:
	// Stand-in only: tests read the counters through FStandInEngineProbe, which the plug-in cannot see.
	friend struct FStandInEngineProbe;
	TSet<UActorComponent*> OwnedComponents;
	TObjectPtr<AActor> Owner;
	int32 PostEditMoveCount = 0;
	bool bLastPostEditMoveFinished = false;
};

inline constexpr uint32 NumInlinedActorComponents = 24;

// The components of one actor, gathered on construction.
template<class T, uint32 NumElements = NumInlinedActorComponents>
class TInlineComponentArray : public TArray<T, TInlineAllocator<NumElements>>
{
	using Super = TArray<T, TInlineAllocator<NumElements>>;

public:
	TInlineComponentArray() = default;
	explicit TInlineComponentArray(const AActor* Actor, bool bIncludeFromChildActors = false)
	{
		if (Actor)
		{
			Actor->GetComponents(*this, bIncludeFromChildActors);
		}
	}
};
