/*
 * Checks that moving a mesh's pivot shifts its vertices one way and its components the other, so
 * that nothing is seen to move in the world. The tests record world-space points first, run the
 * pivot operation through FNorvakSelectionAction::Run, and then compare the same points again.
 * Fixed cases pin down exact numbers for one component and for two that share a mesh. The random
 * test adds a scaled, rotated parent, sockets and collision, and takes its items from the editor
 * selection instead of building them by hand.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "NorvakOperation.h"
#include "NorvakPivot.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "Selection.h"

#include <random>

using namespace NorvakTestWorld;

namespace
{
	// The points span 0 to 100, 0 to 50 and 0 to 25, so the middle of the bottom face is (50, 25,
	// 0). Three different side lengths make a mix-up of axes show.
	const TArray<FVector3f> PivotBox = {FVector3f(0, 0, 0), FVector3f(100, 0, 0), FVector3f(0, 50, 0), FVector3f(0, 0, 25), FVector3f(100, 50, 25), FVector3f(0, 50, 25)};

	// Copies the mesh and the world transform as they are at the time of the call, so the item
	// must be built before the run changes either. The component must not be null.
	FNorvakItem ItemFor(UStaticMeshComponent* Component)
	{
		FNorvakItem Item;
		Item.Component = Component;
		Item.Mesh = Component->GetStaticMesh();
		Item.WorldTransform = Component->GetComponentTransform();
		return Item;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPivotRunTest, "NorvakTransform.Pivot.MovesTheOriginWithoutMovingTheMesh", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPivotRunTest::RunTest(const FString& Parameters)
{
	// Bottom on a rotated, non-uniformly scaled component.
	{
		FStandInEditor Editor;
		UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Pivot"), PivotBox);
		const FTransform World(FRotator(0, 90, 0), FVector(400, -100, 30), FVector(1, 2, 3));
		AStaticMeshActor* Actor = SpawnMeshActor(Editor.GetWorld(), Mesh, World);
		UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
		const TArray<FVector> Before = WorldVertices(Component);

		// Nobody else shows this mesh, so the run needs no answer and an unbound delegate is
		// enough.
		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(Component)}, Editor.GetWorld(), FNorvakAskDelegate(), FNorvakOperation::SetPivot(ENorvakPivotPosition::Bottom));
		TestEqual(TEXT("baked"), Result.Baked, 1);
		// Vertex 1 starts at (100, 0, 0). Taking away the bottom centre (50, 25, 0) gives (50,
		// -25, 0); the component's own rotation and scale play no part in this local shift.
		TestTrue(TEXT("vertex shifted"), LocalVertices(Mesh)[1].Equals(FVector(50, -25, 0), 0.01));
		TestTrue(TEXT("mesh stays in the world"), PointsMatch(WorldVertices(Component), Before, 0.01));
		TestTrue(TEXT("rotation kept"), Component->GetComponentQuat().Equals(World.GetRotation(), 0.001));
		TestTrue(TEXT("scale kept"), Component->GetComponentScale().Equals(World.GetScale3D(), 0.001));
	}
	// The world origin for two components of one mesh: one group, shifted by what the first sees.
	{
		FStandInEditor Editor;
		UStaticMesh* Mesh = MakeMesh(TEXT("Props"), TEXT("SM_Twice"), PivotBox);
		AStaticMeshActor* First = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FQuat::Identity, FVector(200, 0, 0), FVector(2, 2, 2)));
		AStaticMeshActor* Second = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FRotator(0, 45, 0), FVector(-300, 100, 0), FVector(1, 1, 1)));
		const TArray<FVector> FirstBefore = WorldVertices(First->GetStaticMeshComponent());
		const TArray<FVector> SecondBefore = WorldVertices(Second->GetStaticMeshComponent());

		int32 Asked = 0;
		// Cancel is the answer that would do harm here: if the run did ask, the group would stay
		// unbaked and the checks below would fail as well.
		const FNorvakAskDelegate Ask = FNorvakAskDelegate::CreateLambda([&Asked](UStaticMesh*, int32, bool) { ++Asked; return ENorvakSharedAssetChoice::Cancel; });
		const FNorvakRunResult Result = FNorvakSelectionAction::Run({ItemFor(First->GetStaticMeshComponent()), ItemFor(Second->GetStaticMeshComponent())}, Editor.GetWorld(), Ask, FNorvakOperation::SetPivot(ENorvakPivotPosition::WorldOrigin));
		TestEqual(TEXT("one group, no conflict, nobody asked"), Asked, 0);
		TestEqual(TEXT("one mesh baked"), Result.Baked, 1);
		TestEqual(TEXT("both components updated"), Result.ComponentsUpdated, 2);
		// The first component sits at x = 200 with scale 2, so it sees the world origin at local
		// (0 - 200) / 2 = -100. Taking that away moves vertex 0 from (0, 0, 0) to (100, 0, 0).
		TestTrue(TEXT("shifted by the first one's view of the origin"), LocalVertices(Mesh)[0].Equals(FVector(100, 0, 0), 0.01));
		TestTrue(TEXT("first now at the origin"), First->GetActorLocation().Equals(FVector::ZeroVector, 0.01));
		TestTrue(TEXT("first geometry in place"), PointsMatch(WorldVertices(First->GetStaticMeshComponent()), FirstBefore, 0.01));
		// The shared shift follows the first component's view, so the second does not land on the
		// origin. It only has to move by its own rotated offset, which keeps its geometry where it
		// was.
		TestTrue(TEXT("second geometry in place"), PointsMatch(WorldVertices(Second->GetStaticMeshComponent()), SecondBefore, 0.01));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPivotPropertyTest, "NorvakTransform.Pivot.RandomPivotsKeepEveryVertexInPlace", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPivotPropertyTest::RunTest(const FString& Parameters)
{
	// The fixed seed makes the same build draw the same rounds again, so a failure named by its
	// round number can be repeated.
	std::mt19937 Random(7);
	auto Uniform = [&Random](double Min, double Max) { return std::uniform_real_distribution<double>(Min, Max)(Random); };
	for (int32 Round = 0; Round < 40; ++Round)
	{
		FStandInEditor Editor;
		TArray<FVector3f> Vertices;
		for (int32 Index = 0; Index < 8; ++Index)
		{
			Vertices.Add(FVector3f(float(Uniform(-80, 120)), float(Uniform(-60, 40)), float(Uniform(-10, 90))));
		}
		UStaticMesh* Mesh = MakeMesh(TEXT("Random"), TEXT("SM_RandomPivot"), Vertices);
		// A pivot move is a pure translation of the mesh: sockets and collision must follow it.
		AddSocketAndCollision(Mesh, FVector(Uniform(-50, 50), Uniform(-50, 50), Uniform(-50, 50)));
		// A rotated, non-uniformly scaled parent, which the pivot operation accepts.
		AStaticMeshActor* Parent = SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Random"), TEXT("SM_Parent")), FTransform(FRotator(Uniform(-60, 60), Uniform(-180, 180), Uniform(-60, 60)), FVector(Uniform(-300, 300), 0, 0), FVector(Uniform(0.5, 2), Uniform(0.5, 2), Uniform(0.5, 2))));
		AStaticMeshActor* Child = SpawnMeshActor(Editor.GetWorld(), Mesh, FTransform(FRotator(Uniform(-60, 60), Uniform(-180, 180), 0), FVector(Uniform(-300, 300), Uniform(-300, 300), 0), FVector(Uniform(0.5, 3), Uniform(0.5, 3), Uniform(0.5, 3))));
		Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
		Editor.GetSelectedActors()->Select(Child);

		// Forty rounds over the values 0 to 7 give each position five different random meshes and
		// placements.
		const ENorvakPivotPosition Position = static_cast<ENorvakPivotPosition>(Round % 8);
		UStaticMeshComponent* Component = Child->GetStaticMeshComponent();
		// The reference points and the transform are read after attaching, so they describe the
		// child as the run will find it, below its parent.
		const TArray<FVector> Before = WorldVertices(Component);
		const TArray<FVector> ProbesBefore = WorldSocketAndCollisionPoints(Component);
		const FTransform WorldBefore = Component->GetComponentTransform();
		FVector Chosen;
		// The chosen point has to be worked out before the run, because the run shifts the
		// vertices it is derived from. It is then kept in world space, where the component's new
		// location can be compared with it.
		NorvakPivot::ComputePivotPoint(Mesh, Position, WorldBefore, Chosen);
		const FVector ChosenInWorld = WorldBefore.TransformPosition(Chosen);

		FNorvakRunResult Gathered;
		const FNorvakOperation Op = FNorvakOperation::SetPivot(Position);
		const FNorvakRunResult Result = FNorvakSelectionAction::Run(FNorvakSelectionAction::GatherFromSelection(Gathered, Op), Editor.GetWorld(), FNorvakAskDelegate(), Op);

		const FString What = FString::Printf(TEXT("round %d (%s)"), Round, NorvakPivot::GetPositionName(Position));
		TestEqual(What + TEXT(": baked"), Result.Baked, 1);
		TestTrue(What + TEXT(": every vertex in place"), PointsMatch(WorldVertices(Component), Before, 0.01));
		TestTrue(What + TEXT(": sockets and collision in place"), PointsMatch(WorldSocketAndCollisionPoints(Component), ProbesBefore, 0.01));
		TestTrue(What + TEXT(": rotation kept"), Component->GetComponentQuat().Equals(WorldBefore.GetRotation(), 0.001));
		TestTrue(What + TEXT(": scale kept"), Component->GetComponentScale().Equals(WorldBefore.GetScale3D(), 0.001));
		TestTrue(What + TEXT(": the chosen point is the new origin"), Component->GetComponentLocation().Equals(ChosenInWorld, 0.01));
	}
	return true;
}
