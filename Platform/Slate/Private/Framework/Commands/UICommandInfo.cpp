/*
 * Holds a UI command's label, icon and chords, with a default and an active chord for each slot.
 * MakeCommandInfo fills in the defaults and registers the command with FInputBindingManager, which
 * then picks the active chords. Later changes to an active chord are reported back to the manager,
 * so they are found again if the command is registered anew.
 */
#include "Framework/Commands/UICommandInfo.h"

#include "Framework/Commands/InputBindingManager.h"

FBindingContext::FOnBindingContextChanged FBindingContext::CommandsChanged;

namespace
{
	int32 ToIndex(const EMultipleKeyBindingIndex InChordIndex)
	{
		// NumChords is the number of slots, not a slot, and would index one past the end.
		check(InChordIndex != EMultipleKeyBindingIndex::NumChords);
		return static_cast<int32>(InChordIndex);
	}
}

FUICommandInfo::FUICommandInfo(const FName InBindingContext)
	: BindingContext(InBindingContext)
{
	// Fills each slot up front, because the other methods index both arrays without checking their
	// size.
	for (int32 Index = 0; Index < static_cast<int32>(EMultipleKeyBindingIndex::NumChords); ++Index)
	{
		ActiveChords.Add(MakeShared<FInputChord>());
		DefaultChords.Add(FInputChord());
	}
}

FText FUICommandInfo::GetInputText() const
{
	return GetFirstValidChord()->GetInputText();
}

const TSharedRef<const FInputChord> FUICommandInfo::GetActiveChord(const EMultipleKeyBindingIndex InChordIndex) const
{
	return ActiveChords[ToIndex(InChordIndex)];
}

const TSharedRef<const FInputChord> FUICommandInfo::GetFirstValidChord() const
{
	for (const TSharedRef<FInputChord>& Chord : ActiveChords)
	{
		if (Chord->IsValidChord())
		{
			return Chord;
		}
	}
	// With no valid chord the primary one is returned as it is, since a shared reference can't be
	// null. GetInputText then yields empty text.
	return ActiveChords[ToIndex(EMultipleKeyBindingIndex::Primary)];
}

// Compares each slot, so an empty chord matches a command with an unused slot.
bool FUICommandInfo::HasActiveChord(const FInputChord InChord) const
{
	for (const TSharedRef<FInputChord>& Chord : ActiveChords)
	{
		if (*Chord == InChord)
		{
			return true;
		}
	}
	return false;
}

bool FUICommandInfo::HasDefaultChord(const FInputChord InChord) const
{
	return DefaultChords.Contains(InChord);
}

const FInputChord& FUICommandInfo::GetDefaultChord(const EMultipleKeyBindingIndex InChordIndex) const
{
	return DefaultChords[ToIndex(InChordIndex)];
}

void FUICommandInfo::SetActiveChord(const FInputChord& NewChord, const EMultipleKeyBindingIndex InChordIndex)
{
	// Changed in place, so whoever holds the active chord sees the new one.
	ActiveChords[ToIndex(InChordIndex)]->Set(NewChord);
	// Must follow the change, because the manager reads the new chord back from this command.
	FInputBindingManager::Get().NotifyActiveChordChanged(*this, InChordIndex);
}

void FUICommandInfo::RemoveActiveChord(const EMultipleKeyBindingIndex InChordIndex)
{
	ActiveChords[ToIndex(InChordIndex)] = MakeShared<FInputChord>();
	// Records the empty chord as the user's choice, so the default does not return when the
	// command is registered again.
	FInputBindingManager::Get().NotifyActiveChordChanged(*this, InChordIndex);
}

void FUICommandInfo::MakeCommandInfo(const TSharedRef<FBindingContext>& InContext, TSharedPtr<FUICommandInfo>& OutCommand, const FName InCommandName, const FText& InCommandLabel, const FText& InCommandDesc, const FSlateIcon& InIcon, const EUserInterfaceActionType InUserInterfaceType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord, const FName InBundle)
{
	ensureMsgf(!InCommandLabel.IsEmpty(), TEXT("Command labels cannot be empty"));

	OutCommand = MakeShared<FUICommandInfo>(InContext->GetContextName());
	OutCommand->CommandName = InCommandName;
	OutCommand->Label = InCommandLabel;
	OutCommand->Description = InCommandDesc;
	OutCommand->Icon = InIcon;
	OutCommand->UserInterfaceType = InUserInterfaceType;
	OutCommand->Bundle = InBundle;
	OutCommand->DefaultChords[ToIndex(EMultipleKeyBindingIndex::Primary)] = InDefaultChord;
	OutCommand->DefaultChords[ToIndex(EMultipleKeyBindingIndex::Secondary)] = InAlternateDefaultChord;
	// Comes last: registration reads the command's name and default chords, and sets the active
	// chords from them or from the user's choices.
	FInputBindingManager::Get().CreateInputCommand(InContext, OutCommand.ToSharedRef());
}

// Takes the command out of the manager's lookups; the object lives on while others hold references
// to it.
void FUICommandInfo::UnregisterCommandInfo(const TSharedRef<FBindingContext>& InContext, const TSharedRef<FUICommandInfo>& InCommand)
{
	FInputBindingManager::Get().RemoveInputCommand(InContext, InCommand);
}
