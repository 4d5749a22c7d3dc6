/*
 * Wraps std::optional in the engine's naming and adds a check to access, so that reading an empty
 * value is caught by the assertion.
 */
#pragma once

#include <optional>
#include "Misc/AssertionMacros.h"

template<typename T>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const T& InValue) : Value(InValue) {}
	TOptional(T&& InValue) : Value(std::move(InValue)) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return IsSet(); }

	/* The * and -> operators come through here and so share the check. */
	const T& GetValue() const { check(IsSet()); return *Value; }
	T& GetValue() { check(IsSet()); return *Value; }
	/* Returns a reference, possibly to DefaultValue itself; do not keep it when the default was a
	   temporary. */
	const T& Get(const T& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }
	const T* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }
	T* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	const T& operator*() const { return GetValue(); }
	T& operator*() { return GetValue(); }
	const T* operator->() const { return &GetValue(); }
	T* operator->() { return &GetValue(); }

	/* Destroys any value already held before building the new one. */
	template<typename... ArgTypes>
	T& Emplace(ArgTypes&&... Args) { return Value.emplace(std::forward<ArgTypes>(Args)...); }
	void Reset() { Value.reset(); }

	/* Two empty optionals are equal; an empty one never equals a set one. */
	bool operator==(const TOptional& Other) const { return Value == Other.Value; }
	bool operator!=(const TOptional& Other) const { return !(*this == Other); }

private:
	std::optional<T> Value;
};
