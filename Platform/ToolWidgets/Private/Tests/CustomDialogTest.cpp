/*
 * Tests the custom dialog through the responder that answers for a person. The first test runs a
 * two-button dialog without a responder, with one that ticks a box and presses a button, and with
 * answers that match no button. The click counter carries over between these steps, so their order
 * matters. The second test checks the button defaults and the choice of the initially focused
 * button, without showing a dialog.
 */
#include "Dialog/ModalDialogResponder.h"
#include "Dialog/SCustomDialog.h"
#include "Misc/AutomationTest.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/WidgetTreeQuery.h"

namespace
{
	// Yes is button 0 and counts its clicks through a reference, so OutClicks must outlive the
	// dialog. No is button 1 and has no action. Each call points OutCheckBox at the new dialog's
	// box.
	TSharedRef<SCustomDialog> MakeDialog(TSharedPtr<SCheckBox>& OutCheckBox, int32& OutClicks)
	{
		return SNew(SCustomDialog)
			.Title(INVTEXT("Question"))
			.Content()
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					SNew(STextBlock).Text(INVTEXT("Body"))
				]
				+ SVerticalBox::Slot().AutoHeight()
				[
					SAssignNew(OutCheckBox, SCheckBox)
					[
						SNew(STextBlock).Text(INVTEXT("Remember"))
					]
				]
			]
			.Buttons({
				SCustomDialog::FButton(INVTEXT("Yes"), FSimpleDelegate::CreateLambda([&OutClicks]() { ++OutClicks; })).SetPrimary(true),
				SCustomDialog::FButton(INVTEXT("No")),
			});
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FCustomDialogResponderTest, "Platform.ToolWidgets.CustomDialogAsksTheResponder", EAutomationTestFlags::EngineFilter)
bool FCustomDialogResponderTest::RunTest(const FString& Parameters)
{
	TSharedPtr<SCheckBox> CheckBox;
	int32 Clicks = 0;

	// Unattended: no responder, so the default comes back and no button runs.
	TestEqual(TEXT("default without a responder"), MakeDialog(CheckBox, Clicks)->ShowModal(7), 7);
	// The counter is still 0 because ShowModal returned the 7 before reaching any button.
	TestEqual(TEXT("nothing clicked"), Clicks, 0);

	FString SeenTitle;
	TArray<FString> SeenTexts;
	{
		// The responder reads what a person would read, ticks the box and presses the first button.
		const FScopedModalDialogResponder Responder([&SeenTitle, &SeenTexts](SCustomDialog& Dialog) {
			SeenTitle = Dialog.GetTitle().ToString();
			// The query also finds the label inside the check box, so two texts are expected, Body
			// before Remember.
			for (const TSharedRef<STextBlock>& Text : FWidgetTreeQuery::FindAllOfType<STextBlock>(Dialog.GetContentWidget(), TEXT("STextBlock")))
			{
				SeenTexts.Add(Text->GetText().ToString());
			}
			FWidgetTreeQuery::FindFirstOfType<SCheckBox>(Dialog.GetContentWidget(), TEXT("SCheckBox"))->ToggleCheckedState();
			// Index 0 is Yes, the button that counts.
			return 0;
		});
		// Held in a variable so the closed state can be read after ShowModal returns. CheckBox now
		// points into this dialog, and the responder toggles that same box.
		const TSharedRef<SCustomDialog> Dialog = MakeDialog(CheckBox, Clicks);
		TestEqual(TEXT("first button pressed"), Dialog->ShowModal(), 0);
		TestTrue(TEXT("closed"), Dialog->IsDestroyRequested());
	}
	TestEqual(TEXT("title read"), SeenTitle, FString(TEXT("Question")));
	TestEqual(TEXT("texts read in order"), FString::Join(SeenTexts, TEXT("|")), FString(TEXT("Body|Remember")));
	TestTrue(TEXT("the tick stays on the dialog's box"), CheckBox->IsChecked());
	TestEqual(TEXT("the button's action ran"), Clicks, 1);
	// The scope's destructor put back the previous responder, which was unbound.
	TestFalse(TEXT("the scoped responder is gone"), FModalDialogResponder::IsSet());

	// Negative and out-of-range answers close the window without a button.
	for (const int32 Answer : {-1, 2})
	{
		// With two buttons the valid answers are 0 and 1, so 2 is the first index past the end.
		// The responder lives for one pass of the loop.
		const FScopedModalDialogResponder Responder([Answer](SCustomDialog&) { return Answer; });
		TestEqual(FString::Printf(TEXT("answer %d closes"), Answer), MakeDialog(CheckBox, Clicks)->ShowModal(), -1);
	}
	// Still the one click from the Yes press above.
	TestEqual(TEXT("no action ran on close"), Clicks, 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FCustomDialogButtonsTest, "Platform.ToolWidgets.CustomDialogButtonFlagsAndFocus", EAutomationTestFlags::EngineFilter)
bool FCustomDialogButtonsTest::RunTest(const FString& Parameters)
{
	const SCustomDialog::FButton Plain(INVTEXT("Plain"));
	TestFalse(TEXT("not primary by default"), Plain.bIsPrimary);
	TestFalse(TEXT("no focus by default"), Plain.bShouldFocus);

	// One row of the focus table: the buttons to build and the index that should get the focus.
	struct FCase
	{
		const TCHAR* Name;
		TArray<SCustomDialog::FButton> Buttons;
		int32 ExpectedFocus;
	};
	// The rows follow the order of the fallbacks: a requested focus at 0 beats a later primary at
	// 1, the later of two primaries beats a plain button after it, and with no flags the last
	// button is taken.
	const FCase Cases[] = {
		{TEXT("focus wins over primary"), {SCustomDialog::FButton(INVTEXT("A")).SetFocus(), SCustomDialog::FButton(INVTEXT("B")).SetPrimary(true)}, 0},
		{TEXT("last primary"), {SCustomDialog::FButton(INVTEXT("A")).SetPrimary(true), SCustomDialog::FButton(INVTEXT("B")).SetPrimary(true), SCustomDialog::FButton(INVTEXT("C"))}, 1},
		{TEXT("last button"), {SCustomDialog::FButton(INVTEXT("A")), SCustomDialog::FButton(INVTEXT("B"))}, 1},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SCustomDialog> Dialog = SNew(SCustomDialog).Buttons(Case.Buttons);
		TestEqual(Case.Name, Dialog->GetInitiallyFocusedButtonIndex(), Case.ExpectedFocus);
	}
	return true;
}
