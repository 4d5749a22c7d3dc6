/*
 * Drives the whole bake as a user would: a key chord, the shared-mesh prompt, the notification,
 * then undo and redo. One mesh is used by two actors and only one of them is selected, so the
 * prompt has to appear and its answer decides that the mesh is changed in place. Vertices and
 * transforms are captured before and after the bake, and undo and redo are compared with those
 * snapshots. The steps depend on each other and must stay in this order.
 */
#include "CoreMinimal.h"
#include "UObject/StandInObjectProbe.h"
#include "Misc/AutomationTest.h"
#include "Components/StaticMeshComponent.h"
#include "Dialog/ModalDialogResponder.h"
#include "Dialog/SCustomDialog.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Modules/ModuleManager.h"
#include "NorvakTestWorld.h"
#include "Selection.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/WidgetTreeQuery.h"

using namespace NorvakTestWorld;

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakEndToEndTest, "NorvakTransform.EndToEnd.ChordPromptNotificationUndoRedo", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakEndToEndTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FLogCapture Log;
	// Loaded once the editor and the log capture exist, and unloaded at the end while both are
	// still alive.
	FModuleManager::Get().LoadModule(TEXT("NorvakTransform"));
	UWorld* World = Editor.GetWorld();

	// Two tables share one mesh; the selected one is turned and stretched, the other is not.
	UStaticMesh* Table = MakeMesh(TEXT("Props"), TEXT("SM_Table"));
	// Yaw 90 with scale (2, 1, 3). A local point (1, 0, 0) is scaled to (2, 0, 0), turned to (0,
	// 2, 0) and moved to (100, 202, 0) in the world. After the bake the mesh itself holds (0, 2,
	// 0) and the component keeps just the translation, so the world point stays the same.
	const FTransform Placed(FRotator(0, 90, 0), FVector(100, 200, 0), FVector(2, 1, 3));
	AStaticMeshActor* Selected = SpawnMeshActor(World, Table, Placed);
	AStaticMeshActor* Other = SpawnMeshActor(World, Table, FTransform(FVector(-500, 0, 0)));
	UStaticMeshComponent* Component = Selected->GetStaticMeshComponent();
	Editor.GetSelectedActors()->Select(Selected);
	const TArray<FVector> SelectedBefore = WorldVertices(Component);
	const TArray<FVector> LocalBefore = LocalVertices(Table);

	// The person answers "Apply to all" after reading that one other actor uses the mesh.
	FString PromptBody;
	// PromptBody is captured by reference and therefore declared before the responder. The first
	// text block is the body, as the check box label follows it. The returned value is the index
	// of the button; if no label matches it is INDEX_NONE, which the prompt treats as closing the
	// window.
	const FScopedModalDialogResponder Responder([&PromptBody](SCustomDialog& Dialog) {
		if (const TSharedPtr<STextBlock> Body = FWidgetTreeQuery::FindFirstOfType<STextBlock>(Dialog.GetContentWidget(), TEXT("STextBlock")))
		{
			PromptBody = Body->GetText().ToString();
		}
		return Dialog.GetButtons().IndexOfByPredicate([](const SCustomDialog::FButton& Button) { return Button.ButtonText.Get().ToString() == TEXT("Apply to all"); });
	});

	// Step 1: Ctrl+Shift+B with the focus in a viewport.
	FSlateApplication::Get().SetKeyboardFocus(SNew(SVerticalBox));
	// The first and third flags are left Shift and left Control.
	const FModifierKeysState CtrlShift(true, false, true, false, false, false, false, false, false);
	// The prompt is answered and the bake finished inside this call, so the results can be checked
	// right after it.
	TestTrue(TEXT("the chord is consumed"), FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(EKeys::B, CtrlShift, 0, false, 0, 0)));
	// PromptBody stays empty if no prompt was shown, so this check fails in that case too.
	TestTrue(TEXT("the prompt names the mesh and the other user"), PromptBody.StartsWith(TEXT("'SM_Table' is also used by 1 other actor(s).")));

	// Step 2: the notification and what it reports.
	const TArray<FNotificationInfo>& Shown = FSlateNotificationManager::Get().GetShownNotifications();
	TestEqual(TEXT("one notification"), Shown.Num(), 1);
	// Guards Last() against an empty list, as the check above does not stop the test.
	TestEqual(TEXT("summary"), Shown.Num() > 0 ? Shown.Last().Text.Get().ToString() : FString(), FString(TEXT("Baked 1 mesh(es)")));
	TestEqual(TEXT("summary logged"), Log.Count(TEXT("LogNorvakAction: Baked 1 mesh(es)")), 1);
	TestTrue(TEXT("baked in place"), Component->GetStaticMesh().Get() == Table);
	TestTrue(TEXT("rotation and scale moved into the mesh"), TransformsMatch(Component->GetComponentTransform(), FTransform(Placed.GetTranslation()), 1e-4));
	TestTrue(TEXT("nothing moved on screen"), PointsMatch(WorldVertices(Component), SelectedBefore, 1e-3));
	// The local vertices must differ, which means the unselected table changes shape as well. That
	// is what "Apply to all" accepted.
	TestFalse(TEXT("the other user changed with the mesh"), LocalVertices(Table) == LocalBefore);
	const TArray<FVector> LocalBaked = LocalVertices(Table);
	const FTransform ComponentBaked = Component->GetComponentTransform();
	// Read after the bake so that rebuilds made by the bake itself are not mistaken for those of
	// the undo.
	const int32 RebuildsAfterBake = FStandInObjectProbe::GetPostEditChangeCount(*Table);

	// Step 3: undo restores the component and the geometry, and the mesh is rebuilt.
	TestTrue(TEXT("undo"), Editor.GetEngine()->UndoTransaction());
	TestTrue(TEXT("component placed as before"), TransformsMatch(Component->GetComponentTransform(), Placed, 1e-4));
	TestTrue(TEXT("geometry as before"), PointsMatch(LocalVertices(Table), LocalBefore, 1e-4));
	// Passes when the component and the mesh are restored together; bringing back just one of them
	// would leave the vertices displaced.
	TestTrue(TEXT("still in place on screen"), PointsMatch(WorldVertices(Component), SelectedBefore, 1e-3));
	TestTrue(TEXT("rebuilt after undo"), FStandInObjectProbe::GetPostEditChangeCount(*Table) > RebuildsAfterBake);
	TestEqual(TEXT("by the module's undo hook"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 1);
	const int32 RebuildsAfterUndo = FStandInObjectProbe::GetPostEditChangeCount(*Table);

	// Step 4: redo brings the bake back and rebuilds again.
	TestTrue(TEXT("redo"), Editor.GetEngine()->RedoTransaction());
	TestTrue(TEXT("component baked again"), TransformsMatch(Component->GetComponentTransform(), ComponentBaked, 1e-4));
	TestTrue(TEXT("geometry baked again"), PointsMatch(LocalVertices(Table), LocalBaked, 1e-4));
	TestTrue(TEXT("rebuilt after redo"), FStandInObjectProbe::GetPostEditChangeCount(*Table) > RebuildsAfterUndo);
	// The capture keeps the line from the undo, and redo logs the same text, so the total is 2.
	TestEqual(TEXT("by the module's redo hook"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 2);
	TestEqual(TEXT("the other table shows the same mesh"), Other->GetStaticMeshComponent()->GetStaticMesh().Get(), Table);

	FModuleManager::Get().UnloadModule(TEXT("NorvakTransform"));
	return true;
}
