#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "Misc/Attribute.h"
#include "ToolMenuBase.h"
#include "ToolMenuContext.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"

// A menu by name, with its sections in order. The menu system keeps one per name for
// registration and extension, and makes a fresh one each time a menu is generated for showing.
UCLASS(BlueprintType)
class UToolMenu : public UToolMenuBase
{
	DECLARE_UOBJECT_CLASS(UToolMenu, UToolMenuBase)

public:
	TOOLMENUS_API UToolMenu();

	TOOLMENUS_API void InitMenu(const FToolMenuOwner InOwner, FName InName, FName InParent = NAME_None, EMultiBoxType InType = EMultiBoxType::Menu);

	TOOLMENUS_API FToolMenuSection& AddSection(const FName SectionName, const TAttribute<FText>& InLabel = TAttribute<FText>(), const FToolMenuInsert InPosition = FToolMenuInsert());
	TOOLMENUS_API FToolMenuSection& FindOrAddSection(const FName SectionName);
	// Label and position apply only when the section is made here.
	TOOLMENUS_API FToolMenuSection& FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition = FToolMenuInsert());
	TOOLMENUS_API FToolMenuSection* FindSection(const FName SectionName);
	TOOLMENUS_API const FToolMenuSection* FindSection(const FName SectionName) const;
	TOOLMENUS_API void RemoveSection(const FName SectionName);

	FName GetMenuName() const { return MenuName; }
	bool IsRegistered() const { return bRegistered; }

	FName MenuName;
	FName MenuParent;
	FToolMenuOwner MenuOwner;
	EMultiBoxType MenuType = EMultiBoxType::Menu;
	bool bShouldCloseWindowAfterMenuSelection = true;
	bool bRegistered = false;
	TArray<FToolMenuSection> Sections;
	FToolMenuContext Context;
	// For a generated sub-menu: the generated menu it opened from, and the entry it opened at.
	UToolMenu* SubMenuParent = nullptr;
	FName SubMenuSourceEntryName;
};
