/*
 * Numbers log levels by rising detail; the two flags lie above the bits that VerbosityMask keeps.
 */
#pragma once

#include "HAL/Platform.h"

namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose,
		NumVerbosity,
		VerbosityMask = 0xf,
		SetColor = 0x40,
		BreakOnLog = 0x80
	};
}

CORE_API const TCHAR* ToString(ELogVerbosity::Type Verbosity);
