#pragma once

#include "CoreMinimal.h"
#include "HeadlessFailure.h"

// The two places where the program reaches into the level editor and the menu system the way
// the editor's own user interface does.
namespace NorvakHeadless
{
	// Executes the plug-in's command (binding context "NorvakTransform") from the level editor's
	// global command list, where the plug-in's start-up mapped it.
	FHeadlessResult ExecuteLevelEditorCommand(const TCHAR* CommandName);

	// Generates "LevelEditor.ActorContextMenu" for the current selection and prints its sections,
	// entries and sub-menus, indented.
	FHeadlessResult PrintActorContextMenu();
}
