/*
 * Describes an edit to an object by the property that changed and the kind of change. Each kind is
 * a separate bit, so kinds can be combined and tested with a mask.
 */
#pragma once

#include "CoreMinimal.h"

class FProperty;

namespace EPropertyChangeType
{
	typedef uint32 Type;
	inline constexpr Type Unspecified = 1 << 0;
	inline constexpr Type ArrayAdd = 1 << 1;
	inline constexpr Type ValueSet = 1 << 2;
	inline constexpr Type Duplicate = 1 << 3;
	inline constexpr Type Interactive = 1 << 4;
	inline constexpr Type Redirected = 1 << 5;
	inline constexpr Type ArrayClear = 1 << 6;
	inline constexpr Type ArrayMove = 1 << 7;
	inline constexpr Type ToggleEditable = 1 << 8;
}

// What changed in an edit: no property at all means the whole object may have.
struct FPropertyChangedEvent
{
	// Both property fields start out equal; code that edits a nested value can set MemberProperty
	// afterwards.
	FPropertyChangedEvent(FProperty* InProperty, EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified)
		: Property(InProperty)
		, MemberProperty(InProperty)
		, ChangeType(InChangeType)
	{
	}

	FProperty* Property;
	FProperty* MemberProperty;
	EPropertyChangeType::Type ChangeType;
};
