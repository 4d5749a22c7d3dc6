/*
 * Describes one menu entry as plain data, with factories for each kind. Which kind it is follows
 * from its data: a set Command makes it a command, and the sub-menu flag makes it a sub-menu.
 * Generation copies entries and fills missing texts, and choosing one reads its command or action.
 */
#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"

class FUICommandList;

// GenerateSubMenu opens an entry only when bIsSubMenu is set, and then runs the NewToolMenu form
// of ConstructMenu.
struct FToolMenuEntrySubMenuData
{
	bool bIsSubMenu = false;
	bool bOpenSubMenuOnClick = false;
	FNewToolMenuChoice ConstructMenu;
};

// One entry of a menu section: a command, an action with its own label, a sub-menu or a separator.
// An entry bound to a command shows the command's label, tooltip and icon unless it overrides them.
struct FToolMenuEntry
{
	TOOLMENUS_API FToolMenuEntry();
	TOOLMENUS_API FToolMenuEntry(const FToolMenuOwner InOwner, const FName InName, EMultiBlockType InType);

	static TOOLMENUS_API FToolMenuEntry InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button, const FName InTutorialHighlightName = NAME_None);
	// Takes no command list, so the action is looked up in the context of the menu when the entry
	// is chosen.
	static TOOLMENUS_API FToolMenuEntry InitMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), const FName InTutorialHighlightName = NAME_None, const TOptional<FName> InNameOverride = TOptional<FName>());
	// Ties the entry to one command list, which is asked before the menu's context.
	static TOOLMENUS_API FToolMenuEntry InitMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand, const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), const FName InTutorialHighlightName = NAME_None, const TOptional<FName> InNameOverride = TOptional<FName>());
	static TOOLMENUS_API FToolMenuEntry InitSubMenu(const FName InName, const FToolUIActionChoice& InAction, const TSharedRef<SWidget>& InWidget, const FNewToolMenuChoice& InMakeMenu, bool bShouldCloseWindowAfterMenuSelection = true);
	static TOOLMENUS_API FToolMenuEntry InitSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, bool bInOpenSubMenuOnClick = false, const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(), const bool bShouldCloseWindowAfterMenuSelection = true, const FName InTutorialHighlightName = NAME_None);
	static TOOLMENUS_API FToolMenuEntry InitSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, const FToolUIActionChoice& InAction, const EUserInterfaceActionType InUserInterfaceActionType, bool bInOpenSubMenuOnClick = false, const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(), const bool bShouldCloseWindowAfterMenuSelection = true);
	static TOOLMENUS_API FToolMenuEntry InitSeparator(const FName InName);

	void SetCommandList(const TSharedPtr<const FUICommandList>& InCommandList) { CommandList = InCommandList; }
	// The action of the entry's command: from its own command list, else from the menu's context.
	TOOLMENUS_API const FUIAction* GetActionForCommand(const FToolMenuContext& InContext, TSharedPtr<const FUICommandList>& OutCommandList) const;

	// InvokeEntry refuses such entries, since they are opened through GenerateSubMenu.
	bool IsSubMenu() const { return SubMenuData.bIsSubMenu; }
	bool IsCommand() const { return Command.IsValid(); }
	const TSharedPtr<const FUICommandInfo>& GetCommand() const { return Command; }

	// Identifies the entry when levels are merged, when a sibling is placed relative to it and
	// when it is chosen.
	FName Name;
	FToolMenuOwner Owner;
	EMultiBlockType Type = EMultiBlockType::None;
	EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button;
	FName TutorialHighlightName;
	// Read when a menu is generated, against the siblings of the merged section.
	FToolMenuInsert InsertPosition;
	// For a sub-menu entry, GenerateSubMenu copies this to the menu it opens.
	bool bShouldCloseWindowAfterMenuSelection = true;

	// Unset is what lets the command's text through. A label set to empty text still counts as set
	// and hides the command's label; the same holds for ToolTip and Icon.
	TAttribute<FText> Label;
	TAttribute<FText> ToolTip;
	TAttribute<FSlateIcon> Icon;
	// Used on choosing only when the entry has no command.
	FToolUIActionChoice Action;
	FToolMenuEntrySubMenuData SubMenuData;
	TSharedPtr<SWidget> Widget;

	TSharedPtr<const FUICommandInfo> Command;
	// May be null, in which case the context supplies the list.
	TSharedPtr<const FUICommandList> CommandList;
};
