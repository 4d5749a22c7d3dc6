#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/SlateDelegates.h"
#include "ToolMenuContext.h"

class FUICommandInfo;
class FUICommandList;
class SWidget;
class UToolMenu;
struct FToolMenuSection;

// Fills a menu when it opens; a sub-menu's builder.
DECLARE_DELEGATE_OneParam(FNewToolMenuDelegate, UToolMenu*);
DECLARE_DELEGATE_OneParam(FNewToolMenuSectionDelegate, FToolMenuSection&);
DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SWidget>, FNewToolMenuWidget, const FToolMenuContext&);
DECLARE_DELEGATE_OneParam(FToolMenuExecuteAction, const FToolMenuContext&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FToolMenuCanExecuteAction, const FToolMenuContext&);

// An action that is told the context of the menu it was chosen from.
struct FToolUIAction
{
	FToolUIAction() = default;
	FToolUIAction(const FToolMenuExecuteAction& InExecuteAction) : ExecuteAction(InExecuteAction) {}

	FToolMenuExecuteAction ExecuteAction;
	FToolMenuCanExecuteAction CanExecuteAction;
};

// The action of an entry, given in whichever form the caller has.
struct FToolUIActionChoice
{
	FToolUIActionChoice() = default;
	FToolUIActionChoice(const FUIAction& InAction) : Action(InAction) {}
	FToolUIActionChoice(const FExecuteAction& InExecuteAction) : Action(FUIAction(InExecuteAction)) {}
	FToolUIActionChoice(const FToolUIAction& InAction) : ToolAction(InAction) {}
	FToolUIActionChoice(const FToolMenuExecuteAction& InExecuteAction) : ToolAction(FToolUIAction(InExecuteAction)) {}
	// The action the list maps the command to, as it is now.
	TOOLMENUS_API FToolUIActionChoice(const TSharedPtr<const FUICommandInfo>& InCommand, const FUICommandList& InCommandList);

	const FUIAction* GetUIAction() const { return Action.GetPtrOrNull(); }
	const FToolUIAction* GetToolUIAction() const { return ToolAction.GetPtrOrNull(); }

private:
	TOptional<FUIAction> Action;
	TOptional<FToolUIAction> ToolAction;
};

// How a sub-menu is made, given in whichever form the caller has; a builder delegate converts.
struct FNewToolMenuChoice
{
	FNewToolMenuChoice() = default;
	FNewToolMenuChoice(const FOnGetContent& InOnGetContent) : OnGetContent(InOnGetContent) {}
	FNewToolMenuChoice(const FNewToolMenuWidget& InNewToolMenuWidget) : NewToolMenuWidget(InNewToolMenuWidget) {}
	FNewToolMenuChoice(const FNewToolMenuDelegate& InNewToolMenu) : NewToolMenu(InNewToolMenu) {}

	FNewToolMenuDelegate NewToolMenu;
	FNewToolMenuWidget NewToolMenuWidget;
	FOnGetContent OnGetContent;
};
