/*
 * Saves values by copying bytes into the caller's array, growing it when a write passes its end.
 */
#pragma once

#include "Serialization/MemoryArchive.h"

class FMemoryWriter : public FMemoryArchive
{
public:
	explicit FMemoryWriter(TArray<uint8>& InBytes, bool bIsPersistent = false)
		: Bytes(InBytes)
	{
		(void)bIsPersistent;
		ArIsSaving = true;
	}

	virtual void Serialize(void* Data, int64 Num) override
	{
		if (Num <= 0)
		{
			return;
		}
		/* Writing 4 bytes at offset 6 of 8 grows the array to 10; earlier offsets overwrite. */
		const int64 End = Offset + Num;
		if (End > Bytes.Num())
		{
			Bytes.SetNum(static_cast<int32>(End), EAllowShrinking::No);
		}
		std::memcpy(Bytes.GetData() + Offset, Data, static_cast<size_t>(Num));
		Offset = End;
	}

private:
	TArray<uint8>& Bytes;
};
