/*
 * Holds a named group of entries together with its label, position and owner. Callers add entries
 * through the section, and generation later merges sections of the same name from several menu
 * levels, orders their entries and drops the sections left empty. Unregistering an owner takes out
 * its entries first and then the section, if that owner made it and nothing remains.
 */
#pragma once

#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "ToolMenuContext.h"
#include "ToolMenuEntry.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"

// A labelled group of entries in a menu. Entries are kept by name: adding one with the name of
// an existing entry replaces it.
struct FToolMenuSection
{
	FToolMenuSection() = default;

	TOOLMENUS_API void InitSection(const FName InName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition);

	// Takes a finished entry, such as one made by the FToolMenuEntry factories.
	TOOLMENUS_API FToolMenuEntry& AddEntry(const FToolMenuEntry& Args);
	TOOLMENUS_API FToolMenuEntry& AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType UserInterfaceActionType = EUserInterfaceActionType::Button, const FName InTutorialHighlightName = NAME_None);
	TOOLMENUS_API FToolMenuEntry& AddMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), const FName InTutorialHighlightName = NAME_None, const TOptional<FName> InNameOverride = TOptional<FName>());
	TOOLMENUS_API FToolMenuEntry& AddMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand, const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride = TAttribute<FText>(), const TAttribute<FText>& InToolTipOverride = TAttribute<FText>(), const TAttribute<FSlateIcon>& InIconOverride = TAttribute<FSlateIcon>(), const FName InTutorialHighlightName = NAME_None, const TOptional<FName> InNameOverride = TOptional<FName>());
	TOOLMENUS_API FToolMenuEntry& AddSubMenu(const FName InName, const FToolUIActionChoice& InAction, const TSharedRef<SWidget>& InWidget, const FNewToolMenuChoice& InMakeMenu, bool bShouldCloseWindowAfterMenuSelection = true);
	TOOLMENUS_API FToolMenuEntry& AddSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, bool bInOpenSubMenuOnClick = false, const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(), const bool bShouldCloseWindowAfterMenuSelection = true, const FName InTutorialHighlightName = NAME_None);
	TOOLMENUS_API FToolMenuEntry& AddSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, const FToolUIActionChoice& InAction, const EUserInterfaceActionType InUserInterfaceActionType, bool bInOpenSubMenuOnClick = false, const TAttribute<FSlateIcon>& InIcon = TAttribute<FSlateIcon>(), const bool bShouldCloseWindowAfterMenuSelection = true);
	TOOLMENUS_API FToolMenuEntry& AddSeparator(const FName InName);

	// Gives null when no entry has the name, which lets callers search one section after another.
	TOOLMENUS_API FToolMenuEntry* FindEntry(const FName InName);
	TOOLMENUS_API const FToolMenuEntry* FindEntry(const FName InName) const;
	// Gives INDEX_NONE when the name is absent; merging uses the index to replace an entry without
	// moving it.
	TOOLMENUS_API int32 IndexOfBlock(const FName InName) const;
	TOOLMENUS_API int32 RemoveEntriesByOwner(const FToolMenuOwner InOwner);

	// Sections of different menu levels are matched by this name alone.
	FName Name;
	TAttribute<FText> Label;
	// When levels are merged, the position from the outermost level that has the section is the
	// one used.
	FToolMenuInsert InsertPosition;
	FToolMenuOwner Owner;
	// Entries are stored by value, so references and pointers to them stop being valid once adding
	// or removing entries moves the array. Finish with a returned entry before adding the next.
	TArray<FToolMenuEntry> Blocks;
	FToolMenuContext Context;
};
