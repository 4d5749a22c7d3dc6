/*
 * Moves slots between declarations and a panel's child list, keeping the order in which they were
 * declared or added.
 */
#include "Widgets/SBoxPanel.h"

void SBoxPanel::RemoveSlot(const TSharedRef<SWidget>& SlotWidget)
{
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		if (Children[Index].GetWidget() == SlotWidget)
		{
			// Removal shifts the later indices, so the loop ends here. If two slots hold the same
			// widget, just the first goes; an unknown widget changes nothing.
			Children.RemoveAt(Index);
			return;
		}
	}
}

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	for (const FSlot::FSlotArguments& SlotArgs : InArgs._Slots)
	{
		Children.AddSlot(SlotArgs.Slot);
	}
}

SHorizontalBox::FSlot::FSlotArguments SHorizontalBox::AddSlot()
{
	FSlot::FSlotArguments SlotArgs;
	Children.AddSlot(SlotArgs.Slot);
	// The returned arguments refer to the slot already in the panel, so settings chained after
	// AddSlot() still reach it.
	return SlotArgs;
}

void SVerticalBox::Construct(const FArguments& InArgs)
{
	for (const FSlot::FSlotArguments& SlotArgs : InArgs._Slots)
	{
		Children.AddSlot(SlotArgs.Slot);
	}
}

SVerticalBox::FSlot::FSlotArguments SVerticalBox::AddSlot()
{
	FSlot::FSlotArguments SlotArgs;
	Children.AddSlot(SlotArgs.Slot);
	return SlotArgs;
}
