/*
 * Gives a binding an id that can be compared, hashed and reset, where 0 marks a handle that stands
 * for nothing.
 */
#pragma once

#include "HAL/Platform.h"

// Identifies one binding in a multicast delegate.
class FDelegateHandle
{
public:
	enum EGenerateNewHandleType
	{
		GenerateNewHandle
	};

	FDelegateHandle() = default;
	explicit FDelegateHandle(EGenerateNewHandleType) : ID(GenerateNewID()) {}

	bool IsValid() const { return ID != 0; }
	void Reset() { ID = 0; }
	bool operator==(const FDelegateHandle& Other) const { return ID == Other.ID; }
	bool operator!=(const FDelegateHandle& Other) const { return ID != Other.ID; }
	// Mixes the high half into the low one, so an ID of 0x100000002 hashes to 3.
	friend uint32 GetTypeHash(const FDelegateHandle& Handle) { return static_cast<uint32>(Handle.ID ^ (Handle.ID >> 32)); }

private:
	static CORE_API uint64 GenerateNewID();
	uint64 ID = 0;
};
