/*
 * Loads values by copying bytes out of an array held by reference, so the array must outlive the
 * reader.
 */
#pragma once

#include "Serialization/MemoryArchive.h"

class FMemoryReader : public FMemoryArchive
{
public:
	explicit FMemoryReader(const TArray<uint8>& InBytes, bool bIsPersistent = false)
		: Bytes(InBytes)
	{
		(void)bIsPersistent;
		ArIsLoading = true;
	}

	virtual void Serialize(void* Data, int64 Num) override
	{
		if (Num <= 0)
		{
			return;
		}
		/* A failed read leaves the offset alone: at offset 6 of 8 bytes, asking for 4 yields four
		   zeros. */
		if (Offset + Num > Bytes.Num())
		{
			SetError();
			std::memset(Data, 0, static_cast<size_t>(Num));
			return;
		}
		std::memcpy(Data, Bytes.GetData() + Offset, static_cast<size_t>(Num));
		Offset += Num;
	}

	int64 TotalSize() const { return Bytes.Num(); }

private:
	const TArray<uint8>& Bytes;
};
