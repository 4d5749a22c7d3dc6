#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Editor/TransBuffer.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/World.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandList.h"
#include "Framework/Notifications/NotificationManager.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "NorvakInputPreProcessor.h"
#include "NorvakPivot.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "NorvakTransformCommands.h"
#include "NorvakTransformModule.h"
#include "NorvakTransformOp.h"
#include "ScopedTransaction.h"
#include "Selection.h"
#include "ToolMenus.h"

using namespace NorvakTestWorld;

namespace
{
	// Loads the plug-in module as the editor does and unloads it at the end of the scope, unless
	// it was loaded already; lives inside a stand-in editor, whose transaction buffer and Slate
	// application it hooks.
	struct FScopedNorvakModule
	{
		FScopedNorvakModule()
			: bWasLoaded(FModuleManager::Get().IsModuleLoaded(TEXT("NorvakTransform")))
			, Module(FModuleManager::LoadModuleChecked<FNorvakTransformModule>(TEXT("NorvakTransform")))
		{
		}
		~FScopedNorvakModule() { Unload(); }
		// Does nothing when the module was there before this scope. After a real unload the Module
		// reference is dead and must not be used.
		void Unload()
		{
			if (!bWasLoaded)
			{
				FModuleManager::Get().UnloadModule(TEXT("NorvakTransform"));
			}
		}

		// Must stay declared before Module: members are initialised in this order, and asking
		// after the load would report true in any case, so nothing would be unloaded.
		bool bWasLoaded;
		FNorvakTransformModule& Module;
	};

	// Gives a placeholder when nothing is shown, so a comparison fails with a readable text where
	// Last() on an empty array would assert.
	FString LastNotification()
	{
		const TArray<FNotificationInfo>& Shown = FSlateNotificationManager::Get().GetShownNotifications();
		return Shown.Num() > 0 ? Shown.Last().Text.Get().ToString() : FString(TEXT("<none>"));
	}

	const FName ActorContextMenu(TEXT("LevelEditor.ActorContextMenu"));
}

// Counts the bindings first, loads the module in an inner block and checks what it added, then
// leaves the block, which unloads it, and checks that the same things are gone.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakModuleLifecycleTest, "NorvakTransform.Module.StartupWiresEverythingAndShutdownRemovesIt", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakModuleLifecycleTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* TransBuffer = Editor.GetTransBuffer();
	// Other code may be bound to these events as well, so the checks look for one more than this
	// number and later for a return to it, not for 1 and 0.
	const int32 UndoBindingsBefore = TransBuffer->OnUndo().Num();
	const int32 RedoBindingsBefore = TransBuffer->OnRedo().Num();

	// Declared outside the block so that these shared pointers keep the commands, the interceptor
	// and the list alive after the unload; the checks at the end still need them to ask whether
	// they are mapped or registered.
	TArray<TSharedPtr<FUICommandInfo>> Commands;
	TSharedPtr<FNorvakInputPreProcessor> PreProcessor;
	TSharedPtr<FUICommandList> GlobalActions;
	{
		FScopedNorvakModule Loaded;
		FNorvakTransformModule& Module = Loaded.Module;
		TestTrue(TEXT("commands registered"), FNorvakTransformCommands::IsRegistered());
		Commands = FNorvakTransformCommands::Get().GetAllCommands();
		GlobalActions = FModuleManager::GetModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).GetGlobalLevelEditorActions();
		// Compares the pointers: the module has to share the level editor's list, since a copy
		// would leave its commands out of the editor's own handling.
		TestTrue(TEXT("the module holds the level editor's list"), Module.LevelEditorActions == GlobalActions);
		for (const TSharedPtr<FUICommandInfo>& Command : Commands)
		{
			TestTrue(Command->GetCommandName().ToString() + TEXT(" mapped"), GlobalActions->IsActionMapped(Command));
		}

		TestTrue(TEXT("undo hooked"), Module.UndoHandle.IsValid() && TransBuffer->OnUndo().Num() == UndoBindingsBefore + 1);
		TestTrue(TEXT("redo hooked"), Module.RedoHandle.IsValid() && TransBuffer->OnRedo().Num() == RedoBindingsBefore + 1);
		PreProcessor = Module.InputPreProcessor;
		// The search returns an index, and INDEX_NONE if the interceptor is not registered; the
		// same search is repeated after the unload.
		TestTrue(TEXT("interceptor registered"), PreProcessor.IsValid() && FSlateApplication::Get().FindInputPreProcessor(PreProcessor) != INDEX_NONE);

		// The context menu as a person sees it.
		UToolMenus* ToolMenus = UToolMenus::Get();
		const UToolMenu* Menu = ToolMenus->GenerateMenu(ActorContextMenu, FToolMenuContext());
		const FToolMenuSection* Section = nullptr;
		for (const FToolMenuSection& Each : Menu->Sections)
		{
			// Keeps the earlier find when a name does not match, so Section stays null if no
			// section has the name. It points into Menu->Sections and holds only while that array
			// is unchanged.
			Section = Each.Name == FName(TEXT("NorvakTransform")) ? &Each : Section;
		}
		TestNotNull(TEXT("section"), Section);
		if (Section)
		{
			TestEqual(TEXT("section label"), Section->Label.Get().ToString(), FString(TEXT("Ostrel Mesh Transform")));
			TestEqual(TEXT("two entries"), Section->Blocks.Num(), 2);
		}
		// The count is tested again because a failed TestEqual does not stop the test, and the
		// lines below index both blocks.
		if (Section && Section->Blocks.Num() == 2)
		{
			const FToolMenuEntry& Bake = Section->Blocks[0];
			TestEqual(TEXT("bake label"), Bake.Label.Get().ToString(), FString(TEXT("Bake Transform")));
			TestEqual(TEXT("bake tooltip from the command"), Bake.ToolTip.Get().ToString(), FString(TEXT("Bakes the selected static mesh's rotation and scale into the mesh itself")));
			// Relies on the bake being the first command in GetAllCommands. Entry and command list
			// have to be the very same objects, so that a click runs the action mapped there.
			TestTrue(TEXT("bound through the global list"), Bake.Command == Commands[0] && Bake.CommandList == GlobalActions);

			const FToolMenuEntry& Pivot = Section->Blocks[1];
			TestEqual(TEXT("sub-menu name"), Pivot.Name, FName(TEXT("NorvakPivot")));
			TestTrue(TEXT("is a sub-menu"), Pivot.IsSubMenu());
			TestEqual(TEXT("sub-menu label"), Pivot.Label.Get().ToString(), FString(TEXT("Set Pivot")));
			TestEqual(TEXT("sub-menu tooltip"), Pivot.ToolTip.Get().ToString(), FString(TEXT("Moves the mesh pivot to a point on its bounding box")));
			TestFalse(TEXT("opens on hover"), Pivot.SubMenuData.bOpenSubMenuOnClick);
			TestTrue(TEXT("closes the menu after a choice"), Pivot.bShouldCloseWindowAfterMenuSelection);
			TestFalse(TEXT("no icon"), Pivot.Icon.IsSet());
		}

		const UToolMenu* SubMenu = ToolMenus->GenerateSubMenu(Menu, TEXT("NorvakPivot"));
		// The order of the && terms matters: the pointer and the section count are checked before
		// Sections[0] is read.
		TestTrue(TEXT("one unlabelled section"), SubMenu && SubMenu->Sections.Num() == 1 && SubMenu->Sections[0].Name == FName(TEXT("NorvakPivotSection")) && SubMenu->Sections[0].Label.Get().IsEmpty());
		if (SubMenu && SubMenu->Sections.Num() == 1)
		{
			TArray<FString> Labels;
			for (const FToolMenuEntry& Entry : SubMenu->Sections[0].Blocks)
			{
				Labels.Add(Entry.Label.Get().ToString());
				TestTrue(Entry.Name.ToString() + TEXT(" through the global list"), Entry.CommandList == GlobalActions);
			}
			// Joining the labels checks their number, text and order in one comparison, and a
			// failure shows the whole list.
			TestEqual(TEXT("pivot entries in order"), FString::Join(Labels, TEXT(", ")),
				FString(TEXT("Pivot to Center, Pivot to Bottom, Pivot to Top, Pivot to Left, Pivot to Right, Pivot to Front, Pivot to Back, Pivot to World Origin")));
		}
	}

	for (const TSharedPtr<FUICommandInfo>& Command : Commands)
	{
		TestFalse(Command->GetCommandName().ToString() + TEXT(" unmapped"), GlobalActions->IsActionMapped(Command));
	}
	// The menu itself belongs to the level editor and has to survive the unload, so FindMenu is
	// dereferenced; just the plug-in's section must be missing.
	TestNull(TEXT("section gone"), UToolMenus::Get()->FindMenu(ActorContextMenu)->FindSection(TEXT("NorvakTransform")));
	TestEqual(TEXT("interceptor gone"), FSlateApplication::Get().FindInputPreProcessor(PreProcessor), INDEX_NONE);
	TestEqual(TEXT("undo unhooked"), TransBuffer->OnUndo().Num(), UndoBindingsBefore);
	TestEqual(TEXT("redo unhooked"), TransBuffer->OnRedo().Num(), RedoBindingsBefore);
	TestFalse(TEXT("command set unregistered"), FNorvakTransformCommands::IsRegistered());
	TestFalse(TEXT("context removed"), FInputBindingManager::Get().GetContextByName(TEXT("NorvakTransform")).IsValid());
	return true;
}

// Runs commands through the shared list and through menu entries, and tells by the text of the
// last notification which operation ran.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakModuleActionsTest, "NorvakTransform.Module.CommandsRunTheirActions", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakModuleActionsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FScopedNorvakModule Loaded;
	const TSharedPtr<FUICommandList> Actions = Loaded.Module.LevelEditorActions;
	const FNorvakTransformCommands& Commands = FNorvakTransformCommands::Get();

	TestTrue(TEXT("bake through the global list"), Actions->TryExecuteAction(Commands.BakeTransform.ToSharedRef()));
	// Has to come before an actor is selected below, since this text is the answer to an empty
	// selection.
	TestEqual(TEXT("the bake ran on the empty selection"), LastNotification(), FString(TEXT("No static mesh selected")));

	// Each pivot command runs the pivot operation of its row's position, as its summary says.
	Editor.GetSelectedActors()->Select(SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_PivotRows")), FTransform(FVector(0, 0, 100))));
	const TArray<TSharedPtr<FUICommandInfo>> Pivots = FNorvakTransformCommands::GetPivotCommands();
	// The index serves both as the place in the command list and as the enum value, so the two
	// must keep the same order. A command moved without its enumerator would report another
	// position's name here.
	for (int32 Position = 0; Position < Pivots.Num(); ++Position)
	{
		const FString Expected = FString::Printf(TEXT("Pivot moved to %s on 1 mesh(es)"), NorvakPivot::GetPositionName(static_cast<ENorvakPivotPosition>(Position)));
		TestTrue(Pivots[Position]->GetCommandName().ToString() + TEXT(" ran"), Actions->TryExecuteAction(Pivots[Position].ToSharedRef()));
		TestEqual(Pivots[Position]->GetCommandName().ToString() + TEXT(" position"), LastNotification(), Expected);
	}
	// The returned action is null for an unmapped command, hence the check before CanRepeat. An
	// action that cannot repeat does not run again while its keys are held.
	const FUIAction* BakeAction = Actions->GetActionForCommand(Commands.BakeTransform);
	TestTrue(TEXT("no repeat"), BakeAction && !BakeAction->CanRepeat());

	// A menu entry leads to the same action.
	UToolMenus* ToolMenus = UToolMenus::Get();
	// The sub-menu is generated from a freshly generated parent, the path the interface takes when
	// a person opens it.
	const UToolMenu* SubMenu = ToolMenus->GenerateSubMenu(ToolMenus->GenerateMenu(ActorContextMenu, FToolMenuContext()), TEXT("NorvakPivot"));
	TestTrue(TEXT("world origin from the menu"), ToolMenus->InvokeEntry(SubMenu, TEXT("PivotWorldOrigin")));
	TestEqual(TEXT("world origin ran"), LastNotification(), FString::Printf(TEXT("Pivot moved to %s on 1 mesh(es)"), NorvakPivot::GetPositionName(ENorvakPivotPosition::WorldOrigin)));

	// The menu, like the chords, does nothing during play, and says so.
	Editor.GetEngine()->PlayWorld = UWorld::CreateWorld(EWorldType::PIE, false);
	// Announced before the action runs: the message is logged during the call, and an unexpected
	// one would fail the test. The 1 demands exactly one occurrence.
	AddExpectedError(TEXT("not available while the level is played or simulated"), EAutomationExpectedErrorFlags::Contains, 1);
	// True although the bake is refused: the entry was found and its action was called, and the
	// refusal happens inside that action.
	TestTrue(TEXT("bake from the menu during play"), ToolMenus->InvokeEntry(ToolMenus->GenerateMenu(ActorContextMenu, FToolMenuContext()), TEXT("BakeTransform")));
	TestEqual(TEXT("refused during play"), LastNotification(), FString(TEXT("Bake Transform: not available while the level is played or simulated -- nothing done")));
	Editor.GetEngine()->PlayWorld->DestroyWorld(false);
	// The world was just destroyed, so the engine must not keep pointing at it.
	Editor.GetEngine()->PlayWorld = nullptr;
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakModuleKeepsMappingsTest, "NorvakTransform.Module.AnExistingMappingIsKept", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakModuleKeepsMappingsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	// Someone mapped the bake command before the module started.
	FNorvakTransformCommands::Register();
	// The level editor module is loaded by this call if need be, because the plug-in module, which
	// comes later, has not run yet.
	const TSharedPtr<FUICommandList> GlobalActions = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).GetGlobalLevelEditorActions();
	int32 EarlierRuns = 0;
	// The counter is a local captured by reference, so this action must not be executed after the
	// test returns.
	GlobalActions->MapAction(FNorvakTransformCommands::Get().BakeTransform, FExecuteAction::CreateLambda([&EarlierRuns]() { ++EarlierRuns; }));

	FScopedNorvakModule Loaded;
	// The list maps a command to one action. If the module had mapped the bake again, EarlierRuns
	// would stay 0 and a notification about the empty selection would appear.
	GlobalActions->ExecuteAction(FNorvakTransformCommands::Get().BakeTransform.ToSharedRef());
	TestEqual(TEXT("the earlier action runs"), EarlierRuns, 1);
	TestEqual(TEXT("and not the bake"), FSlateNotificationManager::Get().GetShownNotifications().Num(), 0);
	return true;
}

// Makes one bake per context name, undoes and redoes it, and counts the rebuild lines in the log
// to see whether the module's hook took the transaction for its own.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakModuleUndoHookTest, "NorvakTransform.Module.UndoAndRedoRebuildOnlyForTheRunsContext", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakModuleUndoHookTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FScopedNorvakModule Loaded;
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_UndoHook"));
	FNorvakTransformOptions Options;
	// The bake is told not to rebuild, and collision and sockets are left out as the test does not
	// look at them.
	Options.bRebuildMesh = false;
	Options.bBakeSimpleCollision = false;
	Options.bBakeSockets = false;

	// The context is compared ignoring case, but whole: a prefix or a longer name is another tool.
	struct FCase
	{
		const TCHAR* Context;
		bool bRebuilds;
	};
	const FCase Cases[] = {
		{ TEXT("NorvakTransform"), true },
		{ TEXT("norvaktransform"), true },
		{ TEXT("NORVAKTRANSFORM"), true },
		{ TEXT(""), false },
		{ TEXT("Norvak"), false },
		{ TEXT("NorvakTransformX"), false },
	};
	const FString RebuildLine(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)"));
	for (const FCase& Case : Cases)
	{
		{
			// A bake inside a transaction of this context, as a run makes it.
			FScopedTransaction Transaction(Case.Context, FText::FromString(TEXT("Edit")), nullptr);
			FNorvakTransformOp::BeginUndoTrackedBatch();
			FNorvakTransformStats Stats;
			// Each case ends with a redo, so its bake stays in the mesh and the next case works on
			// top of it. That does no harm here, because the checks read log lines and not sizes.
			FNorvakTransformOp::BakeIntoMesh(Mesh, FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(2, 2, 2)), Options, Stats);
		}
		// Created after the transaction has closed, so lines from the bake itself are not counted,
		// and created anew for each case, so the counts start from 0.
		FLogCapture Log;
		const FString What = FString::Printf(TEXT("context '%s'"), Case.Context);
		TestTrue(What + TEXT(": undone"), Editor.GetEngine()->UndoTransaction());
		TestEqual(What + TEXT(": rebuilt after undo"), Log.Count(RebuildLine), Case.bRebuilds ? 1 : 0);
		TestTrue(What + TEXT(": redone"), Editor.GetEngine()->RedoTransaction());
		// The line from the undo is still in the capture, so a matching context gives 1 + 1 = 2
		// here.
		TestEqual(What + TEXT(": rebuilt after redo too"), Log.Count(RebuildLine), Case.bRebuilds ? 2 : 0);
	}

	// An undo or redo that reports failure rebuilds nothing, even for the run's own context.
	FLogCapture Log;
	// Calls the handler directly with the matching context and false for success, so the flag is
	// what has to stop it.
	FNorvakTransformModule::HandleUndoRedo(FTransactionContext(FGuid(), FGuid(), FText(), TEXT("NorvakTransform"), nullptr), false);
	// Stricter than counting the rebuild line: no line of any kind may be logged.
	TestEqual(TEXT("failed undo"), Log.Lines.Num(), 0);
	return true;
}

// Starts the module once in each loading phase and checks that both ways end with the same hooks,
// then runs a bake to show that the hooks work.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakModuleStartupOrderTest, "NorvakTransform.Module.UndoHooksAttachBeforeOrAfterTheEditorExists", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakModuleStartupOrderTest::RunTest(const FString& Parameters)
{
	// A module that is already running cannot be started in a chosen phase, so the test ends early
	// with a note and counts as passed.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("NorvakTransform")))
	{
		AddInfo(TEXT("the module is loaded already; its start-up cannot be watched"));
		return true;
	}
	// Loading phase Default starts the module before the editor and its transaction buffer
	// exist; PostEngineInit after them.
	struct FCase
	{
		const TCHAR* Phase;
		bool bBeforeEditor;
	};
	const FCase Cases[] = {
		{ TEXT("Default"), true },
		{ TEXT("PostEngineInit"), false },
	};
	for (const FCase& Case : Cases)
	{
		FStandInStartupModules Startup;
		(Case.bBeforeEditor ? Startup.DefaultPhase : Startup.PostEngineInitPhase).Add(TEXT("NorvakTransform"));
		// Startup has to be filled before this line, because the editor takes its list of modules
		// at construction. Both live for one pass of the loop, so the second phase begins with the
		// module unloaded.
		FStandInEditor Editor(Startup);
		const FString What = Case.Phase;
		const FNorvakTransformModule& Module = FModuleManager::GetModuleChecked<FNorvakTransformModule>(TEXT("NorvakTransform"));
		// Compared with 1 itself, not with an earlier count: the module may start before the
		// buffer exists, so no count could be taken first. It also catches a hook attached twice.
		TestTrue(What + TEXT(": undo hooked"), Module.UndoHandle.IsValid() && Editor.GetTransBuffer()->OnUndo().Num() == 1);
		TestTrue(What + TEXT(": redo hooked"), Module.RedoHandle.IsValid() && Editor.GetTransBuffer()->OnRedo().Num() == 1);
		// In the Default phase the module has to wait for the engine before it can reach the
		// buffer. Once hooked it must drop that handle, and in the later phase no handle may be
		// left either.
		TestFalse(What + TEXT(": no longer waiting for the engine"), Module.PostEngineInitHandle.IsValid());

		// A run's undo and redo rebuild its mesh through those hooks.
		UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_StartupOrder"));
		// The scale of 2 gives the bake something to do; an actor with an identity transform would
		// have none to move into the mesh.
		Editor.GetSelectedActors()->Select(SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2))));
		FNorvakSelectionAction::ExecuteFromEditorSelection();
		// Starts after the run, so that just the lines from undo and redo are captured.
		FLogCapture Log;
		TestTrue(What + TEXT(": undo"), Editor.GetEngine()->UndoTransaction());
		TestTrue(What + TEXT(": redo"), Editor.GetEngine()->RedoTransaction());
		// One line from the undo and one from the redo make 2; a doubled hook would give more.
		TestEqual(What + TEXT(": rebuilt after each"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 2);
	}
	// Checked after the loop, when the last editor has gone out of scope. The second pass depends
	// on this too: a module left over from the first would not be started again.
	TestFalse(TEXT("the editor unloads what it loaded"), FModuleManager::Get().IsModuleLoaded(TEXT("NorvakTransform")));
	return true;
}
