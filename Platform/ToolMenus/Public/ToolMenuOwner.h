/*
 * Identifies an owner by name or by pointer, so that its registrations can be found again and
 * removed together. The pointer is only compared and hashed here, not dereferenced.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// Who registered a menu, section or entry: a name, or a pointer such as a module instance. One
// call unregisters everything of an owner.
USTRUCT(BlueprintType)
struct FToolMenuOwner
{
	GENERATED_BODY()

	FToolMenuOwner() = default;
	FToolMenuOwner(void* InPointer) : ValuePointer(InPointer), ValueType(EValueType::Pointer) {}
	FToolMenuOwner(const WIDECHAR* InValue) : ValueName(InValue), ValueType(EValueType::Name) {}
	FToolMenuOwner(const ANSICHAR* InValue) : ValueName(InValue), ValueType(EValueType::Name) {}
	FToolMenuOwner(const FName InValue) : ValueName(InValue), ValueType(EValueType::Name) {}

	// Looks at the kind, not the value, so an owner made from NAME_None still counts as set.
	bool IsSet() const { return ValueType != EValueType::None; }
	FName TryGetName() const { return ValueType == EValueType::Name ? ValueName : FName(); }

	bool operator==(const FToolMenuOwner& Other) const
	{
		// Comparing the kind as well keeps a name owner from equalling a pointer owner or an unset
		// one.
		return ValueType == Other.ValueType && ValueName == Other.ValueName && ValuePointer == Other.ValuePointer;
	}
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FToolMenuOwner& Owner)
	{
		return GetTypeHash(Owner.ValueName) ^ PointerHash(Owner.ValuePointer);
	}

private:
	enum class EValueType : uint8
	{
		None,
		Name,
		Pointer,
	};

	FName ValueName;
	void* ValuePointer = nullptr;
	EValueType ValueType = EValueType::None;
};
