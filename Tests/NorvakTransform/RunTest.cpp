#include "CoreMinimal.h"
#include "StandInEngineProbe.h"
#include "Misc/AutomationTest.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "ScopedTransaction.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "NorvakOperation.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "NorvakTransformModule.h"

using namespace NorvakTestWorld;

namespace
{
	// The item holds the mesh and the transform from the moment of the call. Build it after the
	// actor has been placed and attached, and before the run that uses it.
	FNorvakItem ItemFor(UStaticMeshComponent* Component)
	{
		FNorvakItem Item;
		Item.Component = Component;
		Item.Mesh = Component->GetStaticMesh();
		Item.WorldTransform = Component->GetComponentTransform();
		return Item;
	}

	// Records what Run passed to the callback. LastOtherUsers starts at -1 so that "never asked"
	// can be told from "asked, with 0 other users".
	struct FAskRecord
	{
		int32 Calls = 0;
		int32 LastOtherUsers = -1;
		bool bLastInPlaceAllowed = false;
	};

	// Answer is copied into the callback but Record is held by reference, so the record must
	// outlive the delegate. Calls keeps adding up when one record serves several runs.
	FNorvakAskDelegate Answering(ENorvakSharedAssetChoice Answer, FAskRecord& Record)
	{
		return FNorvakAskDelegate::CreateLambda([Answer, &Record](UStaticMesh*, int32 OtherUsers, bool bInPlaceAllowed)
		{
			++Record.Calls;
			Record.LastOtherUsers = OtherUsers;
			Record.bLastInPlaceAllowed = bInPlaceAllowed;
			return Answer;
		});
	}

	// The first vertex of a mesh made without explicit vertices. Tests compare it with
	// LocalVertices(...)[0] to see whether an asset was changed.
	const FVector Vertex100(100, 0, 0);
}

// Follows one mesh with one user through bake, undo and redo. Such a mesh can be changed in place
// without a question, since no other component would see the change.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunSoleUserTest, "NorvakTransform.Run.BakesASoleUserInPlaceAndUndoRestoresBoth", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunSoleUserTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FLogCapture Log;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	// The handler is what rebuilds meshes after undo and redo. It is added to this test's own
	// buffer, and the handles are kept so that exactly these two bindings can be removed at the
	// end.
	const FDelegateHandle UndoHandle = Buffer->OnUndo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);
	const FDelegateHandle RedoHandle = Buffer->OnRedo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);

	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Sole"));
	AStaticMeshActor* Actor = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FQuat::Identity, FVector(400, -100, 0), FVector(10, 10, 10)));
	UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
	// All reference values must be read before the run, which changes both the component and the
	// mesh. ComponentBefore holds the full recorded state, so the undo can be checked byte for
	// byte and not only within a tolerance.
	const TArray<FVector> WorldBefore = WorldVertices(Component);
	const TArray<uint8> ComponentBefore = StateOf(Component);
	const TArray<FVector> LocalBefore = LocalVertices(Mesh);
	const int32 DirtyBefore = FStandInEngineProbe::GetMarkRenderStateDirtyCount(*Component);

	FAskRecord Ask;
	// The callback would answer Cancel, so an unwanted question would show twice: in Ask.Calls and
	// in a Baked count of 0.
	const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(Component)}, Editor.GetWorld(), Answering(ENorvakSharedAssetChoice::Cancel, Ask), FNorvakOperation::RotationScaleBake());

	TestEqual(TEXT("not asked"), Ask.Calls, 0);
	TestEqual(TEXT("Baked"), Result.Baked, 1);
	TestEqual(TEXT("ComponentsUpdated"), Result.ComponentsUpdated, 1);
	TestEqual(TEXT("NotBaked"), Result.NotBaked, 0);
	TestTrue(TEXT("unit scale"), Component->GetComponentScale().Equals(FVector::OneVector, 0.001));
	TestTrue(TEXT("identity rotation"), Component->GetComponentQuat().Equals(FQuat::Identity, 0.001));
	TestTrue(TEXT("location kept"), Component->GetComponentLocation().Equals(FVector(400, -100, 0), 0.01));
	// The scale of 10 moves from the component into the mesh: (100, 0, 0) becomes (1000, 0, 0). In
	// the world the vertex stays at x = 400 + 1000 = 1400, because the component keeps its
	// location.
	TestTrue(TEXT("vertex baked"), LocalVertices(Mesh)[0].Equals(FVector(1000, 0, 0), 0.01));
	TestTrue(TEXT("nothing moved in the world"), PointsMatch(WorldVertices(Component), WorldBefore, 0.01));
	TestEqual(TEXT("actor told once that the move finished"), FStandInEngineProbe::GetPostEditMoveCount(*Actor), 1);
	TestTrue(TEXT("with the finished flag"), FStandInEngineProbe::GetLastPostEditMoveFinished(*Actor));
	// Compared as a difference, because setting up the scene may already have marked the render
	// state dirty.
	TestEqual(TEXT("render state dirtied once"), FStandInEngineProbe::GetMarkRenderStateDirtyCount(*Component) - DirtyBefore, 1);
	TestEqual(TEXT("one undo entry"), Buffer->GetQueueLength(), 1);
	TestEqual(TEXT("entry title"), Buffer->GetTransaction(0)->GetTitle().ToString(), FString(TEXT("Bake Transform")));
	TestEqual(TEXT("entry context"), Buffer->GetTransaction(0)->GetContextString(), FString(TEXT("NorvakTransform")));
	// Imported, the mesh was not transactional; the run made it so, so its undo is told too.
	TestTrue(TEXT("the mesh itself recorded"), Buffer->GetTransaction(0)->ContainsObject(Mesh));

	TestTrue(TEXT("undo"), GEditor->UndoTransaction());
	TestTrue(TEXT("component state restored exactly"), StateOf(Component) == ComponentBefore);
	// A tolerance of 0 asks for the very same vertices. Undo has to restore the stored geometry,
	// not bake back with the inverse transform, which could leave rounding errors.
	TestTrue(TEXT("geometry restored with it"), PointsMatch(LocalVertices(Mesh), LocalBefore, 0.0));
	TestEqual(TEXT("rebuild line after undo"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 1);
	TestTrue(TEXT("redo"), GEditor->RedoTransaction());
	TestTrue(TEXT("redo bakes again"), LocalVertices(Mesh)[0].Equals(FVector(1000, 0, 0), 0.01));
	// The log capture covers the whole test, so the line from the undo is counted again here: one
	// for the undo and one for the redo.
	TestEqual(TEXT("rebuild line after redo"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 2);

	Buffer->OnUndo().Remove(UndoHandle);
	Buffer->OnRedo().Remove(RedoHandle);
	return true;
}

// Runs one selected and one unselected user of the same mesh through each possible answer. The
// unselected actor must keep showing the source asset in every case; what differs is whether that
// asset changes and whether the selected component gets a new one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunDecisionTest, "NorvakTransform.Run.SharedMeshFollowsTheAnswer", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunDecisionTest::RunTest(const FString& Parameters)
{
	// One row of the table: the answer to give, then the outcome expected for the counts, the
	// source asset and the mesh shown by the selected component.
	struct FCase
	{
		const TCHAR* Name;
		// When false, Run gets an unbound delegate and Answer is not used. The expected outcome is
		// then the same as for Cancel.
		bool bBound;
		ENorvakSharedAssetChoice Answer;
		// Zero scale makes the bake of the mesh (or its duplicate) fail.
		bool bZeroScale;
		int32 ExpectedBaked;
		int32 ExpectedDuplicated;
		int32 ExpectedNotBaked;
		bool bExpectSourceChanged;
		bool bExpectNewAsset;
	};
	const FCase Cases[] = {
		{TEXT("duplicate"), true, ENorvakSharedAssetChoice::Duplicate, false, 1, 1, 0, false, true},
		{TEXT("apply to all"), true, ENorvakSharedAssetChoice::ApplyToAll, false, 1, 0, 0, true, false},
		{TEXT("cancel"), true, ENorvakSharedAssetChoice::Cancel, false, 0, 0, 1, false, false},
		{TEXT("unbound"), false, ENorvakSharedAssetChoice::Duplicate, false, 0, 0, 1, false, false},
		{TEXT("duplicate whose bake fails"), true, ENorvakSharedAssetChoice::Duplicate, true, 0, 0, 1, false, false},
		{TEXT("in-place bake that fails"), true, ENorvakSharedAssetChoice::ApplyToAll, true, 0, 0, 1, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FStandInEditor Editor;
		FLogCapture Log;
		UStaticMesh* Source = MakeMesh(TEXT("Props"), TEXT("SM_Chair"));
		// A zero scale would flatten the mesh to a point. It goes on the selected actor only, so
		// the other user stays a normal one.
		const FVector Scale = Case.bZeroScale ? FVector::ZeroVector : FVector(10, 10, 10);
		AStaticMeshActor* Selected = SpawnMeshActor(Editor.GetWorld(), Source, FTransform(FQuat::Identity, FVector(0, 0, 0), Scale));
		// This unselected user is what makes the mesh shared, and it accounts for the one other
		// user reported to the callback.
		AStaticMeshActor* Other = SpawnMeshActor(Editor.GetWorld(), Source, FTransform(FVector(500, 0, 0)));
		UStaticMeshComponent* Component = Selected->GetStaticMeshComponent();

		FAskRecord Ask;
		const FNorvakAskDelegate Delegate = Case.bBound ? Answering(Case.Answer, Ask) : FNorvakAskDelegate();
		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(Component)}, Editor.GetWorld(), Delegate, FNorvakOperation::RotationScaleBake());

		const FString What = Case.Name;
		TestEqual(What + TEXT(": asked once when bound"), Ask.Calls, Case.bBound ? 1 : 0);
		if (Case.bBound)
		{
			TestEqual(What + TEXT(": told the other user"), Ask.LastOtherUsers, 1);
			TestTrue(What + TEXT(": in place allowed"), Ask.bLastInPlaceAllowed);
		}
		TestEqual(What + TEXT(": Baked"), Result.Baked, Case.ExpectedBaked);
		TestEqual(What + TEXT(": Duplicated"), Result.Duplicated, Case.ExpectedDuplicated);
		TestEqual(What + TEXT(": NotBaked"), Result.NotBaked, Case.ExpectedNotBaked);
		// Only an in-place bake may touch the source: with scale 10 its first vertex then reads
		// 1000 on X. In the other cases it must still read 100, even when a copy was baked.
		TestEqual(What + TEXT(": source vertex"), LocalVertices(Source)[0].Equals(Case.bExpectSourceChanged ? FVector(1000, 0, 0) : Vertex100, 0.01), true);
		TestEqual(What + TEXT(": other actor keeps the source"), Other->GetStaticMeshComponent()->GetStaticMesh().Get(), Source);
		UStaticMesh* Shown = Component->GetStaticMesh();
		TestEqual(What + TEXT(": selected shows a new asset"), Shown != Source, Case.bExpectNewAsset);
		// The second condition keeps the checks on the new asset from running against the source
		// when no copy was assigned. The check above has already reported that failure.
		if (Case.bExpectNewAsset && Shown != Source)
		{
			TestTrue(What + TEXT(": new asset baked"), LocalVertices(Shown)[0].Equals(FVector(1000, 0, 0), 0.01));
			TestEqual(What + TEXT(": named after the source"), Shown->GetPathName(), FString(TEXT("/Game/Props/SM_Chair_Baked.SM_Chair_Baked")));
		}
		// An entry without a bake would give the user an undo step that does nothing, so cancelled
		// and failed runs must leave the queue empty.
		TestEqual(What + TEXT(": undo entry only when baked"), Editor.GetTransBuffer()->GetQueueLength(), Case.ExpectedBaked > 0 ? 1 : 0);
		if (Case.ExpectedBaked == 0)
		{
			TestTrue(What + TEXT(": component untouched"), Component->GetComponentScale().Equals(Scale, 0.0));
		}
		const FString BakeFailedLine = TEXT("LogNorvakAction: Warning: /Game/Props/SM_Chair_Baked.SM_Chair_Baked: bake failed -- the duplicate that was created is left behind, unused");
		// Only a duplicate left behind is worth a line of Run's own.
		const int32 ExpectedLines = Case.bZeroScale && Case.Answer == ENorvakSharedAssetChoice::Duplicate ? 1 : 0;
		TestEqual(What + TEXT(": bake-failed warning"), Log.Count(BakeFailedLine), ExpectedLines);
		TestEqual(What + TEXT(": no other workflow lines"), Log.Lines.FilterByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("LogNorvakAction: ")); }).Num(), ExpectedLines);
	}
	return true;
}

// Covers one mesh needed in two shapes within a single run. No component outside the selection
// uses it, yet the run must still ask, because one asset cannot hold both results.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunConflictTest, "NorvakTransform.Run.ConflictIsAskedEvenWithoutOtherUsers", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunConflictTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Pair"));
	// One mesh, two scales: two groups of one asset.
	AStaticMeshActor* Small = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(2, 2, 2)));
	// Scale 2 would bake the first vertex to x = 200 and scale 5 to x = 500, so the two actors
	// cannot share one baked mesh.
	AStaticMeshActor* Large = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FQuat::Identity, FVector(300, 0, 0), FVector(5, 5, 5)));
	const TArray<FVector> SmallBefore = WorldVertices(Small->GetStaticMeshComponent());
	const TArray<FVector> LargeBefore = WorldVertices(Large->GetStaticMeshComponent());

	FAskRecord Ask;
	const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(Small->GetStaticMeshComponent()), ItemFor(Large->GetStaticMeshComponent())}, Editor.GetWorld(), Answering(ENorvakSharedAssetChoice::Duplicate, Ask), FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("asked per group"), Ask.Calls, 2);
	// Both users are selected and neither counts as another user, even while the group of the
	// other one is being asked about.
	TestEqual(TEXT("no other users"), Ask.LastOtherUsers, 0);
	TestFalse(TEXT("in place not allowed"), Ask.bLastInPlaceAllowed);
	TestEqual(TEXT("two copies"), Result.Duplicated, 2);
	UStaticMesh* SmallMesh = Small->GetStaticMeshComponent()->GetStaticMesh();
	UStaticMesh* LargeMesh = Large->GetStaticMeshComponent()->GetStaticMesh();
	TestTrue(TEXT("separate copies"), SmallMesh != LargeMesh && SmallMesh != Mesh && LargeMesh != Mesh);
	// The small actor comes first and takes the plain _Baked name, so the copy for the large one
	// must get a number to stay a separate asset.
	TestEqual(TEXT("second copy numbered"), LargeMesh->GetName(), FString(TEXT("SM_Pair_Baked1")));
	TestTrue(TEXT("small in place"), PointsMatch(WorldVertices(Small->GetStaticMeshComponent()), SmallBefore, 0.01));
	TestTrue(TEXT("large in place"), PointsMatch(WorldVertices(Large->GetStaticMeshComponent()), LargeBefore, 0.01));

	// An in-place answer for a conflict would bake both shapes into one asset, one after the
	// other: whatever the callback says, that is a Cancel.
	UStaticMesh* Other = MakeMesh(TEXT("Props"), TEXT("SM_OtherPair"));
	AStaticMeshActor* Narrow = SpawnMeshActor(Editor.GetWorld(), Other, FTransform(FQuat::Identity, FVector(0, 500, 0), FVector(2, 2, 2)));
	AStaticMeshActor* Wide = SpawnMeshActor(Editor.GetWorld(), Other, FTransform(FQuat::Identity, FVector(300, 500, 0), FVector(5, 5, 5)));
	// Capturing starts here so that the count below covers only the refused in-place run and not
	// the duplicating run above.
	FLogCapture Log;
	// The expectation has to be registered before the run that logs the warning. It names two
	// occurrences, one for each of the two groups.
	AddExpectedError(TEXT("cannot be baked in place"), EAutomationExpectedErrorFlags::Contains, 2);
	const FNorvakRunResult InPlace = FNorvakSelectionAction::Run({ItemFor(Narrow->GetStaticMeshComponent()), ItemFor(Wide->GetStaticMeshComponent())}, Editor.GetWorld(), Answering(ENorvakSharedAssetChoice::ApplyToAll, Ask), FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("in place refused: nothing baked"), InPlace.Baked, 0);
	TestEqual(TEXT("in place refused: both not baked"), InPlace.NotBaked, 2);
	// If the refusal came only after the first group had been baked, this vertex would already
	// read 200.
	TestTrue(TEXT("in place refused: asset untouched"), LocalVertices(Other)[0].Equals(Vertex100, 1e-4));
	TestEqual(TEXT("in place refused: said so per group"), Log.Count(TEXT("LogNorvakAction: Warning: SM_OtherPair: takes two shapes in this run and cannot be baked in place -- treated as Cancel")), 2);
	return true;
}

// An unbound delegate means that nobody can decide. The run must then skip what needs a decision
// and still finish the work that needs none.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunUnboundTest, "NorvakTransform.Run.WithoutACallbackOnlySoleUsersAreBaked", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunUnboundTest::RunTest(const FString& Parameters)
{
	// A conflict needs an answer as much as a shared asset does: both of its groups stay unbaked.
	FStandInEditor Editor;
	UStaticMesh* Conflicted = MakeMesh(TEXT("Props"), TEXT("SM_Unasked"));
	UStaticMesh* Alone = MakeMesh(TEXT("Props"), TEXT("SM_Alone"));
	// The sole user stands between the two conflicting groups, so the test also fails if skipping
	// one group ends the whole run.
	const TArray<FNorvakItem> Items = {
		ItemFor(SpawnMeshActor(Editor.GetWorld(), Conflicted, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2)))->GetStaticMeshComponent()),
		ItemFor(SpawnMeshActor(Editor.GetWorld(), Alone, FTransform(FQuat::Identity, FVector(0, 300, 0), FVector(2, 2, 2)))->GetStaticMeshComponent()),
		ItemFor(SpawnMeshActor(Editor.GetWorld(), Conflicted, FTransform(FQuat::Identity, FVector(300, 0, 0), FVector(5, 5, 5)))->GetStaticMeshComponent()),
	};
	const FNorvakRunResult Result = FNorvakSelectionAction::Run(Items, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("sole user baked"), Result.Baked, 1);
	TestEqual(TEXT("both conflicting groups not baked"), Result.NotBaked, 2);
	TestTrue(TEXT("conflicting asset untouched"), LocalVertices(Conflicted)[0].Equals(Vertex100, 0.0));
	// Scale 2 turns the first vertex from (100, 0, 0) into (200, 0, 0).
	TestTrue(TEXT("sole user's asset baked"), LocalVertices(Alone)[0].Equals(FVector(200, 0, 0), 0.01));
	return true;
}

// Baking resets a component's rotation and scale, which would drag along whatever is attached to
// it. These scenes check that children are put back, and that this works with a parent and a child
// baked together and with an untouched actor between two baked ones.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunChildrenTest, "NorvakTransform.Run.AttachedChildrenKeepTheirPlace", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunChildrenTest::RunTest(const FString& Parameters)
{
	// A prop carrying an unselected actor: the child keeps its world placement.
	{
		FStandInEditor Editor;
		UStaticMesh* PropMesh = MakeMesh(TEXT("Props"), TEXT("SM_Prop"));
		UStaticMesh* ChildMesh = MakeMesh(TEXT("Props"), TEXT("SM_Lamp"));
		AStaticMeshActor* Prop = SpawnMeshActor(Editor.GetWorld(), PropMesh, FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(10, 10, 10)));
		AStaticMeshActor* Child = SpawnMeshActor(Editor.GetWorld(), ChildMesh, FTransform(FVector(100, 500, 250)));
		// Attached with its world transform kept, the child gets the relative location (50, 0,
		// 25): the world offset (0, 500, 250) turned back by yaw 90 and divided by 10. Once the
		// prop has no rotation or scale, that must become (0, 500, 250) for the child to stay put.
		Child->AttachToActor(Prop, FAttachmentTransformRules::KeepWorldTransform);
		const FTransform ChildBefore = Child->GetActorTransform();

		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(Prop->GetStaticMeshComponent())}, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
		TestEqual(TEXT("prop baked"), Result.Baked, 1);
		TestTrue(TEXT("prop unit scale"), Prop->GetActorScale3D().Equals(FVector::OneVector, 0.001));
		TestTrue(TEXT("child location"), Child->GetActorLocation().Equals(ChildBefore.GetLocation(), 0.01));
		TestTrue(TEXT("child rotation"), Child->GetActorQuat().Equals(ChildBefore.GetRotation(), 0.001));
		TestTrue(TEXT("child scale"), Child->GetActorScale3D().Equals(ChildBefore.GetScale3D(), 0.001));
		// The child was not an item, but its relative transform was rewritten, so its actor has to
		// hear about the move as well.
		TestEqual(TEXT("both actors told"), FStandInEngineProbe::GetPostEditMoveCount(*Prop) + FStandInEngineProbe::GetPostEditMoveCount(*Child), 2);
	}
	// Parent and child components of one actor, items given child first.
	{
		FStandInEditor Editor;
		UStaticMesh* ParentMesh = MakeMesh(TEXT("Props"), TEXT("SM_Base"));
		UStaticMesh* ChildMesh = MakeMesh(TEXT("Props"), TEXT("SM_Top"));
		AStaticMeshActor* Actor = SpawnMeshActor(Editor.GetWorld(), ParentMesh, FTransform(FRotator(0, 90, 0), FVector::ZeroVector, FVector(2, 2, 2)));
		UStaticMeshComponent* ChildComponent = AddMeshComponent(Actor, ChildMesh, FTransform::Identity, TEXT("Top"));
		// The child is given its world placement while it already hangs below the rotated, scaled
		// parent. Its relative transform therefore depends on the parent and becomes wrong as soon
		// as the parent is baked.
		ChildComponent->SetWorldTransform(FTransform(FRotator(0, 30, 0), FVector(300, 0, 0), FVector(3, 3, 3)));
		const TArray<FVector> ParentBefore = WorldVertices(Actor->GetStaticMeshComponent());
		const TArray<FVector> ChildBefore = WorldVertices(ChildComponent);

		// Passing the child first checks that the result does not depend on the order of the
		// items. A child placed under the still scaled parent would shift again when the parent is
		// reset.
		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(ChildComponent), ItemFor(Actor->GetStaticMeshComponent())}, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
		TestEqual(TEXT("both baked"), Result.Baked, 2);
		TestEqual(TEXT("both updated"), Result.ComponentsUpdated, 2);
		for (UStaticMeshComponent* Component : {Actor->GetStaticMeshComponent(), ChildComponent})
		{
			TestTrue(TEXT("unit scale"), Component->GetComponentScale().Equals(FVector::OneVector, 0.001));
			TestTrue(TEXT("identity rotation"), Component->GetComponentQuat().Equals(FQuat::Identity, 0.001));
		}
		TestTrue(TEXT("parent geometry in place"), PointsMatch(WorldVertices(Actor->GetStaticMeshComponent()), ParentBefore, 0.01));
		TestTrue(TEXT("child geometry in place"), PointsMatch(WorldVertices(ChildComponent), ChildBefore, 0.01));
		// Two components of this actor were updated, but notifications go out per actor and not
		// per component.
		TestEqual(TEXT("one actor, one notification"), FStandInEngineProbe::GetPostEditMoveCount(*Actor), 1);
	}
	// Baked A, unselected B below it, baked C below B: B is restored before C is placed.
	{
		FStandInEditor Editor;
		AStaticMeshActor* A = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_A")), FTransform(FRotator(0, 90, 0), FVector::ZeroVector, FVector(10, 10, 10)));
		AStaticMeshActor* B = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_B")), FTransform(FVector(0, 200, 0)));
		AStaticMeshActor* C = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_C")), FTransform(FRotator(0, 30, 0), FVector(0, 400, 50), FVector(3, 3, 3)));
		// B gets the relative location (20, 0, 0) below A, since 20 times 10, turned by yaw 90, is
		// (0, 200, 0). After the bake of A it needs (0, 200, 0) instead.
		B->AttachToActor(A, FAttachmentTransformRules::KeepWorldTransform);
		C->AttachToActor(B, FAttachmentTransformRules::KeepWorldTransform);
		const FTransform BBefore = B->GetActorTransform();
		const TArray<FVector> CBefore = WorldVertices(C->GetStaticMeshComponent());

		// B is left out of the items, so the run finds it only as a child of A. If C were placed
		// first, putting B back afterwards would carry C away from its place.
		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(C->GetStaticMeshComponent()), ItemFor(A->GetStaticMeshComponent())}, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
		TestEqual(TEXT("both meshes baked"), Result.Baked, 2);
		TestTrue(TEXT("A unit scale, not moved"), A->GetActorScale3D().Equals(FVector::OneVector, 0.001) && A->GetActorLocation().Equals(FVector::ZeroVector, 0.01));
		TestTrue(TEXT("B kept"), TransformsMatch(B->GetActorTransform(), BBefore, 0.01));
		TestTrue(TEXT("C unit scale, identity rotation"), C->GetActorScale3D().Equals(FVector::OneVector, 0.001) && C->GetActorQuat().Equals(FQuat::Identity, 0.001));
		// The location is checked on its own because C depends on both steps above it: A losing
		// its rotation and scale, and B getting a new relative transform.
		TestTrue(TEXT("C still at its place"), C->GetActorLocation().Equals(FVector(0, 400, 50), 0.01));
		TestTrue(TEXT("C geometry in place"), PointsMatch(WorldVertices(C->GetStaticMeshComponent()), CBefore, 0.01));
	}
	return true;
}

// Feeds Run input that is empty, incomplete or destroyed halfway. Each part checks that the run
// leaves alone what it cannot handle and still does the rest.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunBadInputTest, "NorvakTransform.Run.BadInputChangesNothingItShouldNot", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunBadInputTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FAskRecord Ask;
	const FNorvakRunResult Empty = FNorvakSelectionAction::Run({}, Editor.GetWorld(), Answering(ENorvakSharedAssetChoice::ApplyToAll, Ask), FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("empty: nothing counted"), Empty.Baked + Empty.NotBaked + Empty.ComponentsUpdated + Empty.Duplicated, 0);
	TestEqual(TEXT("empty: no undo entry"), Editor.GetTransBuffer()->GetQueueLength(), 0);

	// An operation missing either callable could not place what it bakes: it bakes nothing
	// rather than calling an empty function.
	UStaticMesh* Untouched = MakeMesh(TEXT("Props"), TEXT("SM_Untouched"));
	UStaticMeshComponent* Lone = SpawnMeshActor(Editor.GetWorld(), Untouched, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(3, 3, 3)))->GetStaticMeshComponent();
	// This copy keeps the rest of the bake operation and loses only ResidualTransform, while the
	// default-constructed operation in the loop has nothing filled in. Both must be turned down
	// before any mesh is changed.
	FNorvakOperation NoResidual = FNorvakOperation::RotationScaleBake();
	NoResidual.ResidualTransform.Reset();
	for (const FNorvakOperation& Incomplete : {FNorvakOperation(), NoResidual})
	{
		const FNorvakRunResult Refused = FNorvakSelectionAction::Run({ItemFor(Lone)}, Editor.GetWorld(), FNorvakAskDelegate(), Incomplete);
		TestEqual(TEXT("incomplete operation: nothing baked"), Refused.Baked + Refused.ComponentsUpdated, 0);
	}
	// A zero tolerance shows that the mesh was not rewritten, not even with nearly equal values.
	TestTrue(TEXT("incomplete operation: mesh untouched"), LocalVertices(Untouched)[0].Equals(Vertex100, 0.0));
	TestTrue(TEXT("incomplete operation: component untouched"), Lone->GetComponentScale().Equals(FVector(3, 3, 3), 0.0));
	TestEqual(TEXT("incomplete operation: no undo entry"), Editor.GetTransBuffer()->GetQueueLength(), 0);

	// An item without a component still bakes its group's mesh but places nothing.
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Orphan"));
	FNorvakItem Orphan;
	Orphan.Mesh = Mesh;
	// There is no component to read a transform from, so it is set by hand. It alone decides the
	// shape to bake.
	Orphan.WorldTransform = FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2));
	// Without a world no other users can be counted, so the mesh passes for a sole user and is
	// baked although the delegate is unbound.
	const FNorvakRunResult OrphanResult = FNorvakSelectionAction::Run({Orphan}, nullptr, FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
	TestEqual(TEXT("orphan: baked"), OrphanResult.Baked, 1);
	TestEqual(TEXT("orphan: no component updated"), OrphanResult.ComponentsUpdated, 0);

	// A garbage child is not kept in place: it rides along with its baked parent.
	UStaticMesh* ParentMesh = MakeMesh(TEXT("Props"), TEXT("SM_Holder"));
	AStaticMeshActor* Parent = SpawnMeshActor(Editor.GetWorld(), ParentMesh, FTransform(FQuat::Identity, FVector::ZeroVector, FVector(4, 4, 4)));
	AStaticMeshActor* Dead = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_Dead")), FTransform(FVector(0, 100, 0)));
	Dead->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
	Dead->GetRootComponent()->MarkAsGarbage();
	// Read after attaching: a world offset of 100 under a parent of scale 4 is a relative 25. A
	// child that was kept in place would need 100 after the bake, so an unchanged 25 shows that it
	// was left alone.
	const FVector DeadRelative = Dead->GetRootComponent()->GetRelativeLocation();
	FNorvakSelectionAction::Run({ItemFor(Parent->GetStaticMeshComponent())}, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::RotationScaleBake());
	TestTrue(TEXT("garbage child not restored"), Dead->GetRootComponent()->GetRelativeLocation().Equals(DeadRelative, 1e-9));

	// An actor destroyed while the run asks about a later group is not notified at the end.
	UStaticMesh* Shared = MakeMesh(TEXT("Props"), TEXT("SM_Shared"));
	AStaticMeshActor* First = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_First")), FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2, 2, 2)));
	AStaticMeshActor* Second = SpawnMeshActor(Editor.GetWorld(), Shared, FTransform(FQuat::Identity, FVector(100, 0, 0), FVector(2, 2, 2)));
	// This third actor makes Shared a shared mesh. Without it the run would not ask about Second,
	// and First would never be destroyed.
	SpawnMeshActor(Editor.GetWorld(), Shared, FTransform(FVector(900, 0, 0)));
	// First is the sole user of its mesh, so its group is handled without a question. The callback
	// runs only for the later group of Second, when First has already been updated and is due for
	// a notification.
	const FNorvakAskDelegate DestroyFirst = FNorvakAskDelegate::CreateLambda([First](UStaticMesh*, int32, bool)
	{
		First->Destroy();
		return ENorvakSharedAssetChoice::ApplyToAll;
	});
	FNorvakSelectionAction::Run({ItemFor(First->GetStaticMeshComponent()), ItemFor(Second->GetStaticMeshComponent())}, Editor.GetWorld(), DestroyFirst, FNorvakOperation::RotationScaleBake());
	// Destroy marks the actor as garbage but does not free it at once, so the counter can still be
	// read through the pointer.
	TestEqual(TEXT("gone actor not notified"), FStandInEngineProbe::GetPostEditMoveCount(*First), 0);
	// The count of 1 shows that notifications did go out, so the 0 above is not just the result of
	// a run that stopped early.
	TestEqual(TEXT("live actor notified"), FStandInEngineProbe::GetPostEditMoveCount(*Second), 1);
	return true;
}

// Sets down the counting rule by example: live components of the given world that show the mesh,
// less those in the selected set.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakCountOtherUsersTest, "NorvakTransform.Run.CountOtherUsersCountsComponentsOfTheWorld", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakCountOtherUsersTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Common"));
	AStaticMeshActor* Selected = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform::Identity);
	AStaticMeshActor* Second = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform::Identity);
	SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform::Identity);
	// Another world (a preview) and a garbage component never count.
	UWorld* Preview = UWorld::CreateWorld(EWorldType::EditorPreview, false);
	SpawnMeshActor(Preview, Mesh, FTransform::Identity);
	AStaticMeshActor* Garbage = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform::Identity);
	Garbage->GetStaticMeshComponent()->MarkAsGarbage();
	// An unselected component of a selected actor counts.
	AddMeshComponent(Selected, Mesh, FTransform::Identity, TEXT("Extra"));

	const TSet<UStaticMeshComponent*> SelectedSet = {Selected->GetStaticMeshComponent(), Second->GetStaticMeshComponent()};
	// Of the components showing the mesh, two are selected, one lies in another world and one is
	// garbage. The third spawned actor and the extra component remain, which makes 2.
	TestEqual(TEXT("others in the world"), FNorvakSelectionAction::CountOtherUsers(Mesh, SelectedSet, Editor.GetWorld()), 2);
	// A missing mesh or a missing world means that there is nothing to count, so the result is 0
	// and the call must not fail.
	TestEqual(TEXT("null mesh"), FNorvakSelectionAction::CountOtherUsers(nullptr, SelectedSet, Editor.GetWorld()), 0);
	TestEqual(TEXT("null world"), FNorvakSelectionAction::CountOtherUsers(Mesh, SelectedSet, nullptr), 0);
	return true;
}

// Looks at the render bounds, which are derived from the source geometry and can be out of date
// after an undo. It also checks that the handler ignores transactions from other contexts.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunUndoRebuildTest, "NorvakTransform.Run.UndoRebuildsRenderDataOfTheRunOnly", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunUndoRebuildTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FLogCapture Log;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	const FDelegateHandle UndoHandle = Buffer->OnUndo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);
	const FDelegateHandle RedoHandle = Buffer->OnRedo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);

	// Undo restores source geometry but not the render data derived from it; only the rebuild
	// after the undo brings the render bounds back.
	UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Rebuilt"));
	// Builds the render data first, so that BoundsBefore comes from a finished build and can be
	// compared fairly with the rebuild after the undo.
	Mesh->Build(true);
	const FBox BoundsBefore = Mesh->GetBoundingBox();
	AStaticMeshActor* Actor = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FRotator(0, 90, 0).Quaternion(), FVector(400, 0, 0), FVector(2, 2, 2)));
	UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
	FAskRecord Ask;
	FNorvakSelectionAction::Run({ItemFor(Component)}, Editor.GetWorld(), Answering(ENorvakSharedAssetChoice::Cancel, Ask), FNorvakOperation::RotationScaleBake());
	// Yaw 90 and scale 2 take the vertex (100, 0, 0) to (0, 200, 0), so the box must change. If it
	// did not, the comparison after the undo would prove nothing.
	TestFalse(TEXT("the bake moved the render bounds"), Mesh->GetBoundingBox().Max.Equals(BoundsBefore.Max, 0.1));

	TestTrue(TEXT("undo"), GEditor->UndoTransaction());
	TestTrue(TEXT("rotation back to yaw 90"), Component->GetComponentQuat().Equals(FRotator(0, 90, 0).Quaternion(), 1e-4));
	TestTrue(TEXT("scale back"), Component->GetComponentScale().Equals(FVector(2, 2, 2), 1e-4));
	TestTrue(TEXT("vertex back"), LocalVertices(Mesh)[0].Equals(Vertex100, 1e-4));
	// Restored vertices alone do not satisfy this check: the bounds return only when the handler
	// has rebuilt the mesh.
	TestTrue(TEXT("render bounds as before the bake"), Mesh->GetBoundingBox().Min.Equals(BoundsBefore.Min, 0.1) && Mesh->GetBoundingBox().Max.Equals(BoundsBefore.Max, 0.1));
	TestEqual(TEXT("rebuild line"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 1);

	// Another tool's transaction rebuilds nothing. (A failed undo of the run's own context is
	// covered through the loaded module in NorvakTransformModuleTest.)
	{
		// The transaction closes with this block, which must happen before the undo below can act
		// on it.
		FScopedTransaction Other(TEXT("SomeOtherTool"), FText::FromString(TEXT("Move")), nullptr);
		// Records the actor, so that the transaction has content and the undo has something to
		// restore.
		Actor->Modify(true);
	}
	TestTrue(TEXT("undo the other tool's edit"), GEditor->UndoTransaction());
	// The capture still holds the line from the first undo. A count that stays at 1 means the
	// second undo added none.
	TestEqual(TEXT("no rebuild for another context"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 1);

	Buffer->OnUndo().Remove(UndoHandle);
	Buffer->OnRedo().Remove(RedoHandle);
	return true;
}

// Several runs can lie on the undo stack at once. Each undo or redo must rebuild the meshes of its
// own run, and a run that baked nothing must not disturb this.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunUndoAnyRunTest, "NorvakTransform.Run.UndoOrRedoOfAnyRunRebuildsThatRunsMeshes", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunUndoAnyRunTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	const FDelegateHandle UndoHandle = Buffer->OnUndo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);
	const FDelegateHandle RedoHandle = Buffer->OnRedo().AddStatic(&FNorvakTransformModule::HandleUndoRedo);

	// Keeps the bounds from before the bake next to the mesh, so that later checks can tell which
	// of the two states the render data shows.
	struct FBakedMesh
	{
		UStaticMesh* Mesh = nullptr;
		UStaticMeshComponent* Component = nullptr;
		FBox Bounds;
	};
	auto MakeBaked = [&Editor](const TCHAR* Name, const FVector& Location)
	{
		FBakedMesh Baked;
		Baked.Mesh = MakeMesh(TEXT("Props"), Name);
		Baked.Bounds = Baked.Mesh->GetBoundingBox();
		Baked.Component = SpawnMeshActor(Editor.GetWorld(), Baked.Mesh, FTransform(FRotator(0, 90, 0).Quaternion(), Location, FVector(2, 2, 2)))->GetStaticMeshComponent();
		return Baked;
	};
	// True when the render bounds match those from before the bake. The tests use a false result
	// as the sign that the mesh was rebuilt in its baked shape.
	auto BoundsAsBuilt = [](const FBakedMesh& Baked)
	{
		const FBox Now = Baked.Mesh->GetBoundingBox();
		return Now.Min.Equals(Baked.Bounds.Min, 0.1) && Now.Max.Equals(Baked.Bounds.Max, 0.1);
	};
	FAskRecord Ask;
	// Captures by reference, so all the runs share Ask. Its totals are not checked in this test.
	auto Bake = [&](const FBakedMesh& Baked, ENorvakSharedAssetChoice Answer)
	{
		return FNorvakSelectionAction::Run({ItemFor(Baked.Component)}, Editor.GetWorld(), Answering(Answer, Ask), FNorvakOperation::RotationScaleBake());
	};

	FBakedMesh A = MakeBaked(TEXT("SM_RunA"), FVector(0, 0, 0));
	FBakedMesh B = MakeBaked(TEXT("SM_RunB"), FVector(0, 500, 0));
	// Shared, so a Cancel answer leaves a run that bakes nothing.
	FBakedMesh C = MakeBaked(TEXT("SM_RunC"), FVector(0, 1000, 0));
	SpawnMeshActor(Editor.GetWorld(), C.Mesh, FTransform(FVector(500, 1000, 0)));

	// Bake A, bake B, undo, undo: each undo rebuilds the meshes of the run it undoes.
	Bake(A, ENorvakSharedAssetChoice::Cancel);
	Bake(B, ENorvakSharedAssetChoice::Cancel);
	// Undo works backwards from the newest entry, so the first one takes back B and the second one
	// A.
	TestTrue(TEXT("undo B"), GEditor->UndoTransaction());
	TestTrue(TEXT("B rebuilt as before its bake"), BoundsAsBuilt(B));
	// Sampled after B's own undo has rebuilt it. Any later increase can then only come from the
	// undo of A.
	const int32 BuildsOfB = FStandInEngineProbe::GetBuildCount(*B.Mesh);
	TestTrue(TEXT("undo A"), GEditor->UndoTransaction());
	TestTrue(TEXT("A rebuilt as before its bake"), BoundsAsBuilt(A));
	TestEqual(TEXT("B not rebuilt for A's undo"), FStandInEngineProbe::GetBuildCount(*B.Mesh), BuildsOfB);
	TestTrue(TEXT("redo A"), GEditor->RedoTransaction());
	TestFalse(TEXT("A rebuilt baked"), BoundsAsBuilt(A));

	// Bake A, try C and cancel, undo: the run that baked nothing takes nothing from A's.
	{
		FLogCapture Log;
		const FNorvakRunResult Cancelled = Bake(C, ENorvakSharedAssetChoice::Cancel);
		TestEqual(TEXT("C not baked"), Cancelled.Baked, 0);
		// The cancelled run left no entry of its own, so the newest one is still A's bake. With an
		// empty entry in between, this undo would leave A baked.
		TestTrue(TEXT("undo A after the cancelled run"), GEditor->UndoTransaction());
		TestTrue(TEXT("A rebuilt again"), BoundsAsBuilt(A));
		TestEqual(TEXT("one rebuild line"), Log.Count(TEXT("LogNorvakOp: Undo/redo: rebuilt 1 mesh(es)")), 1);
	}

	// A cancelled run leaves the redo of the undone one in place.
	Bake(C, ENorvakSharedAssetChoice::Cancel);
	// Recording a new transaction after an undo discards what could be redone. That this redo
	// works shows that the cancelled run recorded none.
	TestTrue(TEXT("redo A after a cancelled run"), GEditor->RedoTransaction());
	// The first vertex (100, 0, 0) is scaled by 2 and turned by yaw 90, which gives (0, 200, 0).
	TestTrue(TEXT("A baked again"), LocalVertices(A.Mesh)[0].Equals(FVector(0, 200, 0), 0.01));
	TestFalse(TEXT("and rebuilt baked"), BoundsAsBuilt(A));

	Buffer->OnUndo().Remove(UndoHandle);
	Buffer->OnRedo().Remove(RedoHandle);
	return true;
}
