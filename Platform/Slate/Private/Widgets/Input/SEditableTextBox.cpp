/*
 * Wraps an editable text, passing its arguments on and handing it any focus the box receives.
 */
#include "Widgets/Input/SEditableTextBox.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	ChildSlot
	[
		SAssignNew(EditableText, SEditableText)
		.Text(InArgs._Text)
		.HintText(InArgs._HintText)
		.IsReadOnly(InArgs._IsReadOnly)
		.OnTextChanged(InArgs._OnTextChanged)
		.OnTextCommitted(InArgs._OnTextCommitted)
		.OnKeyDownHandler(InArgs._OnKeyDownHandler)
	];
}

FReply SEditableTextBox::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	(void)MyGeometry;
	// Keeps the original cause of the focus change. The inner text exists once Construct has run.
	return FReply::Handled().SetUserFocus(EditableText.ToSharedRef(), InFocusEvent.GetCause());
}
