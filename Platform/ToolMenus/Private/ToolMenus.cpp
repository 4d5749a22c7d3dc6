/*
 * Keeps menus in a map by name, merges them into a fresh menu for showing, and runs the action of
 * a chosen entry. Registering and extending fill the same stored objects, in either order, and
 * generation works on copies, so ordering and label lookup leave the stored menus as they were.
 * GenerateMenu collects a menu and its parents, GenerateSubMenu collects a registered menu and
 * what a builder made, and both hand the list to AssembleGeneratedMenu. Start-up callbacks and the
 * singleton live in function statics, so callbacks can be registered before the menu system object
 * exists.
 */
#include "ToolMenus.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/UICommandList.h"
#include "UObject/Package.h"

IMPLEMENT_UOBJECT_CLASS(UToolMenus)

namespace
{
	// Callbacks waiting for a user interface. bRunning is set while they are broadcast, so a
	// callback that calls UToolMenus::Get does not start a second round.
	struct FStartupCallbacks
	{
		FSimpleMulticastDelegate Pending;
		bool bRunning = false;
	};

	FStartupCallbacks& GetStartupCallbacks()
	{
		// Never destroyed: the callbacks are bound into modules that may be gone at exit.
		static FStartupCallbacks* Callbacks = new FStartupCallbacks();
		return *Callbacks;
	}

	// Returns a reference to the pointer itself, so Get can fill it in while TryGet reads it
	// without creating anything.
	UToolMenus*& GetSingleton()
	{
		static UToolMenus* Singleton = nullptr;
		return Singleton;
	}

	// Orders siblings by their insert positions: firsts, then the default ones in the order they
	// were added, then those placed before or after a named sibling, then lasts. A sibling named
	// by nobody present falls back as its insert says.
	template<typename ItemType>
	TArray<ItemType> ApplyInsertOrder(const TArray<ItemType>& Items)
	{
		TArray<ItemType> Firsts;
		TArray<ItemType> Ordered;
		TArray<ItemType> Relative;
		TArray<ItemType> Lasts;
		for (const ItemType& Item : Items)
		{
			switch (Item.InsertPosition.Position)
			{
			case EToolMenuInsertType::First: Firsts.Add(Item); break;
			case EToolMenuInsertType::Last: Lasts.Add(Item); break;
			case EToolMenuInsertType::Before:
			case EToolMenuInsertType::After: Relative.Add(Item); break;
			default: Ordered.Add(Item); break;
			}
		}
		Firsts.Append(Ordered);
		// Firsts now holds the firsts followed by the default ones, which is the base the relative
		// items are placed into.
		Ordered = MoveTemp(Firsts);

		// Placed ones may name each other, so passes go on while one finds its sibling.
		for (bool bPlacedOne = true; bPlacedOne && Relative.Num() > 0;)
		{
			bPlacedOne = false;
			for (int32 Index = 0; Index < Relative.Num(); ++Index)
			{
				const FToolMenuInsert& Insert = Relative[Index].InsertPosition;
				// Searches only what is placed so far. With A by default, C after B and B after A,
				// the first pass skips C, puts B at index 1 and starts over; the next finds B and
				// puts C at index 2, giving A, B, C.
				const int32 Anchor = Ordered.IndexOfByPredicate([&Insert](const ItemType& Sibling) { return Sibling.Name == Insert.Name; });
				if (Anchor != INDEX_NONE)
				{
					Ordered.Insert(Relative[Index], Insert.Position == EToolMenuInsertType::Before ? Anchor : Anchor + 1);
					// Insert refers into Relative, so it must not be read after this removal. The
					// break also restarts the scan, since the item just placed may be the sibling
					// an earlier one waits for.
					Relative.RemoveAt(Index);
					bPlacedOne = true;
					break;
				}
			}
		}
		for (const ItemType& Unplaced : Relative)
		{
			switch (Unplaced.InsertPosition.Fallback)
			{
			case EToolMenuInsertFallback::Ignore: break;
			case EToolMenuInsertFallback::First: Ordered.Insert(Unplaced, 0); break;
			// Fallbacks Default and Last both land here, behind everything placed so far but ahead
			// of the items whose own position is Last.
			default: Ordered.Add(Unplaced); break;
			}
		}
		Ordered.Append(Lasts);
		return Ordered;
	}

	// What a person sees on a command entry: the command's texts unless the entry has its own.
	void ResolveEntryForDisplay(FToolMenuEntry& Entry)
	{
		// Without a command there is nothing to borrow, and the entry keeps the texts and icon it
		// has.
		if (!Entry.Command.IsValid())
		{
			return;
		}
		if (!Entry.Label.IsSet())
		{
			Entry.Label = Entry.Command->GetLabel();
		}
		if (!Entry.ToolTip.IsSet())
		{
			Entry.ToolTip = Entry.Command->GetDescription();
		}
		if (!Entry.Icon.IsSet())
		{
			Entry.Icon = Entry.Command->GetIcon();
		}
	}

	// Searches section by section, so when two sections hold an entry of the same name the earlier
	// section wins. The result points into the menu's own arrays and lasts only while they are
	// unchanged.
	const FToolMenuEntry* FindGeneratedEntry(const UToolMenu* Menu, const FName EntryName)
	{
		for (const FToolMenuSection& Section : Menu->Sections)
		{
			if (const FToolMenuEntry* Entry = Section.FindEntry(EntryName))
			{
				return Entry;
			}
		}
		return nullptr;
	}
}

UToolMenus* UToolMenus::Get()
{
	UToolMenus*& Singleton = GetSingleton();
	if (!Singleton)
	{
		// The singleton is stored before any callback runs, so a callback that calls Get receives
		// this same object.
		Singleton = NewObject<UToolMenus>(GetTransientPackage(), FName(TEXT("ToolMenus")), RF_Transient);
	}
	RunStartupCallbacksWhenReady();
	return Singleton;
}

UToolMenus* UToolMenus::TryGet()
{
	return GetSingleton();
}

bool UToolMenus::IsToolMenuUIEnabled()
{
	return FSlateApplication::IsInitialized();
}

// Called from Get, GenerateMenu and RegisterStartupCallback, since nothing here is notified when
// Slate starts; the first of these calls made after that runs what was kept.
void UToolMenus::RunStartupCallbacksWhenReady()
{
	FStartupCallbacks& Callbacks = GetStartupCallbacks();
	if (Callbacks.bRunning || !IsToolMenuUIEnabled() || !Callbacks.Pending.IsBound())
	{
		return;
	}
	// Each callback runs once; they are taken out before running so one may register another.
	Callbacks.bRunning = true;
	const FSimpleMulticastDelegate Ready = Callbacks.Pending;
	Callbacks.Pending.Clear();
	Ready.Broadcast();
	Callbacks.bRunning = false;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	// With a user interface present, callbacks kept earlier get their turn before this one, and
	// the unset handle tells the caller there is nothing to unregister.
	if (IsToolMenuUIEnabled())
	{
		RunStartupCallbacksWhenReady();
		InDelegate.ExecuteIfBound();
		return FDelegateHandle();
	}
	return GetStartupCallbacks().Pending.Add(InDelegate);
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	GetStartupCallbacks().Pending.Remove(InHandle);
}

void UToolMenus::UnregisterOwner(FToolMenuOwner Owner)
{
	// TryGet rather than Get, so that unregistering does not create the menu system or run
	// start-up callbacks.
	if (UToolMenus* ToolMenus = TryGet())
	{
		ToolMenus->UnregisterOwnerInternal(Owner);
	}
}

void UToolMenus::UnregisterOwnerByName(FName InOwnerName)
{
	UnregisterOwnerInternal(FToolMenuOwner(InOwnerName));
}

void UToolMenus::UnregisterOwnerInternal(FToolMenuOwner InOwner)
{
	// An unset owner would match everything nobody claimed.
	if (!InOwner.IsSet())
	{
		return;
	}
	// Names are gathered first because removing from the map while iterating over it would break
	// the loop.
	TArray<FName> OwnedMenus;
	for (auto& Pair : Menus)
	{
		UToolMenu* Menu = Pair.Value;
		// Runs backwards so that removing a section does not shift the ones still to be visited.
		for (int32 SectionIndex = Menu->Sections.Num() - 1; SectionIndex >= 0; --SectionIndex)
		{
			FToolMenuSection& Section = Menu->Sections[SectionIndex];
			// Must come before the emptiness test below, which decides whether the section itself
			// goes.
			Section.RemoveEntriesByOwner(InOwner);
			// Entries of other owners keep a section alive.
			if (Section.Owner == InOwner && Section.Blocks.Num() == 0)
			{
				Menu->Sections.RemoveAt(SectionIndex);
			}
		}
		if (Menu->MenuOwner == InOwner)
		{
			OwnedMenus.Add(Pair.Key);
		}
	}
	for (const FName& MenuName : OwnedMenus)
	{
		RemoveMenu(MenuName);
	}
}

UToolMenu* UToolMenus::NewToolMenuObject(const FName InName)
{
	// The object name is made unique because a stored menu and its generated ones share a menu
	// name, and creating an object under a name already taken in the same outer would clash with
	// the existing one. MenuName carries the name callers know.
	UToolMenu* Menu = NewObject<UToolMenu>(this, MakeUniqueObjectName(this, UToolMenu::StaticClass(), FName(TEXT("ToolMenu"))), RF_Transient);
	Menu->MenuName = InName;
	return Menu;
}

// The first registration wins: a later one returns the same menu with its owner, parent and type
// unchanged. The owner is whichever was pushed last, or unset when the stack is empty.
UToolMenu* UToolMenus::RegisterMenu(const FName Name, const FName Parent, EMultiBoxType Type, bool bWarnIfAlreadyRegistered)
{
	(void)bWarnIfAlreadyRegistered;
	UToolMenu* Menu = ExtendMenu(Name);
	// Extensions made before the registration keep their sections.
	if (!Menu->bRegistered)
	{
		Menu->InitMenu(CurrentOwner(), Name, Parent, Type);
		Menu->bRegistered = true;
	}
	return Menu;
}

UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	if (UToolMenu* Existing = FindMenu(Name))
	{
		return Existing;
	}
	// Stored with bRegistered still false, so IsMenuRegistered answers false until RegisterMenu is
	// called for the name.
	UToolMenu* Menu = NewToolMenuObject(Name);
	Menus.Add(Name, Menu);
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	// FindRef gives null for a name that is not in the map.
	return Menus.FindRef(Name);
}

bool UToolMenus::IsMenuRegistered(const FName Name) const
{
	UToolMenu* const* Found = Menus.Find(Name);
	return Found && (*Found)->bRegistered;
}

void UToolMenus::RemoveMenu(const FName MenuName)
{
	Menus.Remove(MenuName);
}

// Merges the levels, outermost first, then orders sections and entries. Ordering waits until all
// levels are merged, so an entry of a child may be placed next to one from its parent.
void UToolMenus::AssembleGeneratedMenu(UToolMenu* GeneratedMenu, const TArray<const UToolMenu*>& Hierarchy) const
{
	TArray<FToolMenuSection> Sections;
	for (const UToolMenu* Level : Hierarchy)
	{
		for (const FToolMenuSection& Section : Level->Sections)
		{
			const int32 Existing = Sections.IndexOfByPredicate([&Section](const FToolMenuSection& Other) { return Other.Name == Section.Name; });
			if (Existing == INDEX_NONE)
			{
				// The first level to use a section name supplies its label, insert position and
				// owner; later levels contribute only entries.
				Sections.Add(Section);
				continue;
			}
			// A child level adds to its parent's section of the same name.
			for (const FToolMenuEntry& Entry : Section.Blocks)
			{
				const int32 Same = Sections[Existing].IndexOfBlock(Entry.Name);
				// A named entry replaces its namesake in place, while unnamed ones are always
				// appended. A parent's Open, Save merged with a child's Save, Close gives Open,
				// the child's Save, Close.
				if (Entry.Name != NAME_None && Same != INDEX_NONE)
				{
					Sections[Existing].Blocks[Same] = Entry;
				}
				else
				{
					Sections[Existing].Blocks.Add(Entry);
				}
			}
		}
	}

	GeneratedMenu->Sections.Reset();
	// The loop keeps the returned temporary array alive, so its sections can be changed here
	// before being copied into the menu.
	for (FToolMenuSection& Section : ApplyInsertOrder(Sections))
	{
		Section.Blocks = ApplyInsertOrder(Section.Blocks);
		for (FToolMenuEntry& Entry : Section.Blocks)
		{
			ResolveEntryForDisplay(Entry);
		}
		// A section without entries shows nothing, not even its label.
		if (Section.Blocks.Num() > 0)
		{
			GeneratedMenu->Sections.Add(Section);
		}
	}
}

UToolMenu* UToolMenus::GenerateMenu(const FName Name, const FToolMenuContext& InMenuContext)
{
	RunStartupCallbacksWhenReady();
	TArray<const UToolMenu*> Hierarchy;
	// Walks up by parent name and stops at a menu without a parent, at a parent that is not
	// stored, or at a menu already collected, so parents that name each other cannot loop forever.
	for (UToolMenu* Level = FindMenu(Name); Level && !Hierarchy.Contains(Level); Level = Level->MenuParent.IsNone() ? nullptr : FindMenu(Level->MenuParent))
	{
		// Inserting at the front leaves the outermost parent first and the requested menu last, as
		// AssembleGeneratedMenu expects.
		Hierarchy.Insert(Level, 0);
	}

	UToolMenu* GeneratedMenu = NewToolMenuObject(Name);
	GeneratedMenu->Context = InMenuContext;
	// An unknown name yields an empty menu with the given context, not null.
	if (Hierarchy.Num() > 0)
	{
		const UToolMenu* Source = Hierarchy.Last();
		GeneratedMenu->MenuParent = Source->MenuParent;
		GeneratedMenu->MenuType = Source->MenuType;
		GeneratedMenu->MenuOwner = Source->MenuOwner;
		GeneratedMenu->bShouldCloseWindowAfterMenuSelection = Source->bShouldCloseWindowAfterMenuSelection;
	}
	AssembleGeneratedMenu(GeneratedMenu, Hierarchy);
	return GeneratedMenu;
}

UToolMenu* UToolMenus::GenerateSubMenu(const UToolMenu* InGeneratedParent, const FName InBlockName)
{
	if (!InGeneratedParent)
	{
		return nullptr;
	}
	const FToolMenuEntry* Entry = FindGeneratedEntry(InGeneratedParent, InBlockName);
	if (!Entry || !Entry->IsSubMenu())
	{
		return nullptr;
	}

	// The sub-menu is named after its parent and entry, and may be registered or extended under
	// that name as well as filled by the entry's builder.
	const FName SubMenuName(InGeneratedParent->MenuName.ToString() + TEXT(".") + InBlockName.ToString());
	UToolMenu* Built = NewToolMenuObject(SubMenuName);
	// Context and parent are set before the builder runs, so it can read them from the menu it
	// fills.
	Built->Context = InGeneratedParent->Context;
	Built->SubMenuParent = const_cast<UToolMenu*>(InGeneratedParent);
	Built->SubMenuSourceEntryName = InBlockName;
	// Does nothing when no NewToolMenu builder is bound; the sub-menu then shows only what was
	// registered under its name.
	Entry->SubMenuData.ConstructMenu.NewToolMenu.ExecuteIfBound(Built);

	TArray<const UToolMenu*> Hierarchy;
	if (const UToolMenu* Registered = FindMenu(SubMenuName))
	{
		Hierarchy.Add(Registered);
	}
	// Added last, so an entry from the builder replaces a registered one of the same name.
	Hierarchy.Add(Built);

	UToolMenu* GeneratedMenu = NewToolMenuObject(SubMenuName);
	GeneratedMenu->Context = InGeneratedParent->Context;
	GeneratedMenu->SubMenuParent = Built->SubMenuParent;
	GeneratedMenu->SubMenuSourceEntryName = InBlockName;
	GeneratedMenu->bShouldCloseWindowAfterMenuSelection = Entry->bShouldCloseWindowAfterMenuSelection;
	AssembleGeneratedMenu(GeneratedMenu, Hierarchy);
	return GeneratedMenu;
}

void UToolMenus::PushOwner(const FToolMenuOwner InOwner)
{
	OwnerStack.Add(InOwner);
}

void UToolMenus::PopOwner(const FToolMenuOwner InOwner)
{
	// CurrentOwner reads the top of the stack, so popping out of order would credit later
	// registrations to the wrong owner.
	checkf(OwnerStack.Num() > 0 && OwnerStack.Last() == InOwner, TEXT("Menu owners must be popped in the reverse order of pushing"));
	OwnerStack.Pop();
}

// Tries the command first, then a plain action, then one that takes the context. An entry with a
// command never falls through to its own action, even when no list maps the command.
bool UToolMenus::InvokeEntry(const UToolMenu* InGeneratedMenu, const FName InEntryName)
{
	const FToolMenuEntry* Entry = InGeneratedMenu ? FindGeneratedEntry(InGeneratedMenu, InEntryName) : nullptr;
	if (!Entry || Entry->IsSubMenu())
	{
		return false;
	}
	if (Entry->IsCommand())
	{
		// Receives the list the action was found in and holds it while the action is used.
		TSharedPtr<const FUICommandList> CommandList;
		const FUIAction* Found = Entry->GetActionForCommand(InGeneratedMenu->Context, CommandList);
		// A copy: the action may unmap its own command while it runs.
		return Found && Found->CanExecute() && FUIAction(*Found).Execute();
	}
	if (const FUIAction* Action = Entry->Action.GetUIAction())
	{
		return Action->CanExecute() && FUIAction(*Action).Execute();
	}
	if (const FToolUIAction* ToolAction = Entry->Action.GetToolUIAction())
	{
		// An unbound CanExecuteAction counts as permission.
		if (ToolAction->CanExecuteAction.IsBound() && !ToolAction->CanExecuteAction.Execute(InGeneratedMenu->Context))
		{
			return false;
		}
		return ToolAction->ExecuteAction.ExecuteIfBound(InGeneratedMenu->Context);
	}
	return false;
}
