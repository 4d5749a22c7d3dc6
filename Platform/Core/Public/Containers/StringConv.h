/*
 * Converts between TCHAR strings and UTF-8 through objects that own the converted text, so a
 * pointer from the macros, which build a temporary, is valid only until the end of the full
 * expression and must not be stored.
 */
#pragma once

#include <string>
#include "Containers/UnrealString.h"

// Converts a TCHAR string to UTF-8 for the lifetime of the object.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source) : Converted(UE::String::ToUtf8(Source)) {}
	const ANSICHAR* Get() const { return Converted.c_str(); }
	// Counts UTF-8 bytes, so it can exceed the number of characters.
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source) : Converted(UE::String::FromUtf8(Source)) {}
	const TCHAR* Get() const { return *Converted; }
	int32 Length() const { return Converted.Len(); }

private:
	FString Converted;
};

#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8((const TCHAR*)(Str)).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get())
#define TCHAR_TO_ANSI(Str) TCHAR_TO_UTF8(Str)
#define ANSI_TO_TCHAR(Str) UTF8_TO_TCHAR(Str)
