/*
 * Turns the raw strings of a command declaration into localised texts, an icon and a registered
 * FUICommandInfo, returned through OutCommand.
 */
#include "Framework/Commands/Commands.h"

#include "Styling/ISlateStyle.h"

void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord)
{
	const FString UICommandsNamespace(TEXT("UICommands"));
	// A sub-namespace "Foo" gives "UICommands.Foo"; null or an empty string gives plain
	// "UICommands".
	const FString Namespace = (InSubNamespace && *InSubNamespace) ? UICommandsNamespace + TEXT(".") + InSubNamespace : UICommandsNamespace;

	// AsShared needs This to be owned by a shared pointer already, so this can't run from the
	// context's own constructor.
	FUICommandInfo::MakeCommandInfo(
		This->AsShared(),
		OutCommand,
		FName(InCommandName),
		FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(FriendlyName, *Namespace, InCommandName),
		FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(InDescription, *Namespace, InCommandNameUnderscoreTooltip),
		FSlateIcon(This->GetStyleSetName(), ISlateStyle::Join(This->GetContextName(), DotCommandName)),
		CommandType,
		InDefaultChord,
		InAlternateDefaultChord);
}
