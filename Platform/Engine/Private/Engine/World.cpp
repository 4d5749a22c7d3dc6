/*
 * Creates and destroys worlds and the actors in them. CreateWorld makes a package, a world and its
 * persistent level, each the outer of the next; SpawnActor then creates actors inside a level and
 * lists them there. Destruction marks objects as garbage instead of deleting them, so pointers to
 * them need a garbage check.
 */
#include "Engine/World.h"
#include "Engine/Engine.h"
#include "Engine/Level.h"
#include "GameFramework/Actor.h"

IMPLEMENT_UOBJECT_CLASS(UWorld)

UWorld::UWorld() = default;

UWorld* UWorld::CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName, UPackage* InWorldPackage, bool bAddToRoot)
{
	(void)bAddToRoot;
	UPackage* Package = InWorldPackage;
	if (!Package)
	{
		// Without a given package the world gets a new one under a unique temporary name, flagged
		// as transient. A package passed in does not get that flag.
		const FName PackageName = MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Untitled")));
		Package = CreatePackage(*PackageName.ToString());
		Package->SetFlags(RF_Transient);
	}
	if (InWorldType == EWorldType::PIE)
	{
		Package->SetPackageFlags(PKG_PlayInEditor);
	}
	const FName Name = WorldName.IsNone() ? FName(TEXT("Untitled")) : WorldName;
	UWorld* World = NewObject<UWorld>(Package, Name, RF_Transactional);
	World->WorldType = InWorldType;
	World->PersistentLevel = NewObject<ULevel>(World, FName(TEXT("PersistentLevel")), RF_Transactional);
	World->PersistentLevel->OwningWorld = World;
	if (bInformEngineOfWorld && GEngine)
	{
		GEngine->CreateNewWorldContext(InWorldType).SetCurrentWorld(World);
	}
	return World;
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	(void)NewWorld;
	if (PersistentLevel)
	{
		// Actors are marked straight away rather than through DestroyActor, so nothing is detached
		// and the level's list stays as it is.
		for (AActor* Actor : PersistentLevel->Actors)
		{
			if (Actor)
			{
				Actor->MarkAsGarbage();
			}
		}
		PersistentLevel->MarkAsGarbage();
	}
	if (bInformEngineOfWorld && GEngine)
	{
		GEngine->DestroyWorldContext(this);
	}
	MarkAsGarbage();
}

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	FTransform Transform;
	if (Location)
	{
		Transform.SetLocation(*Location);
	}
	if (Rotation)
	{
		Transform.SetRotation(Rotation->Quaternion());
	}
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	// Refuses a null class, one that is not an actor, and one that cannot be constructed.
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->HasConstructor())
	{
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel.Get();
	if (!Level)
	{
		return nullptr;
	}
	FName Name = SpawnParameters.Name;
	// A requested name already used in the level makes the spawn fail rather than replace the
	// object. Without a name, a unique one is made from the class.
	if (!Name.IsNone() && StaticFindObjectFast(nullptr, Level, Name))
	{
		return nullptr;
	}
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Level, Class);
	}
	AActor* Actor = NewObject<AActor>(Level, Class, Name, SpawnParameters.ObjectFlags);
	// The actor is in the level's list before it is initialized, so code that runs during
	// initialization can find it there.
	Level->Actors.Add(Actor);
	Actor->PostSpawnInitialize(Transform ? *Transform : FTransform::Identity, SpawnParameters.Owner);
	return Actor;
}

AActor* UWorld::SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform, const FActorSpawnParameters& SpawnParameters)
{
	return SpawnActor(Class, &AbsoluteTransform, SpawnParameters);
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	(void)bNetForce;
	// A second call for the same actor returns false, as the first one marked it as garbage.
	if (!Actor || Actor->IsGarbage())
	{
		return false;
	}
	ULevel* Level = Actor->GetLevel();
	if (Level && bShouldModifyLevel)
	{
		// Must come before the removal below, so that the recorded list still contains the actor.
		Level->Modify();
	}
	if (USceneComponent* Root = Actor->GetRootComponent())
	{
		// Actors attached below keep their world placement.
		const TArray<TObjectPtr<USceneComponent>> Children = Root->GetAttachChildren();
		// Walks a copy, because each detach changes the root's own list of children. Components
		// owned by this actor stay attached, as they go away with it.
		for (USceneComponent* Child : Children)
		{
			if (Child && Child->GetOwner() != Actor)
			{
				Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			}
		}
		Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	for (UActorComponent* Component : Actor->GetComponents())
	{
		Component->MarkAsGarbage();
	}
	if (Level)
	{
		Level->Actors.Remove(Actor);
	}
	Actor->MarkAsGarbage();
	return true;
}

void UWorld::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << PersistentLevel;
	Ar << WorldType;
}
