#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Engine/EngineTypes.h"

class UWorld;
class IEngineLoop;

// One world the engine runs and what kind it is.
struct FWorldContext
{
	FWorldContext() = default;

	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* World) { ThisCurrentWorld = World; }

	EWorldType::Type WorldType = EWorldType::None;
	FName ContextHandle;

private:
	UWorld* ThisCurrentWorld = nullptr;
};

// The engine object: owns the world contexts.
UCLASS()
class UEngine : public UObject
{
	DECLARE_UOBJECT_CLASS(UEngine, UObject)

public:
	ENGINE_API UEngine();
	ENGINE_API virtual ~UEngine() override;

	ENGINE_API virtual void Init(IEngineLoop* InEngineLoop);
	ENGINE_API virtual void PreExit();

	ENGINE_API FWorldContext& CreateNewWorldContext(EWorldType::Type WorldType);
	ENGINE_API void DestroyWorldContext(UWorld* InWorld);
	ENGINE_API FWorldContext* GetWorldContextFromWorld(const UWorld* InWorld);
	// Contexts live at stable addresses until they are destroyed.
	ENGINE_API TArray<FWorldContext*> GetWorldContexts();

private:
	TArray<TUniquePtr<FWorldContext>> WorldList;
	int32 NextWorldContextHandle = 0;
};

// The engine object of the process; null until one is made.
extern ENGINE_API UEngine* GEngine;
