#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

// A piece of read-only text.
class STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _AutoWrapText(false)
		, _WrapTextAt(0.0f)
		, _Margin(FMargin(0.0f))
		{}
		SLATE_ATTRIBUTE(FText, Text)
		// Wraps at the width the text is given rather than at a fixed width.
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ATTRIBUTE(FText, HighlightText)
	SLATE_END_ARGS()

	STextBlock() = default;

	SLATE_API void Construct(const FArguments& InArgs);

	const FText& GetText() const { return BoundText.Get(); }
	void SetText(const TAttribute<FText>& InText) { BoundText = InText; }
	void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }
	void SetWrapTextAt(const TAttribute<float>& InWrapTextAt) { WrapTextAt = InWrapTextAt; }
	void SetMargin(const TAttribute<FMargin>& InMargin) { Margin = InMargin; }

	// Stand-in only: the wrapping settings as set.
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }
	float GetWrapTextAt() const { return WrapTextAt.Get(); }

private:
	TAttribute<FText> BoundText;
	TAttribute<bool> AutoWrapText = false;
	TAttribute<float> WrapTextAt = 0.0f;
	TAttribute<FMargin> Margin = FMargin(0.0f);
};
