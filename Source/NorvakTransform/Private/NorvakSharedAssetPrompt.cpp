/*
 * Builds a modal dialog about one mesh, blocks until it closes and turns the index of the pressed
 * button into a choice. bInPlaceAllowed selects the message, decides whether the middle button
 * exists and decides how index 1 is read, so these three places must change together. The check
 * box state travels in and out through bApplyToRest, apart from the returned choice.
 */
#include "NorvakSharedAssetPrompt.h"

#include "Dialog/SCustomDialog.h"
#include "Engine/StaticMesh.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "NorvakTransform"

ENorvakSharedAssetChoice ShowSharedAssetPrompt(UStaticMesh* Mesh, int32 OtherUsers, bool bInPlaceAllowed, bool& bApplyToRest)
{
	// Mesh must not be null: its name goes into either message. OtherUsers appears only in the
	// in-place message.
	const FText MeshName = FText::FromString(Mesh->GetName());
	const FText Body = bInPlaceAllowed
		? FText::Format(LOCTEXT("SharedBody", "'{0}' is also used by {1} other actor(s).\n\nBaking in place changes those actors too."), MeshName, FText::AsNumber(OtherUsers))
		: FText::Format(LOCTEXT("ConflictBody", "'{0}' appears in the selection with two different rotation/scale values.\n\nOne mesh cannot be two shapes, so only a duplicate is possible."), MeshName);

	// The button order is the answer mapping below.
	TArray<SCustomDialog::FButton> Buttons;
	Buttons.Add(SCustomDialog::FButton(LOCTEXT("Duplicate", "Create new asset")).SetPrimary(true).SetFocus());
	if (bInPlaceAllowed)
	{
		Buttons.Add(SCustomDialog::FButton(LOCTEXT("ApplyToAll", "Apply to all")));
	}
	Buttons.Add(SCustomDialog::FButton(LOCTEXT("Cancel", "Cancel")));

	TSharedPtr<SCheckBox> ApplyToRestCheckBox;
	const TSharedRef<SCustomDialog> Dialog = SNew(SCustomDialog)
		.Title(LOCTEXT("SharedTitle", "Ostrel Mesh Transform"))
		.Content()
		[
			SNew(SBox)
			.MaxDesiredWidth(460.0f)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(FMargin(0.0f, 0.0f, 0.0f, 12.0f))
				[
					SNew(STextBlock)
					.Text(Body)
					.AutoWrapText(true)
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				[
					SAssignNew(ApplyToRestCheckBox, SCheckBox)
					.IsChecked(bApplyToRest ? ECheckBoxState::Checked : ECheckBoxState::Unchecked)
					[
						SNew(STextBlock)
						.Text(LOCTEXT("ApplyToRest", "Apply this answer to the remaining assets"))
					]
				]
			]
		]
		.Buttons(Buttons);

	const int32 PressedButton = Dialog->ShowModal();
	// Copied out before the choice is made, so a Cancel reports the check box state too.
	bApplyToRest = ApplyToRestCheckBox->IsChecked();

	if (PressedButton == 0)
	{
		return ENorvakSharedAssetChoice::Duplicate;
	}
	// Index 1 is "Apply to all" with three buttons but Cancel with two. In the second case it
	// falls through to the last return, as index 2 does with three buttons.
	if (PressedButton == 1 && bInPlaceAllowed)
	{
		return ENorvakSharedAssetChoice::ApplyToAll;
	}
	return ENorvakSharedAssetChoice::Cancel;
}

#undef LOCTEXT_NAMESPACE
