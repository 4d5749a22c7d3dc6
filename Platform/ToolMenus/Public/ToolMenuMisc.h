/*
 * Describes where a section or entry wants to stand among its siblings and what happens if the
 * sibling it names is absent. These are only requests, carried out when a menu is generated.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// Where a section or an entry goes among its siblings.
UENUM(BlueprintType)
enum class EToolMenuInsertType : uint8
{
	Default,
	Before,
	After,
	First,
	Last,
};

// What happens when the sibling an insertion refers to is missing.
UENUM(BlueprintType)
enum class EToolMenuInsertFallback : uint8
{
	Ignore,
	// Generation treats Default and Last alike: the item goes behind those already placed, ahead
	// of siblings positioned Last.
	Default,
	First,
	Last,
};

USTRUCT(BlueprintType)
struct FToolMenuInsert
{
	GENERATED_BODY()

	FToolMenuInsert() = default;
	FToolMenuInsert(FName InName, EToolMenuInsertType InPosition) : Name(InName), Position(InPosition) {}
	FToolMenuInsert(FName InName, EToolMenuInsertType InPosition, EToolMenuInsertFallback InFallback) : Name(InName), Position(InPosition), Fallback(InFallback) {}

	bool operator==(const FToolMenuInsert& Other) const { return Name == Other.Name && Position == Other.Position && Fallback == Other.Fallback; }
	bool operator!=(const FToolMenuInsert& Other) const { return !(*this == Other); }

	bool IsDefault() const { return Position == EToolMenuInsertType::Default; }
	bool IsBeforeOrAfter() const { return Position == EToolMenuInsertType::Before || Position == EToolMenuInsertType::After; }

	// The sibling to stand next to; generation reads it only for Before and After.
	FName Name;
	EToolMenuInsertType Position = EToolMenuInsertType::Default;
	EToolMenuInsertFallback Fallback = EToolMenuInsertFallback::Default;
};
