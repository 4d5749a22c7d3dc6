/*
 * Checks the shared-asset prompt without a person: a responder stands in for the user, records
 * what the dialog contains and returns a button index. The first test compares the recorded texts,
 * localization keys, buttons and layout for both forms of the prompt. The second runs a table of
 * clicks and check box states and compares the returned choice and the apply-to-rest flag. In
 * both, the record is declared before the responder that writes into it, so it outlives it.
 */
#include "CoreMinimal.h"
#include "Dialog/ModalDialogResponder.h"
#include "Dialog/SCustomDialog.h"
#include "Misc/AutomationTest.h"
#include "NorvakSharedAssetPrompt.h"
#include "NorvakTestWorld.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/WidgetTreeQuery.h"

using namespace NorvakTestWorld;

namespace
{
	// What the person saw, read the way a responder reads a dialog.
	struct FSeenPrompt
	{
		FText Title;
		FText Body;
		FText CheckBoxLabel;
		bool bCheckBoxStartedChecked = false;
		TArray<FString> ButtonLabels;
		TArray<FString> ButtonKeys;
		// INDEX_NONE means no button carried the flag, which keeps that case apart from button 0.
		int32 PrimaryButton = INDEX_NONE;
		int32 FocusButton = INDEX_NONE;
		float MaxDesiredWidth = 0.0f;
		bool bBodyWraps = false;
		bool bRowsAutoHeight = false;
		FMargin BodyPadding;
		// Starts at -1 because the expected padding is 0; with a zero default, a layout that was
		// never read would pass.
		FMargin CheckBoxPadding = FMargin(-1.0f);
	};

	// Answers with Button after optionally flipping the check box, and remembers what it saw.
	FScopedModalDialogResponder MakeResponder(FSeenPrompt& OutSeen, int32 Button, bool bToggleCheckBox)
	{
		// OutSeen is captured by reference and has to outlive the responder. Button and
		// bToggleCheckBox are copied, since these parameters are gone once MakeResponder returns.
		return FScopedModalDialogResponder([&OutSeen, Button, bToggleCheckBox](SCustomDialog& Dialog) {
			OutSeen.Title = Dialog.GetTitle();
			const TSharedRef<SWidget> Content = Dialog.GetContentWidget();
			if (const TSharedPtr<SBox> Box = FWidgetTreeQuery::FindFirstOfType<SBox>(Content, TEXT("SBox")))
			{
				// An unset maximum width is recorded as 0, which differs from the expected 460.
				OutSeen.MaxDesiredWidth = Box->GetMaxDesiredWidth().IsSet() ? Box->GetMaxDesiredWidth().Get() : 0.0f;
			}
			// Slot 0 is the body and slot 1 the check box. With another number of rows nothing is
			// recorded, and the defaults make the layout checks fail.
			if (const TSharedPtr<SVerticalBox> Rows = FWidgetTreeQuery::FindFirstOfType<SVerticalBox>(Content, TEXT("SVerticalBox")); Rows && Rows->NumSlots() == 2)
			{
				OutSeen.bRowsAutoHeight = Rows->GetSlot(0).GetSizeRule() == FSizeParam::SizeRule_Auto && Rows->GetSlot(1).GetSizeRule() == FSizeParam::SizeRule_Auto;
				OutSeen.BodyPadding = Rows->GetSlot(0).GetPadding();
				OutSeen.CheckBoxPadding = Rows->GetSlot(1).GetPadding();
			}
			const TArray<TSharedRef<STextBlock>> Texts = FWidgetTreeQuery::FindAllOfType<STextBlock>(Content, TEXT("STextBlock"));
			// The texts are told apart by their order in the tree, body first and label second, so
			// exactly two are required. An additional text block in the content would leave both
			// fields empty.
			if (Texts.Num() == 2)
			{
				OutSeen.Body = Texts[0]->GetText();
				OutSeen.bBodyWraps = Texts[0]->GetAutoWrapText();
				OutSeen.CheckBoxLabel = Texts[1]->GetText();
			}
			const TSharedPtr<SCheckBox> CheckBox = FWidgetTreeQuery::FindFirstOfType<SCheckBox>(Content, TEXT("SCheckBox"));
			// Read before the toggle further down, so it shows the state the dialog opened with.
			OutSeen.bCheckBoxStartedChecked = CheckBox && CheckBox->IsChecked();
			for (int32 Index = 0; Index < Dialog.GetButtons().Num(); ++Index)
			{
				const SCustomDialog::FButton& Each = Dialog.GetButtons()[Index];
				OutSeen.ButtonLabels.Add(Each.ButtonText.Get().ToString());
				// Joined as namespace, dot, key, for example "NorvakTransform.Cancel". A text
				// without either part leaves that side of the dot empty.
				OutSeen.ButtonKeys.Add(FTextInspector::GetNamespace(Each.ButtonText.Get()).Get(FString()) + TEXT(".") + FTextInspector::GetKey(Each.ButtonText.Get()).Get(FString()));
				// Keeps the earlier index unless this button has the flag; if several had it, the
				// last would be recorded.
				OutSeen.PrimaryButton = Each.bIsPrimary ? Index : OutSeen.PrimaryButton;
				OutSeen.FocusButton = Each.bShouldFocus ? Index : OutSeen.FocusButton;
			}
			if (bToggleCheckBox && CheckBox)
			{
				// Has to happen before the return, because the returned index is the answer that
				// ends the dialog.
				CheckBox->ToggleCheckedState();
			}
			return Button;
		});
	}
}

// Covers both forms: three buttons when baking in place is allowed, two when the selection holds
// conflicting values for the mesh.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPromptTextsTest, "NorvakTransform.Prompt.TextsButtonsAndLayout", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPromptTextsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Chair = MakeMesh(TEXT("Props"), TEXT("SM_Chair"));

	FSeenPrompt Shared;
	{
		// The inner block ends this responder before the next one is made, while Shared stays
		// available for the checks.
		const FScopedModalDialogResponder Responder = MakeResponder(Shared, 0, false);
		bool bApplyToRest = false;
		ShowSharedAssetPrompt(Chair, 3, true, bApplyToRest);
	}
	TestEqual(TEXT("title"), Shared.Title.ToString(), FString(TEXT("Ostrel Mesh Transform")));
	// Compares the key as well as the wording, since translations are looked up by namespace and
	// key.
	TestEqual(TEXT("title key"), FTextInspector::GetNamespace(Shared.Title).Get(FString()) + TEXT(".") + FTextInspector::GetKey(Shared.Title).Get(FString()), FString(TEXT("NorvakTransform.SharedTitle")));
	TestEqual(TEXT("shared body: two paragraphs"), Shared.Body.ToString(), FString(TEXT("'SM_Chair' is also used by 3 other actor(s).\n\nBaking in place changes those actors too.")));
	TestEqual(TEXT("check box label"), Shared.CheckBoxLabel.ToString(), FString(TEXT("Apply this answer to the remaining assets")));
	TestEqual(TEXT("check box label key"), FTextInspector::GetNamespace(Shared.CheckBoxLabel).Get(FString()) + TEXT(".") + FTextInspector::GetKey(Shared.CheckBoxLabel).Get(FString()), FString(TEXT("NorvakTransform.ApplyToRest")));
	TestFalse(TEXT("check box starts as given"), Shared.bCheckBoxStartedChecked);
	TestEqual(TEXT("shared buttons"), FString::Join(Shared.ButtonLabels, TEXT("|")), FString(TEXT("Create new asset|Apply to all|Cancel")));
	TestEqual(TEXT("shared button keys"), FString::Join(Shared.ButtonKeys, TEXT("|")), FString(TEXT("NorvakTransform.Duplicate|NorvakTransform.ApplyToAll|NorvakTransform.Cancel")));
	TestEqual(TEXT("create new asset is primary"), Shared.PrimaryButton, 0);
	TestEqual(TEXT("and has the focus"), Shared.FocusButton, 0);
	TestEqual(TEXT("box max width"), Shared.MaxDesiredWidth, 460.0f);
	TestTrue(TEXT("rows as tall as their content"), Shared.bRowsAutoHeight);
	TestTrue(TEXT("body wraps"), Shared.bBodyWraps);
	TestTrue(TEXT("12 below the body"), Shared.BodyPadding == FMargin(0.0f, 0.0f, 0.0f, 12.0f));
	TestTrue(TEXT("no padding around the check box"), Shared.CheckBoxPadding == FMargin(0.0f));

	FSeenPrompt Conflict;
	{
		const FScopedModalDialogResponder Responder = MakeResponder(Conflict, 0, false);
		// Entering with true here and with false above shows that the check box takes its start
		// state from the caller's variable.
		bool bApplyToRest = true;
		ShowSharedAssetPrompt(Chair, 0, false, bApplyToRest);
	}
	TestEqual(TEXT("conflict body"), Conflict.Body.ToString(), FString(TEXT("'SM_Chair' appears in the selection with two different rotation/scale values.\n\nOne mesh cannot be two shapes, so only a duplicate is possible.")));
	TestEqual(TEXT("conflict buttons"), FString::Join(Conflict.ButtonLabels, TEXT("|")), FString(TEXT("Create new asset|Cancel")));
	TestTrue(TEXT("check box starts checked when asked"), Conflict.bCheckBoxStartedChecked);

	// Digit grouping of the culture, as FText::AsNumber gives it.
	FSeenPrompt Many;
	{
		const FScopedModalDialogResponder Responder = MakeResponder(Many, 0, false);
		bool bApplyToRest = false;
		ShowSharedAssetPrompt(Chair, 1234, true, bApplyToRest);
	}
	// The expected comma needs a culture that groups thousands that way, as English does.
	TestTrue(TEXT("1,234 other users"), Many.Body.ToString().StartsWith(TEXT("'SM_Chair' is also used by 1,234 other actor(s).")));
	return true;
}

// The same index can mean different answers, because the conflict form has no "Apply to all"
// button and its later button moves up by one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPromptAnswersTest, "NorvakTransform.Prompt.ButtonsMapToAnswers", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPromptAnswersTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Chair = MakeMesh(TEXT("Props"), TEXT("SM_Chair"));

	// Button -1 is the window's close button.
	struct FCase
	{
		bool bInPlaceAllowed;
		int32 Button;
		bool bCheckedOnEntry;
		bool bToggle;
		ENorvakSharedAssetChoice Expected;
		bool bExpectedApplyToRest;
	};
	// With three buttons, 0, 1 and 2 mean Duplicate, ApplyToAll and Cancel; with two, 0 and 1 mean
	// Duplicate and Cancel. Closing the window gives Cancel in both forms. The last column is the
	// entry state, inverted if the box is flipped: checked and flipped gives false, unchecked and
	// flipped gives true. This holds for Cancel too, so the flag is written back whatever the
	// answer.
	const FCase Cases[] = {
		{true, 0, false, true, ENorvakSharedAssetChoice::Duplicate, true},
		{true, 1, false, false, ENorvakSharedAssetChoice::ApplyToAll, false},
		{true, 1, true, true, ENorvakSharedAssetChoice::ApplyToAll, false},
		{true, 2, false, true, ENorvakSharedAssetChoice::Cancel, true},
		{true, -1, false, false, ENorvakSharedAssetChoice::Cancel, false},
		{true, -1, true, false, ENorvakSharedAssetChoice::Cancel, true},
		{false, 0, false, false, ENorvakSharedAssetChoice::Duplicate, false},
		// Index 1 is Cancel here, never ApplyToAll.
		{false, 1, false, true, ENorvakSharedAssetChoice::Cancel, true},
		{false, -1, false, false, ENorvakSharedAssetChoice::Cancel, false},
	};
	for (const FCase& Case : Cases)
	{
		FSeenPrompt Seen;
		// Made anew in each pass, so a case is answered with its own button and toggle.
		const FScopedModalDialogResponder Responder = MakeResponder(Seen, Case.Button, Case.bToggle);
		// Passed in as the start state of the check box and read back afterwards as its final
		// state.
		bool bApplyToRest = Case.bCheckedOnEntry;
		const ENorvakSharedAssetChoice Choice = ShowSharedAssetPrompt(Chair, 2, Case.bInPlaceAllowed, bApplyToRest);
		// Put in front of both check names so that a failure tells which row of the table it came
		// from.
		const FString What = FString::Printf(TEXT("%s case, button %d, %s"), Case.bInPlaceAllowed ? TEXT("shared") : TEXT("conflict"), Case.Button, Case.bToggle ? TEXT("box flipped") : TEXT("box left"));
		TestEqual(What + TEXT(": answer"), Choice, Case.Expected);
		TestEqual(What + TEXT(": apply to rest"), bApplyToRest, Case.bExpectedApplyToRest);
	}
	return true;
}
