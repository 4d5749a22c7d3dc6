/*
 * Builds small widget trees with the declarative macros and reads them back through slots, content
 * and the tree walk. One test checks that chained settings stay with the slot they follow and that
 * child order is kept. The others check that unfilled content is the shared null widget, and that
 * an attribute yields either its stored value or its getter's current result.
 */
#include "Misc/AutomationTest.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWindow.h"
#include "Widgets/WidgetTreeQuery.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FDeclarativeSlotsTest, "Platform.SlateCore.DeclarativeSlotsKeepOrderAndLayout", EAutomationTestFlags::EngineFilter)
bool FDeclarativeSlotsTest::RunTest(const FString& Parameters)
{
	// Filled while the window's bracketed content is evaluated, so it is ready once the whole
	// declaration has run.
	TSharedPtr<SVerticalBox> Exposed;
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(INVTEXT("Title"))
		[
			SAssignNew(Exposed, SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 12.0f)
			[
				SNew(SHorizontalBox).Tag(TEXT("First"))
			]
			+ SVerticalBox::Slot()
			[
				SNew(SHorizontalBox).Tag(TEXT("Second"))
			]
		];

	TestEqual(TEXT("window title"), Window->GetTitle().ToString(), FString(TEXT("Title")));
	// Validity is tested first because ToSharedRef asserts on a null pointer. The comparison is of
	// identity: the window must hold this very widget, not just one of the same type.
	TestTrue(TEXT("SAssignNew exposes the widget it made"), Exposed.IsValid() && Window->GetContent() == TSharedRef<const SWidget>(Exposed.ToSharedRef()));
	TestEqual(TEXT("type name comes from SNew"), Exposed->GetType(), FName(TEXT("SVerticalBox")));
	TestEqual(TEXT("slots"), Exposed->NumSlots(), 2);

	// AutoHeight and the four-value padding belong to the first slot only; the second keeps the
	// default fill rule and no padding.
	const SBoxPanel::FSlot& First = Exposed->GetSlot(0);
	TestEqual(TEXT("first slot is auto-sized"), First.GetSizeRule(), FSizeParam::SizeRule_Auto);
	TestTrue(TEXT("first slot padding"), First.GetPadding() == FMargin(0.0f, 0.0f, 0.0f, 12.0f));
	TestEqual(TEXT("first slot content"), First.GetWidget()->GetTag(), FName(TEXT("First")));
	const SBoxPanel::FSlot& Second = Exposed->GetSlot(1);
	TestEqual(TEXT("second slot fills"), Second.GetSizeRule(), FSizeParam::SizeRule_Stretch);
	TestTrue(TEXT("second slot padding"), Second.GetPadding() == FMargin(0.0f));
	TestEqual(TEXT("second slot content"), Second.GetWidget()->GetTag(), FName(TEXT("Second")));

	// The search starts at the window, so finding the rows needs the walk to pass through the
	// window's content and then the box's slots.
	const TArray<TSharedRef<SHorizontalBox>> Rows = FWidgetTreeQuery::FindAllOfType<SHorizontalBox>(Window, TEXT("SHorizontalBox"));
	TestEqual(TEXT("the walk finds both rows"), Rows.Num(), 2);
	// The count is tested again because a failed TestEqual does not stop the test, and indexing a
	// shorter array would assert.
	TestTrue(TEXT("in slot order"), Rows.Num() == 2 && Rows[0]->GetTag() == FName(TEXT("First")) && Rows[1]->GetTag() == FName(TEXT("Second")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FEmptySlotTest, "Platform.SlateCore.EmptySlotsHoldTheNullWidget", EAutomationTestFlags::EngineFilter)
bool FEmptySlotTest::RunTest(const FString& Parameters)
{
	const TSharedRef<SWindow> Window = SNew(SWindow);
	// Compares with the shared instance itself, so a separate empty widget would not pass.
	TestTrue(TEXT("empty content is the null widget"), Window->GetContent() == TSharedRef<const SWidget>(SNullWidget::NullWidget));
	TestEqual(TEXT("null widget type"), SNullWidget::NullWidget->GetType(), FName(TEXT("SNullWidget")));
	TestEqual(TEXT("null widget has no children"), SNullWidget::NullWidget->GetChildren()->Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAttributeTest, "Platform.SlateCore.AttributeValueOrGetter", EAutomationTestFlags::EngineFilter)
bool FAttributeTest::RunTest(const FString& Parameters)
{
	TAttribute<int32> Unset;
	TestFalse(TEXT("default attribute is unset"), Unset.IsSet());
	// The 7 is a fallback for this one call and is not stored, so the attribute stays unset.
	TestEqual(TEXT("unset gives the default"), Unset.Get(7), 7);

	int32 Source = 1;
	const TAttribute<int32> Bound = TAttribute<int32>::CreateLambda([&Source]() { return Source; });
	// Changed after binding on purpose: a getter run once at creation would give 1, so reading 5
	// shows that Get() runs it.
	Source = 5;
	TestTrue(TEXT("bound"), Bound.IsBound());
	TestEqual(TEXT("a getter is read afresh"), Bound.Get(), 5);

	TAttribute<int32> Value = 3;
	TestTrue(TEXT("set"), Value.IsSet() && !Value.IsBound());
	Value.Set(4);
	TestEqual(TEXT("set value"), Value.Get(), 4);
	return true;
}
