/*
 * Connects the plug-in to the editor and disconnects it again. Start-up registers the commands
 * first, because the action mappings and menus look them up, then maps them in the level editor's
 * shared command list, which serves both chords and menu entries. The undo hooks and the menus may
 * have to wait until the engine or the menu system is ready, so each has a handle that can cancel
 * the wait. After an undo or redo, the transaction's id leads to the run whose meshes need
 * rebuilding. Shut-down unmaps the actions before it unregisters the commands they are keyed by.
 */
#include "NorvakTransformModule.h"
#include "NorvakInputPreProcessor.h"
#include "NorvakPivotPosition.h"
#include "NorvakSelectionAction.h"
#include "NorvakTransformCommands.h"
#include "NorvakTransformOp.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Editor/TransBuffer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "LevelEditor.h"
#include "Misc/CoreDelegates.h"
#include "Misc/ITransaction.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

#define LOCTEXT_NAMESPACE "NorvakTransform"

namespace
{
	// The editor's transaction buffer, when the editor has one.
	UTransBuffer* GetEditorTransBuffer()
	{
		// GEditor is null early in start-up, and the cast also gives null when Trans is unset or
		// is another kind of transactor. Callers have to handle null.
		return GEditor ? Cast<UTransBuffer>(GEditor->Trans) : nullptr;
	}

	// Fills the "Set Pivot" sub-menu when it opens.
	void BuildPivotSubMenu(UToolMenu* SubMenu)
	{
		if (!SubMenu)
		{
			return;
		}
		const FNorvakTransformModule& Module = FModuleManager::GetModuleChecked<FNorvakTransformModule>(TEXT("NorvakTransform"));
		// Finds the section again if it already exists, so repeated calls do not create a second
		// one.
		FToolMenuSection& Section = SubMenu->FindOrAddSection(TEXT("NorvakPivotSection"));
		for (const TSharedPtr<FUICommandInfo>& Command : FNorvakTransformCommands::GetPivotCommands())
		{
			// Passing the command list ties the entry to the action mapped there, so a click and
			// the chord run the same code.
			Section.AddMenuEntryWithCommandList(Command, Module.LevelEditorActions);
		}
	}
}

void FNorvakTransformModule::StartupModule()
{
	FNorvakTransformCommands::Register();

	// Loads the level editor if it is not loaded yet, so its command list exists before anything
	// is mapped.
	FLevelEditorModule& LevelEditorModule = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	LevelEditorActions = LevelEditorModule.GetGlobalLevelEditorActions();

	// Without a can-execute test the entries and chords are always enabled; the workflow reports
	// an unsuitable selection itself.
	const FNorvakTransformCommands& Commands = FNorvakTransformCommands::Get();
	// A mapping that already exists is kept. Repeat is disabled so that holding the chord down
	// starts one bake and not a series.
	if (!LevelEditorActions->IsActionMapped(Commands.BakeTransform))
	{
		LevelEditorActions->MapAction(Commands.BakeTransform, FExecuteAction::CreateStatic(&FNorvakSelectionAction::ExecuteFromEditorSelection), EUIActionRepeatMode::RepeatDisabled);
	}
	MapPivotCommand(Commands.PivotCenter, ENorvakPivotPosition::Center);
	MapPivotCommand(Commands.PivotBottom, ENorvakPivotPosition::Bottom);
	MapPivotCommand(Commands.PivotTop, ENorvakPivotPosition::Top);
	MapPivotCommand(Commands.PivotLeft, ENorvakPivotPosition::Left);
	MapPivotCommand(Commands.PivotRight, ENorvakPivotPosition::Right);
	MapPivotCommand(Commands.PivotFront, ENorvakPivotPosition::Front);
	MapPivotCommand(Commands.PivotBack, ENorvakPivotPosition::Back);
	MapPivotCommand(Commands.PivotWorldOrigin, ENorvakPivotPosition::WorldOrigin);

	// A module of the Default loading phase starts before the editor and its transaction buffer
	// exist; the hooks then wait for the engine to finish initialising.
	if (!BindUndoRedo())
	{
		// AddRaw stores a plain pointer to this module and does not keep it alive, so the handle
		// must be removed before the module goes away. Both the callback and ShutdownModule do
		// that.
		PostEngineInitHandle = FCoreDelegates::OnPostEngineInit.AddRaw(this, &FNorvakTransformModule::BindUndoRedoAfterEngineInit);
	}

	// An editor without a user interface has no keyboard to intercept.
	if (FSlateApplication::IsInitialized())
	{
		InputPreProcessor = MakeShared<FNorvakInputPreProcessor>();
		FSlateApplication::Get().RegisterInputPreProcessor(InputPreProcessor);
	}

	ToolMenusStartupHandle = UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateStatic(&FNorvakTransformModule::RegisterMenus));
}

void FNorvakTransformModule::ShutdownModule()
{
	// Goes first so that a menu system that becomes ready later cannot call RegisterMenus on a
	// module that is shutting down.
	UToolMenus::UnRegisterStartupCallback(ToolMenusStartupHandle);
	ToolMenusStartupHandle.Reset();

	// At editor exit the menu system may already be gone, and its menus with it.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) && UToolMenus::Get())
	{
		UToolMenus::UnregisterOwner(this);
	}

	if (InputPreProcessor.IsValid())
	{
		// Slate can shut down before this module does. The reference is released below in either
		// case.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(InputPreProcessor);
		}
		InputPreProcessor.Reset();
	}

	if (PostEngineInitHandle.IsValid())
	{
		FCoreDelegates::OnPostEngineInit.Remove(PostEngineInitHandle);
		PostEngineInitHandle.Reset();
	}
	// The hooks point at static functions of this module, so they must not outlive its code. If
	// the buffer no longer exists, clearing the handles is enough.
	if (UTransBuffer* TransBuffer = GetEditorTransBuffer())
	{
		TransBuffer->OnUndo().Remove(UndoHandle);
		TransBuffer->OnRedo().Remove(RedoHandle);
	}
	UndoHandle.Reset();
	RedoHandle.Reset();

	if (LevelEditorActions.IsValid())
	{
		// Get() needs the registered set, so this must come before Unregister at the end.
		LevelEditorActions->UnmapAction(FNorvakTransformCommands::Get().BakeTransform);
		for (const TSharedPtr<FUICommandInfo>& Command : FNorvakTransformCommands::GetPivotCommands())
		{
			LevelEditorActions->UnmapAction(Command);
		}
		LevelEditorActions.Reset();
	}

	FNorvakTransformCommands::Unregister();
}

// Binds both hooks or neither, so a valid UndoHandle is enough to show that the two are in place.
bool FNorvakTransformModule::BindUndoRedo()
{
	UTransBuffer* TransBuffer = GetEditorTransBuffer();
	if (!TransBuffer)
	{
		return false;
	}
	UndoHandle = TransBuffer->OnUndo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);
	RedoHandle = TransBuffer->OnRedo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);
	return true;
}

// Runs once, because it removes its own registration first. The handle test prevents a second
// binding, which would rebuild the meshes twice for each undo.
void FNorvakTransformModule::BindUndoRedoAfterEngineInit()
{
	FCoreDelegates::OnPostEngineInit.Remove(PostEngineInitHandle);
	PostEngineInitHandle.Reset();
	if (!UndoHandle.IsValid())
	{
		BindUndoRedo();
	}
}

void FNorvakTransformModule::MapPivotCommand(const TSharedPtr<FUICommandInfo>& Command, ENorvakPivotPosition Position)
{
	if (LevelEditorActions.IsValid() && !LevelEditorActions->IsActionMapped(Command))
	{
		// The position is stored in the delegate as a bound argument, so one function serves every
		// pivot command: PivotLeft calls ExecuteSetPivot with Left.
		LevelEditorActions->MapAction(Command, FExecuteAction::CreateStatic(&FNorvakSelectionAction::ExecuteSetPivot, Position), EUIActionRepeatMode::RepeatDisabled);
	}
}

void FNorvakTransformModule::RegisterMenus()
{
	// The start-up callback is static and carries no object, so the module is fetched by name.
	FNorvakTransformModule& Module = FModuleManager::GetModuleChecked<FNorvakTransformModule>(TEXT("NorvakTransform"));
	// Everything added here belongs to the module, so shut-down removes it with one call.
	FToolMenuOwnerScoped OwnerScoped(&Module);

	UToolMenu* Menu = UToolMenus::Get()->ExtendMenu(TEXT("LevelEditor.ActorContextMenu"));
	if (!Menu)
	{
		return;
	}
	// The default FToolMenuInsert asks for no particular place among the menu's sections.
	FToolMenuSection& Section = Menu->FindOrAddSection(TEXT("NorvakTransform"), LOCTEXT("SectionLabel", "Ostrel Mesh Transform"), FToolMenuInsert());
	Section.AddMenuEntryWithCommandList(FNorvakTransformCommands::Get().BakeTransform, Module.LevelEditorActions);
	// Only the sub-menu's header is added now. BuildPivotSubMenu creates its entries when it
	// opens.
	Section.AddSubMenu(
		TEXT("NorvakPivot"),
		LOCTEXT("PivotSubMenu", "Set Pivot"),
		LOCTEXT("PivotSubMenuTip", "Moves the mesh pivot to a point on its bounding box"),
		FNewToolMenuDelegate::CreateStatic(&BuildPivotSubMenu),
		/*bInOpenSubMenuOnClick*/ false,
		TAttribute<FSlateIcon>(),
		/*bShouldCloseWindowAfterMenuSelection*/ true);
}

// The context name is compared without regard to case. It must match the one given to the
// transaction when a run opens it, or undo would restore the mesh data without this rebuild.
void FNorvakTransformModule::HandleUndoRedo(const FTransactionContext& TransactionContext, bool bSucceeded)
{
	// Only a successful undo or redo of a run's own transaction rebuilds anything, and only the
	// meshes of that run.
	if (bSucceeded && FGenericPlatformStricmp::Stricmp(*TransactionContext.Context, TEXT("NorvakTransform")) == 0)
	{
		// An id that belongs to no tracked run rebuilds nothing.
		FNorvakTransformOp::RebuildMeshesAfterUndo(TransactionContext.TransactionId);
	}
}

#undef LOCTEXT_NAMESPACE

// The name given here is the one that the GetModuleChecked calls above look up, so they must
// change together.
IMPLEMENT_MODULE(FNorvakTransformModule, NorvakTransform)
