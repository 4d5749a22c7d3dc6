/*
 * Maps UI commands to actions and finds the action to run for a command or a pressed chord.
 * Lookups try this list's own map first, then the appended lists depth first, in the order they
 * were appended. The public entry points create an array of visited lists and pass it down the
 * recursion, which ends cycles between lists. Appended lists are held weakly, so one that no
 * longer exists is skipped.
 */
#include "Framework/Commands/UICommandList.h"

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction)
{
	// Chord processing dereferences each key in the map without a test, so a null command must not
	// get in.
	check(InUICommandInfo.IsValid());
	UICommandBindingMap.Add(InUICommandInfo, InUIAction);
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, EUIActionRepeatMode RepeatMode)
{
	// The can-execute delegate is left unbound, which counts as permission to run.
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, FCanExecuteAction(), RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FGetActionCheckState GetActionCheckState, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, GetActionCheckState, RepeatMode));
}

void FUICommandList::MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate, EUIActionRepeatMode RepeatMode)
{
	MapAction(InUICommandInfo, FUIAction(ExecuteAction, CanExecuteAction, IsCheckedDelegate, IsVisibleDelegate, RepeatMode));
}

void FUICommandList::Append(const TSharedRef<FUICommandList>& InCommandsToAppend)
{
	// Catches only a list appended to itself. Longer cycles, such as A to B to A, are accepted
	// here and stopped by the visited array during a search.
	check(&InCommandsToAppend.Get() != this);
	// This does not keep the appended list alive; its owner must do so for as long as its commands
	// should be reachable from here.
	ChildUICommandLists.Add(InCommandsToAppend);
}

void FUICommandList::UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo)
{
	// Touches only this list's own map. If an appended list maps the same command, lookups find
	// that action from now on.
	UICommandBindingMap.Remove(InUICommandInfo);
}

bool FUICommandList::IsActionMapped(const TSharedPtr<const FUICommandInfo> InUICommandInfo) const
{
	return UICommandBindingMap.Contains(InUICommandInfo);
}

// The result points into the map of this list or an appended one, so use it at once and do not
// keep it across mapping changes.
const FUIAction* FUICommandList::GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const
{
	if (!Command.IsValid())
	{
		return nullptr;
	}
	TArray<const FUICommandList*> Visited;
	return GetActionForCommandRecursively(Command.ToSharedRef(), Visited);
}

const FUIAction* FUICommandList::GetActionForCommandRecursively(const TSharedRef<const FUICommandInfo>& Command, TArray<const FUICommandList*>& InOutVisited) const
{
	// Lists may append each other; each is searched once.
	if (InOutVisited.Contains(this))
	{
		return nullptr;
	}
	InOutVisited.Add(this);
	// A mapping here hides one for the same command in an appended list.
	if (const FUIAction* Action = UICommandBindingMap.Find(Command.ToSharedPtr()))
	{
		return Action;
	}
	for (const TWeakPtr<FUICommandList>& WeakChild : ChildUICommandLists)
	{
		const TSharedPtr<FUICommandList> Child = WeakChild.Pin();
		if (const FUIAction* Action = Child.IsValid() ? Child->GetActionForCommandRecursively(Command, InOutVisited) : nullptr)
		{
			return Action;
		}
	}
	return nullptr;
}

bool FUICommandList::ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	// A copy: the action may unmap its own command while it runs.
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// Does not ask CanExecute; TryExecuteAction does. The result is false when no action is found.
	return Action && FUIAction(*Action).Execute();
}

bool FUICommandList::CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	// A command with no action counts as executable, so true here does not mean that ExecuteAction
	// will find something to run.
	return !Action || Action->CanExecute();
}

bool FUICommandList::TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action && Action->CanExecute() && FUIAction(*Action).Execute();
}

ECheckBoxState FUICommandList::GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const
{
	const FUIAction* Action = GetActionForCommand(InUICommandInfo);
	return Action ? Action->GetCheckState() : ECheckBoxState::Unchecked;
}

bool FUICommandList::ProcessCommandBindings(const FKeyEvent& InKeyEvent) const
{
	return ProcessCommandBindings(InKeyEvent.GetKey(), InKeyEvent.GetModifierKeys(), InKeyEvent.IsRepeat());
}

bool FUICommandList::ProcessCommandBindings(const FKey Key, const FModifierKeysState& ModifierKeysState, const bool bRepeat) const
{
	const FInputChord Chord(Key, EModifierKey::FromBools(ModifierKeysState.IsControlDown(), ModifierKeysState.IsAltDown(), ModifierKeysState.IsShiftDown(), ModifierKeysState.IsCommandDown()));
	if (!Chord.IsValidChord())
	{
		return false;
	}
	TArray<const FUICommandList*> Visited;
	return ProcessCommandBindingsRecursively(Chord, bRepeat, Visited);
}

bool FUICommandList::ProcessCommandBindingsRecursively(const FInputChord& Chord, const bool bRepeat, TArray<const FUICommandList*>& InOutVisited) const
{
	if (InOutVisited.Contains(this))
	{
		return false;
	}
	InOutVisited.Add(this);
	for (const auto& Pair : UICommandBindingMap)
	{
		const FUIAction& Action = Pair.Value;
		// A match that may not run now, or may not repeat while the key is held, does not end the
		// search: later commands and appended lists can still take the chord.
		if (Pair.Key->HasActiveChord(Chord) && Action.CanExecute() && (!bRepeat || Action.CanRepeat()))
		{
			// Ends the search of this list even if Execute returns false, but a parent list then
			// goes on to its next child. The action is copied because running it may change the
			// map.
			return FUIAction(Action).Execute();
		}
	}
	for (const TWeakPtr<FUICommandList>& WeakChild : ChildUICommandLists)
	{
		const TSharedPtr<FUICommandList> Child = WeakChild.Pin();
		if (Child.IsValid() && Child->ProcessCommandBindingsRecursively(Chord, bRepeat, InOutVisited))
		{
			return true;
		}
	}
	return false;
}
