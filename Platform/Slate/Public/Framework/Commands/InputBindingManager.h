#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UICommandInfo.h"

// Knows every binding context and its commands, and the chords the user chose for them. The
// user's chords outlive the commands: a context registered again gets them back.
class FInputBindingManager
{
public:
	static SLATE_API FInputBindingManager& Get();

	SLATE_API TSharedPtr<FBindingContext> GetContextByName(const FName& InContextName);
	// Forgets the context and its commands; the user's chords stay.
	SLATE_API void RemoveContextByName(const FName& InContextName);

	SLATE_API void CreateInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo);
	SLATE_API void RemoveInputCommand(const TSharedRef<FBindingContext>& InBindingContext, TSharedRef<FUICommandInfo> InUICommandInfo);

	// The command of the context whose active chord (or default chord, with bCheckDefault) is InChord.
	SLATE_API const TSharedPtr<FUICommandInfo> GetCommandInfoFromInputChord(const FName InBindingContext, const FInputChord& InChord, bool bCheckDefault) const;
	SLATE_API const TSharedPtr<FUICommandInfo> FindCommandInContext(const FName InBindingContext, const FName CommandName) const;
	SLATE_API void GetCommandInfosFromContext(const FName InBindingContext, TArray<TSharedPtr<FUICommandInfo>>& OutCommandInfos) const;
	SLATE_API void GetKnownInputContexts(TArray<TSharedPtr<FBindingContext>>& OutInputContexts) const;

	// Remembers the command's active chord as the user's choice.
	SLATE_API virtual void NotifyActiveChordChanged(const FUICommandInfo& CommandInfo, const EMultipleKeyBindingIndex InChordIndex);
	SLATE_API bool GetUserDefinedChord(const FName InBindingContext, const FName InCommandName, const EMultipleKeyBindingIndex InChordIndex, FInputChord& OutUserDefinedChord);
	// Forgets every chord the user chose and gives every command its default chords again.
	SLATE_API void RemoveUserDefinedChords();

	virtual ~FInputBindingManager() = default;

private:
	FInputBindingManager() = default;

	struct FContextEntry
	{
		TSharedPtr<FBindingContext> BindingContext;
		TMap<FName, TSharedPtr<FUICommandInfo>> CommandInfoMap;
	};

	struct FUserDefinedChordKey
	{
		FName BindingContext;
		FName CommandName;
		EMultipleKeyBindingIndex ChordIndex = EMultipleKeyBindingIndex::Primary;

		bool operator==(const FUserDefinedChordKey& Other) const
		{
			return BindingContext == Other.BindingContext && CommandName == Other.CommandName && ChordIndex == Other.ChordIndex;
		}
		friend uint32 GetTypeHash(const FUserDefinedChordKey& Key)
		{
			return GetTypeHash(Key.BindingContext) * 31u + GetTypeHash(Key.CommandName) * 7u + static_cast<uint32>(Key.ChordIndex);
		}
	};

	TMap<FName, FContextEntry> ContextMap;
	TMap<FUserDefinedChordKey, FInputChord> UserDefinedChords;
};
