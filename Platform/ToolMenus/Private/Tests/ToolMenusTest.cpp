/*
 * Tests the menu system from registration to invocation: when startup callbacks run, what a
 * generated menu contains, and how owners and command lists affect its entries. The two menu tests
 * extend a menu by name, generate it and compare a one-line text description with the expected
 * one. Each test sets up its own Slate application, and the menu tests remove their menu before
 * returning because the menu system is reached through a global accessor.
 */
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UICommandList.h"
#include "Misc/AutomationTest.h"
#include "ToolMenus.h"

namespace
{
	// Ties the Slate application to a scope. Tests declare it before their commands, so by reverse
	// destruction order it is shut down after them.
	struct FScopedSlateApplication
	{
		FScopedSlateApplication() { FSlateApplication::Create(); }
		~FScopedSlateApplication() { FSlateApplication::Shutdown(); }
	};

	// Two commands of a throwaway context, labelled like real ones.
	struct FTestCommands
	{
		// The context must exist before the commands, since each command is made for it;
		// MakeCommandInfo fills in the two pointers.
		FTestCommands()
			: Context(MakeShared<FBindingContext>(TEXT("ToolMenusTest"), INVTEXT("Tool Menus Test"), NAME_None, NAME_None))
		{
			FUICommandInfo::MakeCommandInfo(Context, Bake, TEXT("Bake"), INVTEXT("Bake Transform"), INVTEXT("Bakes it"), FSlateIcon(), EUserInterfaceActionType::Button, FInputChord());
			FUICommandInfo::MakeCommandInfo(Context, Center, TEXT("Center"), INVTEXT("Pivot to Center"), INVTEXT("Centres it"), FSlateIcon(), EUserInterfaceActionType::Button, FInputChord());
		}
		// The binding manager is global, so the context is removed by name to let the next test
		// create one with the same name.
		~FTestCommands() { FInputBindingManager::Get().RemoveContextByName(TEXT("ToolMenusTest")); }

		TSharedRef<FBindingContext> Context;
		TSharedPtr<FUICommandInfo> Bake;
		TSharedPtr<FUICommandInfo> Center;
	};

	// Renders a menu as one line, such as "Top: Plain | Mine: Bake Transform, Set Pivot>".
	// Sections are split by " | ", entries by ", ", and ">" marks a sub-menu. A section without a
	// label still writes its colon, giving ": Pivot to Center".
	FString DescribeMenu(const UToolMenu* Menu)
	{
		TArray<FString> Parts;
		for (const FToolMenuSection& Section : Menu->Sections)
		{
			TArray<FString> Entries;
			for (const FToolMenuEntry& Entry : Section.Blocks)
			{
				Entries.Add(Entry.Label.Get().ToString() + (Entry.IsSubMenu() ? TEXT(">") : TEXT("")));
			}
			Parts.Add(Section.Label.Get().ToString() + TEXT(": ") + FString::Join(Entries, TEXT(", ")));
		}
		return FString::Join(Parts, TEXT(" | "));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FToolMenusStartupCallbackTest, "Platform.ToolMenus.StartupCallbacksRunOnceTheUserInterfaceExists", EAutomationTestFlags::EngineFilter)
bool FToolMenusStartupCallbackTest::RunTest(const FString& Parameters)
{
	// The first half of the test needs Slate to be absent.
	FSlateApplication::Shutdown();
	int32 Kept = 0;
	int32 Dropped = 0;
	const FDelegateHandle KeptHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateLambda([&Kept]() { ++Kept; }));
	const FDelegateHandle DroppedHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateLambda([&Dropped]() { ++Dropped; }));
	TestTrue(TEXT("a kept callback has a handle"), KeptHandle.IsValid());
	// Removed before the system becomes ready, so the later count of zero shows that a pending
	// callback can be withdrawn.
	UToolMenus::UnRegisterStartupCallback(DroppedHandle);
	// Called for its side effect: the checks below show that Get is where waiting callbacks are
	// run once Slate exists.
	UToolMenus::Get();
	TestEqual(TEXT("nothing runs without a user interface"), Kept, 0);

	const FScopedSlateApplication Application;
	UToolMenus::Get();
	// The second call shows that the callback is not repeated: the count must stay at 1.
	UToolMenus::Get();
	TestEqual(TEXT("runs once the system is ready"), Kept, 1);
	TestEqual(TEXT("an unregistered callback never runs"), Dropped, 0);

	int32 Immediate = 0;
	// The system is ready by now, so the callback has to run inside the registration call itself,
	// without another Get.
	const FDelegateHandle ImmediateHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateLambda([&Immediate]() { ++Immediate; }));
	TestEqual(TEXT("called at once when ready"), Immediate, 1);
	UToolMenus::UnRegisterStartupCallback(ImmediateHandle);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FToolMenusGenerateTest, "Platform.ToolMenus.GeneratedMenuShowsWhatAPersonSees", EAutomationTestFlags::EngineFilter)
bool FToolMenusGenerateTest::RunTest(const FString& Parameters)
{
	const FScopedSlateApplication Application;
	const FTestCommands Commands;
	UToolMenus* ToolMenus = UToolMenus::Get();
	const FName MenuName(TEXT("ToolMenusTest.Generate"));

	// The extension comes before the menu is registered, as a plug-in's often does.
	int32 BuilderCalls = 0;
	// No action is mapped in this list, yet its entries are still expected in the generated menu.
	const TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
	UToolMenu* Extended = ToolMenus->ExtendMenu(MenuName);
	FToolMenuSection& Section = Extended->FindOrAddSection(TEXT("Mine"), INVTEXT("Mine"), FToolMenuInsert());
	Section.AddMenuEntryWithCommandList(Commands.Bake, List);
	// The builder holds references to locals of this test, which is sound only because the menu is
	// removed before they go out of scope.
	Section.AddSubMenu(TEXT("Sub"), INVTEXT("Set Pivot"), INVTEXT("Pivots"), FNewToolMenuDelegate::CreateLambda([&Commands, &List, &BuilderCalls](UToolMenu* SubMenu) {
		++BuilderCalls;
		SubMenu->FindOrAddSection(TEXT("SubSection")).AddMenuEntryWithCommandList(Commands.Center, List);
	}));
	// The name override gives this entry a name other than the command's own, and the label
	// override replaces "Pivot to Center" in the output. The tooltip and icon are passed unset.
	Section.AddMenuEntryWithCommandList(Commands.Center, List, INVTEXT("Centre (own label)"), TAttribute<FText>(), TAttribute<FSlateIcon>(), NAME_None, FName(TEXT("Overridden")));
	TestFalse(TEXT("extending does not register"), ToolMenus->IsMenuRegistered(MenuName));

	UToolMenu* Registered = ToolMenus->RegisterMenu(MenuName);
	// Comparing pointers proves that registration adopts the menu object made by ExtendMenu, along
	// with its sections.
	TestTrue(TEXT("registering keeps the extension"), Registered == Extended && ToolMenus->IsMenuRegistered(MenuName));
	// Added after "Mine" but positioned before it, so the generated order must differ from the
	// order of adding.
	Registered->AddSection(TEXT("Top"), INVTEXT("Top"), FToolMenuInsert(TEXT("Mine"), EToolMenuInsertType::Before)).AddMenuEntry(TEXT("Plain"), INVTEXT("Plain"), INVTEXT("Plain tip"), FSlateIcon(), FUIAction());
	Registered->AddSection(TEXT("Empty"), INVTEXT("Empty"));

	const UToolMenu* Generated = ToolMenus->GenerateMenu(MenuName, FToolMenuContext());
	// "Top" moves ahead of "Mine", "Empty" disappears for lack of entries, the first label comes
	// from its command and the last from its override.
	TestEqual(TEXT("sections, order, labels from commands, overrides, no empty section"), DescribeMenu(Generated),
		FString(TEXT("Top: Plain | Mine: Bake Transform, Set Pivot>, Centre (own label)")));
	// Index 1 is "Mine", because "Top" was sorted in front of it; block 0 is the Bake entry, which
	// was added without a tooltip.
	TestEqual(TEXT("tooltip from the command"), Generated->Sections[1].Blocks[0].ToolTip.Get().ToString(), FString(TEXT("Bakes it")));
	TestEqual(TEXT("the builder waits until the sub-menu opens"), BuilderCalls, 0);

	// Opening is simulated by naming the entry in the generated parent, and this is what runs the
	// builder.
	const UToolMenu* SubMenu = ToolMenus->GenerateSubMenu(Generated, TEXT("Sub"));
	TestEqual(TEXT("the builder ran on opening"), BuilderCalls, 1);
	TestTrue(TEXT("sub-menu"), SubMenu != nullptr && DescribeMenu(SubMenu) == TEXT(": Pivot to Center"));
	TestNull(TEXT("a plain entry opens nothing"), ToolMenus->GenerateSubMenu(Generated, TEXT("Plain")));

	ToolMenus->RemoveMenu(MenuName);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FToolMenusOwnerAndInvokeTest, "Platform.ToolMenus.OwnersUnregisterAndEntriesInvoke", EAutomationTestFlags::EngineFilter)
bool FToolMenusOwnerAndInvokeTest::RunTest(const FString& Parameters)
{
	const FScopedSlateApplication Application;
	const FTestCommands Commands;
	UToolMenus* ToolMenus = UToolMenus::Get();
	const FName MenuName(TEXT("ToolMenusTest.Owners"));
	// The anchors only lend their addresses as owner identities; their values are not read.
	int32 ModuleAnchor = 0;
	int32 OtherAnchor = 0;

	int32 BakeRuns = 0;
	const TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
	// Only Bake gets an action. Center stays unmapped so that the failing invocation below can be
	// tested.
	List->MapAction(Commands.Bake, FExecuteAction::CreateLambda([&BakeRuns]() { ++BakeRuns; }));
	{
		// Sections and entries created within these braces take this owner, because creation reads
		// the current owner; leaving the scope pops it.
		const FToolMenuOwnerScoped OwnerScope(&ModuleAnchor);
		FToolMenuSection& Section = ToolMenus->ExtendMenu(MenuName)->FindOrAddSection(TEXT("Module"), INVTEXT("Module"), FToolMenuInsert());
		Section.AddMenuEntryWithCommandList(Commands.Bake, List);
		Section.AddMenuEntryWithCommandList(Commands.Center, List);
		// This first use creates "Shared", so the section belongs to the first owner, though the
		// second owner adds an entry to it later.
		ToolMenus->ExtendMenu(MenuName)->FindOrAddSection(TEXT("Shared"), INVTEXT("Shared")).AddMenuEntryWithCommandList(Commands.Center, List);
	}
	{
		const FToolMenuOwnerScoped OwnerScope(&OtherAnchor);
		// Finds the existing section, so only the new entry belongs to the second owner.
		ToolMenus->ExtendMenu(MenuName)->FindOrAddSection(TEXT("Shared")).AddMenuEntry(TEXT("Other"), INVTEXT("Other"), FText::GetEmpty(), FSlateIcon(), FUIAction());
	}
	TestFalse(TEXT("no owner left pushed"), ToolMenus->CurrentOwner().IsSet());

	const UToolMenu* Generated = ToolMenus->GenerateMenu(MenuName, FToolMenuContext());
	TestTrue(TEXT("invoking runs the command's action"), ToolMenus->InvokeEntry(Generated, TEXT("Bake")));
	TestEqual(TEXT("ran"), BakeRuns, 1);
	// Center was added to both sections, and neither its own list nor the empty menu context has
	// an action for it.
	TestFalse(TEXT("an unmapped command runs nothing"), ToolMenus->InvokeEntry(Generated, TEXT("Center")));

	// The module's section goes; the shared section keeps the other owner's entry only.
	UToolMenus::UnregisterOwner(&ModuleAnchor);
	// Before this, "Module" held Bake and Center and "Shared" held Center and Other. Removing the
	// first owner's entries leaves just Other, and "Shared" survives although that owner created
	// it.
	TestEqual(TEXT("after unregistering the owner"), DescribeMenu(ToolMenus->GenerateMenu(MenuName, FToolMenuContext())), FString(TEXT("Shared: Other")));
	// Looks at the stored menu, since a generated one leaves out empty sections and could not show
	// whether the section was really removed.
	TestNull(TEXT("the owner's section is gone"), ToolMenus->FindMenu(MenuName)->FindSection(TEXT("Module")));

	ToolMenus->RemoveMenu(MenuName);
	return true;
}
