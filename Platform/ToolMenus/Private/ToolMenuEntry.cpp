/*
 * Builds menu entries of each kind and finds the action behind a command entry. The static
 * builders fill in a value and return it, without adding it to any menu. They stamp it with the
 * owner current at that moment, so they must run inside the intended owner scope. Command entries
 * keep the command itself, and its action is looked up only when asked for.
 */
#include "ToolMenuEntry.h"

#include "Framework/Commands/UICommandList.h"
#include "ToolMenus.h"

FToolMenuEntry::FToolMenuEntry() = default;

FToolMenuEntry::FToolMenuEntry(const FToolMenuOwner InOwner, const FName InName, EMultiBlockType InType)
	: Name(InName)
	, Owner(InOwner)
	, Type(InType)
{
}

// The entry carries its action directly and has no command, so GetActionForCommand returns null
// for it.
FToolMenuEntry FToolMenuEntry::InitMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType UserInterfaceActionType, const FName InTutorialHighlightName)
{
	FToolMenuEntry Entry(UToolMenus::Get()->CurrentOwner(), InName, EMultiBlockType::MenuEntry);
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = UserInterfaceActionType;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

// The overrides are stored as given, even when unset; the command's own label and tooltip are not
// copied in here.
FToolMenuEntry FToolMenuEntry::InitMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName, const TOptional<FName> InNameOverride)
{
	check(InCommand.IsValid());
	// The command's name identifies the entry unless overridden. An override lets one command
	// appear twice in a section, where a second entry of the same name would replace the first.
	FToolMenuEntry Entry(UToolMenus::Get()->CurrentOwner(), InNameOverride.IsSet() ? InNameOverride.GetValue() : InCommand->GetCommandName(), EMultiBlockType::MenuEntry);
	Entry.Command = InCommand;
	Entry.Label = InLabelOverride;
	Entry.ToolTip = InToolTipOverride;
	Entry.Icon = InIconOverride;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	Entry.UserInterfaceActionType = InCommand->GetUserInterfaceType();
	return Entry;
}

// Binds the entry to one list, which is then asked before the lists of the menu context.
FToolMenuEntry FToolMenuEntry::InitMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand, const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName, const TOptional<FName> InNameOverride)
{
	FToolMenuEntry Entry = InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName, InNameOverride);
	Entry.CommandList = InCommandList;
	return Entry;
}

// This form shows a widget in place of a label, so label, tooltip and icon stay at their defaults.
FToolMenuEntry FToolMenuEntry::InitSubMenu(const FName InName, const FToolUIActionChoice& InAction, const TSharedRef<SWidget>& InWidget, const FNewToolMenuChoice& InMakeMenu, bool bShouldCloseWindowAfterMenuSelection)
{
	FToolMenuEntry Entry(UToolMenus::Get()->CurrentOwner(), InName, EMultiBlockType::MenuEntry);
	Entry.Action = InAction;
	Entry.Widget = InWidget;
	Entry.SubMenuData.bIsSubMenu = true;
	// The builder is only stored here, not run, so the sub-menu's contents can be made when it is
	// opened.
	Entry.SubMenuData.ConstructMenu = InMakeMenu;
	Entry.bShouldCloseWindowAfterMenuSelection = bShouldCloseWindowAfterMenuSelection;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, bool bInOpenSubMenuOnClick, const TAttribute<FSlateIcon>& InIcon, const bool bShouldCloseWindowAfterMenuSelection, const FName InTutorialHighlightName)
{
	FToolMenuEntry Entry(UToolMenus::Get()->CurrentOwner(), InName, EMultiBlockType::MenuEntry);
	Entry.Label = InLabel;
	Entry.ToolTip = InToolTip;
	Entry.Icon = InIcon;
	Entry.SubMenuData.bIsSubMenu = true;
	Entry.SubMenuData.bOpenSubMenuOnClick = bInOpenSubMenuOnClick;
	Entry.SubMenuData.ConstructMenu = InMakeMenu;
	Entry.bShouldCloseWindowAfterMenuSelection = bShouldCloseWindowAfterMenuSelection;
	Entry.TutorialHighlightName = InTutorialHighlightName;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, const FToolUIActionChoice& InAction, const EUserInterfaceActionType InUserInterfaceActionType, bool bInOpenSubMenuOnClick, const TAttribute<FSlateIcon>& InIcon, const bool bShouldCloseWindowAfterMenuSelection)
{
	// Adds an action of its own to the plain sub-menu form. No tutorial highlight name is passed
	// on, so the declared default applies.
	FToolMenuEntry Entry = InitSubMenu(InName, InLabel, InToolTip, InMakeMenu, bInOpenSubMenuOnClick, InIcon, bShouldCloseWindowAfterMenuSelection);
	Entry.Action = InAction;
	Entry.UserInterfaceActionType = InUserInterfaceActionType;
	return Entry;
}

FToolMenuEntry FToolMenuEntry::InitSeparator(const FName InName)
{
	return FToolMenuEntry(UToolMenus::Get()->CurrentOwner(), InName, EMultiBlockType::Separator);
}

// Looks for the action in the entry's own list first, then in the context's lists. On success
// OutCommandList names the list that supplied it, so the caller can run the action through the
// same list.
const FUIAction* FToolMenuEntry::GetActionForCommand(const FToolMenuContext& InContext, TSharedPtr<const FUICommandList>& OutCommandList) const
{
	if (!Command.IsValid())
	{
		// An entry without a command returns before OutCommandList is touched, so the caller must
		// initialise it.
		return nullptr;
	}
	if (CommandList.IsValid())
	{
		if (const FUIAction* Found = CommandList->GetActionForCommand(Command))
		{
			OutCommandList = CommandList;
			return Found;
		}
	}
	// Reached when the entry has no list or its list does not map the command; if the context has
	// no match either, the result is null and OutCommandList is reset.
	return InContext.GetActionForCommand(Command, OutCommandList);
}
