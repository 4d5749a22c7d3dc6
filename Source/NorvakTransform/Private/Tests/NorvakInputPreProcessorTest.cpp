/*
 * Checks when the editor's key presses are taken over and which command a chord leads to. The
 * first test needs only a plain state record, but the second works on the command set shared by
 * the whole editor. It therefore saves the secondary chords it is about to replace, restores them
 * at the end, and removes the set only if it registered it itself.
 */
#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Misc/AutomationTest.h"
#include "NorvakInputPreProcessor.h"
#include "NorvakTransformCommands.h"

// Counts through all eight combinations of the three flags, one bit for each flag.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakInterceptStateTest, "NorvakTransform.Interception.OnlyAStaticMeshSelectionOutsideTextAndPlay", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakInterceptStateTest::RunTest(const FString& Parameters)
{
	for (int32 Bits = 0; Bits < 8; ++Bits)
	{
		FNorvakInterceptState State;
		State.bTextInputFocused = (Bits & 1) != 0;
		State.bPlayInEditorActive = (Bits & 2) != 0;
		State.bHasStaticMeshSelection = (Bits & 4) != 0;
		// Only 4, binary 100, qualifies: a mesh is selected, no text field has focus and no play
		// session runs.
		const bool bExpected = Bits == 4;
		TestEqual(FString::Printf(TEXT("text %d, play %d, mesh %d"), Bits & 1, (Bits >> 1) & 1, (Bits >> 2) & 1), State.ShouldIntercept(), bExpected);
	}
	TestEqual(TEXT("debug name"), FString(FNorvakInputPreProcessor().GetDebugName()), FString(TEXT("NorvakTransform")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakFindCommandTest, "NorvakTransform.Interception.ChordsMatchKeyAndAllFourModifiers", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakFindCommandTest::RunTest(const FString& Parameters)
{
	// In the editor the module's set is registered and stays so, with the user's chords.
	const bool bWasRegistered = FNorvakTransformCommands::IsRegistered();
	// The lookup without a command set can be tried only when none is registered, as removing the
	// editor's own set would take its commands away.
	if (!bWasRegistered)
	{
		TestFalse(TEXT("nothing without the command set"), FNorvakInputPreProcessor::FindCommandForChord(FInputChord(EKeys::B, true, true, false, false)).IsValid());
	}
	// Registering again does nothing when the set already exists.
	FNorvakTransformCommands::Register();
	const FNorvakTransformCommands& Commands = FNorvakTransformCommands::Get();
	// Dereferencing copies the chord, so the saved value survives the changes made below.
	const FInputChord BakeSecondary = *Commands.BakeTransform->GetActiveChord(EMultipleKeyBindingIndex::Secondary);
	const FInputChord CenterSecondary = *Commands.PivotCenter->GetActiveChord(EMultipleKeyBindingIndex::Secondary);
	struct FCase
	{
		const TCHAR* What;
		FInputChord Chord;
		TSharedPtr<FUICommandInfo> Expected;
	};
	// FInputChord's bools are Shift, Ctrl, Alt, Cmd.
	const FCase Cases[] = {
		{TEXT("Ctrl+Shift+B"), FInputChord(EKeys::B, true, true, false, false), Commands.BakeTransform},
		{TEXT("Ctrl+Alt+Shift+B"), FInputChord(EKeys::B, true, true, true, false), nullptr},
		{TEXT("Shift+B"), FInputChord(EKeys::B, true, false, false, false), nullptr},
		{TEXT("Ctrl+Shift+Cmd+B"), FInputChord(EKeys::B, true, true, false, true), nullptr},
		{TEXT("Ctrl+NumPad5"), FInputChord(EKeys::NumPadFive, false, true, false, false), Commands.PivotCenter},
		{TEXT("Ctrl+NumPad7"), FInputChord(EKeys::NumPadSeven, false, true, false, false), Commands.PivotBottom},
		{TEXT("Ctrl+NumPad9"), FInputChord(EKeys::NumPadNine, false, true, false, false), Commands.PivotTop},
		{TEXT("Ctrl+NumPad4"), FInputChord(EKeys::NumPadFour, false, true, false, false), Commands.PivotLeft},
		{TEXT("Ctrl+NumPad6"), FInputChord(EKeys::NumPadSix, false, true, false, false), Commands.PivotRight},
		{TEXT("Ctrl+NumPad2"), FInputChord(EKeys::NumPadTwo, false, true, false, false), Commands.PivotFront},
		{TEXT("Ctrl+NumPad8"), FInputChord(EKeys::NumPadEight, false, true, false, false), Commands.PivotBack},
		{TEXT("Ctrl+NumPad0"), FInputChord(EKeys::NumPadZero, false, true, false, false), Commands.PivotWorldOrigin},
		{TEXT("NumPad5 alone"), FInputChord(EKeys::NumPadFive), nullptr},
		{TEXT("the top-row 5"), FInputChord(EKeys::Five, false, true, false, false), nullptr},
		{TEXT("Control alone"), FInputChord(EKeys::LeftControl, false, true, false, false), nullptr},
		{TEXT("an invalid key"), FInputChord(EKeys::Invalid, false, true, false, false), nullptr},
	};
	for (const FCase& Case : Cases)
	{
		// Two empty shared pointers compare equal, so the rows with nullptr pass exactly when no
		// command is found.
		TestTrue(Case.What, FNorvakInputPreProcessor::FindCommandForChord(Case.Chord) == Case.Expected);
	}

	// A secondary chord the user gives counts like the primary one, until it is removed.
	const FInputChord CtrlM(EKeys::M, false, true, false, false);
	// This replaces any secondary chord the user had, which is why it was saved above.
	Commands.BakeTransform->SetActiveChord(CtrlM, EMultipleKeyBindingIndex::Secondary);
	TestTrue(TEXT("Ctrl+M after binding it"), FNorvakInputPreProcessor::FindCommandForChord(CtrlM) == Commands.BakeTransform);
	Commands.BakeTransform->RemoveActiveChord(EMultipleKeyBindingIndex::Secondary);
	TestFalse(TEXT("Ctrl+M after removing it"), FNorvakInputPreProcessor::FindCommandForChord(CtrlM).IsValid());

	// The same chord on two commands: the earlier command in the set wins.
	const FInputChord CtrlShiftB(EKeys::B, true, true, false, false);
	// Ctrl+Shift+B now belongs to both commands, as the primary chord of one and the secondary of
	// the other. Position in the set decides, not which binding is newer.
	Commands.PivotCenter->SetActiveChord(CtrlShiftB, EMultipleKeyBindingIndex::Secondary);
	TestTrue(TEXT("earlier command wins"), FNorvakInputPreProcessor::FindCommandForChord(CtrlShiftB) == Commands.BakeTransform);
	// The duplicate has to go even if the user had no secondary chord here, because the restoring
	// loop below skips empty ones.
	Commands.PivotCenter->RemoveActiveChord(EMultipleKeyBindingIndex::Secondary);

	// Give back the secondary chords the user had.
	for (const TPair<TSharedPtr<FUICommandInfo>, FInputChord>& Saved : {TPair<TSharedPtr<FUICommandInfo>, FInputChord>(Commands.BakeTransform, BakeSecondary), TPair<TSharedPtr<FUICommandInfo>, FInputChord>(Commands.PivotCenter, CenterSecondary)})
	{
		// An invalid chord means that the slot was empty before, and the removals above have
		// already left it so.
		if (Saved.Value.IsValidChord())
		{
			Saved.Key->SetActiveChord(Saved.Value, EMultipleKeyBindingIndex::Secondary);
		}
	}
	if (!bWasRegistered)
	{
		// In a running editor the set belongs to the module, so it is dropped only when this test
		// created it.
		FNorvakTransformCommands::Unregister();
	}
	return true;
}
