/*
 * Holds a 128-bit identifier as four words, with all zeros meaning none, and makes it comparable,
 * printable and hashable.
 */
#pragma once

#include "Containers/UnrealString.h"

struct FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	FGuid() = default;
	FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	CORE_API static FGuid NewGuid();
	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }
	/* Each word is padded to eight digits, so the text always has 32: words 1, 2, 3, 4 give
	   00000001000000020000000300000004. */
	FString ToString() const { return FString::Printf(TEXT("%08X%08X%08X%08X"), A, B, C, D); }
	bool operator==(const FGuid& Other) const { return A == Other.A && B == Other.B && C == Other.C && D == Other.D; }
	bool operator!=(const FGuid& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FGuid& Guid) { return Guid.A ^ Guid.B ^ Guid.C ^ Guid.D; }
};
