/*
 * Turns a parsed command into the editor action a person would trigger, and sets the actor
 * selection those actions work on. SelectActors matches patterns against the level's actors,
 * checks that each pattern matched something and then replaces the editor's selection. RunCommand
 * prints a line for the command and hands it to the level editor's command list, to Slate or to
 * the transaction buffer. Both work on the running editor, so it must be started first.
 */
#include "HeadlessCommands.h"

#include <cstdio>
#include "Components/StaticMeshComponent.h"
#include "Containers/StringConv.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UICommandList.h"
#include "GameFramework/Actor.h"
#include "InputCoreTypes.h"
#include "Modules/ModuleManager.h"
#include "Selection.h"
#include "GltfLevel.h"
#include "HeadlessLevelEditor.h"

namespace NorvakHeadless
{
	namespace
	{
		// The plug-in's command names for the pivot positions, in the order of GetPivotNames().
		const TCHAR* const PivotCommands[] = {TEXT("PivotCenter"), TEXT("PivotBottom"), TEXT("PivotTop"), TEXT("PivotLeft"),
			TEXT("PivotRight"), TEXT("PivotFront"), TEXT("PivotBack"), TEXT("PivotWorldOrigin")};

		// A component with no mesh assigned does not count, so an actor whose static mesh
		// components are all empty stays out of the default selection.
		bool HasStaticMesh(const AActor* Actor)
		{
			TArray<UStaticMeshComponent*> Components;
			Actor->GetComponents(Components);
			for (const UStaticMeshComponent* Component : Components)
			{
				if (Component && Component->GetStaticMesh())
				{
					return true;
				}
			}
			return false;
		}

		// The title of the transaction the next undo or redo would apply; empty when the editor
		// has no transaction buffer, as after a start without undo.
		FString DescribeUndo(bool bRedo)
		{
			UTransBuffer* Buffer = GEditor ? Cast<UTransBuffer>(GEditor->Trans.Get()) : nullptr;
			if (!Buffer)
			{
				return FString();
			}
			const FTransactionContext Context = bRedo ? Buffer->GetRedoContext() : Buffer->GetUndoContext();
			return Context.Title.ToString();
		}
	}

	// The flags are cleared first and may be partly set when the parse fails; OutKey is written
	// only on success. For "Ctrl+NumPad5" the first part sets bOutCtrl, and the second becomes
	// "NumPadFive" and is looked up among the engine's keys.
	bool ParseChordText(const FString& Text, FName& OutKey, bool& bOutShift, bool& bOutCtrl, bool& bOutAlt, bool& bOutCmd)
	{
		bOutShift = bOutCtrl = bOutAlt = bOutCmd = false;
		// Empty parts are kept: "+B", "Ctrl++B" and "Ctrl+B+" are typing mistakes, not chords.
		TArray<FString> Parts;
		Text.ParseIntoArray(Parts, TEXT("+"), false);
		for (const FString& Part : Parts)
		{
			if (Part.TrimStartAndEnd().IsEmpty())
			{
				return false;
			}
		}
		if (Parts.Num() == 0)
		{
			return false;
		}
		// Stops before the last part, which is the key, so a plain "B" has no modifiers.
		for (int32 Index = 0; Index + 1 < Parts.Num(); ++Index)
		{
			const FString Part = Parts[Index].TrimStartAndEnd();
			bool* Modifier = Part == TEXT("Shift") ? &bOutShift
				: Part == TEXT("Ctrl") || Part == TEXT("Control") ? &bOutCtrl
				: Part == TEXT("Alt") ? &bOutAlt
				: Part == TEXT("Cmd") || Part == TEXT("Command") ? &bOutCmd
				: nullptr;
			// The flag is already set when the modifier came earlier, even in its other spelling,
			// so "Ctrl+Control+B" fails.
			if (!Modifier || *Modifier)
			{
				return false;
			}
			*Modifier = true;
		}
		FString KeyName = Parts.Last().TrimStartAndEnd();
		static const TCHAR* const Digits[] = {TEXT("Zero"), TEXT("One"), TEXT("Two"), TEXT("Three"), TEXT("Four"), TEXT("Five"), TEXT("Six"), TEXT("Seven"), TEXT("Eight"), TEXT("Nine")};
		// The engine spells these digits out. Six letters and one digit make the length 7, so the
		// digit is at index 6.
		if (KeyName.Len() == 7 && KeyName.StartsWith(TEXT("NumPad")) && KeyName[6] >= L'0' && KeyName[6] <= L'9')
		{
			KeyName = FString(TEXT("NumPad")) + Digits[KeyName[6] - L'0'];
		}
		TArray<FKey> Keys;
		EKeys::GetAllKeys(Keys);
		for (const FKey& Key : Keys)
		{
			// FString comparison ignores case, so "b" finds B; the caller gets the engine's own
			// name for the key.
			if (Key.GetFName().ToString() == KeyName)
			{
				OutKey = Key.GetFName();
				return true;
			}
		}
		return false;
	}

	FHeadlessResult SelectActors(const FGltfLevel& Level, const TArray<FString>& Patterns)
	{
		// A pattern that names nothing is most likely a typing mistake; the selection stays as it was.
		TArray<uint8> Matched;
		Matched.Init(0, Patterns.Num());
		TArray<AActor*> Chosen;
		for (AActor* Actor : Level.NodeActors)
		{
			if (!IsValid(Actor))
			{
				continue;
			}
			bool bSelect = Patterns.IsEmpty() && HasStaticMesh(Actor);
			// There is no early exit after a match, because each pattern needs its own flag: with
			// "Wall*" and "*_A", the actor Wall_A must mark both. It is still added once.
			for (int32 Index = 0; Index < Patterns.Num(); ++Index)
			{
				if (MatchesGlob(Actor->GetName(), Patterns[Index]))
				{
					Matched[Index] = 1;
					bSelect = true;
				}
			}
			if (bSelect)
			{
				Chosen.Add(Actor);
			}
		}
		for (int32 Index = 0; Index < Patterns.Num(); ++Index)
		{
			if (!Matched[Index])
			{
				return FHeadlessResult::Fail(EHeadlessFailure::NoActorMatches, FString::Printf(TEXT("--select %s"), *Patterns[Index]));
			}
		}

		// The editor is touched only from here on, after all patterns have matched. The batch
		// gathers the changes, so listeners are not notified for each actor.
		USelection* Selection = GEditor->GetSelectedActors();
		Selection->BeginBatchSelectOperation();
		Selection->DeselectAll();
		TArray<FString> Names;
		for (AActor* Actor : Chosen)
		{
			Selection->Select(Actor);
			Names.Add(Actor->GetName());
		}
		Selection->EndBatchSelectOperation();
		FString List;
		for (const FString& Name : Names)
		{
			List += (List.IsEmpty() ? TEXT("") : TEXT(", ")) + Name;
		}
		std::printf("Selected %d actor(s)%s%s\n", Names.Num(), Names.IsEmpty() ? "" : ": ", TCHAR_TO_UTF8(*List));
		return FHeadlessResult::Ok();
	}

	FHeadlessResult RunCommand(const FHeadlessCommand& Command)
	{
		std::fflush(stderr);
		switch (Command.Kind)
		{
		case EHeadlessCommandKind::Bake:
			std::printf("> bake\n");
			std::fflush(stdout);
			return ExecuteLevelEditorCommand(TEXT("BakeTransform"));

		case EHeadlessCommandKind::Pivot:
		{
			std::printf("> pivot %s\n", TCHAR_TO_UTF8(*Command.Argument));
			std::fflush(stdout);
			return ExecuteLevelEditorCommand(PivotCommands[FindPivotIndex(Command.Argument)]);
		}

		case EHeadlessCommandKind::Press:
		{
			std::printf("> press \"%s\"\n", TCHAR_TO_UTF8(*Command.Argument));
			std::fflush(stdout);
			FName Key;
			bool bShift, bCtrl, bAlt, bCmd;
			if (!ParseChordText(Command.Argument, Key, bShift, bCtrl, bAlt, bCmd))
			{
				return FHeadlessResult::Fail(EHeadlessFailure::MalformedChord, FString::Printf(TEXT("press \"%s\""), *Command.Argument));
			}
			// The chord's modifiers are reported as the left-hand keys; the right-hand ones and
			// Caps Lock stay up.
			const FModifierKeysState Modifiers(bShift, false, bCtrl, false, bAlt, false, bCmd, false, false);
			const FKeyEvent Down(FKey(Key), Modifiers, 0, false, 0, 0);
			const bool bHandled = FSlateApplication::Get().ProcessKeyDownEvent(Down);
			// The key is released again whether or not the press was handled, so that Slate does
			// not keep it as held down. An unhandled chord is reported but is not a failure.
			FSlateApplication::Get().ProcessKeyUpEvent(FKeyEvent(FKey(Key), Modifiers, 0, false, 0, 0));
			std::printf("  %s\n", bHandled ? "handled" : "not handled by any command");
			return FHeadlessResult::Ok();
		}

		case EHeadlessCommandKind::Menu:
		{
			std::printf("> menu\n");
			return PrintActorContextMenu();
		}

		case EHeadlessCommandKind::Select:
			return FHeadlessResult::Ok();

		case EHeadlessCommandKind::Undo:
		case EHeadlessCommandKind::Redo:
		{
			const bool bRedo = Command.Kind == EHeadlessCommandKind::Redo;
			// Read before the transaction is applied, since afterwards the buffer's context
			// describes the next one.
			const FString Title = DescribeUndo(bRedo);
			const bool bDone = bRedo ? GEditor->RedoTransaction() : GEditor->UndoTransaction();
			if (bDone)
			{
				std::printf("> %s: %s\n", bRedo ? "redo" : "undo", TCHAR_TO_UTF8(*Title));
			}
			else
			{
				std::printf("> %s: nothing to %s\n", bRedo ? "redo" : "undo", bRedo ? "redo" : "undo");
			}
			return FHeadlessResult::Ok();
		}
		}
		return FHeadlessResult::Ok();
	}
}
