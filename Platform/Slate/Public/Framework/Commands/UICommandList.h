#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Input/Events.h"

// Maps commands to the actions they run in one place of the editor. A command is mapped at most
// once per list; mapping it again replaces the action, so callers check IsActionMapped first.
class FUICommandList : public TSharedFromThis<FUICommandList>
{
public:
	FUICommandList() = default;
	virtual ~FUICommandList() = default;

	SLATE_API virtual void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, const FUIAction& InUIAction);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FGetActionCheckState GetActionCheckState, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);
	SLATE_API void MapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo, FExecuteAction ExecuteAction, FCanExecuteAction CanExecuteAction, FIsActionChecked IsCheckedDelegate, FIsActionButtonVisible IsVisibleDelegate, EUIActionRepeatMode RepeatMode = EUIActionRepeatMode::RepeatDisabled);

	// Makes the other list's actions reachable through this one (after this one's own).
	SLATE_API void Append(const TSharedRef<FUICommandList>& InCommandsToAppend);
	SLATE_API void UnmapAction(const TSharedPtr<const FUICommandInfo> InUICommandInfo);
	// Only this list's own mappings count, not those of appended lists.
	SLATE_API bool IsActionMapped(const TSharedPtr<const FUICommandInfo> InUICommandInfo) const;
	// The action of the command in this list or an appended one; null when unmapped.
	SLATE_API const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command) const;

	// Runs the action without asking whether it can run; false when there is none.
	SLATE_API bool ExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	SLATE_API bool CanExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	// Runs the action when it can run; true when it ran.
	SLATE_API bool TryExecuteAction(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;
	SLATE_API ECheckBoxState GetCheckState(const TSharedRef<const FUICommandInfo> InUICommandInfo) const;

	// Runs the mapped command whose active chord the key press makes, if it can run (a held key's
	// repeats only for actions that allow repeating); true when one ran.
	SLATE_API bool ProcessCommandBindings(const FKeyEvent& InKeyEvent) const;
	SLATE_API bool ProcessCommandBindings(const FKey Key, const FModifierKeysState& ModifierKeysState, const bool bRepeat) const;

private:
	const FUIAction* GetActionForCommandRecursively(const TSharedRef<const FUICommandInfo>& Command, TArray<const FUICommandList*>& InOutVisited) const;
	bool ProcessCommandBindingsRecursively(const FInputChord& Chord, const bool bRepeat, TArray<const FUICommandList*>& InOutVisited) const;

	TMap<TSharedPtr<const FUICommandInfo>, FUIAction> UICommandBindingMap;
	TArray<TWeakPtr<FUICommandList>> ChildUICommandLists;
};
