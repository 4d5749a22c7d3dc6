#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ToolMenu.h"
#include "ToolMenuContext.h"
#include "ToolMenuDelegates.h"
#include "ToolMenuEntry.h"
#include "ToolMenuMisc.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"

// The menu system of the editor: menus registered and extended by name, and generated into what
// a person sees when one opens. The stand-in draws nothing; a generated menu is the data of what
// would be shown, which tests and the headless editor read and act on.
UCLASS(Transient)
class UToolMenus : public UObject
{
	DECLARE_UOBJECT_CLASS(UToolMenus, UObject)

public:
	UToolMenus() = default;

	static TOOLMENUS_API UToolMenus* Get();
	static TOOLMENUS_API UToolMenus* TryGet();
	// Menus show only with a user interface, so only with a Slate application.
	static TOOLMENUS_API bool IsToolMenuUIEnabled();

	// Runs the callback at once when the menu system is ready, else keeps it until it is; the
	// handle is set only for a callback that was kept.
	static TOOLMENUS_API FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	static TOOLMENUS_API void UnRegisterStartupCallback(FDelegateHandle InHandle);
	// Removes every entry the owner added, and the sections it made that are left empty.
	static TOOLMENUS_API void UnregisterOwner(FToolMenuOwner Owner);
	TOOLMENUS_API void UnregisterOwnerByName(FName InOwnerName);

	TOOLMENUS_API UToolMenu* RegisterMenu(const FName Name, const FName Parent = NAME_None, EMultiBoxType Type = EMultiBoxType::Menu, bool bWarnIfAlreadyRegistered = true);
	// The menu to add to, registered or not yet: extensions may come before the menu itself.
	TOOLMENUS_API UToolMenu* ExtendMenu(const FName Name);
	TOOLMENUS_API UToolMenu* FindMenu(const FName Name);
	TOOLMENUS_API bool IsMenuRegistered(const FName Name) const;
	TOOLMENUS_API void RemoveMenu(const FName MenuName);

	// What a person sees when the menu opens: its parents' sections first, sections and entries
	// in their insert order, empty sections left out, command entries labelled from their command
	// unless overridden. Sub-menus stay closed until GenerateSubMenu opens one.
	TOOLMENUS_API UToolMenu* GenerateMenu(const FName Name, const FToolMenuContext& InMenuContext);
	// Opens the sub-menu entry of a generated menu: its builder fills it now.
	TOOLMENUS_API UToolMenu* GenerateSubMenu(const UToolMenu* InGeneratedParent, const FName InBlockName);

	FToolMenuOwner CurrentOwner() const { return OwnerStack.Num() > 0 ? OwnerStack.Last() : FToolMenuOwner(); }
	TOOLMENUS_API void PushOwner(const FToolMenuOwner InOwner);
	TOOLMENUS_API void PopOwner(const FToolMenuOwner InOwner);

	// Stand-in only: chooses the entry of a generated menu as a click would, running its action
	// (for a command, the action of its command list). False when nothing ran.
	TOOLMENUS_API bool InvokeEntry(const UToolMenu* InGeneratedMenu, const FName InEntryName);

private:
	static void RunStartupCallbacksWhenReady();
	void UnregisterOwnerInternal(FToolMenuOwner InOwner);
	UToolMenu* NewToolMenuObject(const FName InName);
	void AssembleGeneratedMenu(UToolMenu* GeneratedMenu, const TArray<const UToolMenu*>& Hierarchy) const;

	TMap<FName, UToolMenu*> Menus;
	TArray<FToolMenuOwner> OwnerStack;
};

// Makes everything registered in the scope belong to the owner.
struct FToolMenuOwnerScoped
{
	FToolMenuOwnerScoped(const FToolMenuOwner InOwner)
		: Owner(InOwner)
	{
		UToolMenus::Get()->PushOwner(InOwner);
	}

	~FToolMenuOwnerScoped()
	{
		UToolMenus::Get()->PopOwner(Owner);
	}

	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
};
