/*
 * Ties an actor's place in the world to its root component: the transform getters and setters, and
 * attachment, go through it, and without a root the getters give neutral values while the setters
 * and attachment return false. Spawning chooses a root if there is none, moves it to the spawn
 * transform and then registers the owned components. Serialization carries the owned components,
 * the root and the owner in one fixed order. The level is found through the outer chain, and the
 * world through the level.
 */
#include "GameFramework/Actor.h"
#include "Engine/Level.h"
#include "Engine/World.h"

IMPLEMENT_UOBJECT_CLASS(AActor)

AActor::AActor() = default;

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component)
	{
		OwnedComponents.Add(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
	// A root must not outlast its ownership: the actor is left without one, and no other component
	// takes its place here.
	if (RootComponent.Get() == Component)
	{
		RootComponent = nullptr;
	}
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null is accepted and clears the root; a component of another actor is refused before
	// anything changes.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	if (RootComponent.Get() != NewRootComponent)
	{
		// Called before the assignment, so that an undo snapshot still holds the old root.
		Modify();
		RootComponent = NewRootComponent;
	}
	return true;
}

FTransform AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorLocation() const
{
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	// Scale falls back to one, as zero would collapse whatever is multiplied by it.
	return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	// True means only that a root was there to be moved; what a sweep met is not part of the
	// return value.
	return true;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (!RootComponent)
	{
		return false;
	}
	RootComponent->SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
	return true;
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// A parent without a root passes null on, which AttachToComponent turns into false.
	return ParentActor && AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

AActor* AActor::GetAttachParentActor() const
{
	return RootComponent ? RootComponent->GetAttachParentActor() : nullptr;
}

ULevel* AActor::GetLevel() const
{
	return GetTypedOuter<ULevel>();
}

UWorld* AActor::GetWorld() const
{
	if (ULevel* Level = GetLevel())
	{
		if (Level->OwningWorld)
		{
			return Level->OwningWorld;
		}
	}
	// Reached when there is no level, or when the level has no owning world.
	return Super::GetWorld();
}

void AActor::PostEditMove(bool bFinished)
{
	++PostEditMoveCount;
	bLastPostEditMoveFinished = bFinished;
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	if (UWorld* World = GetWorld())
	{
		return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
	}
	MarkAsGarbage();
	return true;
}

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner)
{
	Owner = InOwner;
	if (!RootComponent)
	{
		// An actor without a root gets the first scene component it owns.
		for (UActorComponent* Component : OwnedComponents)
		{
			if (USceneComponent* Scene = Cast<USceneComponent>(Component))
			{
				RootComponent = Scene;
				break;
			}
		}
	}
	if (RootComponent)
	{
		// Placed before the registration below, so components register with the actor already at
		// its spawn transform.
		RootComponent->SetWorldTransform(SpawnTransform);
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		Component->RegisterComponent();
	}
}

bool AActor::Modify(bool bAlwaysMarkDirty)
{
	return Super::Modify(bAlwaysMarkDirty);
}

void AActor::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// The owned set is written as an ordered list of references so duplication can remap them.
	int32 Num = OwnedComponents.Num();
	Ar << Num;
	if (Ar.IsLoading())
	{
		TSet<UActorComponent*> Loaded;
		for (int32 Index = 0; Index < Num; ++Index)
		{
			UObject* Component = nullptr;
			Ar << Component;
			Loaded.Add(static_cast<UActorComponent*>(Component));
		}
		// Replaces the set as a whole, so components owned before the load do not linger.
		OwnedComponents = MoveTemp(Loaded);
	}
	else
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			UObject* Object = Component;
			Ar << Object;
		}
	}
	Ar << RootComponent;
	Ar << Owner;
}

void AActor::BeginDestroy()
{
	// A level that goes in the same collection takes its whole list with it: removing every
	// actor one by one from the front would cost the square of the level's size.
	ULevel* Level = GetLevel();
	if (Level && !Level->HasAnyFlags(RF_BeginDestroyed))
	{
		Level->Actors.Remove(this);
	}
	Super::BeginDestroy();
}
