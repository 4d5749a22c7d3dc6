/*
 * Turns key presses into the plug-in's level editor commands. A press is first matched against the
 * commands' active chords, then checked against focus, play state and selection, and last handed
 * to the action bound in the level editor's global command list. Each step that fails returns
 * false, which lets the key go on to the widgets as usual.
 */
#include "NorvakInputPreProcessor.h"

#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputChord.h"
#include "Framework/Commands/UICommandList.h"
#include "GameFramework/Actor.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvakTransformCommands.h"
#include "Selection.h"
#include "Widgets/SWidget.h"

namespace
{
	// The modifiers must agree exactly: Ctrl+Shift+B does not match a command bound to Ctrl+B.
	bool AreSameChord(const FInputChord& A, const FInputChord& B)
	{
		return A.Key.GetFName() == B.Key.GetFName() && A.bShift == B.bShift && A.bCtrl == B.bCtrl && A.bAlt == B.bAlt && A.bCmd == B.bCmd;
	}
}

bool FNorvakInterceptState::ShouldIntercept() const
{
	return !bTextInputFocused && !bPlayInEditorActive && bHasStaticMeshSelection;
}

void FNorvakInputPreProcessor::Tick(const float /*DeltaTime*/, FSlateApplication& /*SlateApp*/, TSharedRef<ICursor> /*Cursor*/)
{
}

bool FNorvakInputPreProcessor::HandleKeyDownEvent(FSlateApplication& /*SlateApp*/, const FKeyEvent& InKeyEvent)
{
	// Holding a chord down must not run its command again.
	if (InKeyEvent.IsRepeat())
	{
		return false;
	}

	// Left and right modifier keys fold into one flag each, since a chord does not tell the sides
	// apart.
	const FInputChord Chord(
		InKeyEvent.GetKey(),
		InKeyEvent.IsLeftShiftDown() || InKeyEvent.IsRightShiftDown(),
		InKeyEvent.IsLeftControlDown() || InKeyEvent.IsRightControlDown(),
		InKeyEvent.IsLeftAltDown() || InKeyEvent.IsRightAltDown(),
		InKeyEvent.IsLeftCommandDown() || InKeyEvent.IsRightCommandDown());
	const TSharedPtr<FUICommandInfo> Command = FindCommandForChord(Chord);
	if (!Command.IsValid())
	{
		return false;
	}

	// Only a matched chord pays for the look at focus, play world and selection.
	if (!CaptureInterceptState().ShouldIntercept())
	{
		return false;
	}

	FLevelEditorModule* LevelEditor = FModuleManager::GetModulePtr<FLevelEditorModule>(TEXT("LevelEditor"));
	if (!LevelEditor)
	{
		return false;
	}
	const FUIAction* Action = LevelEditor->GetGlobalLevelEditorActions()->GetActionForCommand(Command);
	if (!Action || !Action->CanExecute())
	{
		return false;
	}
	Action->Execute();
	return true;
}

const TCHAR* FNorvakInputPreProcessor::GetDebugName() const
{
	return TEXT("NorvakTransform");
}

TSharedPtr<FUICommandInfo> FNorvakInputPreProcessor::FindCommandForChord(const FInputChord& Chord)
{
	// The registration test has to come before Get() below, which needs a registered command set.
	// The key test also keeps unbound chords from matching, because their key is invalid.
	if (!Chord.Key.IsValid() || Chord.Key.IsModifierKey() || !FNorvakTransformCommands::IsRegistered())
	{
		return nullptr;
	}
	// The set's order decides when the user gave two commands the same chord.
	for (const TSharedPtr<FUICommandInfo>& Command : FNorvakTransformCommands::Get().GetAllCommands())
	{
		if (!Command.IsValid())
		{
			continue;
		}
		if (AreSameChord(*Command->GetActiveChord(EMultipleKeyBindingIndex::Primary), Chord)
			|| AreSameChord(*Command->GetActiveChord(EMultipleKeyBindingIndex::Secondary), Chord))
		{
			return Command;
		}
	}
	return nullptr;
}

FNorvakInterceptState FNorvakInputPreProcessor::CaptureInterceptState()
{
	FNorvakInterceptState State;
	if (FSlateApplication::IsInitialized())
	{
		const TSharedPtr<SWidget> FocusedWidget = FSlateApplication::Get().GetKeyboardFocusedWidget();
		if (FocusedWidget.IsValid())
		{
			// A substring search covers the single-line and multi-line text widgets alike, such as
			// SEditableText and SMultiLineEditableText.
			State.bTextInputFocused = FocusedWidget->GetType().ToString().Find(TEXT("EditableText"), ESearchCase::IgnoreCase) != INDEX_NONE;
		}
	}

	if (!GEditor)
	{
		// The selection flag is still false here, so ShouldIntercept refuses the chord.
		return State;
	}
	State.bPlayInEditorActive = GEditor->PlayWorld != nullptr;

	USelection* Selection = GEditor->GetSelectedActors();
	if (!Selection)
	{
		return State;
	}
	for (int32 Index = 0; Index < Selection->Num(); ++Index)
	{
		const AActor* Actor = Cast<AActor>(Selection->GetSelectedObject(Index));
		if (!Actor)
		{
			continue;
		}
		// Instanced components count too: the workflow reports them as skipped.
		TArray<UStaticMeshComponent*> Components;
		Actor->GetComponents<UStaticMeshComponent>(Components);
		for (const UStaticMeshComponent* Component : Components)
		{
			if (Component && Component->GetStaticMesh())
			{
				// One hit settles the answer. The other two flags must be filled in before this
				// loop, because it returns early.
				State.bHasStaticMeshSelection = true;
				return State;
			}
		}
	}
	return State;
}
