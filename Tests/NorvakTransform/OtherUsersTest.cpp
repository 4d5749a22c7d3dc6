#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "NorvakOtherUsers.h"
#include "NorvakSelectionAction.h"
#include "NorvakTestWorld.h"

using namespace NorvakTestWorld;

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakOtherUsersIndexTest, "NorvakTransform.Run.OtherUsersCountedOnceAgreeWithCountOtherUsers", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakOtherUsersIndexTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UWorld* World = Editor.GetWorld();
	UStaticMesh* Shared = MakeMesh(TEXT("Props"), TEXT("SM_Shared"));
	UStaticMesh* Alone = MakeMesh(TEXT("Props"), TEXT("SM_Alone"));
	UStaticMesh* Unused = MakeMesh(TEXT("Props"), TEXT("SM_Unused"));
	AStaticMeshActor* Selected = SpawnMeshActor(World, Shared, FTransform::Identity);
	SpawnMeshActor(World, Shared, FTransform::Identity);
	SpawnMeshActor(World, Shared, FTransform::Identity);
	AStaticMeshActor* AloneActor = SpawnMeshActor(World, Alone, FTransform::Identity);
	// What never counts: another world, a garbage component, a component without a mesh.
	SpawnMeshActor(UWorld::CreateWorld(EWorldType::EditorPreview, false), Shared, FTransform::Identity);
	SpawnMeshActor(World, Alone, FTransform::Identity)->GetStaticMeshComponent()->MarkAsGarbage();
	SpawnMeshActor(World, nullptr, FTransform::Identity);
	// What does: an unselected component of a selected actor.
	AddMeshComponent(Selected, Alone, FTransform::Identity, TEXT("Extra"));

	// Only these two components are left out of the counts. The set holds components and not
	// actors, so the extra component on Selected still counts.
	const TSet<UStaticMeshComponent*> SelectedSet = {Selected->GetStaticMeshComponent(), AloneActor->GetStaticMeshComponent()};
	UStaticMesh* const Meshes[] = {Shared, Alone, Unused, nullptr};
	for (UWorld* CountedWorld : {World, static_cast<UWorld*>(nullptr)})
	{
		const FNorvakOtherUsers Index(SelectedSet, CountedWorld);
		for (UStaticMesh* Mesh : Meshes)
		{
			const FString What = FString::Printf(TEXT("%s in %s"), Mesh ? *Mesh->GetName() : TEXT("no mesh"), CountedWorld ? TEXT("the world") : TEXT("no world"));
			TestEqual(What, Index.Count(Mesh), FNorvakSelectionAction::CountOtherUsers(Mesh, SelectedSet, CountedWorld));
		}
		if (CountedWorld)
		{
			// Three live components in this world show Shared and one of them is selected, so 3 -
			// 1 = 2.
			TestEqual(TEXT("two unselected actors show the shared mesh"), Index.Count(Shared), 2);
			TestEqual(TEXT("the extra component shows the other mesh"), Index.Count(Alone), 1);
		}
	}
	return true;
}
