/*
 * Identifies an icon by name alone, without looking it up or checking that the style exists.
 */
#pragma once

#include "CoreMinimal.h"

// Names an icon: a style set and a style within it. The default icon names nothing.
struct FSlateIcon
{
	FSlateIcon() = default;
	FSlateIcon(const FName InStyleSetName, const FName InStyleName)
		: StyleSetName(InStyleSetName)
		, StyleName(InStyleName)
		, bIsSet(true)
	{
	}
	// Adds a separate name for the small variant; the two-name form leaves that as None.
	FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName)
		: StyleSetName(InStyleSetName)
		, StyleName(InStyleName)
		, SmallStyleName(InSmallStyleName)
		, bIsSet(true)
	{
	}

	const FName& GetStyleSetName() const { return StyleSetName; }
	const FName& GetStyleName() const { return StyleName; }
	const FName& GetSmallStyleName() const { return SmallStyleName; }
	// Tells whether names were supplied, not whether they are usable: an icon built from two None
	// names still counts as set.
	bool IsSet() const { return bIsSet; }

	bool operator==(const FSlateIcon& Other) const
	{
		// The flag takes part, so an icon built from None names differs from a default one
		// although their names match.
		return StyleSetName == Other.StyleSetName && StyleName == Other.StyleName && SmallStyleName == Other.SmallStyleName && bIsSet == Other.bIsSet;
	}
	bool operator!=(const FSlateIcon& Other) const { return !(*this == Other); }

private:
	FName StyleSetName;
	FName StyleName;
	FName SmallStyleName;
	bool bIsSet = false;
};
