/*
 * Backs the shared childless list, where asking for a child is a caller's error that asserts; the
 * null widget is returned because a shared reference cannot be null.
 */
#include "Layout/Children.h"

#include "Widgets/SNullWidget.h"

FNoChildren FNoChildren::NoChildrenInstance;

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 Index)
{
	(void)Index;
	checkf(false, TEXT("A widget without children was asked for child %d"), Index);
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32 Index) const
{
	(void)Index;
	checkf(false, TEXT("A widget without children was asked for child %d"), Index);
	return SNullWidget::NullWidget;
}
