#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

// The application's style: the core style in a program, the editor style in the editor.
class FAppStyle
{
public:
	static SLATECORE_API const ISlateStyle& Get();
	static SLATECORE_API const FName GetAppStyleSetName();
	static SLATECORE_API void SetAppStyleSetName(const FName& InName);
};
