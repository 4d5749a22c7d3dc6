/*
 * Declares keys as thin wrappers around a name, together with the registry interface that gives
 * those names meaning. An FKey can be made from any name and compared or hashed without the
 * registry; validity, modifier state and display names are looked up through EKeys each time they
 * are asked for. FKeyDetails is the record stored for each registered key, and EKeys offers the
 * built-in constants along with the calls that add and find such records.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// A key of a keyboard (or another input device), known by its name. A key is valid when the
// name belongs to a key that EKeys knows.
USTRUCT(BlueprintType)
struct FKey
{
	GENERATED_USTRUCT_BODY()

	FKey() = default;
	// The constructors are implicit, so a name or string literal can be passed where a key is
	// expected. None of them checks that the name is registered; call IsValid for that.
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(FName(InName)) {}
	FKey(const ANSICHAR* InName) : KeyName(FName(InName)) {}

	// The answer is not cached: a key that is invalid now becomes valid once its name is passed to
	// AddKey.
	INPUTCORE_API bool IsValid() const;
	INPUTCORE_API bool IsModifierKey() const;
	INPUTCORE_API FString ToString() const;
	// Falls back to the raw name when the key is not registered.
	INPUTCORE_API FText GetDisplayName(bool bLongDisplayName = true) const;
	FName GetFName() const { return KeyName; }

	// Compares names only, so two unregistered keys with the same name are equal, and case is
	// ignored.
	friend bool operator==(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName == KeyB.KeyName; }
	friend bool operator!=(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName != KeyB.KeyName; }
	// Sorts alphabetically. The faster order of FName depends on when names were first created, so
	// it could differ from run to run.
	friend bool operator<(const FKey& KeyA, const FKey& KeyB) { return KeyA.KeyName.LexicalLess(KeyB.KeyName); }
	// Hashes the same name that == compares, as FKey must to serve as a map key.
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	// Empty in a default-constructed key, which therefore equals EKeys::Invalid.
	FName KeyName;
};

// What EKeys knows about one key: its display names and what kind of key it is.
struct FKeyDetails
{
	// Each kind is one bit, so kinds combine with |: GamepadKey | ModifierKey is 1 + 8 = 9.
	enum EKeyFlags
	{
		GamepadKey = 1 << 0,
		Touch = 1 << 1,
		MouseButton = 1 << 2,
		ModifierKey = 1 << 3,
		NotBlueprintBindableKey = 1 << 4,
		Axis1D = 1 << 5,
		NoFlags = 0,
	};

	// An empty short name is allowed and makes GetDisplayName return the long name in both modes.
	INPUTCORE_API FKeyDetails(const FKey InKey, const FText& InLongDisplayName, const uint32 InKeyFlags = 0, const FName InMenuCategory = NAME_None, const FText& InShortDisplayName = FText());

	bool IsModifierKey() const { return bIsModifierKey; }
	bool IsGamepadKey() const { return bIsGamepadKey; }
	bool IsMouseButton() const { return bIsMouseButton; }
	FName GetMenuCategory() const { return MenuCategory; }
	INPUTCORE_API FText GetDisplayName(const bool bLongDisplayName = true) const;
	const FKey& GetKey() const { return Key; }

private:
	FKey Key;
	FName MenuCategory;
	FText LongDisplayName;
	FText ShortDisplayName;
	// These three are worked out from the flags in the constructor and have no setters.
	bool bIsModifierKey = false;
	bool bIsGamepadKey = false;
	bool bIsMouseButton = false;
};

// The keyboard's keys by their engine names ("B", "NumPadFive", "LeftControl" ...).
struct EKeys
{
	// The constants are static objects, so a static constructor elsewhere in this library may run
	// before they are set up. Making the key from its name avoids that dependence.
	static INPUTCORE_API const FKey AnyKey;

	static INPUTCORE_API const FKey BackSpace;
	static INPUTCORE_API const FKey Tab;
	static INPUTCORE_API const FKey Enter;
	static INPUTCORE_API const FKey Pause;
	static INPUTCORE_API const FKey CapsLock;
	static INPUTCORE_API const FKey Escape;
	static INPUTCORE_API const FKey SpaceBar;
	static INPUTCORE_API const FKey PageUp;
	static INPUTCORE_API const FKey PageDown;
	static INPUTCORE_API const FKey End;
	static INPUTCORE_API const FKey Home;
	static INPUTCORE_API const FKey Left;
	static INPUTCORE_API const FKey Up;
	static INPUTCORE_API const FKey Right;
	static INPUTCORE_API const FKey Down;
	static INPUTCORE_API const FKey Insert;
	static INPUTCORE_API const FKey Delete;

	static INPUTCORE_API const FKey Zero;
	static INPUTCORE_API const FKey One;
	static INPUTCORE_API const FKey Two;
	static INPUTCORE_API const FKey Three;
	static INPUTCORE_API const FKey Four;
	static INPUTCORE_API const FKey Five;
	static INPUTCORE_API const FKey Six;
	static INPUTCORE_API const FKey Seven;
	static INPUTCORE_API const FKey Eight;
	static INPUTCORE_API const FKey Nine;

	static INPUTCORE_API const FKey A;
	static INPUTCORE_API const FKey B;
	static INPUTCORE_API const FKey C;
	static INPUTCORE_API const FKey D;
	static INPUTCORE_API const FKey E;
	static INPUTCORE_API const FKey F;
	static INPUTCORE_API const FKey G;
	static INPUTCORE_API const FKey H;
	static INPUTCORE_API const FKey I;
	static INPUTCORE_API const FKey J;
	static INPUTCORE_API const FKey K;
	static INPUTCORE_API const FKey L;
	static INPUTCORE_API const FKey M;
	static INPUTCORE_API const FKey N;
	static INPUTCORE_API const FKey O;
	static INPUTCORE_API const FKey P;
	static INPUTCORE_API const FKey Q;
	static INPUTCORE_API const FKey R;
	static INPUTCORE_API const FKey S;
	static INPUTCORE_API const FKey T;
	static INPUTCORE_API const FKey U;
	static INPUTCORE_API const FKey V;
	static INPUTCORE_API const FKey W;
	static INPUTCORE_API const FKey X;
	static INPUTCORE_API const FKey Y;
	static INPUTCORE_API const FKey Z;

	// Number pad digits are not equal to the digit keys above, so code that accepts either must
	// test for both.
	static INPUTCORE_API const FKey NumPadZero;
	static INPUTCORE_API const FKey NumPadOne;
	static INPUTCORE_API const FKey NumPadTwo;
	static INPUTCORE_API const FKey NumPadThree;
	static INPUTCORE_API const FKey NumPadFour;
	static INPUTCORE_API const FKey NumPadFive;
	static INPUTCORE_API const FKey NumPadSix;
	static INPUTCORE_API const FKey NumPadSeven;
	static INPUTCORE_API const FKey NumPadEight;
	static INPUTCORE_API const FKey NumPadNine;

	static INPUTCORE_API const FKey Multiply;
	static INPUTCORE_API const FKey Add;
	static INPUTCORE_API const FKey Subtract;
	static INPUTCORE_API const FKey Decimal;
	static INPUTCORE_API const FKey Divide;

	static INPUTCORE_API const FKey F1;
	static INPUTCORE_API const FKey F2;
	static INPUTCORE_API const FKey F3;
	static INPUTCORE_API const FKey F4;
	static INPUTCORE_API const FKey F5;
	static INPUTCORE_API const FKey F6;
	static INPUTCORE_API const FKey F7;
	static INPUTCORE_API const FKey F8;
	static INPUTCORE_API const FKey F9;
	static INPUTCORE_API const FKey F10;
	static INPUTCORE_API const FKey F11;
	static INPUTCORE_API const FKey F12;

	static INPUTCORE_API const FKey NumLock;
	static INPUTCORE_API const FKey ScrollLock;

	// There is no constant for "either Shift": test both sides, or use IsModifierKey when any
	// modifier will do.
	static INPUTCORE_API const FKey LeftShift;
	static INPUTCORE_API const FKey RightShift;
	static INPUTCORE_API const FKey LeftControl;
	static INPUTCORE_API const FKey RightControl;
	static INPUTCORE_API const FKey LeftAlt;
	static INPUTCORE_API const FKey RightAlt;
	static INPUTCORE_API const FKey LeftCommand;
	static INPUTCORE_API const FKey RightCommand;

	static INPUTCORE_API const FKey Semicolon;
	static INPUTCORE_API const FKey Equals;
	static INPUTCORE_API const FKey Comma;
	static INPUTCORE_API const FKey Underscore;
	static INPUTCORE_API const FKey Hyphen;
	static INPUTCORE_API const FKey Period;
	static INPUTCORE_API const FKey Slash;
	static INPUTCORE_API const FKey Tilde;
	static INPUTCORE_API const FKey LeftBracket;
	static INPUTCORE_API const FKey Backslash;
	static INPUTCORE_API const FKey RightBracket;
	static INPUTCORE_API const FKey Apostrophe;

	// The key of the empty name; never valid.
	static INPUTCORE_API const FKey Invalid;

	// Registers the built-in keys; the queries below call it on first use.
	static INPUTCORE_API void Initialize();
	// Stores a copy of the details. Adding a name twice triggers an ensure, and the later details
	// win.
	static INPUTCORE_API void AddKey(const FKeyDetails& KeyDetails);
	// Replaces the array's contents instead of appending to them.
	static INPUTCORE_API void GetAllKeys(TArray<FKey>& OutKeys);
	// Null when the key is not registered. The result shares ownership, so it stays usable for as
	// long as the caller holds it.
	static INPUTCORE_API TSharedPtr<FKeyDetails> GetKeyDetails(const FKey Key);
	// Kept for compatibility; FKey::IsModifierKey says the same.
	static INPUTCORE_API bool IsModifierKey(FKey Key);
};
