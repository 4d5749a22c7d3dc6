/*
 * Toggles a check state and reports the new one, storing it only when no getter supplies it.
 */
#include "Widgets/Input/SCheckBox.h"

void SCheckBox::Construct(const FArguments& InArgs)
{
	IsCheckboxChecked = InArgs._IsChecked;
	OnCheckStateChanged = InArgs._OnCheckStateChanged;
	ChildSlot[InArgs._Content.Widget];
}

void SCheckBox::ToggleCheckedState()
{
	// An undetermined state is not Checked, so it becomes Checked.
	const ECheckBoxState NewState = IsCheckboxChecked.Get() == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
	if (!IsCheckboxChecked.IsBound())
	{
		IsCheckboxChecked.Set(NewState);
	}
	OnCheckStateChanged.ExecuteIfBound(NewState);
}
