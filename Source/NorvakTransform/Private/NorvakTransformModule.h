#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FUICommandInfo;
class FUICommandList;
class FNorvakInputPreProcessor;
struct FTransactionContext;
enum class ENorvakPivotPosition : uint8;

// The plug-in's entry point. Start-up wires the commands, menus, keyboard interceptor and undo
// hooks into the editor and keeps a handle for each; shut-down removes them in reverse order.
class FNorvakTransformModule : public IModuleInterface
{
public:
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	// Maps a pivot command to its action unless the level editor already maps it.
	void MapPivotCommand(const TSharedPtr<FUICommandInfo>& Command, ENorvakPivotPosition Position);
	// Builds the actor context-menu section; the menu system calls it once it is ready.
	static void RegisterMenus();
	// Rebuilds the meshes of a run after that run's transaction was undone or redone.
	static void HandleUndoRedo(const FTransactionContext& TransactionContext, bool bSucceeded);
	// Hooks HandleUndoRedo to the editor's transaction buffer; false when there is none yet.
	bool BindUndoRedo();

	TSharedPtr<FUICommandList> LevelEditorActions;
	TSharedPtr<FNorvakInputPreProcessor> InputPreProcessor;
	FDelegateHandle ToolMenusStartupHandle;
	FDelegateHandle UndoHandle;
	FDelegateHandle RedoHandle;
	// Set while the undo and redo hooks wait for the engine to finish initialising.
	FDelegateHandle PostEngineInitHandle;

private:
	void BindUndoRedoAfterEngineInit();
};
