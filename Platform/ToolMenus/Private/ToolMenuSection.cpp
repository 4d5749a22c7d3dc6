/*
 * Keeps the ordered entries of one menu section, with names acting as keys. The Add methods build
 * an entry through the matching FToolMenuEntry builder and pass it to AddEntry, the one place that
 * settles ownership and replaces entries of the same name. Lookups return pointers into the Blocks
 * array, and removal by owner lets one contributor withdraw its entries without disturbing others.
 */
#include "ToolMenuSection.h"

#include "ToolMenus.h"

// Entries and owner are left alone, so a populated section can be given a new label or position.
void FToolMenuSection::InitSection(const FName InName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	Name = InName;
	Label = InLabel;
	InsertPosition = InPosition;
}

// Adds an entry or replaces the one with the same name. The returned reference points into Blocks
// and may become invalid when another entry is added, so use it before the next Add call.
FToolMenuEntry& FToolMenuSection::AddEntry(const FToolMenuEntry& Args)
{
	FToolMenuEntry Entry = Args;
	// The builders have already recorded the current owner; this covers entries that arrive
	// without one. An owner already set is kept, even if another is current now.
	if (!Entry.Owner.IsSet())
	{
		Entry.Owner = UToolMenus::Get()->CurrentOwner();
	}
	// Unnamed entries are exempt from replacement, so several of them can stand side by side in
	// one section.
	if (Entry.Name != NAME_None)
	{
		const int32 Existing = IndexOfBlock(Entry.Name);
		if (Existing != INDEX_NONE)
		{
			// The new entry takes over the old slot, so the order holds: adding "B" again to A, B,
			// C gives A, new B, C. The old entry's owner is replaced along with the rest.
			Blocks[Existing] = Entry;
			return Blocks[Existing];
		}
	}
	return Blocks.Add_GetRef(Entry);
}

FToolMenuEntry& FToolMenuSection::AddMenuEntry(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const TAttribute<FSlateIcon>& InIcon, const FToolUIActionChoice& InAction, const EUserInterfaceActionType UserInterfaceActionType, const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InName, InLabel, InToolTip, InIcon, InAction, UserInterfaceActionType, InTutorialHighlightName));
}

// Adding the same command twice without a name override leaves one entry, since both take the
// command's name.
FToolMenuEntry& FToolMenuSection::AddMenuEntry(const TSharedPtr<const FUICommandInfo>& InCommand, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName, const TOptional<FName> InNameOverride)
{
	return AddEntry(FToolMenuEntry::InitMenuEntry(InCommand, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName, InNameOverride));
}

FToolMenuEntry& FToolMenuSection::AddMenuEntryWithCommandList(const TSharedPtr<const FUICommandInfo>& InCommand, const TSharedPtr<const FUICommandList>& InCommandList, const TAttribute<FText>& InLabelOverride, const TAttribute<FText>& InToolTipOverride, const TAttribute<FSlateIcon>& InIconOverride, const FName InTutorialHighlightName, const TOptional<FName> InNameOverride)
{
	return AddEntry(FToolMenuEntry::InitMenuEntryWithCommandList(InCommand, InCommandList, InLabelOverride, InToolTipOverride, InIconOverride, InTutorialHighlightName, InNameOverride));
}

FToolMenuEntry& FToolMenuSection::AddSubMenu(const FName InName, const FToolUIActionChoice& InAction, const TSharedRef<SWidget>& InWidget, const FNewToolMenuChoice& InMakeMenu, bool bShouldCloseWindowAfterMenuSelection)
{
	return AddEntry(FToolMenuEntry::InitSubMenu(InName, InAction, InWidget, InMakeMenu, bShouldCloseWindowAfterMenuSelection));
}

FToolMenuEntry& FToolMenuSection::AddSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, bool bInOpenSubMenuOnClick, const TAttribute<FSlateIcon>& InIcon, const bool bShouldCloseWindowAfterMenuSelection, const FName InTutorialHighlightName)
{
	return AddEntry(FToolMenuEntry::InitSubMenu(InName, InLabel, InToolTip, InMakeMenu, bInOpenSubMenuOnClick, InIcon, bShouldCloseWindowAfterMenuSelection, InTutorialHighlightName));
}

FToolMenuEntry& FToolMenuSection::AddSubMenu(const FName InName, const TAttribute<FText>& InLabel, const TAttribute<FText>& InToolTip, const FNewToolMenuChoice& InMakeMenu, const FToolUIActionChoice& InAction, const EUserInterfaceActionType InUserInterfaceActionType, bool bInOpenSubMenuOnClick, const TAttribute<FSlateIcon>& InIcon, const bool bShouldCloseWindowAfterMenuSelection)
{
	return AddEntry(FToolMenuEntry::InitSubMenu(InName, InLabel, InToolTip, InMakeMenu, InAction, InUserInterfaceActionType, bInOpenSubMenuOnClick, InIcon, bShouldCloseWindowAfterMenuSelection));
}

// A named separator follows the same rule as other entries and replaces whatever entry already has
// its name.
FToolMenuEntry& FToolMenuSection::AddSeparator(const FName InName)
{
	return AddEntry(FToolMenuEntry::InitSeparator(InName));
}

// Returns null when no entry matches. The pointer must not be kept across calls that add or remove
// entries.
FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName)
{
	const int32 Index = IndexOfBlock(InName);
	return Index != INDEX_NONE ? &Blocks[Index] : nullptr;
}

const FToolMenuEntry* FToolMenuSection::FindEntry(const FName InName) const
{
	const int32 Index = IndexOfBlock(InName);
	return Index != INDEX_NONE ? &Blocks[Index] : nullptr;
}

// Gives the first match or INDEX_NONE. Searching for NAME_None finds the first unnamed entry,
// which is why AddEntry checks for that name before calling this.
int32 FToolMenuSection::IndexOfBlock(const FName InName) const
{
	return Blocks.IndexOfByPredicate([InName](const FToolMenuEntry& Entry) { return Entry.Name == InName; });
}

// Returns how many entries were removed; the rest keep their order. The section itself stays even
// when this empties it, so dropping it is up to the caller.
int32 FToolMenuSection::RemoveEntriesByOwner(const FToolMenuOwner InOwner)
{
	return Blocks.RemoveAll([&InOwner](const FToolMenuEntry& Entry) { return Entry.Owner == InOwner; });
}
