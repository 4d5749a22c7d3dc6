#pragma once

#include "Containers/UnrealString.h"
#include "UObject/UnrealNames.h"

// An index into a global table of unique strings. Comparison ignores case; the spelling of the
// first use is kept for display.
class FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName) {}
	FName(const WIDECHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	bool IsNone() const { return Index == 0; }
	bool IsValid() const { return true; }
	int32 GetComparisonIndex() const { return Index; }

	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	bool operator==(EName) const { return Index == 0; }
	bool IsEqual(const FName& Other) const { return Index == Other.Index; }
	// Orders by the names' text, ignoring case.
	int32 Compare(const FName& Other) const;
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }

	friend uint32 GetTypeHash(const FName& Name) { return static_cast<uint32>(Name.Index); }

private:
	// Stand-in only: duplication reads and writes names by index through FNameIndexAccess.
	friend struct FNameIndexAccess;
	int32 Index = 0;
};

inline FString LexToString(const FName& Name) { return Name.ToString(); }
