#include "Widgets/Input/SEditableText.h"

void SEditableText::Construct(const FArguments& InArgs)
{
	EditedText = InArgs._Text.Get().ToString();
	HintText = InArgs._HintText;
	bIsReadOnly = InArgs._IsReadOnly;
	OnTextChanged = InArgs._OnTextChanged;
	OnTextCommitted = InArgs._OnTextCommitted;
	OnKeyDownHandler = InArgs._OnKeyDownHandler;
}

void SEditableText::SetText(const TAttribute<FText>& InNewText)
{
	EditedText = InNewText.Get().ToString();
}

FReply SEditableText::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	if (OnKeyDownHandler.IsBound())
	{
		const FReply HandlerReply = OnKeyDownHandler.Execute(MyGeometry, InKeyEvent);
		if (HandlerReply.IsEventHandled())
		{
			return HandlerReply;
		}
	}

	const FKey Key = InKeyEvent.GetKey();
	if (Key == EKeys::BackSpace)
	{
		if (!bIsReadOnly.Get() && !EditedText.IsEmpty())
		{
			EditedText = EditedText.LeftChop(1);
			OnTextChanged.ExecuteIfBound(GetText());
		}
		return FReply::Handled();
	}
	if (Key == EKeys::Enter)
	{
		OnTextCommitted.ExecuteIfBound(GetText(), ETextCommit::OnEnter);
		return FReply::Handled();
	}

	// There is no platform layer to turn key presses into character events, so a press that
	// carries a character types it here. Shortcuts (Ctrl, Alt, Cmd held) type nothing.
	const bool bShortcut = InKeyEvent.IsControlDown() || InKeyEvent.IsAltDown() || InKeyEvent.IsCommandDown();
	if (!bShortcut && InKeyEvent.GetCharacter() != 0 && TypeCharacter(static_cast<TCHAR>(InKeyEvent.GetCharacter())))
	{
		return FReply::Handled();
	}
	return FReply::Unhandled();
}

FReply SEditableText::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
	(void)MyGeometry;
	return TypeCharacter(InCharacterEvent.GetCharacter()) ? FReply::Handled() : FReply::Unhandled();
}

bool SEditableText::TypeCharacter(TCHAR Character)
{
	// Control characters (Tab, Enter, Escape ...) are keys, not text.
	if (Character < 0x20 || Character == 0x7f || bIsReadOnly.Get())
	{
		return false;
	}
	EditedText.AppendChar(Character);
	OnTextChanged.ExecuteIfBound(GetText());
	return true;
}
