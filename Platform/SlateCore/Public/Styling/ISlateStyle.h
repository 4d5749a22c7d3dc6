#pragma once

#include "CoreMinimal.h"

// A named set of brushes, fonts and colours. The stand-in draws nothing, so a style is only a name.
class ISlateStyle
{
public:
	ISlateStyle() = default;
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;

	// Joins a style name and a dotted suffix: ("Context", ".Command") gives "Context.Command".
	static FName Join(FName A, const ANSICHAR* B)
	{
		if (A.IsNone())
		{
			return FName(B);
		}
		return FName(A.ToString() + FString(B));
	}
};
