#pragma once

#include "Misc/OutputDeviceRedirector.h"
#include "Logging/LogMacros.h"

class FFeedbackContext;

#define GLog (FOutputDeviceRedirector::Get())
extern CORE_API FFeedbackContext* GWarn;
extern CORE_API bool GIsEditor;
extern CORE_API bool GIsAutomationTesting;
// True while an undo or redo restores objects and its events fire.
extern CORE_API bool GIsTransacting;

DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DECLARE_LOG_CATEGORY_EXTERN(LogCore, Log, All);
