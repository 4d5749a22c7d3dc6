/*
 * Imports the example level into the world of a headless editor and checks the actors and mesh
 * assets that come out, then exports it both untouched and with every mesh forced to be rewritten.
 * The document must be loaded and the editor started before ImportGltfLevel can run, since it
 * needs the editor's world. For the rewritten level, places are recorded in an FLevelProbe, the
 * file is saved and imported into a second editor, and the two probes are compared.
 */
#include <filesystem>
#include "Misc/AutomationTest.h"
#include "Engine/World.h"
#include "PhysicsEngine/BodySetup.h"
#include "UObject/Package.h"
#include "GltfCompare.h"
#include "GltfDocument.h"
#include "GltfLevelExporter.h"
#include "GltfLevelImporter.h"
#include "HeadlessEditor.h"
#include "LevelProbe.h"

namespace
{
	const std::string ExampleLevel = std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf";

	// NodeActors can hold null entries, which are skipped. Null as a result means that no actor
	// has that name, and the import test relies on this for nodes that must not become actors.
	AActor* FindActor(const FGltfLevel& Level, const TCHAR* Name)
	{
		for (AActor* Actor : Level.NodeActors)
		{
			if (Actor && Actor->GetName() == Name)
			{
				return Actor;
			}
		}
		return nullptr;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfLevelImportTest, "NorvakHeadless.GltfLevel.ImportMakesActorsAssetsLodsSocketsAndCollision",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfLevelImportTest::RunTest(const FString&)
{
	FGltfDocument Document;
	FHeadlessEditor Editor;
	// The editor is started only when the document has loaded.
	if (!TestTrue(TEXT("loads"), NorvakHeadless::LoadGltfDocument(ExampleLevel, Document).IsOk()) || !TestTrue(TEXT("editor starts"), Editor.Start().IsOk()))
	{
		return false;
	}
	FGltfLevel Level;
	TArray<FString> Warnings;
	// The name given here becomes the folder of the assets, as the path /Game/level/SM_Crate below
	// shows.
	if (!TestTrue(TEXT("imports"), NorvakHeadless::ImportGltfLevel(Document, Editor.GetWorld(), TEXT("level"), Level, Warnings).IsOk()))
	{
		return false;
	}
	for (const TCHAR* Name : {TEXT("Crate_A"), TEXT("Crate_B"), TEXT("Pillar"), TEXT("Lamp"), TEXT("Sun")})
	{
		TestNotNull(FString::Printf(TEXT("%s is an actor"), Name), FindActor(Level, Name));
	}
	// The animated node, the LOD levels and the convention nodes are no actors.
	for (const TCHAR* Name : {TEXT("Flag"), TEXT("Crate_A_LOD1"), TEXT("SOCKET_Handle"), TEXT("UBX_SM_Crate_00"), TEXT("UCX_SM_Pillar_00")})
	{
		TestNull(FString::Printf(TEXT("%s is no actor"), Name), FindActor(Level, Name));
	}
	AActor* CrateA = FindActor(Level, TEXT("Crate_A"));
	AActor* CrateB = FindActor(Level, TEXT("Crate_B"));
	AActor* Lamp = FindActor(Level, TEXT("Lamp"));
	// The code below uses these pointers without another check, so the test has to end here if one
	// is null.
	if (!CrateA || !CrateB || !Lamp)
	{
		return false;
	}
	TestTrue(TEXT("Lamp hangs below Crate_A"), Lamp->GetAttachParentActor() == CrateA);
	const UStaticMesh* Crate = Cast<UStaticMeshComponent>(CrateA->GetRootComponent())->GetStaticMesh();
	// Compares pointers: both components must use the same object, not two equal meshes.
	TestTrue(TEXT("the crates share one asset"), Crate == Cast<UStaticMeshComponent>(CrateB->GetRootComponent())->GetStaticMesh().Get());
	TestEqual(TEXT("asset path"), Crate->GetPathName(), TEXT("/Game/level/SM_Crate.SM_Crate"));
	// The count includes the base mesh, so 2 means one extra level.
	TestEqual(TEXT("MSFT_lod gives a second LOD"), Crate->GetNumSourceModels(), 2);
	TestEqual(TEXT("two primitives, two polygon groups"), Crate->GetMeshDescription(0)->PolygonGroups().Num(), 2);
	TestEqual(TEXT("one socket"), Crate->Sockets.Num(), 1);
	// The count check above does not stop the test, so this guards the access to element 0.
	if (Crate->Sockets.Num() == 1)
	{
		TestEqual(TEXT("socket name without its prefix"), Crate->Sockets[0]->SocketName.ToString(), TEXT("Handle"));
		// glTF (0, 0.55, 0) is up: engine +Z.
		TestEqual(TEXT("socket location in engine axes"), Crate->Sockets[0]->RelativeLocation, FVector(0, 0, 0.55), 1e-6);
	}
	// UBX marks a box and UCX a convex hull. Those nodes were checked above to be no actors; here
	// their shapes must turn up on the meshes instead.
	TestTrue(TEXT("box collision"), Crate->GetBodySetup() && Crate->GetBodySetup()->AggGeom.BoxElems.Num() == 1);
	const UStaticMesh* Pillar = Cast<UStaticMeshComponent>(FindActor(Level, TEXT("Pillar"))->GetRootComponent())->GetStaticMesh();
	TestTrue(TEXT("convex collision"), Pillar->GetBodySetup() && Pillar->GetBodySetup()->AggGeom.ConvexElems.Num() == 1);
	// The export test marks packages dirty to make them count as changed, so an import that left
	// them dirty would make an untouched level look edited.
	TestFalse(TEXT("importing leaves packages clean"), Crate->GetOutermost()->IsDirty());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfLevelExportTest, "NorvakHeadless.GltfLevel.ExportKeepsUnchangedDataAndRewritesChangedMeshesInPlace",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfLevelExportTest::RunTest(const FString&)
{
	const std::string Dir = std::string(NORVAK_TEST_OUTPUT_DIR) + "/LevelExport";
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	FGltfDocument Original;
	if (!TestTrue(TEXT("loads"), NorvakHeadless::LoadGltfDocument(ExampleLevel, Original).IsOk()))
	{
		return false;
	}

	// Unchanged: the exported document says exactly what the file said.
	// Changed: every asset counts as changed, so every mesh is written anew from the world; read
	// back, every vertex and socket is where it was.
	for (const bool bChange : {false, true})
	{
		const FString What = bChange ? TEXT("rewritten") : TEXT("unchanged");
		// Declared outside the inner block because it is needed after the first editor has gone.
		FLevelProbe Before;
		// Each pass works on its own copy, so Original stays what the file said.
		FGltfDocument Document = Original;
		{
			// The block ends this editor before the second one below is started, so the two never
			// exist at the same time.
			FHeadlessEditor Editor;
			TestTrue(What + TEXT(": editor starts"), Editor.Start().IsOk());
			FGltfLevel Level;
			TArray<FString> Warnings;
			TestTrue(What + TEXT(": imports"), NorvakHeadless::ImportGltfLevel(Document, Editor.GetWorld(), TEXT("level"), Level, Warnings).IsOk());
			// Taken before the records are altered and the export runs, so it shows the level as
			// first imported.
			Before = FLevelProbe::Take(Level);
			if (bChange)
			{
				// Dirty, and no longer what was read: every asset counts as changed.
				for (FGltfMeshRecord& Record : Level.Meshes)
				{
					Record.Asset->MarkPackageDirty();
					// Flipping every bit gives a value that cannot equal the old one, whatever it
					// was.
					Record.Fingerprint = ~Record.Fingerprint;
				}
			}
			// Writes into the same document that was imported, so whatever the export leaves alone
			// keeps its original data.
			NorvakHeadless::ExportGltfLevel(Level, Document, Warnings);
		}
		if (!bChange)
		{
			// The untouched level is compared in memory, with no save, so a difference here comes
			// from the import and export alone.
			TestSameLevel(*this, What, Original.Model, Document.Model);
			continue;
		}
		// Rewritten geometry goes to buffers of its own; the old accessors it replaces are dropped.
		TestTrue(What + TEXT(": new geometry was written"), Document.Model.buffers.size() > Original.Model.buffers.size());
		const std::string Path = Dir + "/rewritten.glb";
		TestTrue(What + TEXT(": saves"), NorvakHeadless::SaveGltfDocument(Document, Path).IsOk());
		FGltfDocument Reloaded;
		TestTrue(What + TEXT(": reloads"), NorvakHeadless::LoadGltfDocument(Path, Reloaded).IsOk());
		FHeadlessEditor Editor;
		TestTrue(What + TEXT(": editor starts again"), Editor.Start().IsOk());
		FGltfLevel Level;
		TArray<FString> Warnings;
		// Imported under another name, so the comparison must hold although the asset paths differ
		// from the first import.
		TestTrue(What + TEXT(": imports again"), NorvakHeadless::ImportGltfLevel(Reloaded, Editor.GetWorld(), TEXT("again"), Level, Warnings).IsOk());
		FLevelProbe::TestSamePlaces(*this, What, Before, FLevelProbe::Take(Level));
	}
	return true;
}
