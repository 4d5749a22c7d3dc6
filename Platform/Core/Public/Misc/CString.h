/*
 * Offers the same string functions for wide and narrow characters, sending length and exact
 * comparison to the C runtime and case-blind comparison to the platform helper.
 */
#pragma once

#include <cwchar>
#include <cstring>
#include "HAL/Platform.h"
#include "GenericPlatform/GenericPlatformStricmp.h"

template<typename CharType>
struct TCString
{
	/* Only declared here; a character type without a specialisation below will not link. */
	static int32 Strlen(const CharType* String);
	static int32 Strcmp(const CharType* A, const CharType* B);
	static int32 Stricmp(const CharType* A, const CharType* B) { return FGenericPlatformStricmp::Stricmp(A, B); }
	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count) { return FGenericPlatformStricmp::Strnicmp(A, B, Count); }
};

/* Counts characters without the terminator, so "abc" gives 3. The pointer must not be null. */
template<>
inline int32 TCString<TCHAR>::Strlen(const TCHAR* String) { return static_cast<int32>(std::wcslen(String)); }
/* Only the sign of the result has meaning; zero is equality. */
template<>
inline int32 TCString<TCHAR>::Strcmp(const TCHAR* A, const TCHAR* B) { return std::wcscmp(A, B); }
template<>
inline int32 TCString<ANSICHAR>::Strlen(const ANSICHAR* String) { return static_cast<int32>(std::strlen(String)); }
template<>
inline int32 TCString<ANSICHAR>::Strcmp(const ANSICHAR* A, const ANSICHAR* B) { return std::strcmp(A, B); }

using FCString = TCString<TCHAR>;
using FCStringAnsi = TCString<ANSICHAR>;
