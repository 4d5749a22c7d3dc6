/*
 * Represents display text as a light handle to constant data that copies share. Formatting turns
 * each argument into a text value, gathers them in order in an array and passes that array on with
 * the pattern. Numbers go through AsNumber, where options control grouping and digits.
 * FTextInspector reads the namespace, key and source that FText keeps private.
 */
#pragma once

#include <memory>
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/Optional.h"
#include "UObject/NameTypes.h"

struct FNumberFormattingOptions
{
	bool UseGrouping = true;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 324;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	// The setters return the object itself so that calls can be chained.
	FNumberFormattingOptions& SetUseGrouping(bool bValue) { UseGrouping = bValue; return *this; }
	FNumberFormattingOptions& SetMinimumFractionalDigits(int32 Value) { MinimumFractionalDigits = Value; return *this; }
	FNumberFormattingOptions& SetMaximumFractionalDigits(int32 Value) { MaximumFractionalDigits = Value; return *this; }
	static const FNumberFormattingOptions& DefaultWithGrouping();
	static const FNumberFormattingOptions& DefaultNoGrouping();
};

// A declaration is enough here, since std::shared_ptr can hold an incomplete type.
class FCulture;
using FCulturePtr = std::shared_ptr<FCulture>;
class FFormatArgumentValue;
using FFormatOrderedArguments = TArray<FFormatArgumentValue>;

// Localisable text. The stand-in knows one culture (English) and shows the source text; the
// namespace and key stay inspectable through FTextInspector.
class FText
{
public:
	FText();

	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name) { return FromString(Name.ToString()); }
	static FText AsCultureInvariant(const FString& String) { return FromString(String); }
	static FText AsLocalizable_Advanced(const TCHAR* Namespace, const TCHAR* Key, const TCHAR* String);
	static FText AsLocalizable_Advanced(const FString& Namespace, const FString& Key, const FString& String)
	{
		return AsLocalizable_Advanced(*Namespace, *Key, *String);
	}
	static FText AsNumber(int32 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(int64 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	// Widened to int64 so that large values stay positive: 4000000000 does not fit an int32.
	static FText AsNumber(uint32 Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr) { return AsNumber(static_cast<int64>(Val), Options, TargetCulture); }
	static FText AsNumber(double Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr);
	static FText AsNumber(float Val, const FNumberFormattingOptions* const Options = nullptr, const FCulturePtr& TargetCulture = nullptr) { return AsNumber(static_cast<double>(Val), Options, TargetCulture); }
	static const FText& GetEmpty();

	static FText Format(const class FTextFormat& Fmt, const FFormatOrderedArguments& Arguments);
	static FText Format(const class FTextFormat& Fmt, FFormatOrderedArguments&& Arguments);
	template<typename... ArgTypes>
	static FText Format(const class FTextFormat& Fmt, ArgTypes&&... Args);
	template<typename... ArgTypes>
	static FText FormatOrdered(const class FTextFormat& Fmt, ArgTypes&&... Args) { return Format(Fmt, std::forward<ArgTypes>(Args)...); }

	const FString& ToString() const;
	bool IsEmpty() const { return ToString().IsEmpty(); }
	bool IsEmptyOrWhitespace() const { return ToString().TrimStartAndEnd().IsEmpty(); }
	// Compares the displayed characters, case included, and ignores namespace and key.
	bool EqualTo(const FText& Other) const { return ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive); }
	// Compares the shared pointer, not the characters: copies of one text are identical, while two
	// texts made separately can be equal without being identical.
	bool IdenticalTo(const FText& Other) const { return Data == Other.Data; }
	bool IsCultureInvariant() const;

private:
	friend class FTextInspector;
	friend class FInternationalization;
	struct FTextData
	{
		// Optional, so that having no namespace can be told from having an empty one.
		TOptional<FString> Namespace;
		TOptional<FString> Key;
		FString Source;
		FString Display;
		bool bFromString = false;
	};
	explicit FText(std::shared_ptr<const FTextData> InData) : Data(std::move(InData)) {}

	// The data is const because several texts may point at it; a different text needs new data,
	// not an edit in place.
	std::shared_ptr<const FTextData> Data;
};

// A value for one {N} argument of a text format.
class FFormatArgumentValue
{
public:
	FFormatArgumentValue() : Text(FText::GetEmpty()) {}
	FFormatArgumentValue(const FText& InText) : Text(InText) {}
	FFormatArgumentValue(const FString& InString) : Text(FText::FromString(InString)) {}
	// A number becomes text here with the default options. For other digits or grouping, call
	// FText::AsNumber and pass the resulting text instead.
	FFormatArgumentValue(int32 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(int64 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(uint32 Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(float Value) : Text(FText::AsNumber(Value)) {}
	FFormatArgumentValue(double Value) : Text(FText::AsNumber(Value)) {}

	FString ToFormattedString() const { return Text.ToString(); }

private:
	FText Text;
};

// The constructor is implicit, so an FText can be passed wherever a format is expected; an FString
// has to go through FromString.
class FTextFormat
{
public:
	FTextFormat(const FText& InText) : Pattern(InText) {}
	static FTextFormat FromString(const FString& InString) { return FTextFormat(FText::FromString(InString)); }
	const FText& GetSourceText() const { return Pattern; }

private:
	FText Pattern;
};

// Defined down here because the body needs the complete FFormatArgumentValue type.
template<typename... ArgTypes>
FText FText::Format(const FTextFormat& Fmt, ArgTypes&&... Args)
{
	// The comma fold adds from left to right, so the first argument lands at index 0 and the
	// second at 1. With no arguments the array stays empty.
	FFormatOrderedArguments Arguments;
	(Arguments.Add(FFormatArgumentValue(std::forward<ArgTypes>(Args))), ...);
	// The move is needed to pick the overload taking an rvalue array. A non-const lvalue would
	// match this template better, and the array would be treated as a single argument.
	return Format(Fmt, std::move(Arguments));
}

// A friend of FText, which keeps these lookups out of the interface of FText itself.
class FTextInspector
{
public:
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	static const FString* GetSourceString(const FText& Text);
	static const FString& GetDisplayString(const FText& Text);

private:
	// The members are static, so no object is ever needed.
	FTextInspector() = delete;
};
