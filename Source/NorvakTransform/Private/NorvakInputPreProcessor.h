#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"

class FUICommandInfo;
struct FInputChord;

// What the editor is doing when a chord of one of the plug-in's commands is pressed.
struct FNorvakInterceptState
{
	// The focused widget's type name contains "EditableText" (any case): the user is typing.
	bool bTextInputFocused = false;
	// The level is being played or simulated in the editor.
	bool bPlayInEditorActive = false;
	// A selected actor owns a static mesh component that has a mesh.
	bool bHasStaticMeshSelection = false;

	// Only a static mesh selection, outside text fields and play, lets a chord run its command.
	bool ShouldIntercept() const;
};

// Lets the commands' chords work wherever the editor has the keyboard focus: sees every key
// press before any widget and runs the level editor's action of the plug-in command whose
// active chord was pressed. Holds no state; every key press is judged afresh.
class FNorvakInputPreProcessor : public IInputProcessor
{
public:
	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	// True when the key press ran a command, which ends its processing. A repeat, or a chord of
	// no command, passes without a look at the editor's state.
	virtual bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	virtual const TCHAR* GetDebugName() const override;

	// The first command, in the set's order, whose active primary or secondary chord is Chord
	// (same key by name, same four modifiers); none for an invalid key or a modifier key alone.
	static TSharedPtr<FUICommandInfo> FindCommandForChord(const FInputChord& Chord);
	static FNorvakInterceptState CaptureInterceptState();
};
