/*
 * Checks the command set against a table of expected names, texts, styles and key chords, then
 * checks how the set is registered with the editor. The first test holds a scope object that
 * registers the set on demand, walks the full command list row by row, and compares the pivot list
 * with that same list shifted by one. The second test needs to do the registering itself, so it
 * steps aside when a set is already live. Both work on one shared command singleton and must leave
 * its registration as they found it.
 */
#include "CoreMinimal.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Misc/AutomationTest.h"
#include "NorvakPivotPosition.h"
#include "NorvakTransformCommands.h"
#include "Styling/AppStyle.h"

namespace
{
	// Joins namespace and key as "namespace/key". A text without either yields an empty part
	// instead of failing, so text that has lost its localisation shows up as a plain mismatch,
	// which comparing display strings alone would not reveal.
	FString LocalisationOf(const FText& Text)
	{
		return FTextInspector::GetNamespace(Text).Get(FString()) + TEXT("/") + FTextInspector::GetKey(Text).Get(FString());
	}

	// Registers the set for one test and leaves it as it found it: in the editor the module's
	// own set is registered already and must stay so.
	struct FScopedCommands
	{
		// The flag is set in the initialiser list, which runs before the body. Read after
		// Register() it would be true in every case, and the destructor would leave a set behind
		// that the test itself had added.
		FScopedCommands() : bWasRegistered(FNorvakTransformCommands::IsRegistered()) { FNorvakTransformCommands::Register(); }
		~FScopedCommands()
		{
			if (!bWasRegistered)
			{
				FNorvakTransformCommands::Unregister();
			}
		}
		bool bWasRegistered;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakCommandsTableTest, "NorvakTransform.Commands.NamesLabelsTooltipsAndChords", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakCommandsTableTest::RunTest(const FString& Parameters)
{
	// Must stand before Get(), which needs a registered set, and must live until the end of the
	// test because Commands refers to the set it keeps registered.
	const FScopedCommands Scope;
	const FNorvakTransformCommands& Commands = FNorvakTransformCommands::Get();
	TestEqual(TEXT("context name"), Commands.GetContextName(), FName(TEXT("NorvakTransform")));
	TestEqual(TEXT("context description"), Commands.GetContextDesc().ToString(), FString(TEXT("Ostrel Mesh Transform")));
	TestEqual(TEXT("description localisation"), LocalisationOf(Commands.GetContextDesc()), FString(TEXT("Contexts/NorvakTransform")));
	TestTrue(TEXT("no parent context"), Commands.GetContextParent().IsNone());
	TestEqual(TEXT("application style"), Commands.GetStyleSetName(), FAppStyle::GetAppStyleSetName());

	// One expected command. Ctrl has no column because the loop demands it for all rows, while
	// Shift differs between rows. The rows follow the order of GetAllCommands(), so a reordered
	// list fails here even if its content is right.
	struct FRow
	{
		const TCHAR* Name;
		const TCHAR* Label;
		const TCHAR* ToolTip;
		FKey Key;
		bool bShift;
	};
	// Bottom and top on 7 and 9, front and back on 2 and 8: a swap here is the likely mistake.
	const FRow Rows[] = {
		{TEXT("BakeTransform"), TEXT("Bake Transform"), TEXT("Bakes the selected static mesh's rotation and scale into the mesh itself"), EKeys::B, true},
		{TEXT("PivotCenter"), TEXT("Pivot to Center"), TEXT("Moves the mesh pivot to the centre of its bounding box"), EKeys::NumPadFive, false},
		{TEXT("PivotBottom"), TEXT("Pivot to Bottom"), TEXT("Moves the mesh pivot to the bottom of its bounding box"), EKeys::NumPadSeven, false},
		{TEXT("PivotTop"), TEXT("Pivot to Top"), TEXT("Moves the mesh pivot to the top of its bounding box"), EKeys::NumPadNine, false},
		{TEXT("PivotLeft"), TEXT("Pivot to Left"), TEXT("Moves the mesh pivot to the left side of its bounding box"), EKeys::NumPadFour, false},
		{TEXT("PivotRight"), TEXT("Pivot to Right"), TEXT("Moves the mesh pivot to the right side of its bounding box"), EKeys::NumPadSix, false},
		{TEXT("PivotFront"), TEXT("Pivot to Front"), TEXT("Moves the mesh pivot to the front of its bounding box"), EKeys::NumPadTwo, false},
		{TEXT("PivotBack"), TEXT("Pivot to Back"), TEXT("Moves the mesh pivot to the back of its bounding box"), EKeys::NumPadEight, false},
		{TEXT("PivotWorldOrigin"), TEXT("Pivot to World Origin"), TEXT("Moves the mesh pivot to the world origin"), EKeys::NumPadZero, false},
	};
	const TArray<TSharedPtr<FUICommandInfo>> All = Commands.GetAllCommands();
	TestEqual(TEXT("nine commands"), All.Num(), 9);
	// A failed count is recorded but does not stop the test, so the loop is bounded by both
	// lengths: a tenth command would otherwise read past the nine rows.
	for (int32 Index = 0; Index < All.Num() && Index < 9; ++Index)
	{
		const FRow& Row = Rows[Index];
		const FUICommandInfo& Command = *All[Index];
		const FString What = Row.Name;
		TestEqual(What + TEXT(": name"), Command.GetCommandName(), FName(Row.Name));
		TestEqual(What + TEXT(": label"), Command.GetLabel().ToString(), FString(Row.Label));
		TestEqual(What + TEXT(": tooltip"), Command.GetDescription().ToString(), FString(Row.ToolTip));
		TestTrue(What + TEXT(": label key"), FTextInspector::GetKey(Command.GetLabel()).Get(FString()) == Row.Name);
		TestTrue(What + TEXT(": tooltip key"), FTextInspector::GetKey(Command.GetDescription()).Get(FString()) == FString(Row.Name) + TEXT("_ToolTip"));
		// Just the tail is compared, leaving whatever precedes the class name in the namespace
		// free.
		TestTrue(What + TEXT(": sub-namespace"), FTextInspector::GetNamespace(Command.GetLabel()).Get(FString()).EndsWith(TEXT("FNorvakTransformCommands")));
		TestTrue(What + TEXT(": a plain button"), Command.GetUserInterfaceType() == EUserInterfaceActionType::Button);

		// The active chord is the one in force, which a user binding can replace. The comparison
		// with the default chord further down therefore holds as long as no such binding exists
		// for the command.
		const FInputChord& Primary = *Command.GetActiveChord(EMultipleKeyBindingIndex::Primary);
		TestTrue(What + TEXT(": key"), Primary.Key == Row.Key);
		TestTrue(What + TEXT(": Ctrl"), Primary.bCtrl);
		// The chord keeps its modifiers as bit fields; the cast gives both sides of the comparison
		// the type bool.
		TestEqual(What + TEXT(": Shift"), static_cast<bool>(Primary.bShift), Row.bShift);
		TestFalse(What + TEXT(": no Alt or Cmd"), Primary.bAlt || Primary.bCmd);
		TestTrue(What + TEXT(": default is the active chord"), Command.GetDefaultChord(EMultipleKeyBindingIndex::Primary) == Primary);
		TestFalse(What + TEXT(": no alternate default"), Command.GetDefaultChord(EMultipleKeyBindingIndex::Secondary).IsValidChord());
		TestFalse(What + TEXT(": no secondary chord"), Command.GetActiveChord(EMultipleKeyBindingIndex::Secondary)->IsValidChord());
	}

	// Callers can index this list with ENorvakPivotPosition, so its order is part of the contract
	// and not just its content.
	const TArray<TSharedPtr<FUICommandInfo>> Pivots = FNorvakTransformCommands::GetPivotCommands();
	TestEqual(TEXT("eight pivot commands"), Pivots.Num(), 8);
	for (int32 Position = 0; Position < Pivots.Num(); ++Position)
	{
		// Entry 0 of the full list is BakeTransform, hence the shift by one: position 0 is All[1],
		// PivotCenter, and position 7 is All[8], PivotWorldOrigin.
		TestTrue(FString::Printf(TEXT("pivot command %d is the row of its position"), Position), Pivots[Position] == All[Position + 1]);
	}
	// The size is tested first so that a short list fails the check instead of being indexed out
	// of range.
	TestTrue(TEXT("world origin is position 7"), Pivots.Num() == 8 && Pivots[static_cast<int32>(ENorvakPivotPosition::WorldOrigin)] == Commands.PivotWorldOrigin);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakCommandsRegistrationTest, "NorvakTransform.Commands.RegisterOnceUnregisterRemovesTheContext", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakCommandsRegistrationTest::RunTest(const FString& Parameters)
{
	// Unregistering the editor's live set would take the chords away from the user.
	if (FNorvakTransformCommands::IsRegistered())
	{
		AddInfo(TEXT("the command set is registered already; its registration cannot be watched"));
		// Returning true counts as a pass, so with a live set the test succeeds with a note and
		// without having checked registration.
		return true;
	}
	FNorvakTransformCommands::Register();
	const FNorvakTransformCommands* First = &FNorvakTransformCommands::Get();
	// Holding the shared pointer keeps the first command alive. A newly created one cannot then
	// sit at the same address, which makes the later pointer comparison proof that the commands
	// were kept.
	const TSharedPtr<FUICommandInfo> FirstBake = First->BakeTransform;
	TestTrue(TEXT("the binding manager holds the context"), FInputBindingManager::Get().GetContextByName(TEXT("NorvakTransform")).Get() == First);

	FNorvakTransformCommands::Register();
	TestTrue(TEXT("registering again keeps the set"), &FNorvakTransformCommands::Get() == First);
	TestTrue(TEXT("and its commands"), FNorvakTransformCommands::Get().BakeTransform == FirstBake);

	// First may dangle after this call, so the remaining checks ask the class and the binding
	// manager and do not touch the pointer.
	FNorvakTransformCommands::Unregister();
	TestFalse(TEXT("unregistered"), FNorvakTransformCommands::IsRegistered());
	TestFalse(TEXT("context removed"), FInputBindingManager::Get().GetContextByName(TEXT("NorvakTransform")).IsValid());
	return true;
}
