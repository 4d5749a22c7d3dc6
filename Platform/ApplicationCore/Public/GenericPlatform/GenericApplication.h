/*
 * Describes held modifier keys in two forms: a bit mask that ignores sides, and a snapshot that
 * records left and right keys separately. FromBools builds a mask from separate flags, and
 * AreModifersDown is where a mask meets a snapshot. The snapshot gets its values from the
 * constructor and has no setters, so a change in key state means building a new object. The
 * combined queries are worked out from the side flags on each call, so they cannot disagree with
 * them.
 */
#pragma once

#include "CoreMinimal.h"

// Modifier keys as bit flags, for chords that name modifiers without telling left from right.
namespace EModifierKey
{
	// A plain integer type lets flags be joined with | and passed on without a cast, which a
	// scoped enum would not allow.
	typedef uint8 Type;

	inline constexpr Type None = 0;
	inline constexpr Type Control = 1 << 0;
	inline constexpr Type Alt = 1 << 1;
	inline constexpr Type Shift = 1 << 2;
	inline constexpr Type Command = 1 << 3;

	// The order is Control, Alt, Shift, Command, unlike the chord constructor's Shift first.
	inline EModifierKey::Type FromBools(const bool bControl, const bool bAlt, const bool bShift, const bool bCommand)
	{
		// Each true argument adds its own bit: Control and Shift together give 1 | 4 = 5, and no
		// true argument leaves None.
		EModifierKey::Type ModifierMask = EModifierKey::None;
		if (bControl)
		{
			ModifierMask |= EModifierKey::Control;
		}
		if (bAlt)
		{
			ModifierMask |= EModifierKey::Alt;
		}
		if (bShift)
		{
			ModifierMask |= EModifierKey::Shift;
		}
		if (bCommand)
		{
			ModifierMask |= EModifierKey::Command;
		}
		return ModifierMask;
	}
}

// Which modifier keys were held when an input event happened, each side apart.
class FModifierKeysState
{
public:
	// Nine adjacent bools compile in whatever order they are passed. The order is left before
	// right for Shift, Control, Alt and Command, with Caps Lock last.
	FModifierKeysState(const bool bInIsLeftShiftDown,
		const bool bInIsRightShiftDown,
		const bool bInIsLeftControlDown,
		const bool bInIsRightControlDown,
		const bool bInIsLeftAltDown,
		const bool bInIsRightAltDown,
		const bool bInIsLeftCommandDown,
		const bool bInIsRightCommandDown,
		const bool bInAreCapsLocked)
		: bIsLeftShiftDown(bInIsLeftShiftDown)
		, bIsRightShiftDown(bInIsRightShiftDown)
		, bIsLeftControlDown(bInIsLeftControlDown)
		, bIsRightControlDown(bInIsRightControlDown)
		, bIsLeftAltDown(bInIsLeftAltDown)
		, bIsRightAltDown(bInIsRightAltDown)
		, bIsLeftCommandDown(bInIsLeftCommandDown)
		, bIsRightCommandDown(bInIsRightCommandDown)
		, bAreCapsLocked(bInAreCapsLocked)
	{
	}

	FModifierKeysState()
		: FModifierKeysState(false, false, false, false, false, false, false, false, false)
	{
	}

	bool IsShiftDown() const { return bIsLeftShiftDown || bIsRightShiftDown; }
	bool IsLeftShiftDown() const { return bIsLeftShiftDown; }
	bool IsRightShiftDown() const { return bIsRightShiftDown; }
	bool IsControlDown() const { return bIsLeftControlDown || bIsRightControlDown; }
	bool IsLeftControlDown() const { return bIsLeftControlDown; }
	bool IsRightControlDown() const { return bIsRightControlDown; }
	bool IsAltDown() const { return bIsLeftAltDown || bIsRightAltDown; }
	bool IsLeftAltDown() const { return bIsLeftAltDown; }
	bool IsRightAltDown() const { return bIsRightAltDown; }
	bool IsCommandDown() const { return bIsLeftCommandDown || bIsRightCommandDown; }
	bool IsLeftCommandDown() const { return bIsLeftCommandDown; }
	bool IsRightCommandDown() const { return bIsRightCommandDown; }
	bool AreCapsLocked() const { return bAreCapsLocked; }

	// True when every modifier in the mask is held (either side); others may be held too.
	bool AreModifersDown(EModifierKey::Type ModiferKeys) const
	{
		// Starting from true means that an empty mask is satisfied even when no key is held. With
		// mask 5, Shift and Control must both be down, while Alt and Command are not looked at.
		bool bAllModifersDown = true;
		if ((ModiferKeys & EModifierKey::Shift) == EModifierKey::Shift)
		{
			bAllModifersDown &= IsShiftDown();
		}
		if ((ModiferKeys & EModifierKey::Control) == EModifierKey::Control)
		{
			bAllModifersDown &= IsControlDown();
		}
		if ((ModiferKeys & EModifierKey::Alt) == EModifierKey::Alt)
		{
			bAllModifersDown &= IsAltDown();
		}
		if ((ModiferKeys & EModifierKey::Command) == EModifierKey::Command)
		{
			bAllModifersDown &= IsCommandDown();
		}
		return bAllModifersDown;
	}

	// Caps Lock is not counted, so a state with only Caps Lock on returns false.
	bool AnyModifiersDown() const { return IsShiftDown() || IsControlDown() || IsAltDown() || IsCommandDown(); }

private:
	// One-bit fields let the nine flags share a single 16-bit unit.
	uint16 bIsLeftShiftDown : 1;
	uint16 bIsRightShiftDown : 1;
	uint16 bIsLeftControlDown : 1;
	uint16 bIsRightControlDown : 1;
	uint16 bIsLeftAltDown : 1;
	uint16 bIsRightAltDown : 1;
	uint16 bIsLeftCommandDown : 1;
	uint16 bIsRightCommandDown : 1;
	uint16 bAreCapsLocked : 1;
};
