/*
 * Tests how the application routes key presses: through the input pre-processors in order, then to
 * the focused widget. The tests send key events straight to the application and read the results
 * from a shared log and from the text in the fields. Each test holds a scope object that creates
 * the application and shuts it down, so no focus or pre-processor carries over.
 */
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/AutomationTest.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SEditableText.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SBoxPanel.h"

namespace
{
	// Records the keys it sees into a shared log and consumes the ones it is told to.
	class FRecordingPreProcessor : public IInputProcessor
	{
	public:
		// With the default key the object only watches: it consumes none of the keys these tests
		// send.
		FRecordingPreProcessor(FString InName, TArray<FString>& InLog, FKey InConsumedKey = EKeys::Invalid)
			: Name(MoveTemp(InName)), Log(InLog), ConsumedKey(InConsumedKey)
		{
		}

		virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override
		{
			(void)DeltaTime;
			(void)SlateApp;
			(void)Cursor;
		}
		virtual bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override
		{
			(void)SlateApp;
			// Logged before the decision to consume, so the consumer itself appears in the log,
			// for example as "first:B".
			Log.Add(Name + TEXT(":") + InKeyEvent.GetKey().ToString());
			return InKeyEvent.GetKey() == ConsumedKey;
		}

		FString Name;
		// A reference to the test's array, so entries from several pre-processors appear in the
		// order they ran. The array must exist for as long as events are sent.
		TArray<FString>& Log;
		FKey ConsumedKey;
	};

	FKeyEvent MakeKeyDown(const FKey Key, const TCHAR Character = 0, const bool bControl = false)
	{
		// The third flag is the left Ctrl key; the other modifiers stay up.
		const FModifierKeysState Modifiers(false, false, bControl, false, false, false, false, false, false);
		return FKeyEvent(Key, Modifiers, 0, false, Character, 0);
	}

	// Each test gets a fresh application and leaves none behind.
	struct FScopedSlateApplication
	{
		FScopedSlateApplication() : App(FSlateApplication::Create()) {}
		// Runs on each way out of a test, including an early return.
		~FScopedSlateApplication() { FSlateApplication::Shutdown(); }
		TSharedRef<FSlateApplication> App;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FPreProcessorChainTest, "Platform.Slate.PreProcessorsRunInOrderBeforeTheFocusedWidget", EAutomationTestFlags::EngineFilter)
bool FPreProcessorChainTest::RunTest(const FString& Parameters)
{
	const FScopedSlateApplication Scope;
	FSlateApplication& App = FSlateApplication::Get();
	TestTrue(TEXT("initialized"), FSlateApplication::IsInitialized());

	TArray<FString> Log;
	const TSharedPtr<FRecordingPreProcessor> First = MakeShared<FRecordingPreProcessor>(TEXT("first"), Log, EKeys::B);
	const TSharedPtr<FRecordingPreProcessor> Second = MakeShared<FRecordingPreProcessor>(TEXT("second"), Log);
	const TSharedPtr<FRecordingPreProcessor> Front = MakeShared<FRecordingPreProcessor>(TEXT("front"), Log);
	TestTrue(TEXT("register first"), App.RegisterInputPreProcessor(First));
	TestTrue(TEXT("register second"), App.RegisterInputPreProcessor(Second));
	// The failed call must not add a second entry; the positions checked below depend on that.
	TestFalse(TEXT("registering twice fails"), App.RegisterInputPreProcessor(First));
	// Inserting at 0 moves the others back, so the order becomes front, first, second at positions
	// 0, 1 and 2.
	TestTrue(TEXT("register at the front"), App.RegisterInputPreProcessor(Front, 0));
	TestEqual(TEXT("front is found at 0"), App.FindInputPreProcessor(Front), 0);
	TestEqual(TEXT("second is found at 2"), App.FindInputPreProcessor(Second), 2);

	TSharedPtr<SEditableText> Field;
	SAssignNew(Field, SEditableText);
	// Without focus the field would stay empty in any case, and the check that it typed nothing
	// would prove little.
	App.SetKeyboardFocus(Field);

	// B is consumed by the second in the chain: the third never sees it, nor does the field.
	TestTrue(TEXT("consumed"), App.ProcessKeyDownEvent(MakeKeyDown(EKeys::B, TEXT('b'))));
	// The log stops at "first", which consumes B, so "second" has no entry.
	TestEqual(TEXT("chain up to the consumer"), FString::Join(Log, TEXT(" ")), FString(TEXT("front:B first:B")));
	TestEqual(TEXT("the field typed nothing"), Field->GetText().ToString(), FString());

	// A passes every pre-processor and reaches the focused field, which types it.
	Log.Reset();
	TestTrue(TEXT("handled by the field"), App.ProcessKeyDownEvent(MakeKeyDown(EKeys::A, TEXT('a'))));
	TestEqual(TEXT("all three saw it"), FString::Join(Log, TEXT(" ")), FString(TEXT("front:A first:A second:A")));
	TestEqual(TEXT("the field typed it"), Field->GetText().ToString(), FString(TEXT("a")));

	// Removes the only pre-processor that consumes B. The same key press can now pass the whole
	// chain.
	App.UnregisterInputPreProcessor(First);
	TestEqual(TEXT("gone"), App.FindInputPreProcessor(First), INDEX_NONE);
	Log.Reset();
	App.ProcessKeyDownEvent(MakeKeyDown(EKeys::B, TEXT('b')));
	TestEqual(TEXT("an unregistered one sees nothing"), FString::Join(Log, TEXT(" ")), FString(TEXT("front:B second:B")));
	// The field still holds "a" from the earlier press, so typing b makes "ab".
	TestEqual(TEXT("B now reaches the field"), Field->GetText().ToString(), FString(TEXT("ab")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FKeyboardFocusTest, "Platform.Slate.KeyboardFocusAndWidgetTypes", EAutomationTestFlags::EngineFilter)
bool FKeyboardFocusTest::RunTest(const FString& Parameters)
{
	const FScopedSlateApplication Scope;
	FSlateApplication& App = FSlateApplication::Get();
	TestFalse(TEXT("nothing focused at first"), App.GetKeyboardFocusedWidget().IsValid());

	// Focusing a text box focuses the editable text inside it, as in the details panel.
	const TSharedRef<SEditableTextBox> Box = SNew(SEditableTextBox).Text(INVTEXT("SM_Chair"));
	App.SetKeyboardFocus(Box);
	const TSharedPtr<SWidget> Focused = App.GetKeyboardFocusedWidget();
	TestTrue(TEXT("something has focus"), Focused.IsValid());
	// Without a focused widget an empty name is compared, so the check fails instead of
	// dereferencing null.
	TestEqual(TEXT("the text inside has it"), Focused.IsValid() ? Focused->GetType() : FName(), FName(TEXT("SEditableText")));

	// Ctrl+key is a shortcut, not typing; Backspace edits.
	App.ProcessKeyDownEvent(MakeKeyDown(EKeys::NumPadFive, TEXT('5'), true));
	TestEqual(TEXT("a shortcut types nothing"), Box->GetText().ToString(), FString(TEXT("SM_Chair")));
	// Carries no character, so the key itself must cause the edit. It removes the last letter,
	// turning "SM_Chair" into "SM_Chai".
	App.ProcessKeyDownEvent(MakeKeyDown(EKeys::BackSpace));
	TestEqual(TEXT("backspace"), Box->GetText().ToString(), FString(TEXT("SM_Chai")));

	const TSharedRef<SVerticalBox> Panel = SNew(SVerticalBox);
	App.SetKeyboardFocus(Panel);
	TestEqual(TEXT("any widget can be focused"), App.GetKeyboardFocusedWidget()->GetType(), FName(TEXT("SVerticalBox")));
	// The focused panel does not take the key, and no pre-processor is registered to consume it,
	// so the press is reported as unhandled.
	TestFalse(TEXT("a panel handles no keys"), App.ProcessKeyDownEvent(MakeKeyDown(EKeys::A, TEXT('a'))));

	App.ClearKeyboardFocus();
	TestFalse(TEXT("cleared"), App.GetKeyboardFocusedWidget().IsValid());

	// Shut down by hand to check the result. The scope object calls Shutdown again when the test
	// returns, so a second call must be harmless.
	FSlateApplication::Shutdown();
	TestFalse(TEXT("shut down"), FSlateApplication::IsInitialized());
	return true;
}
