/*
 * Tests widgets without an application or window: the first test toggles a check box with a plain
 * state and one bound to a getter, and the second reads back the settings of a box and the text
 * inside it.
 */
#include "Misc/AutomationTest.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/WidgetTreeQuery.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FCheckBoxToggleTest, "Platform.Slate.CheckBoxTogglesItsOwnStateOnly", EAutomationTestFlags::EngineFilter)
bool FCheckBoxToggleTest::RunTest(const FString& Parameters)
{
	TArray<ECheckBoxState> Reported;
	const TSharedRef<SCheckBox> Box = SNew(SCheckBox)
		.IsChecked(ECheckBoxState::Checked)
		.OnCheckStateChanged(FOnCheckStateChanged::CreateLambda([&Reported](ECheckBoxState State) { Reported.Add(State); }));
	// The state was given as a plain value, not a getter, so the box may change it itself.
	TestTrue(TEXT("starts checked"), Box->IsChecked());
	Box->ToggleCheckedState();
	TestEqual(TEXT("unchecked"), Box->GetCheckedState(), ECheckBoxState::Unchecked);
	TestEqual(TEXT("reported"), Reported.Num(), 1);

	// A state bound to a getter belongs to its owner; a click only reports.
	const TSharedRef<SCheckBox> Bound = SNew(SCheckBox).IsChecked_Lambda([]() { return ECheckBoxState::Checked; });
	// The getter still answers Checked, so the box looks the same after the toggle.
	Bound->ToggleCheckedState();
	TestTrue(TEXT("bound state unchanged"), Bound->IsChecked());
	Bound->SetIsChecked(ECheckBoxState::Unchecked);
	TestFalse(TEXT("set replaces the binding"), Bound->IsChecked());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FLayoutWidgetsTest, "Platform.Slate.BoxAndTextKeepTheirSettings", EAutomationTestFlags::EngineFilter)
bool FLayoutWidgetsTest::RunTest(const FString& Parameters)
{
	const TSharedRef<SBox> Box = SNew(SBox)
		.MaxDesiredWidth(460.0f)
		[
			SNew(STextBlock)
			.Text(INVTEXT("Body"))
			.AutoWrapText(true)
		];
	TestTrue(TEXT("max width set"), Box->GetMaxDesiredWidth().IsSet());
	TestEqual(TEXT("max width"), Box->GetMaxDesiredWidth().Get(), 460.0f);
	// An override that was never given is unset, which differs from a width of zero.
	TestFalse(TEXT("no width override"), Box->GetWidthOverride().IsSet());

	// Searches from the box downwards, which shows that the bracketed content was really attached
	// to it.
	const TSharedPtr<STextBlock> Text = FWidgetTreeQuery::FindFirstOfType<STextBlock>(Box, TEXT("STextBlock"));
	TestTrue(TEXT("the text is the box's child"), Text.IsValid());
	// The check above only records a failure, so a missing child must not be dereferenced here.
	if (Text.IsValid())
	{
		TestEqual(TEXT("text"), Text->GetText().ToString(), FString(TEXT("Body")));
		TestTrue(TEXT("wraps"), Text->GetAutoWrapText());
	}
	return true;
}
