/*
 * Builds a dialog's window from its arguments and runs it by asking the modal dialog responder
 * which button to press. ShowModal and Show share RunWithResponder, which repeats ask and click
 * until the window is asked to close, then fires OnClosed. Without a responder neither of them
 * clicks a button or fires OnClosed.
 */
#include "Dialog/SCustomDialog.h"

#include "Dialog/ModalDialogResponder.h"

void SCustomDialog::Construct(const FArguments& InArgs)
{
	// GetInitiallyFocusedButtonIndex relies on this: with no buttons its last fallback would give
	// -1.
	checkf(InArgs._Buttons.Num() > 0, TEXT("A custom dialog needs at least one button"));
	Buttons = InArgs._Buttons;
	bAutoCloseOnButtonPress = InArgs._AutoCloseOnButtonPress;
	OnClosed = InArgs._OnClosed;
	ContentWidget = InArgs._Content.Widget;
	BeforeButtonsWidget = InArgs._BeforeButtons.Widget;

	// The caller's window arguments are copied first, so the title, sizing and button settings
	// here override them.
	SWindow::Construct(SWindow::FArguments(InArgs._WindowArguments)
		.Title(InArgs._Title)
		.SizingRule(ESizingRule::Autosized)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			ContentWidget
		]);
}

int32 SCustomDialog::ShowModal(const int32 InDefaultReturnValue)
{
	if (!FModalDialogResponder::IsSet())
	{
		return InDefaultReturnValue;
	}
	return RunWithResponder();
}

void SCustomDialog::Show()
{
	if (FModalDialogResponder::IsSet())
	{
		RunWithResponder();
	}
}

int32 SCustomDialog::RunWithResponder()
{
	LastPressedButton = -1;
	// Without auto-close a press leaves the dialog open until a button's action closes it; a
	// responder that keeps pressing such a button is a broken test.
	constexpr int32 MaxPresses = 1000;
	// A button's action may request the close itself, which ends the loop even without auto-close.
	for (int32 Press = 0; !IsDestroyRequested(); ++Press)
	{
		checkf(Press < MaxPresses, TEXT("The modal responder never closed the dialog"));
		const int32 Answer = FModalDialogResponder::Respond(*this);
		if (!Buttons.IsValidIndex(Answer))
		{
			RequestDestroyWindow();
			break;
		}
		LastPressedButton = Answer;
		Buttons[Answer].OnClicked.ExecuteIfBound();
		if (bAutoCloseOnButtonPress)
		{
			RequestDestroyWindow();
		}
	}
	OnClosed.ExecuteIfBound();
	return LastPressedButton;
}

int32 SCustomDialog::GetInitiallyFocusedButtonIndex() const
{
	// Scans from the end so the highest match wins: with A and B primary and C plain, the primary
	// search gives 1.
	const auto FindLast = [this](auto&& Predicate) {
		for (int32 Index = Buttons.Num() - 1; Index >= 0; --Index)
		{
			if (Predicate(Buttons[Index]))
			{
				return Index;
			}
		}
		return int32(INDEX_NONE);
	};
	if (const int32 Focus = FindLast([](const FButton& Button) { return Button.bShouldFocus; }); Focus != INDEX_NONE)
	{
		return Focus;
	}
	if (const int32 Primary = FindLast([](const FButton& Button) { return Button.bIsPrimary; }); Primary != INDEX_NONE)
	{
		return Primary;
	}
	return Buttons.Num() - 1;
}
