#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "GenericPlatform/GenericApplication.h"
#include "InputCoreTypes.h"

// A key with the modifiers that must be held with it. Modifiers are named without their side:
// either Control key makes bCtrl.
USTRUCT(BlueprintType)
struct FInputChord
{
	GENERATED_USTRUCT_BODY()

	FKey Key;
	uint32 bShift : 1;
	uint32 bCtrl : 1;
	uint32 bAlt : 1;
	uint32 bCmd : 1;

	FInputChord()
		: bShift(false), bCtrl(false), bAlt(false), bCmd(false)
	{
	}

	FInputChord(const FKey InKey)
		: Key(InKey), bShift(false), bCtrl(false), bAlt(false), bCmd(false)
	{
	}

	FInputChord(const FKey InKey, const EModifierKey::Type InModifierKeys)
		: Key(InKey)
		, bShift((InModifierKeys & EModifierKey::Shift) != 0)
		, bCtrl((InModifierKeys & EModifierKey::Control) != 0)
		, bAlt((InModifierKeys & EModifierKey::Alt) != 0)
		, bCmd((InModifierKeys & EModifierKey::Command) != 0)
	{
	}

	FInputChord(const EModifierKey::Type InModifierKeys, const FKey InKey)
		: FInputChord(InKey, InModifierKeys)
	{
	}

	// The order is Shift, Ctrl, Alt, Cmd, unlike EModifierKey::FromBools.
	FInputChord(const FKey InKey, const bool bInShift, const bool bInCtrl, const bool bInAlt, const bool bInCmd)
		: Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}

	FInputChord(const FInputChord& Other) = default;
	FInputChord(FInputChord&& Other) = default;
	FInputChord& operator=(const FInputChord& Other) = default;
	FInputChord& operator=(FInputChord&& Other) = default;

	// Both chords name the same key (by name) and the same four modifiers.
	bool operator==(const FInputChord& Other) const
	{
		return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
	}
	bool operator!=(const FInputChord& Other) const { return !(*this == Other); }

	// A key that is not itself a modifier, plus any modifiers.
	bool IsValidChord() const { return Key.IsValid() && !Key.IsModifierKey(); }
	bool HasAnyModifierKeys() const { return bShift || bCtrl || bAlt || bCmd; }
	bool NeedsShift() const { return bShift; }
	bool NeedsControl() const { return bCtrl; }
	bool NeedsAlt() const { return bAlt; }
	bool NeedsCommand() const { return bCmd; }

	void Set(const FInputChord& InTemplate) { *this = InTemplate; }

	// "Ctrl+Shift+B"; empty for an invalid chord.
	SLATE_API FText GetInputText(const bool bLongDisplayName = true) const;
	SLATE_API FText GetKeyText(const bool bLongDisplayName = true) const;

	friend uint32 GetTypeHash(const FInputChord& Chord)
	{
		return GetTypeHash(Chord.Key) ^ (Chord.bShift | (Chord.bCtrl << 1) | (Chord.bAlt << 2) | (Chord.bCmd << 3));
	}
};
