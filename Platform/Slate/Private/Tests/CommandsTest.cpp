/*
 * Tests command registration, user-defined chords and command lists with one small command set.
 * Each test registers the set at its start and unregisters it at its end, because the binding
 * manager is shared by the whole process and would carry state into the next test. The first test
 * follows the set's life, the second changes a chord and registers again, and the third maps the
 * commands to actions in a parent and a child list.
 */
#include "Framework/Commands/Commands.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandList.h"
#include "Misc/AutomationTest.h"
#include "Styling/AppStyle.h"

// UI_COMMAND builds its text namespace from this macro: the label is expected in "UICommands."
// followed by this string.
#define LOCTEXT_NAMESPACE "FStandInTestCommands"

namespace
{
	// Kept outside the class so that it counts across instances. The lifecycle test sets it to
	// zero before it registers.
	int32 GRegisterCommandsCalls = 0;

	class FStandInTestCommands : public TCommands<FStandInTestCommands>
	{
	public:
		// The first argument is the context name. The tests look the context up by it, and it
		// prefixes icon names, as in "StandInTest.Bake".
		FStandInTestCommands()
			: TCommands<FStandInTestCommands>(TEXT("StandInTest"), NSLOCTEXT("Contexts", "StandInTest", "Stand-in Test"), NAME_None, FAppStyle::GetAppStyleSetName())
		{
		}

		virtual void RegisterCommands() override
		{
			++GRegisterCommandsCalls;
			// The member name serves as the text key: "Bake" for the label and "Bake_ToolTip" for
			// the description.
			UI_COMMAND(Bake, "Bake", "Bakes things", EUserInterfaceActionType::Button, FInputChord(EKeys::B, EModifierKey::Control | EModifierKey::Shift));
			UI_COMMAND(Other, "Other", "Does other things", EUserInterfaceActionType::Button, FInputChord(EKeys::NumPadFive, EModifierKey::Control));
		}

		// The instance pointer is the engine's protected business; only a command set may reach it.
		using TCommands<FStandInTestCommands>::GetInstance;

		TSharedPtr<FUICommandInfo> Bake;
		TSharedPtr<FUICommandInfo> Other;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FCommandSetLifecycleTest, "Platform.Slate.CommandSetRegisterAndUnregister", EAutomationTestFlags::EngineFilter)
bool FCommandSetLifecycleTest::RunTest(const FString& Parameters)
{
	GRegisterCommandsCalls = 0;
	int32 ChangedBroadcasts = 0;
	// The lambda holds a reference to a local counter, so it must be removed before this function
	// returns.
	const FDelegateHandle Handle = FBindingContext::CommandsChanged.AddLambda([&ChangedBroadcasts](const FBindingContext& Context) {
		// Only this set's context is counted, so changes to other contexts cannot disturb the
		// expected totals.
		ChangedBroadcasts += Context.GetContextName() == FName(TEXT("StandInTest")) ? 1 : 0;
	});

	FStandInTestCommands::Register();
	// The second call must change nothing: the counts below stay at one.
	FStandInTestCommands::Register();
	TestTrue(TEXT("registered"), FStandInTestCommands::IsRegistered());
	TestEqual(TEXT("commands made once"), GRegisterCommandsCalls, 1);
	TestEqual(TEXT("one broadcast"), ChangedBroadcasts, 1);
	TestTrue(TEXT("the manager holds the context"), FInputBindingManager::Get().GetContextByName(TEXT("StandInTest")).IsValid());

	// A copy of this code in another module has its own, empty instance pointer while the
	// manager still holds the context: registering again must take that context, not make commands.
	TSharedPtr<FStandInTestCommands> Registered = FStandInTestCommands::GetInstance().Pin();
	// Clears only the weak instance pointer. The set itself lives on, and Registered keeps it at
	// hand for the comparison below.
	FStandInTestCommands::GetInstance().Reset();
	FStandInTestCommands::Register();
	TestEqual(TEXT("no second set of commands"), GRegisterCommandsCalls, 1);
	TestTrue(TEXT("the instance is the registered context"), FStandInTestCommands::GetInstance().Pin() == Registered);
	// Gives up the test's own strong reference, which would otherwise keep the set alive after
	// Unregister.
	Registered.Reset();

	const FStandInTestCommands& Commands = FStandInTestCommands::Get();
	// Refers into the registered set, so it must not be used once Unregister has run.
	const FUICommandInfo& Bake = *Commands.Bake;
	TestEqual(TEXT("label"), Bake.GetLabel().ToString(), FString(TEXT("Bake")));
	TestEqual(TEXT("label namespace"), FTextInspector::GetNamespace(Bake.GetLabel()).Get(FString()), FString(TEXT("UICommands.FStandInTestCommands")));
	TestEqual(TEXT("label key"), FTextInspector::GetKey(Bake.GetLabel()).Get(FString()), FString(TEXT("Bake")));
	TestEqual(TEXT("tooltip key"), FTextInspector::GetKey(Bake.GetDescription()).Get(FString()), FString(TEXT("Bake_ToolTip")));
	TestEqual(TEXT("icon style"), Bake.GetIcon().GetStyleName(), FName(TEXT("StandInTest.Bake")));
	TestTrue(TEXT("button"), Bake.GetUserInterfaceType() == EUserInterfaceActionType::Button);
	TestEqual(TEXT("chord text"), Bake.GetInputText().ToString(), FString(TEXT("Ctrl+Shift+B")));
	// An unassigned slot still yields a chord object to dereference, but one that is not valid.
	TestFalse(TEXT("no secondary chord"), Bake.GetActiveChord(EMultipleKeyBindingIndex::Secondary)->IsValidChord());

	FStandInTestCommands::Unregister();
	TestFalse(TEXT("unregistered"), FStandInTestCommands::IsRegistered());
	TestFalse(TEXT("context removed"), FInputBindingManager::Get().GetContextByName(TEXT("StandInTest")).IsValid());
	// One broadcast came from the first Register and one from Unregister. The repeated calls in
	// between added none.
	TestEqual(TEXT("broadcast again"), ChangedBroadcasts, 2);

	FBindingContext::CommandsChanged.Remove(Handle);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FUserChordsTest, "Platform.Slate.UserChordsAreActiveAndSurviveReregistration", EAutomationTestFlags::EngineFilter)
bool FUserChordsTest::RunTest(const FString& Parameters)
{
	FStandInTestCommands::Register();
	FInputBindingManager& Manager = FInputBindingManager::Get();
	const FInputChord CtrlM(EKeys::M, EModifierKey::Control);
	// The same chord as Bake's default, built from separate flags instead of a modifier mask.
	const FInputChord CtrlShiftB(EKeys::B, true, true, false, false);

	TestTrue(TEXT("default chord is active"), FStandInTestCommands::Get().Bake->HasActiveChord(CtrlShiftB));
	// Fills the secondary slot only, so the default in the primary slot stays active beside it.
	FStandInTestCommands::Get().Bake->SetActiveChord(CtrlM, EMultipleKeyBindingIndex::Secondary);
	TestTrue(TEXT("the user's secondary chord is active"), FStandInTestCommands::Get().Bake->HasActiveChord(CtrlM));
	// The last argument chooses which chords are searched: false for the active ones, true for the
	// defaults. Ctrl+M was set by the user, so only the first lookup finds it.
	TestTrue(TEXT("lookup by chord"), Manager.GetCommandInfoFromInputChord(TEXT("StandInTest"), CtrlM, false) == FStandInTestCommands::Get().Bake);
	TestFalse(TEXT("not a default chord"), Manager.GetCommandInfoFromInputChord(TEXT("StandInTest"), CtrlM, true).IsValid());

	// The user's choice is kept by the manager, as the editor keeps it in its settings.
	FStandInTestCommands::Unregister();
	FStandInTestCommands::Register();
	// The command is fetched anew through Get, because registering again creates new command
	// objects.
	TestTrue(TEXT("kept across registrations"), FStandInTestCommands::Get().Bake->HasActiveChord(CtrlM));

	FStandInTestCommands::Get().Bake->RemoveActiveChord(EMultipleKeyBindingIndex::Secondary);
	TestFalse(TEXT("removed"), FStandInTestCommands::Get().Bake->HasActiveChord(CtrlM));
	TestTrue(TEXT("primary untouched"), FStandInTestCommands::Get().Bake->HasActiveChord(CtrlShiftB));

	// The manager outlives this test, so user chords left in it would change what later tests see.
	Manager.RemoveUserDefinedChords();
	FStandInTestCommands::Unregister();
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FUICommandListTest, "Platform.Slate.CommandListMapsAndRunsActions", EAutomationTestFlags::EngineFilter)
bool FUICommandListTest::RunTest(const FString& Parameters)
{
	FStandInTestCommands::Register();
	const TSharedPtr<FUICommandInfo> Bake = FStandInTestCommands::Get().Bake;
	const TSharedPtr<FUICommandInfo> Other = FStandInTestCommands::Get().Other;

	int32 BakeRuns = 0;
	const TSharedRef<FUICommandList> Parent = MakeShared<FUICommandList>();
	// The local reference keeps the child alive; appending it to the parent does not.
	const TSharedRef<FUICommandList> Child = MakeShared<FUICommandList>();
	// No repeat mode is given, so the default applies, and the repeat check below relies on it not
	// allowing repeats.
	Parent->MapAction(Bake, FExecuteAction::CreateLambda([&BakeRuns]() { ++BakeRuns; }));
	bool bOtherAllowed = false;
	// The flag is captured by reference, so changing it later changes the answer without mapping
	// the command again.
	Child->MapAction(Other, FExecuteAction::CreateLambda([]() {}), FCanExecuteAction::CreateLambda([&bOtherAllowed]() { return bOtherAllowed; }));
	Parent->Append(Child);

	TestTrue(TEXT("mapped"), Parent->IsActionMapped(Bake));
	TestFalse(TEXT("an appended list's mapping is not the parent's own"), Parent->IsActionMapped(Other));
	TestNotNull(TEXT("but its action is found through the parent"), Parent->GetActionForCommand(Other));
	// The action is found in the child, but its can-execute delegate still returns false.
	TestFalse(TEXT("can-execute is asked"), Parent->TryExecuteAction(Other.ToSharedRef()));
	bOtherAllowed = true;
	TestTrue(TEXT("and honoured"), Parent->TryExecuteAction(Other.ToSharedRef()));

	// A held chord repeats only for actions that allow it.
	const FModifierKeysState CtrlShift(true, false, true, false, false, false, false, false, false);
	// The fourth argument of the key event is the repeat flag: false here for a first press, true
	// in the next check.
	TestTrue(TEXT("chord runs the command"), Parent->ProcessCommandBindings(FKeyEvent(EKeys::B, CtrlShift, 0, false, 0, 0)));
	TestFalse(TEXT("a repeat does not"), Parent->ProcessCommandBindings(FKeyEvent(EKeys::B, CtrlShift, 0, true, 0, 0)));
	TestTrue(TEXT("execute without can-execute"), Parent->ExecuteAction(Bake.ToSharedRef()));
	// One run came from the chord and one from ExecuteAction; the repeated key press added none.
	TestEqual(TEXT("ran twice"), BakeRuns, 2);

	Parent->UnmapAction(Bake);
	TestFalse(TEXT("unmapped"), Parent->IsActionMapped(Bake));
	// The child list is searched too, but it maps only Other, so nothing is found for Bake.
	TestNull(TEXT("no action"), Parent->GetActionForCommand(Bake));
	TestFalse(TEXT("nothing to run"), Parent->ExecuteAction(Bake.ToSharedRef()));

	FStandInTestCommands::Unregister();
	return true;
}

#undef LOCTEXT_NAMESPACE
