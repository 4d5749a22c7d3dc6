/*
 * Holds one child widget and lets a declaration fill it with brackets. The base keeps the
 * reference non-null, and the template layer returns the concrete slot type so that chained calls
 * keep that type's setters. Replacing or detaching a child affects just this slot's reference, so
 * other holders keep the widget alive.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"

class SWidget;

// A place for one child widget; empty slots hold the null widget.
class FSlotBase
{
public:
	SLATECORE_API FSlotBase();
	explicit FSlotBase(const TSharedRef<SWidget>& InWidget) : Widget(InWidget) {}
	virtual ~FSlotBase() = default;

	void AttachWidget(const TSharedRef<SWidget>& InWidget) { Widget = InWidget; }
	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	SLATECORE_API const TSharedPtr<SWidget> DetachWidget();

private:
	TSharedRef<SWidget> Widget;
};

// SlotType must be the class that derives from this template, because the casts below are
// unchecked.
template<typename SlotType>
class TSlotBase : public FSlotBase
{
public:
	using FSlotBase::FSlotBase;

	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}

	// Hands out a plain pointer for changing the slot later; it is valid only while the slot
	// exists.
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		return static_cast<SlotType&>(*this);
	}
};
