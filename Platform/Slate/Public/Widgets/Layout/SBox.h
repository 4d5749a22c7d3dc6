/*
 * Holds exactly one child widget together with optional limits on its size, each kept as an
 * attribute that can be a fixed value or a bound getter. Construct takes the initial settings from
 * the declarative arguments, and the setters later replace single ones. The alignment, padding and
 * content live in the child slot, not in fields of the box, so their accessors go through it.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

// One child, with overrides of the size it asks for.
class SBox : public SPanel
{
public:
	// By default the child fills the box in both directions without padding. The size arguments
	// have no initial value here, so leaving one out passes on a default-constructed attribute.
	SLATE_BEGIN_ARGS(SBox)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.0f))
		{}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MinAspectRatio)
		SLATE_ATTRIBUTE(FOptionalSize, MaxAspectRatio)
	SLATE_END_ARGS()

	SBox() : ChildSlot(this) {}

	SLATE_API void Construct(const FArguments& InArgs);

	// Puts the new widget in the same slot, so padding and alignment stay as they were.
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetPadding(const TAttribute<FMargin>& InPadding) { ChildSlot.Padding(InPadding); }
	void SetWidthOverride(const TAttribute<FOptionalSize>& InWidthOverride) { WidthOverride = InWidthOverride; }
	void SetHeightOverride(const TAttribute<FOptionalSize>& InHeightOverride) { HeightOverride = InHeightOverride; }
	void SetMinDesiredWidth(const TAttribute<FOptionalSize>& InMinDesiredWidth) { MinDesiredWidth = InMinDesiredWidth; }
	void SetMinDesiredHeight(const TAttribute<FOptionalSize>& InMinDesiredHeight) { MinDesiredHeight = InMinDesiredHeight; }
	void SetMaxDesiredWidth(const TAttribute<FOptionalSize>& InMaxDesiredWidth) { MaxDesiredWidth = InMaxDesiredWidth; }
	void SetMaxDesiredHeight(const TAttribute<FOptionalSize>& InMaxDesiredHeight) { MaxDesiredHeight = InMaxDesiredHeight; }

	// Stand-in only: the overrides as set, for tests and the headless editor's layout dump.
	FOptionalSize GetWidthOverride() const { return WidthOverride.Get(); }
	// Get evaluates a bound attribute, so two calls may give different sizes.
	FOptionalSize GetHeightOverride() const { return HeightOverride.Get(); }
	FOptionalSize GetMinDesiredWidth() const { return MinDesiredWidth.Get(); }
	FOptionalSize GetMinDesiredHeight() const { return MinDesiredHeight.Get(); }
	FOptionalSize GetMaxDesiredWidth() const { return MaxDesiredWidth.Get(); }
	FOptionalSize GetMaxDesiredHeight() const { return MaxDesiredHeight.Get(); }
	const FMargin& GetPadding() const { return ChildSlot.GetPadding(); }
	EHorizontalAlignment GetHorizontalAlignment() const { return ChildSlot.GetHorizontalAlignment(); }
	EVerticalAlignment GetVerticalAlignment() const { return ChildSlot.GetVerticalAlignment(); }

	// The slot is itself the children collection, so the pointer stays valid only as long as the
	// box lives.
	virtual FChildren* GetChildren() override { return &ChildSlot; }

private:
	// Built with the box as its owner, before Construct runs.
	FSingleWidgetChildrenWithBasicLayoutSlot ChildSlot;
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
	// The aspect ratio limits have no setter, so they keep what Construct gave them.
	TAttribute<FOptionalSize> MinAspectRatio;
	TAttribute<FOptionalSize> MaxAspectRatio;
};
