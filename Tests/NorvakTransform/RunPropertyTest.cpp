/*
 * Builds forty random worlds from fixed seeds, bakes rotation and scale for a random selection,
 * and checks rules that must hold whatever was drawn. Item geometry, sockets, collision and
 * untouched direct children must keep their place in the world. Undo must then bring back the
 * recorded state of each object in the snapshot, and redo the state after the bake. The order
 * matters: positions and object states are captured between gathering the items and running the
 * bake, and a second snapshot is taken before the undo.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "NorvakOperation.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"
#include "PhysicsEngine/BodySetup.h"
#include "Serialization/MemoryWriter.h"
#include "Selection.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

#include <random>

using namespace NorvakTestWorld;

namespace
{
	// A body setup's guid names its cooked physics data, which an undo rebuilds under a new one
	// (as in the engine); its collision elements are what the undo restores.
	TArray<uint8> RestorableStateOf(UObject* Object)
	{
		UBodySetup* BodySetup = Cast<UBodySetup>(Object);
		if (!BodySetup)
		{
			return StateOf(Object);
		}
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer << BodySetup->AggGeom;
		return Bytes;
	}

	// Every object inside the world's and the assets' packages, with its recorded state.
	TMap<UObject*, TArray<uint8>> SnapshotContent()
	{
		// The keys are plain pointers that keep nothing alive, so the objects have to outlive the
		// snapshot for DifferencesFrom to read them again.
		TMap<UObject*, TArray<uint8>> States;
		TArray<UObject*> Packages;
		GetObjectsOfClass(UPackage::StaticClass(), Packages, true, RF_ClassDefaultObject, EInternalObjectFlags::Garbage);
		for (UObject* Package : Packages)
		{
			if (Package == GetTransientPackage())
			{
				continue;
			}
			TArray<UObject*> Inner;
			// The nested search reaches objects at any depth below the package, such as components
			// inside actors, and not just its direct contents.
			GetObjectsWithOuter(Package, Inner, true, RF_NoFlags, EInternalObjectFlags::Garbage);
			for (UObject* Object : Inner)
			{
				States.Add(Object, RestorableStateOf(Object));
			}
		}
		return States;
	}

	// Names the objects whose present state differs from the snapshot (objects made since are ignored).
	FString DifferencesFrom(const TMap<UObject*, TArray<uint8>>& Snapshot)
	{
		// An empty result means that nothing differs. Copies made by a Duplicate answer are
		// missing from a snapshot taken before the run, so they cannot make the undo check fail.
		FString Differences;
		for (const auto& Pair : Snapshot)
		{
			if (RestorableStateOf(Pair.Key) != Pair.Value)
			{
				Differences += Pair.Key->GetPathName() + TEXT(" ");
			}
		}
		return Differences;
	}

	// Draws everything from one generator, including the answers given during the run, so a seed
	// stands for a whole scenario and not just for its starting world.
	class FRandomWorld
	{
	public:
		explicit FRandomWorld(uint32 Seed) : Random(Seed) {}

		double Uniform(double Min, double Max) { return std::uniform_real_distribution<double>(Min, Max)(Random); }
		// Num must be at least 1. Both bounds of the distribution are inclusive, hence Num - 1:
		// Index(3) gives 0, 1 or 2.
		int32 Index(int32 Num) { return std::uniform_int_distribution<int32>(0, Num - 1)(Random); }
		bool Chance(double P) { return Uniform(0, 1) < P; }

		FTransform RandomTransform()
		{
			const FRotator Rotation(Uniform(-90, 90), Uniform(-180, 180), Uniform(-180, 180));
			FVector Scale(Uniform(0.5, 3), Uniform(0.5, 3), Uniform(0.5, 3));
			if (Chance(0.4))
			{
				// Uniform scales are common in levels and the only kind a rotated parent may have.
				Scale = FVector(Scale.X, Scale.X, Scale.X);
			}
			if (Chance(0.25))
			{
				// Flipping one axis mirrors the mesh. It comes after the uniform step, so a
				// uniform scale of 2 can become (-2, 2, 2).
				Scale.X = -Scale.X;
			}
			return FTransform(Rotation, FVector(Uniform(-500, 500), Uniform(-500, 500), Uniform(-200, 200)), Scale);
		}

		TArray<FVector3f> RandomVertices()
		{
			TArray<FVector3f> Vertices;
			for (int32 Index = 0; Index < 6; ++Index)
			{
				Vertices.Add(FVector3f(float(Uniform(-100, 100)), float(Uniform(-100, 100)), float(Uniform(-100, 100))));
			}
			return Vertices;
		}

		std::mt19937 Random;
	};

	// A component without a parent has depth 0, and each attachment above it adds one.
	int32 DepthOf(const USceneComponent* Component)
	{
		int32 Depth = 0;
		for (const USceneComponent* Parent = Component->GetAttachParent(); Parent; Parent = Parent->GetAttachParent())
		{
			++Depth;
		}
		return Depth;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRunPropertyTest, "NorvakTransform.Run.RandomWorldsStayInPlaceAndUndoExactly", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakRunPropertyTest::RunTest(const FString& Parameters)
{
	int32 TotalBaked = 0;
	int32 TotalDuplicated = 0;
	int32 TotalKeptChildren = 0;
	for (uint32 Seed = 1; Seed <= 40; ++Seed)
	{
		FRandomWorld Random(Seed);
		FStandInEditor Editor;
		UWorld* World = Editor.GetWorld();

		TArray<UStaticMesh*> Meshes;
		const int32 NumMeshes = 2 + Random.Index(3);
		for (int32 Index = 0; Index < NumMeshes; ++Index)
		{
			UStaticMesh* Mesh = MakeMesh(TEXT("Random"), *FString::Printf(TEXT("SM_Random%d"), Index), Random.RandomVertices());
			// As imported: neither the mesh nor its socket is transactional, so undo only
			// restores them if the run makes them so first.
			AddSocketAndCollision(Mesh);
			if (Random.Chance(0.5))
			{
				AddHiResCopyOfLOD0(Mesh);
			}
			Meshes.Add(Mesh);
		}

		// Actors attach below earlier ones, up to three levels; some carry a second component.
		TArray<AStaticMeshActor*> Actors;
		// Three to eight actors draw from two to four meshes with repeats allowed, so some meshes
		// end up shared and others unused.
		const int32 NumActors = 3 + Random.Index(6);
		for (int32 Index = 0; Index < NumActors; ++Index)
		{
			AStaticMeshActor* Actor = SpawnMeshActor(World, Meshes[Random.Index(Meshes.Num())], Random.RandomTransform());
			if (!Actors.IsEmpty() && Random.Chance(0.6))
			{
				AStaticMeshActor* Parent = Actors[Random.Index(Actors.Num())];
				// A parent at depth 0 or 1 puts the new actor at depth 1 or 2, which keeps actor
				// roots within three levels.
				if (DepthOf(Parent->GetRootComponent()) < 2)
				{
					Actor->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
				}
			}
			if (Random.Chance(0.3))
			{
				AddMeshComponent(Actor, Meshes[Random.Index(Meshes.Num())], Random.RandomTransform(), TEXT("Second"));
			}
			Actors.Add(Actor);
			if (Random.Chance(0.6))
			{
				Editor.GetSelectedActors()->Select(Actor);
			}
		}

		FNorvakRunResult Gathered;
		const FNorvakOperation Operation = FNorvakOperation::RotationScaleBake();
		const TArray<FNorvakItem> Items = FNorvakSelectionAction::GatherFromSelection(Gathered, Operation);

		// What must stay put: every item's geometry in the world, and every direct child's place.
		TArray<TArray<FVector>> ItemVerticesBefore;
		TArray<TArray<FVector>> ItemProbesBefore;
		TArray<TPair<USceneComponent*, FTransform>> ChildrenBefore;
		TSet<UStaticMeshComponent*> ItemComponents;
		// The set must be complete before the next loop, because a child may come later in Items
		// than its parent.
		for (const FNorvakItem& Item : Items)
		{
			ItemComponents.Add(Item.Component);
		}
		for (const FNorvakItem& Item : Items)
		{
			ItemVerticesBefore.Add(WorldVertices(Item.Component));
			ItemProbesBefore.Add(WorldSocketAndCollisionPoints(Item.Component));
			for (USceneComponent* Child : Item.Component->GetAttachChildren())
			{
				// A child that is itself an item may have its rotation and scale baked away, so it
				// is judged by its geometry and not by its transform. For a child that is no
				// static mesh component the cast gives null, which is not in the set, so its place
				// is checked.
				if (!ItemComponents.Contains(Cast<UStaticMeshComponent>(Child)))
				{
					ChildrenBefore.Add(TPair<USceneComponent*, FTransform>(Child, Child->GetComponentTransform()));
				}
			}
		}
		const TMap<UObject*, TArray<uint8>> Before = SnapshotContent();

		const FNorvakAskDelegate Ask = FNorvakAskDelegate::CreateLambda([&Random](UStaticMesh*, int32, bool bInPlaceAllowed)
		{
			// The three choices are equally likely. The drawn one is resolved against
			// bInPlaceAllowed before it is returned, since Run refuses an in-place answer where
			// one mesh would take two shapes.
			const ENorvakSharedAssetChoice Answer = static_cast<ENorvakSharedAssetChoice>(Random.Index(3));
			return FNorvakSelectionAction::ResolveRememberedChoice(Answer, bInPlaceAllowed);
		});
		const FNorvakRunResult Result = FNorvakSelectionAction::Run(Items, World, Ask, Operation);
		TotalBaked += Result.Baked;
		TotalDuplicated += Result.Duplicated;
		// This counts the children being watched, including those whose parent ended up not baked.
		TotalKeptChildren += ChildrenBefore.Num();

		const FString Context = FString::Printf(TEXT("seed %u"), Seed);
		for (int32 Index = 0; Index < Items.Num(); ++Index)
		{
			TestTrue(Context + TEXT(": item geometry in place ") + Items[Index].Component->GetPathName(), PointsMatch(WorldVertices(Items[Index].Component), ItemVerticesBefore[Index], 0.01));
			TestTrue(Context + TEXT(": sockets and collision in place ") + Items[Index].Component->GetPathName(), PointsMatch(WorldSocketAndCollisionPoints(Items[Index].Component), ItemProbesBefore[Index], 0.01));
		}
		for (const TPair<USceneComponent*, FTransform>& Child : ChildrenBefore)
		{
			TestTrue(Context + TEXT(": child kept ") + Child.Key->GetPathName(), TransformsMatch(Child.Key->GetComponentTransform(), Child.Value, 0.01));
		}

		// A run that bakes nothing must leave no undo entry, so there is nothing for the undo
		// steps below to act on and the round ends here.
		if (Result.Baked == 0)
		{
			TestEqual(Context + TEXT(": nothing baked, nothing to undo"), Editor.GetTransBuffer()->GetQueueLength(), 0);
			TestEqual(Context + TEXT(": nothing baked, nothing changed"), DifferencesFrom(Before), FString());
			continue;
		}
		// Taken before the undo, because it is the only record of the baked state that the redo is
		// compared with.
		const TMap<UObject*, TArray<uint8>> After = SnapshotContent();
		TestTrue(Context + TEXT(": undo"), GEditor->UndoTransaction());
		TestEqual(Context + TEXT(": undo restores every object exactly"), DifferencesFrom(Before), FString());
		TestTrue(Context + TEXT(": redo"), GEditor->RedoTransaction());
		TestEqual(Context + TEXT(": redo restores every object exactly"), DifferencesFrom(After), FString());
	}
	// The worlds must exercise what the test claims to cover.
	TestTrue(TEXT("some meshes baked"), TotalBaked > 10);
	TestTrue(TEXT("some duplicates made"), TotalDuplicated > 0);
	TestTrue(TEXT("some children kept"), TotalKeptChildren > 0);
	return true;
}
