/*
 * Checks how actors and scene components behave in a world: what spawning sets up, how attachment
 * composes transforms, and what garbage collection does to attachments. Each test creates its own
 * world, so the actor counts it checks include only its own actors. Transforms are compared by
 * where they send a few points, with looser tolerances where a relative transform had to be
 * derived from a world one.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

namespace
{
	// Maps probe points instead of comparing components, so q and -q count as equal.
	bool TransformsMatch(const FTransform& A, const FTransform& B, double Tolerance)
	{
		// The origin shows a wrong translation, and the axis points show a wrong rotation or
		// scale. At distance 100 a scale error of 0.001 moves a point by 0.1, so the tolerance
		// applies to positions, not to scale or angle.
		const FVector Probes[] = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0), FVector(0, 0, 100), FVector(37, -12, 5)};
		for (const FVector& Probe : Probes)
		{
			if (!A.TransformPosition(Probe).Equals(B.TransformPosition(Probe), Tolerance))
			{
				return false;
			}
		}
		return true;
	}

	AStaticMeshActor* SpawnAt(UWorld* World, const FTransform& Transform)
	{
		return World->SpawnActor<AStaticMeshActor>(Transform);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWorldSpawnTest, "Platform.Engine.World.SpawnedActorsAreTransactionalAndOwnTheirComponents", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FWorldSpawnTest::RunTest(const FString& Parameters)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, false);
	AStaticMeshActor* Actor = SpawnAt(World, FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2)));
	UStaticMeshComponent* Mesh = Actor->GetStaticMeshComponent();
	// A component made later goes after the native one in the owned set.
	UInstancedStaticMeshComponent* Instanced = NewObject<UInstancedStaticMeshComponent>(Actor, FName(TEXT("Instanced")), RF_Transactional);
	// NewObject leaves the default, Native, so a component added to one placed actor has to be
	// marked as such by hand.
	Instanced->CreationMethod = EComponentCreationMethod::Instance;

	TestTrue(TEXT("actor is transactional"), Actor->HasAnyFlags(RF_Transactional));
	TestTrue(TEXT("default component inherits the flag"), Mesh->HasAnyFlags(RF_Transactional));
	// The cast gives both arguments the same pointer type, which the comparison needs.
	TestEqual(TEXT("root is the mesh component"), static_cast<USceneComponent*>(Mesh), Actor->GetRootComponent());
	TestEqual(TEXT("owner through the outer chain"), Mesh->GetOwner(), static_cast<AActor*>(Actor));
	TestEqual(TEXT("component world"), Mesh->GetWorld(), World);
	TestEqual(TEXT("actor is in the level"), World->PersistentLevel->Actors.Num(), 1);
	// Native is the first enumerator. Putting another before it would change this value, and with
	// it what a stored number means.
	TestEqual(TEXT("native creation method is 0"), static_cast<int32>(Mesh->CreationMethod), 0);

	TInlineComponentArray<UStaticMeshComponent*> Components(Actor);
	TestEqual(TEXT("derived classes included"), Components.Num(), 2);
	// The count is tested first, so the two elements are read only if they exist.
	TestTrue(TEXT("order of ownership"), Components.Num() == 2 && Components[0] == Mesh && Components[1] == Instanced);
	TArray<UInstancedStaticMeshComponent*> OnlyInstanced;
	// The opposite case to the one above: asking for the derived class must leave out the plain
	// mesh component.
	Actor->GetComponents(OnlyInstanced);
	TestEqual(TEXT("filtered by class"), OnlyInstanced.Num(), 1);

	TestTrue(TEXT("spawn transform applied"), TransformsMatch(Mesh->GetComponentTransform(), FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2)), 1e-6));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWorldAttachTest, "Platform.Engine.World.ChildWorldIsRelativeThenParent", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FWorldAttachTest::RunTest(const FString& Parameters)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, false);
	// Rotated, non-uniformly scaled parent: a composition in the wrong order moves the child.
	const FTransform ParentWorld(FRotator(10, 45, 0), FVector(100, 50, 0), FVector(1, 2, 3));
	const FTransform ChildWorld(FRotator(0, 30, 0), FVector(300, 0, 0), FVector(2, 2, 2));
	AStaticMeshActor* Parent = SpawnAt(World, ParentWorld);
	AStaticMeshActor* Child = SpawnAt(World, ChildWorld);
	USceneComponent* ParentRoot = Parent->GetRootComponent();
	USceneComponent* ChildRoot = Child->GetRootComponent();

	// Keeping the world transform means deriving a new relative one. For scale, the child's (2, 2,
	// 2) under a parent of (1, 2, 3) becomes (2, 1, 2/3).
	TestTrue(TEXT("keep-world attach"), Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform));
	TestEqual(TEXT("child listed"), ParentRoot->GetAttachChildren().Num(), 1);
	TestTrue(TEXT("world kept"), TransformsMatch(ChildRoot->GetComponentTransform(), ChildWorld, 1e-6));
	// This repeats the composition the component itself caches, so it can be held to a tighter
	// tolerance than the check above, which goes through an inverse.
	TestTrue(TEXT("relative * parent = world"), TransformsMatch(ChildRoot->GetRelativeTransform() * ParentRoot->GetComponentTransform(), ChildRoot->GetComponentTransform(), 1e-9));

	// Moving the parent carries the child along by its relative transform.
	const FTransform Relative = ChildRoot->GetRelativeTransform();
	const FTransform NewParentWorld(FRotator(0, -20, 5), FVector(-40, 10, 70), FVector(1, 1, 2));
	ParentRoot->SetWorldTransform(NewParentWorld, false, nullptr, ETeleportType::None);
	TestTrue(TEXT("child follows"), TransformsMatch(ChildRoot->GetComponentTransform(), Relative * NewParentWorld, 1e-9));

	// SetWorldTransform under a parent stores the relative transform that yields the target.
	const FTransform Target(FRotator(0, 0, 0), FVector(5, 6, 7), FVector(1, 1, 1));
	ChildRoot->SetWorldTransform(Target, false, nullptr, ETeleportType::None);
	TestTrue(TEXT("world target reached"), TransformsMatch(ChildRoot->GetComponentTransform(), Target, 1e-6));

	// Keep-relative re-attachment keeps the numbers and moves the child in the world.
	AStaticMeshActor* Other = SpawnAt(World, FTransform(FVector(1000, 0, 0)));
	// Other has no rotation and unit scale, so after the move the child's world position is its
	// relative location plus 1000 in X.
	const FTransform KeptRelative = ChildRoot->GetRelativeTransform();
	TestTrue(TEXT("keep-relative attach"), ChildRoot->AttachToComponent(Other->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform));
	// The numbers are carried over, not recomputed, hence the very small tolerance.
	TestTrue(TEXT("relative kept"), TransformsMatch(ChildRoot->GetRelativeTransform(), KeptRelative, 1e-12));
	// Attaching elsewhere also has to remove the child from its former parent's list, with no
	// separate detach call.
	TestEqual(TEXT("old parent lets go"), ParentRoot->GetAttachChildren().Num(), 0);
	// The child already hangs below Other. Accepting this would make each the other's ancestor,
	// and an update that passes from parent to children would never end.
	TestFalse(TEXT("a cycle is refused"), Other->GetRootComponent()->AttachToComponent(ChildRoot, FAttachmentTransformRules::KeepWorldTransform));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWorldDestroyTest, "Platform.Engine.World.CollectedComponentsLeaveNoAttachment", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FWorldDestroyTest::RunTest(const FString& Parameters)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Editor, false);
	AStaticMeshActor* Parent = SpawnAt(World, FTransform(FVector(10, 0, 0)));
	AStaticMeshActor* Child = SpawnAt(World, FTransform(FVector(20, 0, 0)));
	Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);

	// Garbage that is not yet collected stays attached; collection cuts the link both ways.
	Parent->MarkAsGarbage();
	// The child is attached to the root component, not to the actor, so the component is marked
	// too.
	Parent->GetRootComponent()->MarkAsGarbage();
	TestEqual(TEXT("still attached before collection"), Child->GetRootComponent()->GetAttachParent(), Parent->GetRootComponent());
	// Parent may be freed by this call, so only Child and World are used from here on.
	CollectGarbage();
	TestNull(TEXT("parent link cut"), Child->GetRootComponent()->GetAttachParent());
	TestEqual(TEXT("level forgets the actor"), World->PersistentLevel->Actors.Num(), 1);
	// Under the parent at 10 the child's relative X was 20 - 10 = 10. Cutting the link without
	// carrying the world position over would put it at 10 instead of 20.
	TestEqual(TEXT("child stays where it was"), Child->GetActorLocation(), FVector(20, 0, 0));
	return true;
}
