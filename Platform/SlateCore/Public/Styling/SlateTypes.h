#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// The state of a check box; a mixed selection shows as undetermined.
UENUM()
enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};

DECLARE_DELEGATE_OneParam(FOnCheckStateChanged, ECheckBoxState);
