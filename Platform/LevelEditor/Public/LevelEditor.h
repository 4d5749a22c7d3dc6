#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"

class FUICommandList;

// The level editor. Its global command list holds the actions that every level editor window
// runs from its menus and chords; it also owns the actor context menu
// "LevelEditor.ActorContextMenu".
class FLevelEditorModule : public IModuleInterface
{
public:
	LEVELEDITOR_API virtual void StartupModule() override;
	LEVELEDITOR_API virtual void ShutdownModule() override;

	LEVELEDITOR_API virtual const TSharedRef<FUICommandList> GetGlobalLevelEditorActions() const;

	DECLARE_EVENT_OneParam(FLevelEditorModule, FRedrawLevelEditingViewportsEvent, bool);
	virtual FRedrawLevelEditingViewportsEvent& OnRedrawLevelEditingViewports() { return RedrawLevelEditingViewportsEvent; }
	// Asks every level viewport to redraw, optionally invalidating its hit proxies.
	LEVELEDITOR_API virtual void BroadcastRedrawViewports(bool bInvalidateHitProxies);

private:
	static void RegisterActorContextMenu();

	TSharedPtr<FUICommandList> GlobalLevelEditorActions;
	FRedrawLevelEditingViewportsEvent RedrawLevelEditingViewportsEvent;
	FDelegateHandle ToolMenusStartupHandle;
};
