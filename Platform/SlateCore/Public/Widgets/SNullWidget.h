#pragma once

#include "CoreMinimal.h"

class SWidget;

// The widget that stands in empty slots; it has no children and takes no input.
class SNullWidget
{
public:
	static SLATECORE_API TSharedRef<SWidget> NullWidget;
};
