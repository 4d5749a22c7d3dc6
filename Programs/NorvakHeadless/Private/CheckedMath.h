#pragma once

#include <cstddef>

// Sizes and offsets from files are checked in arithmetic that cannot wrap: a sum or product that
// does not fit reports false instead of a small wrong number.
namespace NorvakHeadless
{
	[[nodiscard]] inline bool CheckedAdd(size_t A, size_t B, size_t& Out) { return !__builtin_add_overflow(A, B, &Out); }
	[[nodiscard]] inline bool CheckedMultiply(size_t A, size_t B, size_t& Out) { return !__builtin_mul_overflow(A, B, &Out); }

	// Whether [Offset, Offset + Length) lies inside Size bytes.
	[[nodiscard]] inline bool IsRangeInside(size_t Offset, size_t Length, size_t Size) { return Offset <= Size && Length <= Size - Offset; }
}
