/*
 * Keeps a window's settings and its single content widget, and announces a requested close just
 * once.
 */
#include "Widgets/SWindow.h"

void SWindow::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	ClientSize = InArgs._ClientSize;
	SizingRule = InArgs._SizingRule;
	// When the declaration had no brackets, this argument holds the null widget, so the slot is
	// filled either way.
	ChildSlot[InArgs._Content.Widget];
}

void SWindow::SetContent(TSharedRef<SWidget> InContent)
{
	ChildSlot[InContent];
}

TSharedRef<const SWidget> SWindow::GetContent() const
{
	return ChildSlot.GetWidget();
}

void SWindow::RequestDestroyWindow()
{
	if (bDestroyRequested)
	{
		return;
	}
	// Set before the delegate runs, so a handler that requests closing again returns early instead
	// of recursing.
	bDestroyRequested = true;
	OnWindowClosed.ExecuteIfBound(StaticCastSharedRef<SWindow>(AsShared()));
}
