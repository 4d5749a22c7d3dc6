#pragma once

#include <type_traits>
#include <utility>
#include "HAL/Platform.h"

template<typename T>
constexpr std::remove_reference_t<T>&& MoveTemp(T&& Value) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Value);
}

template<typename T>
constexpr T&& Forward(std::remove_reference_t<T>& Value) noexcept
{
	return static_cast<T&&>(Value);
}

template<typename T>
constexpr T&& Forward(std::remove_reference_t<T>&& Value) noexcept
{
	return static_cast<T&&>(Value);
}

template<typename T>
inline void Swap(T& A, T& B)
{
	std::swap(A, B);
}

template<typename T, SIZE_T N>
constexpr SIZE_T UE_ARRAY_COUNT_HELPER(T (&)[N]) { return N; }
#define UE_ARRAY_COUNT(Array) (::UE_ARRAY_COUNT_HELPER(Array))

// Base of types that must not be copied.
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};

// Sets a variable for the lifetime of the guard and puts the old value back at its end.
template<typename RefType, typename AssignedType = RefType>
struct TGuardValue : private FNoncopyable
{
	[[nodiscard]] TGuardValue(RefType& ReferenceValue, const AssignedType& NewValue)
		: RefValue(ReferenceValue)
		, OriginalValue(ReferenceValue)
	{
		RefValue = NewValue;
	}
	~TGuardValue()
	{
		RefValue = OriginalValue;
	}

private:
	RefType& RefValue;
	AssignedType OriginalValue;
};
