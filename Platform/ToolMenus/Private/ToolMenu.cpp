/*
 * Stores a menu's identity and its list of sections, which are looked up by name. The find-or-add
 * methods go through AddSection when the name is new, so new sections are stamped with the current
 * owner there.
 */
#include "ToolMenu.h"

#include "ToolMenus.h"

IMPLEMENT_ABSTRACT_UOBJECT_CLASS(UToolMenuBase)
IMPLEMENT_UOBJECT_CLASS(UToolMenu)

UToolMenu::UToolMenu() = default;

void UToolMenu::InitMenu(const FToolMenuOwner InOwner, FName InName, FName InParent, EMultiBoxType InType)
{
	MenuOwner = InOwner;
	MenuName = InName;
	MenuParent = InParent;
	MenuType = InType;
}

// An existing section gets the new label and position but keeps its entries and owner. The
// returned reference points into the Sections array, so adding another section may invalidate it.
FToolMenuSection& UToolMenu::AddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		Existing->InitSection(SectionName, InLabel, InPosition);
		return *Existing;
	}
	FToolMenuSection& Section = Sections.AddDefaulted_GetRef();
	Section.InitSection(SectionName, InLabel, InPosition);
	Section.Owner = UToolMenus::Get()->CurrentOwner();
	return Section;
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	return AddSection(SectionName);
}

// When the section exists, the given label and position are ignored; AddSection is the call that
// overwrites them.
FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Existing = FindSection(SectionName))
	{
		return *Existing;
	}
	return AddSection(SectionName, InLabel, InPosition);
}

// Returns null for an unknown name. The pointer is valid only until the Sections array changes.
FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	const int32 Index = Sections.IndexOfByPredicate([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
	return Index != INDEX_NONE ? &Sections[Index] : nullptr;
}

const FToolMenuSection* UToolMenu::FindSection(const FName SectionName) const
{
	const int32 Index = Sections.IndexOfByPredicate([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
	return Index != INDEX_NONE ? &Sections[Index] : nullptr;
}

void UToolMenu::RemoveSection(const FName SectionName)
{
	Sections.RemoveAll([SectionName](const FToolMenuSection& Section) { return Section.Name == SectionName; });
}
