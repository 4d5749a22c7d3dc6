/*
 * Declares a delegate that builds or supplies a widget on demand.
 */
#pragma once

#include "CoreMinimal.h"

class SWidget;

DECLARE_DELEGATE_RetVal(TSharedRef<SWidget>, FOnGetContent);
