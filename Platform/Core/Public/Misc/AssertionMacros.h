#pragma once

#include "HAL/Platform.h"

// check: an invariant of our own code; halts. verify: the same, but the expression always runs.
// ensure: reports once and lets the caller go on.
namespace UE::Assert::Private
{
	[[noreturn]] CORE_API void CheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message);
	CORE_API bool EnsureFailed(const char* Expression, const char* File, int Line);
}

#define check(expr) do { if (!(expr)) { ::UE::Assert::Private::CheckFailed(#expr, __FILE__, __LINE__, nullptr); } } while (0)
#define checkf(expr, fmt, ...) do { if (!(expr)) { ::UE::Assert::Private::CheckFailed(#expr, __FILE__, __LINE__, fmt); } } while (0)
#define verify(expr) do { if (!(expr)) { ::UE::Assert::Private::CheckFailed(#expr, __FILE__, __LINE__, nullptr); } } while (0)
#define checkNoEntry() ::UE::Assert::Private::CheckFailed("Enclosing block should never be called", __FILE__, __LINE__, nullptr)
#define checkSlow(expr) check(expr)
#define ensure(expr) ((expr) || ::UE::Assert::Private::EnsureFailed(#expr, __FILE__, __LINE__))
#define ensureMsgf(expr, fmt, ...) ((expr) || ::UE::Assert::Private::EnsureFailed(#expr, __FILE__, __LINE__))
