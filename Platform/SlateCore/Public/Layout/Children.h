/*
 * Gives tree walks one interface over widgets with no child, a single child or a list of slots. A
 * walk asks Num() and then GetChildAt() from index zero, and the slot-based kinds answer with
 * whatever widget the slot holds at that moment, possibly the null widget. Panel slots are shared
 * references, so code that is still configuring a slot can hold it alongside the panel.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/SlotBase.h"

class SWidget;

// The child widgets of a widget, in order; how a tree of widgets is walked.
class FChildren
{
public:
	explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
	virtual ~FChildren() = default;

	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;

	SWidget* GetOwner() const { return Owner; }

protected:
	// A plain pointer that does not keep the owner alive; a shared reference could form a cycle
	// with a widget that holds this list. It is null for the childless list.
	SWidget* Owner;
};

// The children of a widget that cannot have any.
class FNoChildren : public FChildren
{
public:
	// One instance can serve any number of childless widgets, since it has no owner and no state
	// of its own.
	static SLATECORE_API FNoChildren NoChildrenInstance;

	FNoChildren() : FChildren(nullptr) {}

	virtual int32 Num() const override { return 0; }
	SLATECORE_API virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
	SLATECORE_API virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
};

// A panel's slots, each holding one child.
template<typename SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}

	virtual int32 Num() const override { return Slots.Num(); }
	// Index must be below Num(); the array asserts on a bad one where checks are enabled.
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override { return Slots[Index]->GetWidget(); }

	int32 AddSlot(const TSharedRef<SlotType>& InSlot) { return Slots.Add(InSlot); }
	// Slots from Index onwards move up by one. An Index equal to Num() appends.
	void InsertSlot(const TSharedRef<SlotType>& InSlot, int32 Index) { Slots.Insert(InSlot, Index); }
	// Later slots move down by one, so indices remembered from before a removal may point at the
	// wrong slot.
	void RemoveAt(int32 Index) { Slots.RemoveAt(Index); }
	void Empty() { Slots.Empty(); }
	bool IsValidIndex(int32 Index) const { return Slots.IsValidIndex(Index); }

	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

private:
	TArray<TSharedRef<SlotType>> Slots;
};

// One child with alignment and padding: the content of a compound widget.
class FSingleWidgetChildrenWithBasicLayoutSlot : public TSlotBase<FSingleWidgetChildrenWithBasicLayoutSlot>, public FChildren
{
public:
	explicit FSingleWidgetChildrenWithBasicLayoutSlot(SWidget* InOwner) : FChildren(InOwner) {}

	// Counts one even while the slot is empty, so a walk then visits the null widget. Code looking
	// for real content has to compare against it.
	virtual int32 Num() const override { return 1; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { check(Index == 0); return GetWidget(); }
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override { check(Index == 0); return GetWidget(); }

	// These setters return the slot's full type, so alignment, padding and the brackets can be
	// chained in any order.
	FSingleWidgetChildrenWithBasicLayoutSlot& HAlign(EHorizontalAlignment InAlignment) { HAlignment = InAlignment; return *this; }
	FSingleWidgetChildrenWithBasicLayoutSlot& VAlign(EVerticalAlignment InAlignment) { VAlignment = InAlignment; return *this; }
	FSingleWidgetChildrenWithBasicLayoutSlot& Padding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; return *this; }

	EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
	EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }
	// Refers to the value stored inside the attribute. If the padding is bound to a getter, a
	// later read overwrites it, so copy the margin to keep it.
	const FMargin& GetPadding() const { return SlotPadding.Get(); }

private:
	EHorizontalAlignment HAlignment = HAlign_Fill;
	EVerticalAlignment VAlignment = VAlign_Fill;
	TAttribute<FMargin> SlotPadding = FMargin(0.0f);
};
