/*
 * Keeps a slot's reference non-null by putting the null widget into new and emptied slots.
 */
#include "Layout/SlotBase.h"

#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

FSlotBase::FSlotBase()
	: Widget(SNullWidget::NullWidget)
{
}

const TSharedPtr<SWidget> FSlotBase::DetachWidget()
{
	// Copied before the slot is overwritten, so the caller's reference keeps the old child alive.
	const TSharedPtr<SWidget> Detached = Widget;
	Widget = SNullWidget::NullWidget;
	return Detached;
}
