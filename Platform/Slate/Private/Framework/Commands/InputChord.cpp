/*
 * Builds the display text of a chord, with modifiers in the fixed order Ctrl, Cmd, Alt, Shift
 * before the key, as in Ctrl+Shift+S; an invalid chord gives empty text.
 */
#include "Framework/Commands/InputChord.h"

FText FInputChord::GetInputText(const bool bLongDisplayName) const
{
	if (!IsValidChord())
	{
		return FText::GetEmpty();
	}
	FString Text;
	if (bCtrl)
	{
		Text += TEXT("Ctrl+");
	}
	if (bCmd)
	{
		Text += TEXT("Cmd+");
	}
	if (bAlt)
	{
		Text += TEXT("Alt+");
	}
	if (bShift)
	{
		Text += TEXT("Shift+");
	}
	Text += GetKeyText(bLongDisplayName).ToString();
	return FText::FromString(Text);
}

FText FInputChord::GetKeyText(const bool bLongDisplayName) const
{
	return Key.IsValid() ? Key.GetDisplayName(bLongDisplayName) : FText::GetEmpty();
}
