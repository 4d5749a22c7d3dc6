#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

// A widget made of one child, which it fills through ChildSlot in its Construct.
class SCompoundWidget : public SWidget
{
public:
	using FCompoundWidgetOneChildSlot = FSingleWidgetChildrenWithBasicLayoutSlot;

	virtual FChildren* GetChildren() override { return &ChildSlot; }

protected:
	SCompoundWidget() : ChildSlot(this) {}

	FCompoundWidgetOneChildSlot ChildSlot;
};
