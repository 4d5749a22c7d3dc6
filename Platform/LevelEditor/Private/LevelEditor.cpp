/*
 * Creates the module's command list at startup, has the menu system call back to register the
 * actor context menu, and passes redraw requests on to whoever subscribed.
 */
#include "LevelEditor.h"

#include "Framework/Commands/UICommandList.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor)

void FLevelEditorModule::StartupModule()
{
	GlobalLevelEditorActions = MakeShared<FUICommandList>();
	// ToolMenus is loaded first, as the next line registers a callback with it.
	FModuleManager::Get().LoadModule(TEXT("ToolMenus"));
	ToolMenusStartupHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateStatic(&FLevelEditorModule::RegisterActorContextMenu));
}

void FLevelEditorModule::ShutdownModule()
{
	UToolMenus::UnRegisterStartupCallback(ToolMenusStartupHandle);
	// The command list lives on with whoever still holds it, as the editor's does.
	GlobalLevelEditorActions.Reset();
}

const TSharedRef<FUICommandList> FLevelEditorModule::GetGlobalLevelEditorActions() const
{
	// ToSharedRef needs a non-null pointer, so call this only between startup and shutdown.
	return GlobalLevelEditorActions.ToSharedRef();
}

void FLevelEditorModule::BroadcastRedrawViewports(bool bInvalidateHitProxies)
{
	RedrawLevelEditingViewportsEvent.Broadcast(bInvalidateHitProxies);
}

void FLevelEditorModule::RegisterActorContextMenu()
{
	UToolMenus* ToolMenus = UToolMenus::Get();
	// Leaves a menu that is already registered alone if the callback runs again.
	if (!ToolMenus->IsMenuRegistered(TEXT("LevelEditor.ActorContextMenu")))
	{
		ToolMenus->RegisterMenu(TEXT("LevelEditor.ActorContextMenu"), NAME_None, EMultiBoxType::Menu, false);
	}
}
