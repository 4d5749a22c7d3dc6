/*
 * Bundles the delegates behind one user action, so that whoever shows or runs it needs no
 * knowledge of its owner. Running, permission, check state and visibility are separate delegates,
 * asked afresh on each call and never cached. Apart from the one that runs the action, an unbound
 * delegate has a permissive or neutral default: allowed, visible, unchecked.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"

DECLARE_DELEGATE(FExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FIsActionChecked);
DECLARE_DELEGATE_RetVal(ECheckBoxState, FGetActionCheckState);
DECLARE_DELEGATE_RetVal(bool, FIsActionButtonVisible);

// Whether holding a chord down runs its action again.
enum class EUIActionRepeatMode : uint8
{
	RepeatDisabled,
	RepeatEnabled,
};

// What a command does, when it may and how it shows.
struct FUIAction
{
	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
	FGetActionCheckState GetActionCheckState;
	FIsActionButtonVisible IsActionVisibleDelegate;
	// A held key runs the action once unless the creator opts in to repeats.
	EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled;

	FUIAction() = default;

	FUIAction(FExecuteAction InitExecuteAction, EUIActionRepeatMode InitRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InitExecuteAction)
		, RepeatMode(InitRepeatMode)
	{
	}

	FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, EUIActionRepeatMode InitRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InitExecuteAction)
		, CanExecuteAction(InitCanExecuteAction)
		, RepeatMode(InitRepeatMode)
	{
	}

	// There is no field for a bool checked delegate: GetCheckState reads only GetActionCheckState,
	// which yields an ECheckBoxState and so can also express undetermined.
	SLATE_API FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate, EUIActionRepeatMode InitRepeatMode = EUIActionRepeatMode::RepeatDisabled);

	FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FGetActionCheckState InitGetActionCheckStateDelegate, EUIActionRepeatMode InitRepeatMode = EUIActionRepeatMode::RepeatDisabled)
		: ExecuteAction(InitExecuteAction)
		, CanExecuteAction(InitCanExecuteAction)
		, GetActionCheckState(InitGetActionCheckStateDelegate)
		, RepeatMode(InitRepeatMode)
	{
	}

	SLATE_API FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate, FIsActionButtonVisible InitIsActionVisibleDelegate, EUIActionRepeatMode InitRepeatMode = EUIActionRepeatMode::RepeatDisabled);

	// Without a can-execute delegate an action can always run.
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }

	// Runs the action; false when nothing is bound to run.
	bool Execute() const
	{
		// CanExecuteAction is not consulted here, so a caller that must respect it calls
		// CanExecute first. The test matters because executing an unbound delegate is an error.
		if (ExecuteAction.IsBound())
		{
			ExecuteAction.Execute();
			// True means the delegate was called, not that its work succeeded, since it returns
			// nothing.
			return true;
		}
		return false;
	}

	ECheckBoxState GetCheckState() const { return GetActionCheckState.IsBound() ? GetActionCheckState.Execute() : ECheckBoxState::Unchecked; }
	bool IsVisible() const { return !IsActionVisibleDelegate.IsBound() || IsActionVisibleDelegate.Execute(); }
	bool CanRepeat() const { return RepeatMode == EUIActionRepeatMode::RepeatEnabled; }
	bool IsBound() const { return ExecuteAction.IsBound(); }
};
