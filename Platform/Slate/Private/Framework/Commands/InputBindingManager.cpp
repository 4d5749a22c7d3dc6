/*
 * Keeps the commands of each binding context by name and, in a separate map, the chords the user
 * chose. That second map is keyed by context, command and chord slot and does not depend on the
 * command object, so a command that is removed and registered again gets the user's chord back.
 * Commands enter through CreateInputCommand, which fills in their active chords, and later changes
 * arrive through NotifyActiveChordChanged.
 */
#include "Framework/Commands/InputBindingManager.h"

FInputBindingManager& FInputBindingManager::Get()
{
	// Never destroyed: it holds command sets whose code lives in modules that may be gone at exit.
	static FInputBindingManager* Instance = new FInputBindingManager();
	return *Instance;
}

TSharedPtr<FBindingContext> FInputBindingManager::GetContextByName(const FName& InContextName)
{
	const FContextEntry* Entry = ContextMap.Find(InContextName);
	return Entry ? Entry->BindingContext : TSharedPtr<FBindingContext>();
}

// Drops the context with its commands but leaves the user's chords for them in place.
void FInputBindingManager::RemoveContextByName(const FName& InContextName)
{
	ContextMap.Remove(InContextName);
}

void FInputBindingManager::CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo)
{
	check(InUICommandInfo->GetBindingContext() == InBindingContext->GetContextName());
	FContextEntry& Entry = ContextMap.FindOrAdd(InBindingContext->GetContextName());
	// The first context object registered under a name stays; a later one of the same name adds
	// its commands to that entry.
	if (!Entry.BindingContext.IsValid())
	{
		Entry.BindingContext = InBindingContext;
	}
	// This reports a duplicate but does not stop it: the Add below replaces the earlier command.
	ensureMsgf(!Entry.CommandInfoMap.Contains(InUICommandInfo->GetCommandName()), TEXT("A command of that name exists in the context"));

	// The user's earlier choice wins over the default.
	for (int32 Index = 0; Index < static_cast<int32>(EMultipleKeyBindingIndex::NumChords); ++Index)
	{
		const EMultipleKeyBindingIndex ChordIndex = static_cast<EMultipleKeyBindingIndex>(Index);
		FInputChord UserDefinedChord;
		const bool bUserDefined = GetUserDefinedChord(InBindingContext->GetContextName(), InUICommandInfo->GetCommandName(), ChordIndex, UserDefinedChord);
		// With a default of Ctrl+S and a user choice of Ctrl+D, the active chord becomes Ctrl+D.
		// An empty chord counts as a choice too, so a command whose key was removed stays without
		// one.
		InUICommandInfo->ActiveChords[Index] = MakeShared<FInputChord>(bUserDefined ? UserDefinedChord : InUICommandInfo->GetDefaultChord(ChordIndex));
	}
	Entry.CommandInfoMap.Add(InUICommandInfo->GetCommandName(), InUICommandInfo);
}

// The context's entry stays even when its last command goes, so GetKnownInputContexts still lists
// it.
void FInputBindingManager::RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo)
{
	if (FContextEntry* Entry = ContextMap.Find(InBindingContext->GetContextName()))
	{
		Entry->CommandInfoMap.Remove(InUICommandInfo->GetCommandName());
	}
}

const TSharedPtr<FUICommandInfo> FInputBindingManager::GetCommandInfoFromInputChord(const FName InBindingContext, const FInputChord& InChord, bool bCheckDefault) const
{
	const FContextEntry* Entry = ContextMap.Find(InBindingContext);
	// Unused slots hold invalid chords, so without this test an empty chord would match a command
	// that has a free slot.
	if (!Entry || !InChord.IsValidChord())
	{
		return nullptr;
	}
	for (const auto& Pair : Entry->CommandInfoMap)
	{
		const TSharedPtr<FUICommandInfo>& Command = Pair.Value;
		// The first match in map order wins if several commands share the chord.
		if (bCheckDefault ? Command->HasDefaultChord(InChord) : Command->HasActiveChord(InChord))
		{
			return Command;
		}
	}
	return nullptr;
}

// Gives null both for an unknown context and for an unknown command.
const TSharedPtr<FUICommandInfo> FInputBindingManager::FindCommandInContext(const FName InBindingContext, const FName CommandName) const
{
	const FContextEntry* Entry = ContextMap.Find(InBindingContext);
	return Entry ? Entry->CommandInfoMap.FindRef(CommandName) : TSharedPtr<FUICommandInfo>();
}

void FInputBindingManager::GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const
{
	OutCommandInfos.Reset();
	if (const FContextEntry* Entry = ContextMap.Find(InBindingContext))
	{
		Entry->CommandInfoMap.GenerateValueArray(OutCommandInfos);
	}
}

void FInputBindingManager::GetKnownInputContexts(TArray<TSharedPtr<FBindingContext>>& OutInputContexts) const
{
	OutInputContexts.Reset();
	for (const auto& Pair : ContextMap)
	{
		OutInputContexts.Add(Pair.Value.BindingContext);
	}
}

void FInputBindingManager::NotifyActiveChordChanged(const FUICommandInfo& CommandInfo, const EMultipleKeyBindingIndex InChordIndex)
{
	const FUserDefinedChordKey Key{CommandInfo.GetBindingContext(), CommandInfo.GetCommandName(), InChordIndex};
	// Copies the chord as it is now, so callers must change the command first. An earlier choice
	// for the same slot is replaced.
	UserDefinedChords.Add(Key, *CommandInfo.GetActiveChord(InChordIndex));
}

// Leaves OutUserDefinedChord untouched when it returns false.
bool FInputBindingManager::GetUserDefinedChord(const FName InBindingContext, const FName InCommandName, const EMultipleKeyBindingIndex InChordIndex, FInputChord& OutUserDefinedChord)
{
	const FInputChord* Found = UserDefinedChords.Find(FUserDefinedChordKey{InBindingContext, InCommandName, InChordIndex});
	if (Found)
	{
		OutUserDefinedChord = *Found;
	}
	return Found != nullptr;
}

void FInputBindingManager::RemoveUserDefinedChords()
{
	UserDefinedChords.Reset();
	for (auto& ContextPair : ContextMap)
	{
		for (auto& CommandPair : ContextPair.Value.CommandInfoMap)
		{
			FUICommandInfo& Command = *CommandPair.Value;
			for (int32 Index = 0; Index < static_cast<int32>(EMultipleKeyBindingIndex::NumChords); ++Index)
			{
				// Written directly, since SetActiveChord would record the default as a new user
				// choice in the map just cleared.
				Command.ActiveChords[Index] = MakeShared<FInputChord>(Command.GetDefaultChord(static_cast<EMultipleKeyBindingIndex>(Index)));
			}
		}
	}
}
