#pragma once

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

// A widget that arranges any number of children in slots.
class SPanel : public SWidget
{
protected:
	SPanel() = default;
};
