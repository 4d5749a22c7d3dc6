/*
 * Builds UI actions from delegates, turning a yes-or-no "is checked" delegate into the check-state
 * delegate that the action stores.
 */
#include "Framework/Commands/UIAction.h"

namespace
{
	FGetActionCheckState CheckStateFromIsChecked(FIsActionChecked IsCheckedDelegate)
	{
		// An unbound delegate stays unbound in the result, so the action can still be told apart
		// from one that has a check state.
		if (!IsCheckedDelegate.IsBound())
		{
			return FGetActionCheckState();
		}
		// Captured by value because the parameter is gone by the time the lambda runs. The result
		// is Checked or Unchecked, not Undetermined.
		return FGetActionCheckState::CreateLambda([IsCheckedDelegate]() { return IsCheckedDelegate.Execute() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked; });
	}
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(CheckStateFromIsChecked(InitIsCheckedDelegate))
	, RepeatMode(InitRepeatMode)
{
}

FUIAction::FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction, FIsActionChecked InitIsCheckedDelegate, FIsActionButtonVisible InitIsActionVisibleDelegate, EUIActionRepeatMode InitRepeatMode)
	: ExecuteAction(InitExecuteAction)
	, CanExecuteAction(InitCanExecuteAction)
	, GetActionCheckState(CheckStateFromIsChecked(InitIsCheckedDelegate))
	, IsActionVisibleDelegate(InitIsActionVisibleDelegate)
	, RepeatMode(InitRepeatMode)
{
}
