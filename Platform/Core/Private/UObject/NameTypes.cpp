/*
 * Interns names in one process-wide table, so that a name is just an index into it. Constructing a
 * name looks up its ASCII-folded text and, unless only finding, adds a missing one; ToString reads
 * the spelling back. One mutex guards both containers, and entries are never removed, so an index
 * stays valid.
 */
#include "UObject/NameTypes.h"
#include "UObject/NameIndexAccess.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	struct FNameTable
	{
		std::mutex Mutex;
		std::vector<FString> Spellings{FString(TEXT("None"))};
		std::unordered_map<std::wstring, int32> IndexByFolded{{L"none", 0}};
	};

	FNameTable& GetNameTable()
	{
		// Never destroyed: names outlive every static that might still print one at exit.
		static FNameTable* Table = new FNameTable();
		return *Table;
	}

	std::wstring FoldAscii(const TCHAR* Name)
	{
		std::wstring Folded(Name);
		for (wchar_t& Char : Folded)
		{
			if (Char >= L'A' && Char <= L'Z')
			{
				Char = static_cast<wchar_t>(Char + (L'a' - L'A'));
			}
		}
		return Folded;
	}
}

FName::FName(const WIDECHAR* Name, EFindName FindType)
{
	if (!Name || !*Name)
	{
		return;
	}
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	std::wstring Folded = FoldAscii(Name);
	const auto It = Table.IndexByFolded.find(Folded);
	if (It != Table.IndexByFolded.end())
	{
		// The first spelling wins: after "Chair", the name "CHAIR" gets the same index and prints
		// as "Chair".
		Index = It->second;
		return;
	}
	if (FindType == FNAME_Find)
	{
		return;
	}
	// Taken before the push, the size is the new entry's slot.
	Index = static_cast<int32>(Table.Spellings.size());
	Table.Spellings.push_back(FString(Name));
	Table.IndexByFolded.emplace(std::move(Folded), Index);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
	: FName(Name ? *FString(Name) : nullptr, FindType)
{
}

FString FName::ToString() const
{
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	// Copied under the lock, because another thread's push_back may move the spellings.
	return Table.Spellings[static_cast<size_t>(Index)];
}

int32 FName::Compare(const FName& Other) const
{
	// Orders by text, not by index.
	return ToString().Compare(Other.ToString(), ESearchCase::IgnoreCase);
}

bool FNameIndexAccess::IsValidIndex(int32 Index)
{
	FNameTable& Table = GetNameTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	return Index >= 0 && static_cast<size_t>(Index) < Table.Spellings.size();
}
