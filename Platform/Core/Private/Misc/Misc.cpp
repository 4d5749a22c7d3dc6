/*
 * Supplies the undo globals, ids for delegate handles, random guids, and the archive operators for
 * names and strings. A name is written through the string operator, so both share one format: a
 * character count followed by the raw characters. Each operator serves loading and saving, and
 * asks the archive which one is going on.
 */
#include "CoreGlobals.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/Guid.h"
#include "Misc/ITransaction.h"
#include "Serialization/Archive.h"

#include <atomic>
#include <random>

ITransaction* GUndo = nullptr;
bool GIsTransacting = false;

uint64 FDelegateHandle::GenerateNewID()
{
	static std::atomic<uint64> NextID{1};
	// Ids start at 1, so 0 is not handed out, and the atomic increment keeps them distinct across
	// threads.
	return NextID.fetch_add(1);
}

FGuid FGuid::NewGuid()
{
	static std::mt19937_64 Generator{std::random_device{}()};
	FGuid Guid;
	// Draws again in the very unlikely case that the random bits form an invalid guid.
	do
	{
		const uint64 Low = Generator();
		const uint64 High = Generator();
		Guid = FGuid(static_cast<uint32>(Low), static_cast<uint32>(Low >> 32), static_cast<uint32>(High), static_cast<uint32>(High >> 32));
	} while (!Guid.IsValid());
	return Guid;
}

FArchive& FArchive::operator<<(FName& Value)
{
	FString Text = IsSaving() ? Value.ToString() : FString();
	*this << Text;
	if (IsLoading())
	{
		// An empty name is saved as the text "None" and has to come back as the default name.
		Value = Text.Equals(TEXT("None"), ESearchCase::IgnoreCase) ? FName() : FName(*Text);
	}
	return *this;
}

FArchive& FArchive::operator<<(FString& Value)
{
	int32 Len = Value.Len();
	*this << Len;
	if (IsLoading())
	{
		// The count comes from the archive and is checked before it sizes an allocation. A
		// negative count, or one above 268,435,456 characters, sets the archive's error and leaves
		// an empty string.
		if (Len < 0 || Len > (1 << 28))
		{
			SetError();
			Value.Empty();
			return *this;
		}
		std::wstring Chars(static_cast<size_t>(Len), L'\0');
		if (Len > 0)
		{
			Serialize(Chars.data(), static_cast<int64>(Len) * static_cast<int64>(sizeof(TCHAR)));
		}
		Value = FString(std::move(Chars));
	}
	else if (Len > 0)
	{
		// Serialize takes a mutable pointer because it also loads; when saving it only reads the
		// characters.
		Serialize(const_cast<TCHAR*>(*Value), static_cast<int64>(Len) * static_cast<int64>(sizeof(TCHAR)));
	}
	return *this;
}
