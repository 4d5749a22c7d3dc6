/*
 * Keeps an ordered list of slots for a stack along one axis, each slot joining a child widget with
 * its sizing rule, padding and alignment. A declaration starts at the static Slot() of the
 * horizontal or vertical box, which allocates the slot at once; the chained calls write straight
 * into it, and the box's argument list carries it to Construct. The derived constructors choose
 * the orientation. Width and height calls end in the same stored fields, so a slot does not know
 * which axis it serves.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

// Children side by side along one axis: a horizontal or a vertical stack.
class SBoxPanel : public SPanel
{
public:
	// A slot's share of the space along the panel: as much as its content wants (auto), or a
	// weighted part of what is left (fill). Fill with weight 1 is the default.
	class FSlot : public TSlotBase<FSlot>
	{
	public:
		FSizeParam::ESizeRule GetSizeRule() const { return SizeRule; }
		float GetSizeValue() const { return SizeValue.Get(); }
		float GetMaxSize() const { return MaxSize.Get(); }
		const FMargin& GetPadding() const { return SlotPadding.Get(); }
		EHorizontalAlignment GetHorizontalAlignment() const { return HAlignment; }
		EVerticalAlignment GetVerticalAlignment() const { return VAlignment; }

		// Leaves SizeValue untouched: after a fill of 2 and then auto it still reads 2, so check
		// the rule before using the value.
		void SetAutoSize() { SizeRule = FSizeParam::SizeRule_Auto; }
		// Sets rule and weight together, so of an auto and a fill call on one slot the later one
		// wins.
		void SetFillSize(const TAttribute<float>& InValue) { SizeRule = FSizeParam::SizeRule_Stretch; SizeValue = InValue; }
		void SetMaxSize(const TAttribute<float>& InMaxSize) { MaxSize = InMaxSize; }
		void SetPadding(const TAttribute<FMargin>& InPadding) { SlotPadding = InPadding; }
		void SetHorizontalAlignment(EHorizontalAlignment InAlignment) { HAlignment = InAlignment; }
		void SetVerticalAlignment(EVerticalAlignment InAlignment) { VAlignment = InAlignment; }

	private:
		FSizeParam::ESizeRule SizeRule = FSizeParam::SizeRule_Stretch;
		TAttribute<float> SizeValue = 1.0f;
		TAttribute<float> MaxSize = 0.0f;
		TAttribute<FMargin> SlotPadding = FMargin(0.0f);
		EHorizontalAlignment HAlignment = HAlign_Fill;
		EVerticalAlignment VAlignment = VAlign_Fill;
	};

	// The declaration of one slot: "+ SVerticalBox::Slot().AutoHeight().Padding(...)[ Content ]".
	template<typename DerivedType>
	struct TSlotArguments
	{
		// The slot exists before the first chained call, so each setter has a target and Expose
		// has an address to give out.
		TSlotArguments() : Slot(MakeShared<FSlot>()) {}

		// Returns the derived type rather than this base, so AutoHeight or FillWidth can still
		// follow in the same chain.
		DerivedType& Padding(const TAttribute<FMargin>& InPadding) { Slot->SetPadding(InPadding); return Me(); }
		DerivedType& Padding(float Uniform) { return Padding(FMargin(Uniform)); }
		DerivedType& Padding(float Horizontal, float Vertical) { return Padding(FMargin(Horizontal, Vertical)); }
		DerivedType& Padding(float Left, float Top, float Right, float Bottom) { return Padding(FMargin(Left, Top, Right, Bottom)); }
		DerivedType& HAlign(EHorizontalAlignment InAlignment) { Slot->SetHorizontalAlignment(InAlignment); return Me(); }
		DerivedType& VAlign(EVerticalAlignment InAlignment) { Slot->SetVerticalAlignment(InAlignment); return Me(); }
		DerivedType& operator[](const TSharedRef<SWidget>& InChildWidget) { Slot->AttachWidget(InChildWidget); return Me(); }
		// The raw pointer does not keep the slot alive; it is good only while a declaration or a
		// panel still holds the slot.
		DerivedType& Expose(FSlot*& OutVarToInit) { OutVarToInit = &Slot.Get(); return Me(); }

		// Valid only if DerivedType itself derives from TSlotArguments<DerivedType>, since the
		// cast is unchecked.
		DerivedType& Me() { return *static_cast<DerivedType*>(this); }

		// Copies of a declaration share this slot, so a setter called on a copy changes the
		// original's slot too.
		TSharedRef<FSlot> Slot;
	};

	int32 NumSlots() const { return Children.Num(); }
	// No range check is made here; SlotIndex must lie between 0 and NumSlots() - 1.
	FSlot& GetSlot(int32 SlotIndex) { return Children[SlotIndex]; }
	const FSlot& GetSlot(int32 SlotIndex) const { return Children[SlotIndex]; }
	SLATECORE_API void RemoveSlot(const TSharedRef<SWidget>& SlotWidget);
	void ClearChildren() { Children.Empty(); }
	EOrientation GetOrientation() const { return Orientation; }

	virtual FChildren* GetChildren() override { return &Children; }

protected:
	explicit SBoxPanel(EOrientation InOrientation) : Children(this), Orientation(InOrientation) {}

	TPanelChildren<FSlot> Children;
	EOrientation Orientation;
};

class SHorizontalBox : public SBoxPanel
{
public:
	// Adds no state of its own. TSlotArguments allocates the base panel's slot, so a field added
	// here would be absent from declared slots.
	class FSlot : public SBoxPanel::FSlot
	{
	public:
		struct FSlotArguments : public SBoxPanel::TSlotArguments<FSlotArguments>
		{
			FSlotArguments& AutoWidth() { Slot->SetAutoSize(); return *this; }
			FSlotArguments& FillWidth(const TAttribute<float>& InStretchCoefficient) { Slot->SetFillSize(InStretchCoefficient); return *this; }
			FSlotArguments& MaxWidth(const TAttribute<float>& InMaxWidth) { Slot->SetMaxSize(InMaxWidth); return *this; }
		};
	};

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }

	SLATE_BEGIN_ARGS(SHorizontalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox() : SBoxPanel(Orient_Horizontal) {}

	SLATECORE_API void Construct(const FArguments& InArgs);
	// Adds the slot at once; the returned declaration fills it.
	SLATECORE_API FSlot::FSlotArguments AddSlot();
};

// Repeats the horizontal box's declaration with height in place of width; a change to one usually
// has to be made in the other.
class SVerticalBox : public SBoxPanel
{
public:
	class FSlot : public SBoxPanel::FSlot
	{
	public:
		struct FSlotArguments : public SBoxPanel::TSlotArguments<FSlotArguments>
		{
			FSlotArguments& AutoHeight() { Slot->SetAutoSize(); return *this; }
			FSlotArguments& FillHeight(const TAttribute<float>& InStretchCoefficient) { Slot->SetFillSize(InStretchCoefficient); return *this; }
			FSlotArguments& MaxHeight(const TAttribute<float>& InMaxHeight) { Slot->SetMaxSize(InMaxHeight); return *this; }
		};
	};

	static FSlot::FSlotArguments Slot() { return FSlot::FSlotArguments(); }

	SLATE_BEGIN_ARGS(SVerticalBox) {}
		SLATE_SLOT_ARGUMENT(FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox() : SBoxPanel(Orient_Vertical) {}

	SLATECORE_API void Construct(const FArguments& InArgs);
	// Adds the slot at once; the returned declaration fills it.
	SLATECORE_API FSlot::FSlotArguments AddSlot();
};
