/*
 * Wraps a std::wstring as the engine's string type, with int32 lengths and indices on the outside.
 * The comparison operators ignore case, Equals and Compare respect it by default, and the searches
 * ignore it unless told otherwise. Printf checks and converts its argument types at compile time,
 * then hands them to a C-style variadic function. The helpers in UE::String carry text to and from
 * UTF-8.
 */
#pragma once

#include <string>
#include <type_traits>
#include "HAL/Platform.h"
#include "Containers/Array.h"
#include "Misc/CoreMiscDefines.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"

// The engine's string of TCHAR characters.
class FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	// Null becomes the empty string; std::wstring itself must not be built from a null pointer.
	FString(const TCHAR* Str) : Data(Str ? Str : L"") {}
	// Copies exactly Len characters, zeros included, so Str needs no terminator but must hold at
	// least that many.
	FString(const TCHAR* Str, int32 Len) : Data(Str, static_cast<size_t>(Len)) {}
	FString(const ANSICHAR* Str);
	FString(const UTF8CHAR* Str) : FString(reinterpret_cast<const ANSICHAR*>(Str)) {}
	explicit FString(const std::wstring& Str) : Data(Str) {}
	explicit FString(std::wstring&& Str) : Data(std::move(Str)) {}
	FString(int32 Len, const TCHAR* Str) : Data(Str, static_cast<size_t>(Len)) {}

	// Dereferencing gives the C string, as in the engine: UE_LOG(..., TEXT("%s"), *Name).
	const TCHAR* operator*() const { return Data.c_str(); }
	const std::wstring& GetStdString() const { return Data; }

	int32 Len() const { return static_cast<int32>(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	void Empty() { Data.clear(); }
	void Reset() { Data.clear(); }
	void Reserve(int32 Size) { Data.reserve(static_cast<size_t>(Size)); }
	// The valid range ends at Len() - 1; the terminator is not reachable through this operator.
	TCHAR& operator[](int32 Index) { check(Index >= 0 && Index < Len()); return Data[static_cast<size_t>(Index)]; }
	const TCHAR& operator[](int32 Index) const { check(Index >= 0 && Index < Len()); return Data[static_cast<size_t>(Index)]; }
	const TCHAR* GetCharArrayData() const { return Data.c_str(); }

	FString& operator+=(const FString& Other) { Data += Other.Data; return *this; }
	// Other must be non-null and terminated: the mapping of null to empty happens only in the
	// constructor.
	FString& operator+=(const TCHAR* Other) { Data += Other; return *this; }
	FString& operator+=(TCHAR Char) { Data += Char; return *this; }
	FString& AppendChar(TCHAR Char) { Data += Char; return *this; }
	FString& Append(const FString& Other) { Data += Other.Data; return *this; }
	FString& Append(const TCHAR* Other) { Data += Other; return *this; }
	FString& Append(const TCHAR* Other, int32 Count) { Data.append(Other, static_cast<size_t>(Count)); return *this; }
	friend FString operator+(const FString& A, const FString& B) { FString Result(A); Result += B; return Result; }
	friend FString operator+(const FString& A, const TCHAR* B) { FString Result(A); Result += B; return Result; }
	friend FString operator+(const TCHAR* A, const FString& B) { FString Result(A); Result += B; return Result; }

	// Appends with exactly one '/' between the parts.
	void PathAppend(const TCHAR* Str, int32 StrLength);
	FString& operator/=(const TCHAR* Str) { PathAppend(Str, static_cast<int32>(std::wcslen(Str))); return *this; }
	FString& operator/=(const FString& Str) { PathAppend(*Str, Str.Len()); return *this; }
	friend FString operator/(const FString& A, const FString& B) { FString Result(A); Result /= B; return Result; }
	friend FString operator/(const FString& A, const TCHAR* B) { FString Result(A); Result /= B; return Result; }

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// The engine compares strings without regard to case.
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	// B goes through the constructor, so a null B compares as the empty string.
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(FString(B), ESearchCase::IgnoreCase); }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	// Ignores case just as == does, so strings that differ only in case count as equivalent in
	// sorted containers too.
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		// The search text is passed on as a C string, so a zero character inside SubStr would end
		// it early.
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& OutIndex) const;
	bool FindLastChar(TCHAR Char, int32& OutIndex) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;

	FString Left(int32 Count) const;
	FString Right(int32 Count) const;
	FString Mid(int32 Start, int32 Count = INT32_MAX) const;
	FString LeftChop(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString ToLower() const;
	FString ToUpper() const;
	void ToLowerInline();
	void ToUpperInline();
	FString TrimStartAndEnd() const;
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool IsNumeric() const;

	static FString FromInt(int32 Num);
	static FString SanitizeFloat(double InFloat, int32 InMinFractionalDigits = 1);
	// The explicit length of 1 is needed because a lone character has no terminator after it.
	static FString Chr(TCHAR Char) { return FString(&Char, 1); }
	static FString Join(const TArray<FString>& Items, const TCHAR* Separator);

	// printf-style formatting; %s takes a TCHAR string (*SomeFString), %c a TCHAR.
	template<typename FmtType, typename... Types>
	static FString Printf(const FmtType& Fmt, Types... Args)
	{
		// A class object such as FString cannot be read back by a printf specifier, so it is
		// refused here instead of failing at run time. With no arguments the fold is true and a
		// bare format passes.
		static_assert((IsPrintfArgument<Types>() && ...), "Printf arguments must be numbers, enums or pointers; pass *String for an FString");
		// Enums travel as their underlying integers, since a scoped enum would not be promoted by
		// itself. One based on uint8 is cast to uint8 and then promoted to int by the variadic
		// call.
		return PrintfImpl(Fmt, static_cast<typename TPrintfArg<Types>::Type>(Args)...);
	}
	// The text is formatted into a temporary before it is appended, so an argument may point into
	// this same string.
	template<typename FmtType, typename... Types>
	FString& Appendf(const FmtType& Fmt, Types... Args)
	{
		*this += Printf(Fmt, Args...);
		return *this;
	}
	// The types behind the ellipsis are not checked against Fmt, so each specifier must match its
	// promoted argument.
	static FString PrintfImpl(const TCHAR* Fmt, ...);

	// Strings equal under == must hash alike, so the hash has to ignore case as well; otherwise a
	// hashed container could hold both "Abc" and "abc".
	friend uint32 GetTypeHash(const FString& S);

private:
	// Printf takes its arguments by value, so a literal or an array has already decayed to a
	// pointer when it is tested here.
	template<typename T>
	static constexpr bool IsPrintfArgument() { return std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> || std::is_null_pointer_v<T>; }
	// Types other than enums pass through unchanged.
	template<typename T, typename = void>
	struct TPrintfArg { using Type = T; };
	// Kept as a specialisation because std::underlying_type_t may only be formed for an enum.
	template<typename T>
	struct TPrintfArg<T, std::enable_if_t<std::is_enum_v<T>>> { using Type = std::underlying_type_t<T>; };

	std::wstring Data;
};

// The pointer belongs to Str and is valid only while Str lives and is not modified.
inline const TCHAR* ToCStr(const FString& Str) { return *Str; }

// Conversion helpers between the engine's wide strings and UTF-8 for the outside world.
namespace UE::String
{
	CORE_API std::string ToUtf8(const TCHAR* Str);
	CORE_API FString FromUtf8(const char* Str, int32 Len = -1);
}

// Only declared for the general case: an FString or int32 argument picks the plain overloads
// below, which are preferred to the template.
template<typename T>
inline FString LexToString(const T& Value);
inline FString LexToString(const FString& Value) { return Value; }
inline FString LexToString(int32 Value) { return FString::FromInt(Value); }
