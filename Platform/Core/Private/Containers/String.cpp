/*
 * Implements the string type over a std::wstring, together with printf formatting, hashing and
 * conversion to and from UTF-8. Searching is built on Find, which Split and Replace call, and the
 * prefix and suffix tests go through Equals to Compare. Left, Right and Mid clamp their arguments,
 * so the methods built on them accept counts outside the text. Formatting first rewrites the
 * format string for the C library and then retries with a growing buffer.
 */
#include "Containers/UnrealString.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace
{
	// Folds ASCII letters only, so the result does not depend on the locale; other characters must
	// match exactly.
	TCHAR FoldCase(TCHAR Char)
	{
		return (Char >= L'A' && Char <= L'Z') ? static_cast<TCHAR>(Char + (L'a' - L'A')) : Char;
	}

	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FoldCase(A) == FoldCase(B);
	}

	// The engine's %s takes a TCHAR string and %c a TCHAR; the C library wants %ls and %lc.
	std::wstring WidenFormat(const TCHAR* Fmt)
	{
		std::wstring Out;
		for (const TCHAR* Cursor = Fmt; *Cursor; ++Cursor)
		{
			Out += *Cursor;
			if (*Cursor != L'%')
			{
				continue;
			}
			++Cursor;
			if (*Cursor == L'%')
			{
				// The first percent sign is already in Out, so "%%" is copied whole and starts no
				// conversion.
				Out += L'%';
				continue;
			}
			// wcschr also finds the terminating zero, so the test of *Cursor is what stops this
			// loop at the end of the format.
			while (*Cursor && std::wcschr(L"-+ #0123456789.*", *Cursor))
			{
				Out += *Cursor++;
			}
			bool bHasLength = false;
			while (*Cursor && std::wcschr(L"hlLqjzt", *Cursor))
			{
				bHasLength = true;
				Out += *Cursor++;
			}
			if (!*Cursor)
			{
				// A format ending inside a conversion stops here; the outer loop's increment would
				// otherwise step past the terminator.
				break;
			}
			// "%-5s" becomes "%-5ls", while "%hs" keeps its explicit length and still takes a
			// narrow string.
			if ((*Cursor == L's' || *Cursor == L'c') && !bHasLength)
			{
				Out += L'l';
			}
			Out += *Cursor;
		}
		return Out;
	}
}

FString::FString(const ANSICHAR* Str)
{
	if (Str)
	{
		*this = UE::String::FromUtf8(Str);
	}
}

void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	// Str[0] is read below, so an empty piece has to leave first; it adds no slash either.
	if (StrLength <= 0)
	{
		return;
	}
	// Exactly one slash joins the parts: "A" with "B", "A/" with "B" and "A/" with "/B" all give
	// "A/B". An empty string gets no leading slash.
	if (!Data.empty() && Data.back() != L'/' && Str[0] != L'/')
	{
		Data += L'/';
	}
	else if (!Data.empty() && Data.back() == L'/' && Str[0] == L'/')
	{
		++Str;
		--StrLength;
	}
	Data.append(Str, static_cast<size_t>(StrLength));
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Compare(Other, SearchCase) == 0;
}

int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	if (SearchCase == ESearchCase::CaseSensitive)
	{
		return Data.compare(Other.Data) < 0 ? -1 : (Data == Other.Data ? 0 : 1);
	}
	return FGenericPlatformStricmp::Stricmp(Data.c_str(), Other.Data.c_str());
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	const int32 SubLen = SubStr ? static_cast<int32>(std::wcslen(SubStr)) : 0;
	const int32 MyLen = Len();
	if (SubLen == 0)
	{
		// An empty search text matches at the start position, clamped to 0..MyLen, in either
		// direction.
		return StartPosition == INDEX_NONE ? 0 : (StartPosition < 0 ? 0 : (StartPosition > MyLen ? MyLen : StartPosition));
	}
	auto MatchesAt = [&](int32 Pos)
	{
		for (int32 Index = 0; Index < SubLen; ++Index)
		{
			if (!CharsEqual(Data[static_cast<size_t>(Pos + Index)], SubStr[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	};
	if (SearchDir == ESearchDir::FromStart)
	{
		for (int32 Pos = StartPosition == INDEX_NONE ? 0 : (StartPosition < 0 ? 0 : StartPosition); Pos + SubLen <= MyLen; ++Pos)
		{
			if (MatchesAt(Pos))
			{
				return Pos;
			}
		}
	}
	else
	{
		// Searching backwards, StartPosition is the end a match may not pass: in "a/b/c", looking
		// for "/" from 3 starts at 2 and finds 1, while INDEX_NONE starts at 4 and finds 3.
		int32 Pos = StartPosition == INDEX_NONE ? MyLen - SubLen : StartPosition - SubLen;
		for (; Pos >= 0; --Pos)
		{
			// A StartPosition beyond the text gives positions where the match would overrun it;
			// these are skipped until one fits.
			if (Pos + SubLen <= MyLen && MatchesAt(Pos))
			{
				return Pos;
			}
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Char, int32& OutIndex) const
{
	const size_t Pos = Data.find(Char);
	OutIndex = Pos == std::wstring::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Char, int32& OutIndex) const
{
	const size_t Pos = Data.rfind(Char);
	OutIndex = Pos == std::wstring::npos ? INDEX_NONE : static_cast<int32>(Pos);
	return OutIndex != INDEX_NONE;
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return Prefix.Len() <= Len() && Left(Prefix.Len()).Equals(Prefix, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return Suffix.Len() <= Len() && Right(Suffix.Len()).Equals(Suffix, SearchCase);
}

bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	// Splitting "a.b.c" at "." from the end gives "a.b" and "c". Without a match both outputs stay
	// untouched, and either pointer may be null.
	const int32 Pos = Find(InS, SearchCase, SearchDir);
	if (Pos == INDEX_NONE)
	{
		return false;
	}
	if (LeftS)
	{
		*LeftS = Left(Pos);
	}
	if (RightS)
	{
		*RightS = Mid(Pos + InS.Len());
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	OutArray.Reset();
	const size_t DelimLen = std::wcslen(Delimiter);
	size_t Start = 0;
	while (true)
	{
		// An empty delimiter never matches, so the whole text becomes one piece. "a,,b" gives
		// three pieces, or two with bCullEmpty.
		const size_t Pos = DelimLen ? Data.find(Delimiter, Start) : std::wstring::npos;
		const std::wstring Piece = Data.substr(Start, Pos == std::wstring::npos ? std::wstring::npos : Pos - Start);
		if (!bCullEmpty || !Piece.empty())
		{
			OutArray.Add(FString(Piece));
		}
		if (Pos == std::wstring::npos)
		{
			break;
		}
		Start = Pos + DelimLen;
	}
	return OutArray.Num();
}

FString FString::Left(int32 Count) const
{
	// A negative count would turn into a huge size_t and return the whole text; LeftChop relies on
	// this clamp when it chops more than there is.
	return FString(Data.substr(0, static_cast<size_t>(Count < 0 ? 0 : Count)));
}

FString FString::Right(int32 Count) const
{
	const int32 Clamped = Count < 0 ? 0 : (Count > Len() ? Len() : Count);
	return FString(Data.substr(static_cast<size_t>(Len() - Clamped)));
}

FString FString::Mid(int32 Start, int32 Count) const
{
	if (Start < 0)
	{
		Start = 0;
	}
	// substr throws when the start lies past the end, so that case returns an empty string here.
	if (Start >= Len() || Count <= 0)
	{
		return FString();
	}
	return FString(Data.substr(static_cast<size_t>(Start), static_cast<size_t>(Count)));
}

FString FString::LeftChop(int32 Count) const
{
	return Left(Len() - Count);
}

FString FString::RightChop(int32 Count) const
{
	return Mid(Count);
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

void FString::ToLowerInline()
{
	// Unlike FoldCase this follows the C locale, so it can change letters outside ASCII too.
	for (TCHAR& Char : Data)
	{
		Char = static_cast<TCHAR>(std::towlower(static_cast<wint_t>(Char)));
	}
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
	{
		Char = static_cast<TCHAR>(std::towupper(static_cast<wint_t>(Char)));
	}
}

FString FString::TrimStartAndEnd() const
{
	size_t Start = 0;
	size_t End = Data.size();
	while (Start < End && std::iswspace(static_cast<wint_t>(Data[Start])))
	{
		++Start;
	}
	while (End > Start && std::iswspace(static_cast<wint_t>(Data[End - 1])))
	{
		--End;
	}
	return FString(Data.substr(Start, End - Start));
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	const int32 FromLen = static_cast<int32>(std::wcslen(From));
	if (FromLen == 0)
	{
		return *this;
	}
	FString Result;
	int32 Start = 0;
	while (true)
	{
		const int32 Pos = Find(From, SearchCase, ESearchDir::FromStart, Start);
		if (Pos == INDEX_NONE)
		{
			Result += Mid(Start);
			break;
		}
		Result += Mid(Start, Pos - Start);
		Result += To;
		// The search resumes after the matched text and never looks at inserted text, so replacing
		// "a" with "aa" ends.
		Start = Pos + FromLen;
	}
	return Result;
}

bool FString::IsNumeric() const
{
	// wcstod would stop at once on the terminator of an empty string, which the final test would
	// take for a number.
	if (Data.empty())
	{
		return false;
	}
	wchar_t* End = nullptr;
	std::wcstod(Data.c_str(), &End);
	return End && *End == 0;
}

FString FString::FromInt(int32 Num)
{
	return FString(std::to_wstring(Num));
}

FString FString::SanitizeFloat(double InFloat, int32 InMinFractionalDigits)
{
	FString Result = Printf(TEXT("%f"), InFloat);
	int32 Dot = INDEX_NONE;
	// Text without a point, such as that of infinity, is returned as printed.
	if (Result.FindChar(L'.', Dot))
	{
		int32 End = Result.Len();
		// With a minimum of 1, "1.500000" is cut to "1.5" and "2.000000" to "2.0".
		while (End > Dot + 1 + InMinFractionalDigits && Result[End - 1] == L'0')
		{
			--End;
		}
		// With no digits required the bare point goes too, so "2." becomes "2".
		if (End == Dot + 1 && InMinFractionalDigits == 0)
		{
			End = Dot;
		}
		Result = Result.Left(End);
	}
	return Result;
}

FString FString::Join(const TArray<FString>& Items, const TCHAR* Separator)
{
	FString Result;
	for (int32 Index = 0; Index < Items.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += Separator;
		}
		Result += Items[Index];
	}
	return Result;
}

FString FString::PrintfImpl(const TCHAR* Fmt, ...)
{
	const std::wstring WideFmt = WidenFormat(Fmt);
	std::vector<wchar_t> Buffer(256);
	while (true)
	{
		va_list Args;
		// vswprintf uses up the argument list, so every attempt has to start it again.
		va_start(Args, Fmt);
		const int Written = std::vswprintf(Buffer.data(), Buffer.size(), WideFmt.c_str(), Args);
		va_end(Args);
		if (Written >= 0 && static_cast<size_t>(Written) < Buffer.size())
		{
			return FString(Buffer.data(), Written);
		}
		// A negative result can mean a short buffer or a conversion error, and growing never cures
		// the latter; this bound ends the loop with an empty string.
		if (Buffer.size() > (1u << 26))
		{
			return FString();
		}
		Buffer.resize(Buffer.size() * 4);
	}
}

uint32 GetTypeHash(const FString& S)
{
	uint32 Hash = 2166136261u;
	for (TCHAR Char : S.Data)
	{
		// Folding first gives strings that differ only in ASCII case the same hash.
		Hash = (Hash ^ static_cast<uint32>(FoldCase(Char))) * 16777619u;
	}
	return Hash;
}

namespace UE::String
{
	std::string ToUtf8(const TCHAR* Str)
	{
		std::string Out;
		if (!Str)
		{
			return Out;
		}
		// Most text is ASCII: one byte a character, so room for that is made once.
		Out.reserve(std::char_traits<TCHAR>::length(Str));
		for (; *Str; ++Str)
		{
			uint32 Code = static_cast<uint32>(*Str);
			// Surrogates and values above the Unicode range have no valid UTF-8 form, so U+FFFD
			// replaces them.
			if (Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
			{
				Code = 0xFFFD;
			}
			if (Code < 0x80)
			{
				Out += static_cast<char>(Code);
			}
			else if (Code < 0x800)
			{
				// For example U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
				Out += static_cast<char>(0xC0 | (Code >> 6));
				Out += static_cast<char>(0x80 | (Code & 0x3F));
			}
			else if (Code < 0x10000)
			{
				Out += static_cast<char>(0xE0 | (Code >> 12));
				Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
				Out += static_cast<char>(0x80 | (Code & 0x3F));
			}
			else
			{
				Out += static_cast<char>(0xF0 | (Code >> 18));
				Out += static_cast<char>(0x80 | ((Code >> 12) & 0x3F));
				Out += static_cast<char>(0x80 | ((Code >> 6) & 0x3F));
				Out += static_cast<char>(0x80 | (Code & 0x3F));
			}
		}
		return Out;
	}

	FString FromUtf8(const char* Str, int32 Len)
	{
		std::wstring Out;
		if (!Str)
		{
			return FString();
		}
		const unsigned char* Cursor = reinterpret_cast<const unsigned char*>(Str);
		// A negative Len means zero-terminated text; with a length given, zero bytes inside it are
		// decoded as characters.
		const unsigned char* End = Len < 0 ? nullptr : Cursor + Len;
		Out.reserve(Len < 0 ? std::char_traits<char>::length(Str) : static_cast<size_t>(Len));
		auto AtEnd = [&](const unsigned char* P) { return End ? P >= End : *P == 0; };
		while (!AtEnd(Cursor))
		{
			const unsigned char Lead = *Cursor++;
			uint32 Code = 0xFFFD;
			int Extra = 0;
			if (Lead < 0x80) { Code = Lead; }
			else if ((Lead & 0xE0) == 0xC0) { Code = Lead & 0x1F; Extra = 1; }
			else if ((Lead & 0xF0) == 0xE0) { Code = Lead & 0x0F; Extra = 2; }
			else if ((Lead & 0xF8) == 0xF0) { Code = Lead & 0x07; Extra = 3; }
			for (; Extra > 0; --Extra)
			{
				if (AtEnd(Cursor) || (*Cursor & 0xC0) != 0x80)
				{
					// The offending byte is not consumed, so it starts the next character: C3 41
					// decodes to U+FFFD and then "A".
					Code = 0xFFFD;
					break;
				}
				Code = (Code << 6) | (*Cursor++ & 0x3F);
			}
			Out += static_cast<wchar_t>(Code);
		}
		return FString(std::move(Out));
	}
}
