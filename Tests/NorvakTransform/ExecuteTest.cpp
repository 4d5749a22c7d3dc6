#include "CoreMinimal.h"
#include "StandInEditorProbe.h"
#include "Misc/AutomationTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Dialog/ModalDialogResponder.h"
#include "Dialog/SCustomDialog.h"
#include "Editor/TransBuffer.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Framework/Notifications/NotificationManager.h"
#include "NorvakOperation.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "Selection.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Notifications/SNotificationList.h"
#include "Widgets/WidgetTreeQuery.h"

using namespace NorvakTestWorld;

namespace
{
	// Presses the button with the given label, ticking "Apply this answer to the remaining
	// assets" first when asked to; counts the prompts it answered.
	struct FPromptAnswerer
	{
		// Compared with the whole button text, case included on the caller's side: give it exactly
		// as the dialog shows it.
		FString Label;
		bool bTickApplyToRest = false;
		// Never reset, so a test that makes several runs compares running totals.
		int32 Prompts = 0;

		// The lambda keeps a pointer to this object, so the answerer must outlive the responder it
		// is given to. Label and the tick flag are read at each prompt, which lets a test change
		// them between runs without installing a new responder.
		FOnRespondToModalDialog Responder()
		{
			return FOnRespondToModalDialog::CreateLambda([this](SCustomDialog& Dialog)
			{
				++Prompts;
				if (bTickApplyToRest)
				{
					// The tick has to come before the button index is returned, because the lambda
					// gets no later chance to touch this dialog.
					if (TSharedPtr<SCheckBox> CheckBox = FWidgetTreeQuery::FindFirstOfType<SCheckBox>(Dialog.GetContentWidget(), FName(TEXT("SCheckBox"))))
					{
						CheckBox->SetIsChecked(ECheckBoxState::Checked);
					}
				}
				const TArray<SCustomDialog::FButton>& Buttons = Dialog.GetButtons();
				for (int32 Index = 0; Index < Buttons.Num(); ++Index)
				{
					if (Buttons[Index].ButtonText.Get().ToString() == Label)
					{
						return Index;
					}
				}
				// No button has the label. -1 is not a valid index, so a missing button is not
				// mistaken for the first one.
				return -1;
			});
		}
	};

	FString LastNotification()
	{
		// Takes the newest entry only, so call it right after the command under test. The fallback
		// text matches no real summary and makes an empty list easy to recognise in a failed
		// comparison.
		const TArray<FNotificationInfo>& Shown = FSlateNotificationManager::Get().GetShownNotifications();
		return Shown.Num() > 0 ? Shown.Last().Text.Get().ToString() : FString(TEXT("<none>"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakExecuteNothingTest, "NorvakTransform.Execute.NothingSelectedSaysSo", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakExecuteNothingTest::RunTest(const FString& Parameters)
{
	// Without an editor nothing is gathered and the world is null, yet the summary is still given.
	{
		// This capture ends with its block, before the editor exists, so that each half of the
		// test counts its own single log line.
		FLogCapture Log;
		FNorvakSelectionAction::ExecuteFromEditorSelection();
		TestEqual(TEXT("no editor: log line"), Log.Count(TEXT("LogNorvakAction: No static mesh selected")), 1);
		TestEqual(TEXT("no editor: notification"), LastNotification(), FString(TEXT("No static mesh selected")));
	}

	FStandInEditor Editor;
	FLogCapture Log;
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("notification"), LastNotification(), FString(TEXT("No static mesh selected")));
	TestEqual(TEXT("log line"), Log.Count(TEXT("LogNorvakAction: No static mesh selected")), 1);
	// With nothing baked, no component has moved, so neither the pivot widget nor the viewports
	// need a refresh.
	TestEqual(TEXT("no pivot refresh"), FStandInEditorProbe::GetUpdatePivotLocationCount(*Editor.GetEngine()), 0);
	TestEqual(TEXT("no redraw"), FStandInEditorProbe::GetRedrawLevelEditingViewportsCount(*Editor.GetEngine()), 0);

	// The reference points into the list of shown notifications, so it is used up before the next
	// command can add an entry.
	const FNotificationInfo& Info = FSlateNotificationManager::Get().GetShownNotifications().Last();
	TestEqual(TEXT("expires after 4 s"), Info.ExpireDuration, 4.0f);
	TestEqual(TEXT("engine fade in"), Info.FadeInDuration, 0.5f);
	TestEqual(TEXT("engine fade out"), Info.FadeOutDuration, 2.0f);
	TestTrue(TEXT("fire and forget"), Info.bFireAndForget);
	TestEqual(TEXT("no buttons"), Info.ButtonDetails.Num(), 0);
	TestFalse(TEXT("no hyperlink"), Info.Hyperlink.IsBound());

	// Only an instanced component selected: the bake sentence with zero meshes and the skip.
	AActor* Forest = Editor.GetWorld()->SpawnActor<AActor>();
	UInstancedStaticMeshComponent* Trees = NewObject<UInstancedStaticMeshComponent>(Forest, FName(TEXT("Trees")), RF_Transactional);
	Trees->SetStaticMesh(MakeMesh(TEXT("Props"), TEXT("SM_Tree")));
	Editor.GetSelectedActors()->Select(Forest);
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	// A skipped component changes the wording: the selection was not empty of meshes, so the
	// summary gives a count of zero and the reason instead of "No static mesh selected".
	TestEqual(TEXT("instanced only"), LastNotification(), FString(TEXT("Baked 0 mesh(es) \u00B7 1 instanced component(s) skipped")));
	TestEqual(TEXT("still no pivot refresh"), FStandInEditorProbe::GetUpdatePivotLocationCount(*Editor.GetEngine()), 0);
	return true;
}

// Builds one selection that produces every fragment of the summary in a single run, then checks
// the whole sentence, so a fragment that is missing, doubled or out of place fails the test.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakExecuteSummaryTest, "NorvakTransform.Execute.SummaryListsWhatHappenedInOrder", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakExecuteSummaryTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FLogCapture Log;
	UWorld* World = Editor.GetWorld();
	UStaticMesh* Duplicated = MakeMesh(TEXT("Props"), TEXT("SM_Sofa"));
	UStaticMesh* Refused = MakeMesh(TEXT("Props"), TEXT("SM_Shelf"));
	AStaticMeshActor* First = SpawnMeshActor(World, Duplicated, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2)));
	// This actor is not selected. It is the other user of SM_Sofa that makes the run ask; the
	// unselected shelf below does the same for SM_Shelf.
	SpawnMeshActor(World, Duplicated, FTransform(FVector(500, 0, 0)));
	AStaticMeshActor* Second = SpawnMeshActor(World, Refused, FTransform(FQuat::Identity, FVector(0, 300, 0), FVector(3, 3, 3)));
	SpawnMeshActor(World, Refused, FTransform(FVector(500, 300, 0)));
	AStaticMeshActor* Scripted = SpawnMeshActor(World, Refused, FTransform::Identity);
	// The creation method alone turns an ordinary mesh component into one that is skipped as made
	// by a blueprint.
	Scripted->GetStaticMeshComponent()->CreationMethod = EComponentCreationMethod::UserConstructionScript;
	// Every fragment of the summary at once, so that each must come in its place.
	AActor* Forest = World->SpawnActor<AActor>();
	// It has no mesh either, yet the expected summary counts it as instanced and not as missing a
	// mesh: the instanced check takes precedence.
	NewObject<UInstancedStaticMeshComponent>(Forest, FName(TEXT("Trees")), RF_Transactional);
	// One actor supplies two fragments. Its own component has no mesh, and its 45 degree yaw with
	// scale (1, 2, 3) makes it a parent under which the component added next cannot be
	// represented.
	AStaticMeshActor* Stretched = SpawnMeshActor(World, nullptr, FTransform(FRotator(0, 45, 0), FVector(0, 900, 0), FVector(1, 2, 3)));
	AddMeshComponent(Stretched, Refused, FTransform(FVector(0, 0, 100)), TEXT("Sheared"));
	// The casts give the braced list a single element type; without them the loop could not deduce
	// one from the mixed actor pointers. The order matters as well: First comes before Second, so
	// the sofa opens the first group and gets the first prompt.
	for (AActor* Actor : {static_cast<AActor*>(First), static_cast<AActor*>(Second), static_cast<AActor*>(Scripted), static_cast<AActor*>(Forest), static_cast<AActor*>(Stretched)})
	{
		Editor.GetSelectedActors()->Select(Actor);
	}
	AddExpectedError(TEXT("parent combines non-uniform scale with rotation"), EAutomationExpectedErrorFlags::Contains, 1);

	// First prompt: a new asset; second: cancel.
	int32 Prompt = 0;
	FScopedModalDialogResponder Responder([&Prompt](SCustomDialog& Dialog)
	{
		// The counter is compared before it is increased: the first prompt gets button 0 and a
		// later one gets the last button, which is Cancel.
		return Prompt++ == 0 ? 0 : Dialog.GetButtons().Num() - 1;
	});
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	// The sofa's duplicate counts twice, as the one baked mesh and as the one new asset, while the
	// cancelled shelf is the asset not baked. The four skips between them come from Trees,
	// Scripted, Stretched's own component and Sheared.
	const FString Expected = TEXT("Baked 1 mesh(es) \u00B7 1 instanced component(s) skipped \u00B7 1 blueprint component(s) skipped \u00B7 1 component(s) without a mesh skipped \u00B7 1 skipped (rotated, non-uniformly scaled parent) \u00B7 1 new asset(s) \u00B7 1 asset(s) not baked");
	TestEqual(TEXT("notification"), LastNotification(), Expected);
	TestEqual(TEXT("log line"), Log.Count(FString(TEXT("LogNorvakAction: ")) + Expected), 1);
	TestEqual(TEXT("pivot refreshed once"), FStandInEditorProbe::GetUpdatePivotLocationCount(*Editor.GetEngine()), 1);
	TestTrue(TEXT("knowing the selection changed"), FStandInEditorProbe::GetLastUpdatePivotOnChange(*Editor.GetEngine()));
	TestEqual(TEXT("viewports redrawn once"), FStandInEditorProbe::GetRedrawLevelEditingViewportsCount(*Editor.GetEngine()), 1);
	TestTrue(TEXT("with hit proxies"), FStandInEditorProbe::GetLastRedrawInvalidatedHitProxies(*Editor.GetEngine()));

	// The pivot commands use their own sentence.
	UStaticMesh* Crate = MakeMesh(TEXT("Props"), TEXT("SM_Crate"));
	UStaticMesh* Barrel = MakeMesh(TEXT("Props"), TEXT("SM_Barrel"));
	Editor.GetSelectedActors()->DeselectAll();
	// Both meshes are new and have a single user, so this run opens no prompt, although the
	// responder above is still installed.
	Editor.GetSelectedActors()->Select(SpawnMeshActor(World, Crate, FTransform(FVector(0, 0, 100))));
	Editor.GetSelectedActors()->Select(SpawnMeshActor(World, Barrel, FTransform(FVector(0, 0, 200))));
	FNorvakSelectionAction::ExecuteSetPivot(ENorvakPivotPosition::Bottom);
	TestEqual(TEXT("pivot summary"), LastNotification(), FString(TEXT("Pivot moved to bottom on 2 mesh(es)")));

	// An operation without a sentence of its own gets the bake sentence from the driver.
	FNorvakOperation Unworded = FNorvakOperation::SetPivot(ENorvakPivotPosition::Top);
	// Calling an unset TFunction is an error, so the driver has to test for it and supply the
	// sentence itself.
	Unworded.FormatSummary.Reset();
	// The crate and the barrel are still selected from the pivot run, hence the count of 2.
	FNorvakSelectionAction::Execute(Unworded);
	TestEqual(TEXT("summary without FormatSummary"), LastNotification(), FString(TEXT("Baked 2 mesh(es)")));
	return true;
}

// Covers how long a remembered answer lasts: through the later groups of its run, including one
// where it cannot be applied as given, but not into the next run.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakExecuteRememberTest, "NorvakTransform.Execute.RememberedAnswerHoldsForTheRestOfTheRun", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakExecuteRememberTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UWorld* World = Editor.GetWorld();
	UStaticMesh* SharedA = MakeMesh(TEXT("Props"), TEXT("SM_SharedA"));
	UStaticMesh* SharedB = MakeMesh(TEXT("Props"), TEXT("SM_SharedB"));
	UStaticMesh* Conflicted = MakeMesh(TEXT("Props"), TEXT("SM_Conflicted"));
	// Groups follow this order, so SM_SharedA gets the first prompt. It has to come before the
	// mesh in conflict, because the remembered answer is Apply to all, which a conflict does not
	// allow.
	TArray<AActor*> Selected = {
		SpawnMeshActor(World, SharedA, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2))),
		SpawnMeshActor(World, SharedB, FTransform(FQuat::Identity, FVector(0, 200, 0), FVector(2, 2, 2))),
		// One mesh asked to take two shapes.
		SpawnMeshActor(World, Conflicted, FTransform(FQuat::Identity, FVector(0, 400, 0), FVector(2, 2, 2))),
		SpawnMeshActor(World, Conflicted, FTransform(FQuat::Identity, FVector(0, 600, 0), FVector(5, 5, 5))),
	};
	// These two stay unselected. Without them the shared meshes would have no other user and would
	// be baked without a question.
	AStaticMeshActor* OtherA = SpawnMeshActor(World, SharedA, FTransform(FVector(900, 0, 0)));
	AStaticMeshActor* OtherB = SpawnMeshActor(World, SharedB, FTransform(FVector(900, 200, 0)));
	for (AActor* Actor : Selected)
	{
		Editor.GetSelectedActors()->Select(Actor);
	}

	FPromptAnswerer Answerer;
	Answerer.Label = TEXT("Apply to all");
	Answerer.bTickApplyToRest = true;
	FScopedModalDialogResponder Responder(Answerer.Responder());
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("asked once"), Answerer.Prompts, 1);
	// Four groups: SM_SharedA and SM_SharedB are baked in place, and the scales 2 and 5 of
	// SM_Conflicted each get a duplicate, which makes 4 baked and 2 new.
	TestEqual(TEXT("shared assets baked in place, the conflict duplicated"), LastNotification(), FString(TEXT("Baked 4 mesh(es) \u00B7 2 new asset(s)")));
	// The other user must still show the same asset, whose first vertex went from 100 to 200 under
	// the scale of 2.
	TestTrue(TEXT("first shared asset changed for its other user"), OtherA->GetStaticMeshComponent()->GetStaticMesh().Get() == SharedA && LocalVertices(SharedA)[0].Equals(FVector(200, 0, 0), 0.01));
	TestTrue(TEXT("later shared asset too, without a prompt"), OtherB->GetStaticMeshComponent()->GetStaticMesh().Get() == SharedB && LocalVertices(SharedB)[0].Equals(FVector(200, 0, 0), 0.01));
	// The remembered answer became Duplicate here, so both shapes went into new assets and the
	// original kept its vertex at 100.
	TestTrue(TEXT("conflicting asset left as it was"), LocalVertices(Conflicted)[0].Equals(FVector(100, 0, 0), 0.01));

	// A remembered Cancel holds as well: nothing else is asked, nothing else baked.
	Editor.GetSelectedActors()->DeselectAll();
	Editor.GetSelectedActors()->Select(Selected[0]);
	Editor.GetSelectedActors()->Select(Selected[1]);
	// The tick flag is still set from the first run, so this answer is remembered too, and two
	// shared assets cost one prompt.
	Answerer.Label = TEXT("Cancel");
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("cancel asked once"), Answerer.Prompts, 2);
	TestEqual(TEXT("cancel for both"), LastNotification(), FString(TEXT("Baked 0 mesh(es) \u00B7 2 asset(s) not baked")));

	// The next run asks again.
	Editor.GetSelectedActors()->DeselectAll();
	// SM_SharedA still has users outside the selection, so this run needs an answer. Had the
	// remembered Cancel outlived its run, the prompt count would stay at 2.
	Editor.GetSelectedActors()->Select(SpawnMeshActor(World, SharedA, FTransform(FQuat::Identity, FVector(0, 0, 300), FVector(3, 3, 3))));
	Answerer.bTickApplyToRest = false;
	Answerer.Label = TEXT("Cancel");
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("a later run prompts again"), Answerer.Prompts, 3);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakResolveRememberedChoiceTest, "NorvakTransform.Execute.ResolveRememberedChoice", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakResolveRememberedChoiceTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		ENorvakSharedAssetChoice Remembered;
		bool bInPlaceAllowed;
		ENorvakSharedAssetChoice Expected;
	};
	// All six pairs of answer and flag. The expected answer differs from the remembered one in the
	// second row alone.
	const FCase Cases[] = {
		{ENorvakSharedAssetChoice::ApplyToAll, true, ENorvakSharedAssetChoice::ApplyToAll},
		{ENorvakSharedAssetChoice::ApplyToAll, false, ENorvakSharedAssetChoice::Duplicate},
		{ENorvakSharedAssetChoice::Duplicate, true, ENorvakSharedAssetChoice::Duplicate},
		{ENorvakSharedAssetChoice::Duplicate, false, ENorvakSharedAssetChoice::Duplicate},
		{ENorvakSharedAssetChoice::Cancel, true, ENorvakSharedAssetChoice::Cancel},
		{ENorvakSharedAssetChoice::Cancel, false, ENorvakSharedAssetChoice::Cancel},
	};
	for (const FCase& Case : Cases)
	{
		// The label names the failing row, for example "1, conflict"; the scoped enumeration needs
		// the cast to be printed as a number.
		TestEqual(FString::Printf(TEXT("%d, %s"), int32(Case.Remembered), Case.bInPlaceAllowed ? TEXT("in place") : TEXT("conflict")), FNorvakSelectionAction::ResolveRememberedChoice(Case.Remembered, Case.bInPlaceAllowed), Case.Expected);
	}
	return true;
}

// Checks both refusals, and that neither leaves a trace: no baked vertex and no undo entry during
// play, and no effect on the outer run when a command starts inside its prompt.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakExecuteRefusalsTest, "NorvakTransform.Execute.NothingDuringPlayOrInsideAnotherRun", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakExecuteRefusalsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FLogCapture Log;
	UWorld* World = Editor.GetWorld();
	UStaticMesh* Shared = MakeMesh(TEXT("Props"), TEXT("SM_Bench"));
	AStaticMeshActor* Selected = SpawnMeshActor(World, Shared, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2)));
	// The second user is what makes the later run open its prompt, and the nested commands are
	// started from there.
	SpawnMeshActor(World, Shared, FTransform(FVector(500, 0, 0)));
	Editor.GetSelectedActors()->Select(Selected);

	// During play or simulate: every command says so and changes nothing.
	Editor.GetEngine()->PlayWorld = UWorld::CreateWorld(EWorldType::PIE, false);
	AddExpectedError(TEXT("not available while the level is played or simulated"), EAutomationExpectedErrorFlags::Contains, 2);
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("bake during play"), LastNotification(), FString(TEXT("Bake Transform: not available while the level is played or simulated -- nothing done")));
	FNorvakSelectionAction::ExecuteSetPivot(ENorvakPivotPosition::Bottom);
	TestEqual(TEXT("pivot during play"), LastNotification(), FString(TEXT("Set Pivot: not available while the level is played or simulated -- nothing done")));
	TestEqual(TEXT("said as a warning"), Log.Count(TEXT("LogNorvakAction: Warning: Bake Transform: not available while the level is played or simulated -- nothing done")), 1);
	// The empty undo queue shows that the refusal comes before any transaction is recorded.
	TestTrue(TEXT("nothing changed during play"), LocalVertices(Shared)[0].Equals(FVector(100, 0, 0), 0.01) && Editor.GetTransBuffer()->GetQueueLength() == 0);
	Editor.GetEngine()->PlayWorld->DestroyWorld(false);
	// The pointer must be cleared as well, or the runs below would be refused as during play.
	Editor.GetEngine()->PlayWorld = nullptr;

	// A chord or menu entry used while the prompt is open, and a direct run, start nothing
	// inside the run's open transaction.
	int32 Prompts = 0;
	FNorvakRunResult Nested;
	TArray<FString> NestedNotifications;
	// Captures the locals above by reference. They are declared first and so outlive the
	// responder, and they carry the nested results out to the checks after the run.
	FScopedModalDialogResponder Responder([&](SCustomDialog& Dialog)
	{
		++Prompts;
		// Marks where the list ended, so the notifications from the play checks are not collected
		// with the nested command's own.
		const int32 ShownBefore = FSlateNotificationManager::Get().GetShownNotifications().Num();
		FNorvakSelectionAction::ExecuteSetPivot(ENorvakPivotPosition::Center);
		const TArray<FNotificationInfo>& Shown = FSlateNotificationManager::Get().GetShownNotifications();
		for (int32 Index = ShownBefore; Index < Shown.Num(); ++Index)
		{
			NestedNotifications.Add(Shown[Index].Text.Get().ToString());
		}
		FNorvakRunResult Gathered;
		// The delegate can stay unbound because a refused run returns before it would ask. Calling
		// Run directly shows that it refuses by itself, not only through Execute.
		Nested = FNorvakSelectionAction::Run(FNorvakSelectionAction::GatherFromSelection(Gathered, FNorvakOperation::RotationScaleBake()), World, FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
		// Button 0 asks for a new asset, so the outer run goes on to bake a duplicate.
		return 0;
	});
	// Two warnings: one from the nested pivot command and one from the direct Run.
	AddExpectedError(TEXT("another run is in progress"), EAutomationExpectedErrorFlags::Contains, 2);
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("asked once"), Prompts, 1);
	TestEqual(TEXT("the nested run did nothing"), Nested.Baked + Nested.NotBaked + Nested.ComponentsUpdated, 0);
	TestEqual(TEXT("the command inside the prompt said so"), Log.Count(TEXT("LogNorvakAction: Warning: Set Pivot: another run is in progress -- nothing done")), 1);
	TestEqual(TEXT("and showed only that"), NestedNotifications, TArray<FString>({FString(TEXT("Set Pivot: another run is in progress -- nothing done"))}));
	TestEqual(TEXT("the outer run finished"), LastNotification(), FString(TEXT("Baked 1 mesh(es) \u00B7 1 new asset(s)")));
	// Only the outer run may add an entry; the refused commands before and inside it add none.
	TestEqual(TEXT("one undo entry"), Editor.GetTransBuffer()->GetQueueLength(), 1);

	// And once it has finished, the next run starts as usual.
	Editor.GetSelectedActors()->DeselectAll();
	// A mesh with a single user, so no prompt opens and the responder does not start its nested
	// commands again.
	Editor.GetSelectedActors()->Select(SpawnMeshActor(World, MakeMesh(TEXT("Props"), TEXT("SM_Stool")), FTransform(FQuat::Identity, FVector(0, 300, 0), FVector(3, 3, 3))));
	FNorvakSelectionAction::ExecuteFromEditorSelection();
	TestEqual(TEXT("a later run"), LastNotification(), FString(TEXT("Baked 1 mesh(es)")));
	return true;
}
