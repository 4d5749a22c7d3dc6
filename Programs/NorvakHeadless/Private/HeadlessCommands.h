#pragma once

#include "CoreMinimal.h"
#include "HeadlessOptions.h"

struct FGltfLevel;

namespace NorvakHeadless
{
	// Sets the editor selection: the actors whose names (or glTF node names) match one of the
	// patterns, or, without patterns, every actor that has a static mesh. Prints what it chose.
	// Fails, changing nothing, when a pattern matches no actor.
	FHeadlessResult SelectActors(const FGltfLevel& Level, const TArray<FString>& Patterns);

	// Runs one command the way a person would in the editor: bake and pivot execute the
	// plug-in's commands from the level editor's command list, press sends the chord through
	// the Slate application (and so through the plug-in's key interceptor), menu prints the
	// actor context menu as the menu system generates it, undo and redo use the editor's
	// transaction buffer.
	FHeadlessResult RunCommand(const FHeadlessCommand& Command);

	// "Ctrl+Shift+B", "ctrl+numpad5", "Ctrl+NumPadFive": modifiers and one key. False when the
	// text names no key, repeats a modifier or has an empty part.
	bool ParseChordText(const FString& Text, FName& OutKey, bool& bOutShift, bool& bOutCtrl, bool& bOutAlt, bool& bOutCmd);
}
