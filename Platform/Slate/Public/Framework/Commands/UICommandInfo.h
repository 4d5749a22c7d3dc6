#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputChord.h"
#include "Textures/SlateIcon.h"

class FUICommandInfo;

// A named set of commands, such as the level editor's or a plug-in's. The input binding manager
// holds every registered context by name.
class FBindingContext : public TSharedFromThis<FBindingContext>
{
public:
	FBindingContext(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: ContextName(InContextName)
		, ContextParent(InContextParent)
		, ContextDesc(InContextDesc)
		, StyleSetName(InStyleSetName)
	{
		check(!InContextName.IsNone());
	}

	FBindingContext(const FBindingContext&) = default;
	virtual ~FBindingContext() = default;

	FName GetContextName() const { return ContextName; }
	FName GetContextParent() const { return ContextParent; }
	const FText& GetContextDesc() const { return ContextDesc; }
	FName GetStyleSetName() const { return StyleSetName; }

	typedef TMulticastDelegate<void(const FBindingContext&)> FOnBindingContextChanged;

	// Broadcast when commands of a context are registered or unregistered.
	static SLATE_API FOnBindingContextChanged CommandsChanged;

private:
	FName ContextName;
	FName ContextParent;
	FText ContextDesc;
	FName StyleSetName;
};

// Each command has a primary and a secondary chord.
enum class EMultipleKeyBindingIndex : uint8
{
	Primary = 0,
	Secondary,
	NumChords
};

// How a command shows in menus and tool bars.
enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton
};

// One command: name, label, tooltip, icon and chords. Its default chords are fixed when it is
// made; the active chords start as the defaults (or as the user set them earlier) and follow
// every change the user makes.
class FUICommandInfo
{
	friend class FInputBindingManager;

public:
	SLATE_API FUICommandInfo(const FName InBindingContext);

	// The first valid active chord as text, e.g. "Ctrl+Shift+B"; empty without one.
	SLATE_API FText GetInputText() const;
	SLATE_API const TSharedRef<const FInputChord> GetActiveChord(const EMultipleKeyBindingIndex InChordIndex) const;
	SLATE_API const TSharedRef<const FInputChord> GetFirstValidChord() const;
	SLATE_API bool HasActiveChord(const FInputChord InChord) const;
	SLATE_API bool HasDefaultChord(const FInputChord InChord) const;
	SLATE_API const FInputChord& GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const;
	// What the keyboard-shortcut settings do when the user binds or clears a chord.
	SLATE_API void SetActiveChord(const FInputChord& NewChord, const EMultipleKeyBindingIndex InChordIndex);
	SLATE_API void RemoveActiveChord(const EMultipleKeyBindingIndex InChordIndex);

	const FText& GetLabel() const { return Label; }
	const FText& GetDescription() const { return Description; }
	const FSlateIcon& GetIcon() const { return Icon; }
	EUserInterfaceActionType GetUserInterfaceType() const { return UserInterfaceType; }
	FName GetCommandName() const { return CommandName; }
	FName GetBindingContext() const { return BindingContext; }
	FName GetBundle() const { return Bundle; }

	// Makes a command of the context and registers it (and, with its first command, the context)
	// with the input binding manager.
	static SLATE_API void MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord(), const FName InBundle = NAME_None);
	static SLATE_API void UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext, const TSharedRef<FUICommandInfo>& InCommand);

protected:
	TArray<TSharedRef<FInputChord>> ActiveChords;
	TArray<FInputChord> DefaultChords;
	FName CommandName;
	FName BindingContext;
	FName Bundle;
	FText Label;
	FText Description;
	FSlateIcon Icon;
	EUserInterfaceActionType UserInterfaceType = EUserInterfaceActionType::Button;
};
