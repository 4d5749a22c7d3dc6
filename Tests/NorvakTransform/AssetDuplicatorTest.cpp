/*
 * Duplicates a mesh that carries a socket, a body setup and geometry, and checks that the copy
 * shares none of them with its source. The same source is then duplicated again while the first
 * copy still exists, which forces a second name. A mesh in the transient package and a null
 * pointer cover the two inputs that have no content folder to copy into. The steps build on each
 * other, so the order of the two copies matters.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "MeshDescription.h"
#include "NorvakAssetDuplicator.h"
#include "NorvakTestWorld.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/Package.h"

using namespace NorvakTestWorld;

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakDuplicatorTest, "NorvakTransform.AssetDuplicator.CopiesNextToTheSourceWithBakedName", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakDuplicatorTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UStaticMesh* Source = MakeMesh(TEXT("Props"), TEXT("SM_Chair"));
	UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Source, FName(TEXT("Seat")), RF_Transactional);
	Socket->SocketName = FName(TEXT("Seat"));
	Source->AddSocket(Socket);
	// The body setup check below needs one on the copy, so the source must own one before it is
	// duplicated.
	Source->CreateBodySetup();

	UStaticMesh* First = FNorvakAssetDuplicator::Duplicate(Source);
	if (!TestNotNull(TEXT("first copy"), First))
	{
		// Everything below dereferences the first copy, so the test ends here without it.
		return false;
	}
	TestEqual(TEXT("free name taken as requested, in the source's folder"), First->GetPathName(), FString(TEXT("/Game/Props/SM_Chair_Baked.SM_Chair_Baked")));
	TestTrue(TEXT("a separate object"), First != Source);
	// The outer is compared too: a socket still owned by the source would not be a complete copy
	// even if the pointers differed.
	TestTrue(TEXT("socket copied, not shared"), First->Sockets.Num() == 1 && First->Sockets[0].Get() != Socket && First->Sockets[0]->GetOuter() == First);
	TestTrue(TEXT("body setup copied, not shared"), First->GetBodySetup() && First->GetBodySetup() != Source->GetBodySetup());
	TestEqual(TEXT("transactional like the source"), First->HasAnyFlags(RF_Transactional), Source->HasAnyFlags(RF_Transactional));

	// Editing the copy's geometry leaves the source's alone.
	FMeshDescription* CopyGeometry = First->GetMeshDescription(0);
	if (TestNotNull(TEXT("copy has geometry"), CopyGeometry))
	{
		CopyGeometry->GetVertexPositions()[FVertexID(0)] = FVector3f(7, 7, 7);
	}
	// The tolerance is zero because nothing may have written to the source: vertex 0 was moved to
	// (7, 7, 7) in the copy alone.
	TestTrue(TEXT("source geometry untouched"), LocalVertices(Source)[0].Equals(FVector(100, 0, 0), 0.0));

	// SM_Chair_Baked is taken by now, so the expected name gains a number: SM_Chair_Baked1.
	UStaticMesh* Second = FNorvakAssetDuplicator::Duplicate(Source);
	TestTrue(TEXT("second copy gets another name"), Second && Second != First && Second->GetPathName() == TEXT("/Game/Props/SM_Chair_Baked1.SM_Chair_Baked1"));
	TestEqual(TEXT("first copy not replaced"), First->GetPathName(), FString(TEXT("/Game/Props/SM_Chair_Baked.SM_Chair_Baked")));

	UStaticMesh* Transient = NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("SM_Preview")), RF_Transactional);
	UStaticMesh* TransientCopy = FNorvakAssetDuplicator::Duplicate(Transient);
	TestTrue(TEXT("transient source copied in the transient package"), TransientCopy && TransientCopy != Transient && TransientCopy->GetOutermost() == GetTransientPackage());
	// A null copy would pass this check, but the line above has already reported it.
	TestFalse(TEXT("without a baked name"), TransientCopy && TransientCopy->GetName().Contains(TEXT("_Baked")));

	TestNull(TEXT("null source"), FNorvakAssetDuplicator::Duplicate(nullptr));
	return true;
}
