#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/Commands.h"

// The plug-in's nine commands in the binding context "NorvakTransform": the bake, then the eight
// pivot commands in the order of ENorvakPivotPosition. The set binds no behaviour; the module
// maps the commands to their actions, and users change their chords in the editor's
// keyboard-shortcut settings.
class FNorvakTransformCommands : public TCommands<FNorvakTransformCommands>
{
public:
	FNorvakTransformCommands();
	virtual ~FNorvakTransformCommands() override = default;

	virtual void RegisterCommands() override;

	// The nine commands, BakeTransform first; an entry is null when its command was never made.
	TArray<TSharedPtr<FUICommandInfo>> GetAllCommands() const;
	// The pivot commands of the registered set; index v is the command of pivot position v.
	static TArray<TSharedPtr<FUICommandInfo>> GetPivotCommands();

	TSharedPtr<FUICommandInfo> BakeTransform;
	TSharedPtr<FUICommandInfo> PivotCenter;
	TSharedPtr<FUICommandInfo> PivotBottom;
	TSharedPtr<FUICommandInfo> PivotTop;
	TSharedPtr<FUICommandInfo> PivotLeft;
	TSharedPtr<FUICommandInfo> PivotRight;
	TSharedPtr<FUICommandInfo> PivotFront;
	TSharedPtr<FUICommandInfo> PivotBack;
	TSharedPtr<FUICommandInfo> PivotWorldOrigin;
};
