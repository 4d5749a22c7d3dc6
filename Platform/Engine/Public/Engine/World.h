#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Package.h"
#include "Templates/Casts.h"
#include "Engine/EngineTypes.h"

class AActor;
class ULevel;

struct FActorSpawnParameters
{
	FActorSpawnParameters() = default;

	// None lets the world choose a unique name.
	FName Name;
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	ULevel* OverrideLevel = nullptr;
	// The editor records spawned actors in transactions, so they are transactional by default.
	EObjectFlags ObjectFlags = RF_Transactional;
};

// A world: a persistent level with its actors, of one kind (editor, play-in-editor, preview ...).
UCLASS()
class UWorld : public UObject
{
	DECLARE_UOBJECT_CLASS(UWorld, UObject)

public:
	ENGINE_API UWorld();

	// Makes a world with its persistent level inside a new package (or the one given).
	ENGINE_API static UWorld* CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr, bool bAddToRoot = true);
	// Marks the world, its levels and actors as garbage.
	ENGINE_API void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);

	ENGINE_API AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	ENGINE_API AActor* SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	ENGINE_API AActor* SpawnActorAbsolute(UClass* Class, FTransform const& AbsoluteTransform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template<class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), static_cast<FTransform const*>(nullptr), SpawnParameters));
	}

	template<class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}

	template<class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	template<class T>
	T* SpawnActor(FTransform const& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return CastChecked<T>(SpawnActor(T::StaticClass(), &Transform, SpawnParameters));
	}

	ENGINE_API bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	ULevel* GetCurrentLevel() const { return PersistentLevel; }
	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	TObjectPtr<ULevel> PersistentLevel;
	EWorldType::Type WorldType = EWorldType::None;
};
