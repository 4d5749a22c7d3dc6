#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UUnrealEdEngine;
class UTransBuffer;
class USelection;
class UWorld;

// Modules that the stand-in editor loads as it starts, in the engine's order: those of loading
// phase Default before the editor engine and its transaction buffer exist, those of phase
// PostEngineInit after FCoreDelegates::OnPostEngineInit.
struct FStandInStartupModules
{
	TArray<FName> DefaultPhase;
	TArray<FName> PostEngineInitPhase;
};

// An editor for tests: while it lives, GEngine, GEditor and GUnrealEd are one editor engine with
// an editor world, a transaction buffer and an actor selection, and the Slate application runs
// (notifications shown before it are forgotten). It starts in the engine's order: Slate, the
// Default-phase modules, the editor engine, OnPostEngineInit, the PostEngineInit-phase modules.
// Its end unloads the modules it loaded, shuts the rest down and deletes every package made
// meanwhile (assets, worlds), so the next one starts clean.
class FStandInEditor
{
public:
	explicit FStandInEditor(const FStandInStartupModules& StartupModules = FStandInStartupModules());
	~FStandInEditor();
	FStandInEditor(const FStandInEditor&) = delete;
	FStandInEditor& operator=(const FStandInEditor&) = delete;

	UUnrealEdEngine* GetEngine() const { return Engine; }
	UWorld* GetWorld() const;
	UTransBuffer* GetTransBuffer() const;
	USelection* GetSelectedActors() const;

private:
	UUnrealEdEngine* Engine = nullptr;
	TSet<UObject*> PackagesBefore;
	TArray<FName> LoadedModules;
	bool bCreatedSlateApplication = false;
};
