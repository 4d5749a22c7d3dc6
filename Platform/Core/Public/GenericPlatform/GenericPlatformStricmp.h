/*
 * Compares two zero-terminated strings, even of different character types, and returns -1, 0 or 1.
 */
#pragma once

#include "HAL/Platform.h"

// Case-insensitive comparison with ASCII-only case folding, whatever the locale.
struct FGenericPlatformStricmp
{
	template<typename CharA, typename CharB>
	static int32 Stricmp(const CharA* String1, const CharB* String2)
	{
		// The largest possible count leaves the terminator or a difference to end the loop.
		return Strnicmp(String1, String2, ~SIZE_T(0));
	}

	template<typename CharA, typename CharB>
	static int32 Strnicmp(const CharA* String1, const CharB* String2, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++String1, ++String2)
		{
			const uint32 A = Fold(static_cast<uint32>(*String1));
			const uint32 B = Fold(static_cast<uint32>(*String2));
			if (A != B)
			{
				return A < B ? -1 : 1;
			}
			// Both characters are equal here, so a zero means both strings have ended.
			if (A == 0)
			{
				return 0;
			}
		}
		return 0;
	}

private:
	static uint32 Fold(uint32 Char)
	{
		// 'Q' (81) becomes 'q' (113).
		return (Char >= 'A' && Char <= 'Z') ? Char + ('a' - 'A') : Char;
	}
};
