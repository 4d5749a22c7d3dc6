/*
 * Filters log lines by severity, then counts and prints those that remain.
 */
#include "TerminalOutputDevice.h"

#include <cstdio>
#include "Containers/StringConv.h"

void FTerminalOutputDevice::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
	// Smaller values are more severe, but NoLogging is smaller still, so the first comparison
	// alone would let it through.
	if (Level > ELogVerbosity::Warning || Level == ELogVerbosity::NoLogging)
	{
		return;
	}
	const bool bWarning = Level == ELogVerbosity::Warning;
	(bWarning ? NumWarnings : NumErrors)++;
	std::fflush(stdout);
	std::fprintf(stderr, "%s: %s: %s\n", TCHAR_TO_UTF8(*Category.ToString()), bWarning ? "Warning" : "Error", TCHAR_TO_UTF8(V));
}
