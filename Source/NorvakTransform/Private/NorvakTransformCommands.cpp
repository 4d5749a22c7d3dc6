/*
 * Defines the plug-in's editor commands with their labels, tooltips and default chords, and hands
 * them out as ordered lists. Registering the set runs RegisterCommands, which fills the command
 * members; the lists are then copies of those shared pointers. Code that reads the set through
 * Get(), as GetPivotCommands does, therefore has to run between Register and Unregister.
 */
#include "NorvakTransformCommands.h"

#include "Framework/Commands/InputChord.h"
#include "InputCoreTypes.h"
#include "Styling/AppStyle.h"

// The first argument is the binding context under which the chords are stored, so renaming it
// would detach the chords that users have customised. The style set named last is where the
// command icons are looked up.
FNorvakTransformCommands::FNorvakTransformCommands()
	: TCommands<FNorvakTransformCommands>(
		TEXT("NorvakTransform"),
		NSLOCTEXT("Contexts", "NorvakTransform", "Ostrel Mesh Transform"),
		NAME_None,
		FAppStyle::GetAppStyleSetName())
{
}

// Each call below creates one command and stores it in the member passed as its second argument.
// Until then that member is null.
void FNorvakTransformCommands::RegisterCommands()
{
	// The label keys are the command names, the tooltip keys the names with "_ToolTip", as the
	// engine's command macro makes them.
	const TCHAR* SubNamespace = TEXT("FNorvakTransformCommands");
	const EUserInterfaceActionType Button = EUserInterfaceActionType::Button;
	const EModifierKey::Type Ctrl = EModifierKey::Control;

	// The name with the leading dot is joined to the context name to form the icon key, here
	// "NorvakTransform.BakeTransform". The last, empty chord means that there is no alternative
	// shortcut. This is the one command here that needs Shift as well as Control.
	MakeUICommand_InternalUseOnly(this, BakeTransform, SubNamespace, TEXT("BakeTransform"), TEXT("BakeTransform_ToolTip"), ".BakeTransform",
		TEXT("Bake Transform"), TEXT("Bakes the selected static mesh's rotation and scale into the mesh itself"),
		Button, FInputChord(EModifierKey::Control | EModifierKey::Shift, EKeys::B), FInputChord());
	// The pivot chords are Control plus a numeric keypad key. These are separate keys from the
	// digit row, so Control+5 above the letters does not match.
	MakeUICommand_InternalUseOnly(this, PivotCenter, SubNamespace, TEXT("PivotCenter"), TEXT("PivotCenter_ToolTip"), ".PivotCenter",
		TEXT("Pivot to Center"), TEXT("Moves the mesh pivot to the centre of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadFive), FInputChord());
	// Bottom and top sit on 7 and 9; 2 and 8 are front and back.
	MakeUICommand_InternalUseOnly(this, PivotBottom, SubNamespace, TEXT("PivotBottom"), TEXT("PivotBottom_ToolTip"), ".PivotBottom",
		TEXT("Pivot to Bottom"), TEXT("Moves the mesh pivot to the bottom of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadSeven), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotTop, SubNamespace, TEXT("PivotTop"), TEXT("PivotTop_ToolTip"), ".PivotTop",
		TEXT("Pivot to Top"), TEXT("Moves the mesh pivot to the top of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadNine), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotLeft, SubNamespace, TEXT("PivotLeft"), TEXT("PivotLeft_ToolTip"), ".PivotLeft",
		TEXT("Pivot to Left"), TEXT("Moves the mesh pivot to the left side of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadFour), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotRight, SubNamespace, TEXT("PivotRight"), TEXT("PivotRight_ToolTip"), ".PivotRight",
		TEXT("Pivot to Right"), TEXT("Moves the mesh pivot to the right side of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadSix), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotFront, SubNamespace, TEXT("PivotFront"), TEXT("PivotFront_ToolTip"), ".PivotFront",
		TEXT("Pivot to Front"), TEXT("Moves the mesh pivot to the front of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadTwo), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotBack, SubNamespace, TEXT("PivotBack"), TEXT("PivotBack_ToolTip"), ".PivotBack",
		TEXT("Pivot to Back"), TEXT("Moves the mesh pivot to the back of its bounding box"),
		Button, FInputChord(Ctrl, EKeys::NumPadEight), FInputChord());
	MakeUICommand_InternalUseOnly(this, PivotWorldOrigin, SubNamespace, TEXT("PivotWorldOrigin"), TEXT("PivotWorldOrigin_ToolTip"), ".PivotWorldOrigin",
		TEXT("Pivot to World Origin"), TEXT("Moves the mesh pivot to the world origin"),
		Button, FInputChord(Ctrl, EKeys::NumPadZero), FInputChord());
}

TArray<TSharedPtr<FUICommandInfo>> FNorvakTransformCommands::GetAllCommands() const
{
	return {BakeTransform, PivotCenter, PivotBottom, PivotTop, PivotLeft, PivotRight, PivotFront, PivotBack, PivotWorldOrigin};
}

// The order is a contract with ENorvakPivotPosition, since callers may index the list by position:
// index 0 is PivotCenter and index 3 is PivotLeft. A new position needs its command at the same
// place here and in GetAllCommands, where the index is one higher because the bake comes first.
TArray<TSharedPtr<FUICommandInfo>> FNorvakTransformCommands::GetPivotCommands()
{
	const FNorvakTransformCommands& Commands = Get();
	return {Commands.PivotCenter, Commands.PivotBottom, Commands.PivotTop, Commands.PivotLeft, Commands.PivotRight, Commands.PivotFront, Commands.PivotBack, Commands.PivotWorldOrigin};
}
