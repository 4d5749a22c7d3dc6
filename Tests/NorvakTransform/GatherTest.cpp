/*
 * Checks which components of the selected actors become FNorvakItem entries and which are skipped
 * and counted. The first test builds a small world with at least one component for each skip
 * reason, selects it, gathers once for baking and once for a pivot change, and compares items,
 * counters and a log line. The second test calls the parent check directly with rotations and
 * scales on both sides of its tolerances. Both spawn their actors in the world of a local
 * FStandInEditor.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "NorvakOperation.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "Selection.h"

using namespace NorvakTestWorld;

// The expected order of the rules is instanced, created by a construction script, no mesh,
// unrepresentable parent. A component adds to the counter of the first rule that fits and to no
// later one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakGatherRulesTest, "NorvakTransform.Gather.FirstMatchingRuleDecides", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakGatherRulesTest::RunTest(const FString& Parameters)
{
	// This gather has to run before the FStandInEditor below is constructed, because it covers the
	// case without an editor.
	FNorvakRunResult NoEditor;
	TestEqual(TEXT("no editor, no items"), FNorvakSelectionAction::GatherFromSelection(NoEditor, FNorvakOperation::RotationScaleBake()).Num(), 0);
	TestEqual(TEXT("no editor, no counts"), NoEditor.SkippedInstanced + NoEditor.SkippedBlueprint + NoEditor.SkippedNoMesh + NoEditor.SkippedUnrepresentable, 0);

	FStandInEditor Editor;
	FLogCapture Log;
	UWorld* World = Editor.GetWorld();
	USelection* Selection = Editor.GetSelectedActors();
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Gather"));

	AStaticMeshActor* Plain = SpawnMeshActor(World, Mesh, FTransform(FVector(10, 0, 0)));
	AStaticMeshActor* Scripted = SpawnMeshActor(World, Mesh, FTransform(FVector(20, 0, 0)));
	Scripted->GetStaticMeshComponent()->CreationMethod = EComponentCreationMethod::SimpleConstructionScript;
	AStaticMeshActor* Empty = SpawnMeshActor(World, nullptr, FTransform::Identity);
	// Instanced and without a mesh: counted once, as instanced.
	AActor* Forest = World->SpawnActor<AActor>();
	NewObject<UInstancedStaticMeshComponent>(Forest, FName(TEXT("Trees")), RF_Transactional);
	// Under a rotated, non-uniformly scaled parent.
	AStaticMeshActor* Stretched = SpawnMeshActor(World, Mesh, FTransform(FRotator(0, 45, 0), FVector::ZeroVector, FVector(1, 2, 3)));
	// The root of Stretched has no parent and is gathered, but this child inherits a 45 degree yaw
	// together with scale (1, 2, 3), so baking must refuse it.
	UStaticMeshComponent* Sheared = AddMeshComponent(Stretched, Mesh, FTransform(FVector(0, 0, 100)), TEXT("Sheared"));
	// Components that two rules fit, one pair of neighbouring rules each: the earlier rule counts.
	AActor* ScriptedForest = World->SpawnActor<AActor>();
	NewObject<UInstancedStaticMeshComponent>(ScriptedForest, FName(TEXT("Trees")), RF_Transactional)->CreationMethod = EComponentCreationMethod::SimpleConstructionScript;
	AStaticMeshActor* ScriptedEmpty = SpawnMeshActor(World, nullptr, FTransform::Identity);
	ScriptedEmpty->GetStaticMeshComponent()->CreationMethod = EComponentCreationMethod::SimpleConstructionScript;
	// Fits both the no-mesh and the unrepresentable rule, so it raises SkippedNoMesh and leaves
	// SkippedUnrepresentable to Sheared alone.
	AddMeshComponent(Stretched, nullptr, FTransform(FVector(0, 0, 200)), TEXT("ShearedEmpty"));
	// Gets no mesh component, so it must add neither an item nor a count.
	AActor* Bare = World->SpawnActor<AActor>();
	AStaticMeshActor* Deselected = SpawnMeshActor(World, Mesh, FTransform::Identity);

	// The casts give the braced list a single element type, which the range-for needs to deduce
	// it. Plain stands before Stretched, and the gathered items must keep that order.
	for (UObject* Object : {static_cast<UObject*>(Plain), static_cast<UObject*>(Deselected), static_cast<UObject*>(Scripted), static_cast<UObject*>(Empty), static_cast<UObject*>(Forest), static_cast<UObject*>(Stretched), static_cast<UObject*>(ScriptedForest), static_cast<UObject*>(ScriptedEmpty), static_cast<UObject*>(Bare), static_cast<UObject*>(Mesh)})
	{
		Selection->Select(Object);
	}
	// An empty slot, and objects that are not actors, are passed over.
	Selection->Deselect(Deselected);

	FNorvakRunResult Counts;
	// A non-zero start shows that gathering adds to the caller's counters instead of resetting
	// them: 5 plus Forest and ScriptedForest makes 7.
	Counts.SkippedInstanced = 5;
	const TArray<FNorvakItem> Items = FNorvakSelectionAction::GatherFromSelection(Counts, FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("items"), Items.Num(), 2);
	// A failed TestEqual does not end the test, so the count is checked again before indexing.
	TestTrue(TEXT("selection order, then component order"), Items.Num() == 2 && Items[0].Component == Plain->GetStaticMeshComponent() && Items[1].Component == Stretched->GetStaticMeshComponent());
	TestTrue(TEXT("item mesh and transform"), Items.Num() == 2 && Items[0].Mesh == Mesh && Items[0].WorldTransform.GetTranslation().Equals(FVector(10, 0, 0), 0.0));
	TestEqual(TEXT("instanced added to what was there"), Counts.SkippedInstanced, 7);
	// Scripted and ScriptedEmpty.
	TestEqual(TEXT("blueprint"), Counts.SkippedBlueprint, 2);
	// Empty and the ShearedEmpty component.
	TestEqual(TEXT("no mesh"), Counts.SkippedNoMesh, 2);
	TestEqual(TEXT("unrepresentable"), Counts.SkippedUnrepresentable, 1);
	const FString Warning = FString(TEXT("LogNorvakAction: Warning: ")) + Sheared->GetPathName() + TEXT(": parent combines non-uniform scale with rotation -- the residual cannot be represented as an FTransform, skipped");
	TestEqual(TEXT("warning names the component"), Log.Count(Warning), 1);

	// The pivot operation gathers the same component like any other.
	FNorvakRunResult PivotCounts;
	const TArray<FNorvakItem> PivotItems = FNorvakSelectionAction::GatherFromSelection(PivotCounts, FNorvakOperation::SetPivot(ENorvakPivotPosition::Center));
	// Plain, the root of Stretched, and Sheared, which the bake had refused.
	TestEqual(TEXT("pivot items"), PivotItems.Num(), 3);
	TestEqual(TEXT("pivot skips none as unrepresentable"), PivotCounts.SkippedUnrepresentable, 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakUnrepresentableParentTest, "NorvakTransform.Gather.UnrepresentableParentTolerances", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakUnrepresentableParentTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Parented"));
	struct FCase
	{
		const TCHAR* Name;
		FRotator ParentRotation;
		FVector ParentScale;
		bool bExpected;
	};
	// A parent is unrepresentable when its scale is non-uniform and it is also rotated; either one
	// alone is fine. A scale of 1.0009 differs from 1 by 0.0009 and still counts as uniform, while
	// 1.002 does not. A yaw of 0.01 degrees gives a quaternion Z of about sin(0.005 degrees) =
	// 0.000087, just under 1e-4.
	const FCase Cases[] = {
		{TEXT("non-uniform, no rotation"), FRotator(0, 0, 0), FVector(1, 2, 3), false},
		{TEXT("uniform, rotated"), FRotator(0, 45, 0), FVector(2, 2, 2), false},
		{TEXT("non-uniform, rotated"), FRotator(0, 45, 0), FVector(1, 2, 3), true},
		// Magnitudes only: a mirror is still uniform.
		{TEXT("mirrored uniform, rotated"), FRotator(10, 20, 30), FVector(-2, 2, 2), false},
		{TEXT("within 0.001"), FRotator(0, 45, 0), FVector(1, 1.0009, 1), false},
		{TEXT("beyond 0.001"), FRotator(0, 45, 0), FVector(1, 1.002, 1), true},
		// 1e-4 on the quaternion is no rotation.
		{TEXT("rotation within 1e-4"), FRotator(0, 0.01, 0), FVector(1, 2, 3), false},
	};
	for (const FCase& Case : Cases)
	{
		AStaticMeshActor* Parent = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(Case.ParentRotation, FVector::ZeroVector, Case.ParentScale));
		UStaticMeshComponent* Child = AddMeshComponent(Parent, Mesh, FTransform(FVector(0, 0, 50)), TEXT("Child"));
		TestEqual(Case.Name, FNorvakSelectionAction::HasUnrepresentableParent(Child), Case.bExpected);
		// Holds for the rotated and stretched cases too, since the question is about what a
		// component is attached to, not its own transform.
		TestFalse(FString(Case.Name) + TEXT(": the root has no parent"), FNorvakSelectionAction::HasUnrepresentableParent(Parent->GetRootComponent()));
	}
	TestFalse(TEXT("null component"), FNorvakSelectionAction::HasUnrepresentableParent(nullptr));
	return true;
}
