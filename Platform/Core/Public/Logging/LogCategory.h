/*
 * Holds a log category's name, its current and default verbosity and a compile-time limit.
 * FLogCategory passes its template arguments to the base, which answers the run-time test; the
 * logging macros read the limit from the type.
 */
#pragma once

#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// A named log category whose verbosity can be changed at run time.
struct FLogCategoryBase
{
	CORE_API FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity);
	CORE_API ~FLogCategoryBase();

	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		// The mask drops extra flag bits first; a higher number than the current setting is
		// suppressed.
		return (VerbosityLevel & ELogVerbosity::VerbosityMask) > Verbosity;
	}
	const FName& GetCategoryName() const { return CategoryName; }
	ELogVerbosity::Type GetVerbosity() const { return static_cast<ELogVerbosity::Type>(Verbosity); }
	ELogVerbosity::Type GetCompileTimeVerbosity() const { return CompileTimeVerbosity; }
	CORE_API void SetVerbosity(ELogVerbosity::Type Verbosity);
	void ResetToDefault() { Verbosity = DefaultVerbosity; }

protected:
	uint8 Verbosity;
	uint8 DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	FName CategoryName;
};

template<ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	// Hides the base's member of the same name, so the limit can be read from the type as a
	// constant.
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;

	explicit FLogCategory(const TCHAR* InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
