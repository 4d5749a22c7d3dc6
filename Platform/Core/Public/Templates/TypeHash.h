/*
 * Supplies the 32-bit hashes that engine types combine and that std containers reach through
 * FEngineTypeHasher.
 */
#pragma once

#include <functional>
#include <type_traits>
#include "HAL/Platform.h"

inline uint32 HashCombine(uint32 A, uint32 C)
{
	return A ^ (C + 0x9e3779b9u + (A << 6) + (A >> 2));
}

inline uint32 HashCombineFast(uint32 A, uint32 B)
{
	return HashCombine(A, B);
}

// Drops the low four bits, which alignment often leaves zero, and folds in the upper half:
// 0x100000020 becomes 0x10000002 ^ 1 = 0x10000003.
inline uint32 PointerHash(const void* Key)
{
	const UPTRINT Value = reinterpret_cast<UPTRINT>(Key);
	return static_cast<uint32>((Value >> 4) ^ (Value >> 32));
}

template<typename T>
inline std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, uint32> GetTypeHash(T Value)
{
	return static_cast<uint32>(std::hash<T>{}(Value));
}

template<typename T>
inline uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

// Lets std containers hash engine types through their GetTypeHash overloads.
struct FEngineTypeHasher
{
	template<typename T>
	size_t operator()(const T& Value) const
	{
		return static_cast<size_t>(GetTypeHash(Value));
	}
};
