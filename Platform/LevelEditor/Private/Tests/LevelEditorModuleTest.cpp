/*
 * Loads the level editor module under a new Slate application, checks its command list, context
 * menu and redraw event, then takes both down in reverse order.
 */
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "LevelEditor.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FLevelEditorModuleTest, "Platform.LevelEditor.ModuleOffersActionsAndContextMenu", EAutomationTestFlags::EngineFilter)
bool FLevelEditorModuleTest::RunTest(const FString& Parameters)
{
	FSlateApplication::Create();
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	TestTrue(TEXT("found without loading again"), FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor")) == &LevelEditor);
	TestTrue(TEXT("the menu system came with it"), FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")));
	// Compares the addresses of the two lists, so a getter that made a new list per call would
	// fail.
	TestTrue(TEXT("one global command list"), &LevelEditor.GetGlobalLevelEditorActions().Get() == &LevelEditor.GetGlobalLevelEditorActions().Get());
	TestTrue(TEXT("actor context menu registered"), UToolMenus::Get()->IsMenuRegistered(TEXT("LevelEditor.ActorContextMenu")));

	bool bInvalidated = false;
	// The lambda writes to a local by reference, so the event must not fire after this function
	// returns. Starting at false and broadcasting true shows that the flag itself arrives.
	LevelEditor.OnRedrawLevelEditingViewports().AddLambda([&bInvalidated](bool bInvalidateHitProxies) { bInvalidated = bInvalidateHitProxies; });
	LevelEditor.BroadcastRedrawViewports(true);
	TestTrue(TEXT("redraw reaches the viewports"), bInvalidated);

	FModuleManager::Get().UnloadModule(TEXT("LevelEditor"));
	FSlateApplication::Shutdown();
	return true;
}
