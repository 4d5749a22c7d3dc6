/*
 * Collects the command lists and objects that accompany a menu, and resolves a command to its
 * action by asking the lists in the order they were added.
 */
#include "ToolMenuContext.h"

#include "Framework/Commands/UICommandList.h"

FToolMenuContext::FToolMenuContext(TSharedPtr<FUICommandList> InCommandList, UObject* InContext)
{
	AppendCommandList(InCommandList);
	AddObject(InContext);
}

FToolMenuContext::FToolMenuContext(UObject* InContext)
{
	AddObject(InContext);
}

void FToolMenuContext::AppendCommandList(const TSharedRef<FUICommandList>& InCommandList)
{
	// Adding the same list twice has no effect and keeps its first position.
	CommandLists.AddUnique(InCommandList);
}

void FToolMenuContext::AppendCommandList(const TSharedPtr<FUICommandList>& InCommandList)
{
	if (InCommandList.IsValid())
	{
		CommandLists.AddUnique(InCommandList);
	}
}

void FToolMenuContext::AddObject(UObject* InObject)
{
	// Null is skipped, so callers may pass an optional object unchecked.
	if (InObject)
	{
		ContextObjects.AddUnique(InObject);
	}
}

const FUIAction* FToolMenuContext::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command, TSharedPtr<const FUICommandList>& OutCommandList) const
{
	for (const TSharedPtr<FUICommandList>& CommandList : CommandLists)
	{
		// The first list that maps the command wins.
		if (const FUIAction* Found = CommandList->GetActionForCommand(Command))
		{
			OutCommandList = CommandList;
			return Found;
		}
	}
	// Clears any earlier value, so a failed lookup never leaves a stale list.
	OutCommandList.Reset();
	return nullptr;
}
