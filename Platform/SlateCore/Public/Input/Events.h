/*
 * Carries keyboard and focus input to widget handlers as small values. The shared input base holds
 * the modifiers, user and repeat flag; key and character events pass these up to it and add what
 * was pressed or typed. Code that has just the base can ask the virtual functions for a
 * description and a kind. There are no setters, so the details are fixed at construction unless a
 * whole event is assigned over another.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "InputCoreTypes.h"
#include "GenericPlatform/GenericApplication.h"

// Why a widget gained or lost the keyboard focus.
enum class EFocusCause : uint8
{
	Mouse,
	Navigation,
	// The default cause, both for a default-constructed focus event and for the focus requests
	// made on FReply.
	SetDirectly,
	Cleared,
	OtherWidgetLostFocus,
	WindowActivate,
};

// Stands apart from FInputEvent, so a focus change carries no modifier keys and no repeat flag.
USTRUCT(BlueprintType)
struct FFocusEvent
{
	GENERATED_USTRUCT_BODY()

	FFocusEvent() = default;
	FFocusEvent(const EFocusCause InCause, uint32 InUserIndex) : Cause(InCause), UserIndex(InUserIndex) {}

	EFocusCause GetCause() const { return Cause; }
	uint32 GetUser() const { return UserIndex; }

private:
	EFocusCause Cause = EFocusCause::SetDirectly;
	uint32 UserIndex = 0;
};

// What every input event carries: the modifier keys held, the user, and whether the platform
// repeats a held key.
USTRUCT(BlueprintType)
struct FInputEvent
{
	GENERATED_USTRUCT_BODY()

	FInputEvent() = default;
	// The index arrives signed but is stored unsigned. Key and character events cast theirs to
	// int32 for this call and it is cast back here, so the value survives the round trip; a caller
	// passing -1 would get user 4294967295.
	FInputEvent(const FModifierKeysState& InModifierKeys, const int32 InUserIndex, const bool bInIsRepeat)
		: ModifierKeys(InModifierKeys)
		, bIsRepeat(bInIsRepeat)
		, UserIndex(static_cast<uint32>(InUserIndex))
	{
	}
	// Events are handled through base references. Copying a key event into a plain FInputEvent
	// would slice off its key and codes.
	virtual ~FInputEvent() = default;

	bool IsRepeat() const { return bIsRepeat; }
	// The modifier queries answer from the state captured with the event, not from the keyboard at
	// the time of the call. The plain form is true for either side of the keyboard; the left and
	// right forms tell them apart.
	bool IsShiftDown() const { return ModifierKeys.IsShiftDown(); }
	bool IsLeftShiftDown() const { return ModifierKeys.IsLeftShiftDown(); }
	bool IsRightShiftDown() const { return ModifierKeys.IsRightShiftDown(); }
	bool IsControlDown() const { return ModifierKeys.IsControlDown(); }
	bool IsLeftControlDown() const { return ModifierKeys.IsLeftControlDown(); }
	bool IsRightControlDown() const { return ModifierKeys.IsRightControlDown(); }
	bool IsAltDown() const { return ModifierKeys.IsAltDown(); }
	bool IsLeftAltDown() const { return ModifierKeys.IsLeftAltDown(); }
	bool IsRightAltDown() const { return ModifierKeys.IsRightAltDown(); }
	bool IsCommandDown() const { return ModifierKeys.IsCommandDown(); }
	bool IsLeftCommandDown() const { return ModifierKeys.IsLeftCommandDown(); }
	bool IsRightCommandDown() const { return ModifierKeys.IsRightCommandDown(); }
	bool AreCapsLocked() const { return ModifierKeys.AreCapsLocked(); }
	const FModifierKeysState& GetModifierKeys() const { return ModifierKeys; }
	uint32 GetUserIndex() const { return UserIndex; }

	// A plain input event has no description and is neither a pointer nor a key event; derived
	// types override the answers that differ for them.
	virtual FText ToText() const { return FText::GetEmpty(); }
	virtual bool IsPointerEvent() const { return false; }
	virtual bool IsKeyEvent() const { return false; }

protected:
	FModifierKeysState ModifierKeys;
	bool bIsRepeat = false;
	uint32 UserIndex = 0;
};

// A key going down or up. The character code is what the key types, 0 when it types nothing.
USTRUCT(BlueprintType)
struct FKeyEvent : public FInputEvent
{
	GENERATED_USTRUCT_BODY()

	FKeyEvent() = default;
	// The character code comes before the key code. Both are uint32, so swapping them compiles
	// without an error.
	FKeyEvent(const FKey InKey, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat, const uint32 InCharacterCode, const uint32 InKeyCode)
		: FInputEvent(InModifierKeys, static_cast<int32>(InUserIndex), bInIsRepeat)
		, Key(InKey)
		, CharacterCode(InCharacterCode)
		, KeyCode(InKeyCode)
	{
	}

	FKey GetKey() const { return Key; }
	uint32 GetCharacter() const { return CharacterCode; }
	uint32 GetKeyCode() const { return KeyCode; }

	// A display name is for people to read and may be localised; identify a key by comparing
	// GetKey().
	virtual FText ToText() const override { return Key.GetDisplayName(); }
	virtual bool IsKeyEvent() const override { return true; }

private:
	FKey Key;
	uint32 CharacterCode = 0;
	uint32 KeyCode = 0;
};

// A character typed, after the platform has turned key presses into text.
USTRUCT(BlueprintType)
struct FCharacterEvent : public FInputEvent
{
	GENERATED_USTRUCT_BODY()

	FCharacterEvent() = default;
	FCharacterEvent(const TCHAR InCharacter, const FModifierKeysState& InModifierKeys, const uint32 InUserIndex, const bool bInIsRepeat)
		: FInputEvent(InModifierKeys, static_cast<int32>(InUserIndex), bInIsRepeat)
		, Character(InCharacter)
	{
	}

	TCHAR GetCharacter() const { return Character; }

	// Gives the character as a one-letter text, so 'a' becomes "a". IsKeyEvent() is not overridden
	// in this type and stays false for typed characters.
	virtual FText ToText() const override { return FText::FromString(FString::Chr(Character)); }

private:
	TCHAR Character = 0;
};
