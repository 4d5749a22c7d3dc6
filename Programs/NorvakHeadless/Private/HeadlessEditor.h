#pragma once

#include "CoreMinimal.h"
#include "HeadlessFailure.h"

class UTransactor;
class UUnrealEdEngine;
class UWorld;

// The editor without its windows: the editor engine (GEngine, GEditor, GUnrealEd) with its
// world, transaction buffer and selection, the Slate application, and the plug-in module loaded
// by name through the module manager, which finds libNorvakTransform.so next to the program.
class FHeadlessEditor
{
public:
	FHeadlessEditor() = default;
	~FHeadlessEditor();
	FHeadlessEditor(const FHeadlessEditor&) = delete;
	FHeadlessEditor& operator=(const FHeadlessEditor&) = delete;

	// Starts in the engine's order: the Slate application, the plug-in module if its descriptor
	// puts it in an early loading phase, the editor globals with the transaction buffer,
	// FCoreDelegates::OnPostEngineInit, then the plug-in if it loads in PostEngineInit. The
	// module's start-up registers its commands, menus, key interceptor and undo hooks. Without
	// undo the editor has no transaction buffer once everything is up, so nothing is recorded:
	// a large level's undo records are the size of every mesh the commands change.
	FHeadlessResult Start(bool bWithUndo = true);
	// Unloads the plug-in (its shut-down takes the registrations back), then the rest, in the
	// reverse order of Start, and collects the garbage unless bCollectGarbage is false: a
	// process about to exit leaves its objects to the exit. Safe to call twice.
	void Shutdown(bool bCollectGarbage = true);

	UWorld* GetWorld() const;
	UUnrealEdEngine* GetEngine() const { return Engine; }

	static const TCHAR* GetPluginModuleName() { return TEXT("NorvakTransform"); }

private:
	FHeadlessResult LoadPlugin();

	UUnrealEdEngine* Engine = nullptr;
	// The transaction buffer while undo is off; given back before the plug-in shuts down.
	UTransactor* SetAsideTrans = nullptr;
	bool bSlateCreated = false;
	bool bPluginLoaded = false;
};
