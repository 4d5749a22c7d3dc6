/*
 * Declares and defines category objects and routes log statements through them. UE_LOG checks the
 * category, formats the text, then hands it to FMsg::LogString with its source position.
 */
#pragma once

#include "Logging/LogCategory.h"
#include "Containers/UnrealString.h"

struct FMsg
{
	// Sends one formatted line to every output device of GLog; a Fatal line ends the process.
	CORE_API static void LogString(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Message, const char* File, int32 Line);
};

#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	extern struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity) \
	static struct FLogCategory##CategoryName : public FLogCategory<ELogVerbosity::DefaultVerbosity, ELogVerbosity::CompileTimeVerbosity> \
	{ \
		FLogCategory##CategoryName() : FLogCategory(TEXT(#CategoryName)) {} \
	} CategoryName;

// The constant compile-time test comes first, so a level above that limit never reaches the
// run-time check.
#define UE_LOG_ACTIVE(CategoryName, Verbosity) \
	((ELogVerbosity::Verbosity & ELogVerbosity::VerbosityMask) <= decltype(CategoryName)::CompileTimeVerbosity && !CategoryName.IsSuppressed(ELogVerbosity::Verbosity))

// Formatting sits inside the test, so the arguments are not evaluated when the line is inactive.
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do \
	{ \
		if (UE_LOG_ACTIVE(CategoryName, Verbosity)) \
		{ \
			FMsg::LogString(CategoryName.GetCategoryName(), ELogVerbosity::Verbosity, FString::Printf(Format __VA_OPT__(,) __VA_ARGS__), __FILE__, __LINE__); \
		} \
	} while (0)

// The text is an argument to %s, so percent signs in it are not parsed.
#define UE_LOGFMT(CategoryName, Verbosity, Format) UE_LOG(CategoryName, Verbosity, TEXT("%s"), Format)
