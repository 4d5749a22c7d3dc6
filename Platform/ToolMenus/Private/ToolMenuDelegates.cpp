/*
 * Copies a command's mapped action; a null or unmapped command leaves the choice without one.
 */
#include "ToolMenuDelegates.h"

#include "Framework/Commands/UICommandList.h"

FToolUIActionChoice::FToolUIActionChoice(const TSharedPtr<const FUICommandInfo>& InCommand, const FUICommandList& InCommandList)
{
	if (const FUIAction* UIAction = InCommand.IsValid() ? InCommandList.GetActionForCommand(InCommand) : nullptr)
	{
		Action = *UIAction;
	}
}
