#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UUnrealEdEngine;
class UTransBuffer;
class USelection;
class UWorld;

// An editor for tests: while it lives, GEngine, GEditor and GUnrealEd are one editor engine with
// an editor world, a transaction buffer and an actor selection, and the Slate application runs
// (notifications shown before it are forgotten). Its end shuts them down and
// deletes every package made meanwhile (assets, worlds), so the next one starts clean.
class FStandInEditor
{
public:
	FStandInEditor();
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
	bool bCreatedSlateApplication = false;
};
