/*
 * Builds FText values as handles to shared, constant data, so copies of a text can share one
 * block. Literals keep a namespace, key and source, while plain strings, numbers and Format
 * results go through FromString and are marked culture invariant. Number formatting follows
 * English conventions whatever culture is passed. FormatInteger handles sign, padding and grouping
 * for whole numbers and for the integral part of doubles.
 */
#include "Internationalization/Text.h"
#include "Internationalization/Internationalization.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace
{
	// English digit grouping: 1234567 -> "1,234,567".
	FString GroupDigits(const FString& Digits, bool bUseGrouping)
	{
		if (!bUseGrouping || Digits.Len() <= 3)
		{
			return Digits;
		}
		FString Result;
		// Lead is the size of the short first group. Seven digits give 1, so commas go before
		// indices 1 and 4; when Lead is 0, the Index > 0 test prevents a leading comma.
		const int32 Lead = Digits.Len() % 3;
		for (int32 Index = 0; Index < Digits.Len(); ++Index)
		{
			if (Index > 0 && (Index - Lead) % 3 == 0)
			{
				Result += TEXT(",");
			}
			Result += Digits[Index];
		}
		return Result;
	}

	FString FormatInteger(int64 Value, const FNumberFormattingOptions& Options)
	{
		const bool bNegative = Value < 0;
		// Negating the smallest int64 directly would overflow. Adding 1 first avoids that: -5
		// becomes 4, then 5 as unsigned.
		const uint64 Magnitude = bNegative ? static_cast<uint64>(-(Value + 1)) + 1 : static_cast<uint64>(Value);
		FString Digits = FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Magnitude));
		// Padding comes before grouping, so 42 with six minimum digits becomes "000,042".
		while (Digits.Len() < Options.MinimumIntegralDigits)
		{
			Digits = FString(TEXT("0")) + Digits;
		}
		return (bNegative ? FString(TEXT("-")) : FString()) + GroupDigits(Digits, Options.UseGrouping);
	}
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultNoGrouping()
{
	static const FNumberFormattingOptions Options = FNumberFormattingOptions().SetUseGrouping(false);
	return Options;
}

// Default texts share the empty text's data instead of allocating their own.
FText::FText()
	: Data(GetEmpty().Data)
{
}

const FText& FText::GetEmpty()
{
	// This has to use the constructor that takes data; the default one calls GetEmpty and would
	// re-enter this initialisation.
	static const FText Empty(std::make_shared<const FTextData>());
	return Empty;
}

FText FText::FromString(const FString& String)
{
	FTextData NewData;
	NewData.Source = String;
	NewData.Display = String;
	NewData.bFromString = true;
	return FText(std::make_shared<const FTextData>(std::move(NewData)));
}

FText FText::FromString(FString&& String)
{
	// The cast selects the const overload; without it the named parameter's intent could be lost
	// in a later edit that moves it, and the call would return here.
	return FromString(static_cast<const FString&>(String));
}

FText FText::AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* String)
{
	FTextData NewData;
	NewData.Namespace = FString(Namespace);
	NewData.Key = FString(Key);
	NewData.Source = FString(String);
	// The display text starts as the source string; no translation is looked up here.
	NewData.Display = NewData.Source;
	return FText(std::make_shared<const FTextData>(std::move(NewData)));
}

FText FText::AsNumber(int32 Val, const FNumberFormattingOptions* const Options, const FCulturePtr& TargetCulture)
{
	return AsNumber(static_cast<int64>(Val), Options, TargetCulture);
}

FText FText::AsNumber(int64 Val, const FNumberFormattingOptions* const Options, const FCulturePtr&)
{
	return FromString(FormatInteger(Val, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()));
}

FText FText::AsNumber(double Val, const FNumberFormattingOptions* const InOptions, const FCulturePtr&)
{
	const FNumberFormattingOptions& Options = InOptions ? *InOptions : FNumberFormattingOptions::DefaultWithGrouping();
	// Infinity and NaN must leave before the cast to int64 below, which is undefined for them.
	if (!std::isfinite(Val))
	{
		return FromString(std::isnan(Val) ? FString(TEXT("NaN")) : FString(Val < 0 ? TEXT("-Infinity") : TEXT("Infinity")));
	}
	const double Scale = std::pow(10.0, Options.MaximumFractionalDigits);
	// Rounding before the split lets a carry reach the integral part: 0.9996 with three digits
	// becomes 1 and a zero fraction, not 0 and "1.000".
	const double Rounded = std::round(std::fabs(Val) * Scale) / Scale;
	const double IntegralPart = std::floor(Rounded);
	FString Result = FormatInteger(static_cast<int64>(IntegralPart), Options);
	// The integral part is formatted without a sign, so it is added here. Testing Rounded keeps a
	// tiny negative value from showing as "-0".
	if (Val < 0 && Rounded > 0)
	{
		Result = FString(TEXT("-")) + Result;
	}
	FString Fraction = FString::Printf(TEXT("%.*f"), Options.MaximumFractionalDigits, Rounded - IntegralPart);
	int32 Dot = INDEX_NONE;
	// With zero fractional digits the printed text has no dot, and nothing is appended.
	if (Fraction.FindChar(L'.', Dot))
	{
		Fraction = Fraction.Mid(Dot + 1);
		int32 Keep = Fraction.Len();
		// With three digits at most, 2.5 prints "500", which is cut to "5", or to "50" when at
		// least two digits are required.
		while (Keep > Options.MinimumFractionalDigits && Fraction[Keep - 1] == L'0')
		{
			--Keep;
		}
		if (Keep > 0)
		{
			Result += TEXT(".");
			Result += Fraction.Left(Keep);
		}
	}
	return FromString(Result);
}

FText FText::Format(const FTextFormat& Fmt, const FFormatOrderedArguments& Arguments)
{
	const FString& Pattern = Fmt.GetSourceText().ToString();
	FString Result;
	// The pattern is read once from left to right and arguments go straight to the result, so
	// braces inside an argument are not expanded.
	for (int32 Index = 0; Index < Pattern.Len(); ++Index)
	{
		const TCHAR Char = Pattern[Index];
		// A backtick escapes the next character, as in the engine's format syntax.
		if (Char == L'`' && Index + 1 < Pattern.Len())
		{
			Result += Pattern[++Index];
			continue;
		}
		if (Char == L'{')
		{
			int32 Close = Index + 1;
			while (Close < Pattern.Len() && Pattern[Close] >= L'0' && Pattern[Close] <= L'9')
			{
				++Close;
			}
			// Only digits between braces form a placeholder; "{}" and "{name}" are copied as
			// ordinary text.
			if (Close > Index + 1 && Close < Pattern.Len() && Pattern[Close] == L'}')
			{
				const int32 ArgIndex = static_cast<int32>(std::wcstol(*Pattern.Mid(Index + 1, Close - Index - 1), nullptr, 10));
				if (Arguments.IsValidIndex(ArgIndex))
				{
					Result += Arguments[ArgIndex].ToFormattedString();
				}
				else
				{
					// An index with no argument leaves the placeholder visible, so "{5}" stays
					// "{5}".
					Result += Pattern.Mid(Index, Close - Index + 1);
				}
				// The loop's own increment then steps past the closing brace.
				Index = Close;
				continue;
			}
		}
		Result += Char;
	}
	return FromString(Result);
}

FText FText::Format(const FTextFormat& Fmt, FFormatOrderedArguments&& Arguments)
{
	return Format(Fmt, static_cast<const FFormatOrderedArguments&>(Arguments));
}

const FString& FText::ToString() const
{
	return Data->Display;
}

bool FText::IsCultureInvariant() const
{
	return Data->bFromString;
}

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey)
{
	// The literal comes first in this signature but last in the call; all three share a type, so a
	// mix-up would compile.
	return FText::AsLocalizable_Advanced(InNamespace, InKey, InTextLiteral);
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	return Text.Data->Namespace;
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Data->Key;
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	// The pointer refers into the text's shared data, so it must not outlive the last FText
	// holding that data.
	return &Text.Data->Source;
}

const FString& FTextInspector::GetDisplayString(const FText& Text)
{
	return Text.Data->Display;
}
