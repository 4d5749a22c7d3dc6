/*
 * Drives the editor in this process, not through the finished program, and checks the state it
 * leaves. Chord text is parsed and compared with the expected key and modifiers. Level tests load
 * the example document, import it into a running editor's world, probe where everything is, select
 * actors and run commands, then probe again and compare. One of them also exports, saves and
 * imports the result in a second editor; the other follows undo and redo down to mesh geometry,
 * render data and log lines. The order matters: the prompt is registered and the first probe taken
 * before a command runs.
 */
#include <filesystem>
#include "Misc/AutomationTest.h"
#include "GltfDocument.h"
#include "GltfLevelExporter.h"
#include "GltfLevelImporter.h"
#include "HeadlessCommands.h"
#include "HeadlessEditor.h"
#include "LevelProbe.h"
#include "TerminalPrompt.h"
#include "UObject/UObjectHash.h"

namespace
{
	const std::string ExampleLevel = std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf";
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessChordTest, "NorvakHeadless.Commands.ChordTextNamesModifiersAndAKey",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessChordTest::RunTest(const FString&)
{
	FHeadlessEditor Editor;
	TestTrue(TEXT("editor starts"), Editor.Start().IsOk());
	struct FCase
	{
		const TCHAR* Text;
		bool bValid;
		const TCHAR* Key;
		bool bShift;
		bool bCtrl;
	};
	// Key and modifiers matter only where bValid is true. "ctrl+numpad5" shows that case is
	// ignored and that a digit after numpad resolves to the spelled-out key name, NumPadFive. The
	// last two fail for different reasons: an unknown modifier and an unknown key.
	const FCase Cases[] = {
		{TEXT("Ctrl+Shift+B"), true, TEXT("B"), true, true},
		{TEXT("ctrl+numpad5"), true, TEXT("NumPadFive"), false, true},
		{TEXT("Ctrl+NumPadSeven"), true, TEXT("NumPadSeven"), false, true},
		{TEXT("Hyper+B"), false, TEXT(""), false, false},
		{TEXT("Ctrl+Banana"), false, TEXT(""), false, false},
	};
	for (const FCase& Case : Cases)
	{
		FName Key;
		bool bShift, bCtrl, bAlt, bCmd;
		const bool bValid = NorvakHeadless::ParseChordText(Case.Text, Key, bShift, bCtrl, bAlt, bCmd);
		// TestEqual also returns true when a text is refused as expected, so bValid is needed as
		// well: for "Hyper+B" the outputs, which start uninitialised, are not read.
		if (TestEqual(FString::Printf(TEXT("'%s' parses"), Case.Text), bValid, Case.bValid) && bValid)
		{
			TestEqual(FString::Printf(TEXT("'%s' key"), Case.Text), Key.ToString(), Case.Key);
			TestTrue(FString::Printf(TEXT("'%s' modifiers"), Case.Text), bShift == Case.bShift && bCtrl == Case.bCtrl && !bAlt && !bCmd);
		}
	}
	return true;
}

// Each case runs the plug-in through the program and writes the level; read back, every vertex,
// socket and actor must be where it was before the command.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessReimportTest, "NorvakHeadless.Commands.WrittenLevelReadsBackWithEverythingInPlace",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessReimportTest::RunTest(const FString&)
{
	struct FCase
	{
		const TCHAR* Name;
		EHeadlessAnswerPolicy Answer;
		TArray<FHeadlessCommand> Commands;
	};
	const FCase Cases[] = {
		// Shared SM_Crate in place: both crates change, with different rotations.
		{TEXT("bake in place"), EHeadlessAnswerPolicy::ApplyToAll, {{EHeadlessCommandKind::Bake, FString()}}},
		// Shared SM_Crate duplicated: "_Baked" assets become new meshes.
		{TEXT("bake duplicate"), EHeadlessAnswerPolicy::Duplicate, {{EHeadlessCommandKind::Bake, FString()}}},
		{TEXT("pivot bottom"), EHeadlessAnswerPolicy::Duplicate, {{EHeadlessCommandKind::Pivot, TEXT("bottom")}}},
		{TEXT("pivot world origin then undo and redo"), EHeadlessAnswerPolicy::ApplyToAll,
			{{EHeadlessCommandKind::Pivot, TEXT("world-origin")}, {EHeadlessCommandKind::Undo, FString()}, {EHeadlessCommandKind::Redo, FString()}}},
	};
	const std::filesystem::path Dir = std::filesystem::path(NORVAK_TEST_OUTPUT_DIR) / "Reimport";
	std::filesystem::remove_all(Dir);
	std::filesystem::create_directories(Dir);
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		const std::string Path = (Dir / ("case" + std::to_string(CaseIndex++) + ".glb")).string();
		FGltfDocument Document;
		TestTrue(FString(Case.Name) + TEXT(": loads"), NorvakHeadless::LoadGltfDocument(ExampleLevel, Document).IsOk());
		// Declared outside the block because it is compared twice: in the first editor's world
		// and, once that editor is gone, in the second's.
		FLevelProbe Before;
		{
			// The block ends this editor before the second one starts. Locals go in reverse order,
			// so Level and Prompt are destroyed while the editor still exists.
			FHeadlessEditor Editor;
			if (!TestTrue(FString(Case.Name) + TEXT(": editor starts"), Editor.Start().IsOk()))
			{
				// Ends the whole test, so the cases after this one do not run either.
				return false;
			}
			FTerminalPrompt Prompt(Case.Answer);
			Prompt.Register();
			FGltfLevel Level;
			TArray<FString> Warnings;
			TestTrue(FString(Case.Name) + TEXT(": imports"), NorvakHeadless::ImportGltfLevel(Document, Editor.GetWorld(), TEXT("level"), Level, Warnings).IsOk());
			Before = FLevelProbe::Take(Level);
			NorvakHeadless::SelectActors(Level, {});
			for (const FHeadlessCommand& Command : Case.Commands)
			{
				TestTrue(FString(Case.Name) + TEXT(": runs"), NorvakHeadless::RunCommand(Command).IsOk());
			}
			// Checked before the export, so a failure here points to the command, while one only
			// in the "read back" check points to writing or reading the file.
			FLevelProbe::TestSamePlaces(*this, FString(Case.Name) + TEXT(" in the world"), Before, FLevelProbe::Take(Level));
			// Writes into the document that was loaded, which therefore outlives the editor and is
			// saved after the block.
			NorvakHeadless::ExportGltfLevel(Level, Document, Warnings);
		}
		TestTrue(FString(Case.Name) + TEXT(": saves"), NorvakHeadless::SaveGltfDocument(Document, Path).IsOk());
		FGltfDocument Reloaded;
		TestTrue(FString(Case.Name) + TEXT(": reloads"), NorvakHeadless::LoadGltfDocument(Path, Reloaded).IsOk());
		FHeadlessEditor Editor;
		TestTrue(FString(Case.Name) + TEXT(": editor starts again"), Editor.Start().IsOk());
		FGltfLevel Level;
		TArray<FString> Warnings;
		TestTrue(FString(Case.Name) + TEXT(": imports again"), NorvakHeadless::ImportGltfLevel(Reloaded, Editor.GetWorld(), TEXT("again"), Level, Warnings).IsOk());
		FLevelProbe::TestSamePlaces(*this, FString(Case.Name) + TEXT(" read back"), Before, FLevelProbe::Take(Level));
	}
	return true;
}

namespace
{
	// Every static mesh asset in memory, the "_Baked" copies a run makes included.
	TArray<UStaticMesh*> AllStaticMeshes()
	{
		TArray<UObject*> Objects;
		// Derived classes are included; the class default object, which is no asset, and objects
		// already marked as garbage are left out.
		GetObjectsOfClass(UStaticMesh::StaticClass(), Objects, true, RF_ClassDefaultObject, EInternalObjectFlags::Garbage);
		TArray<UStaticMesh*> Meshes;
		for (UObject* Object : Objects)
		{
			Meshes.Add(Cast<UStaticMesh>(Object));
		}
		return Meshes;
	}

	// The box of LOD 0's source geometry, which render data built from it must have.
	FBox SourceBox(const UStaticMesh* Mesh)
	{
		// Starts as an invalid box, so the first vertex sets both corners and the origin is not
		// drawn in: (1,2,3) and then (4,1,3) give (1,1,3) to (4,2,3). Without a mesh description
		// it is returned still invalid.
		FBox Box(ForceInit);
		if (const FMeshDescription* Description = Mesh->GetMeshDescription(0))
		{
			for (const FVertexID Vertex : Description->Vertices().GetElementIDs())
			{
				Box += FVector(Description->GetVertexPositions()[Vertex]);
			}
		}
		return Box;
	}

	// Lines of one category, taken as they are logged.
	struct FCategoryLines : public FOutputDevice
	{
		// GLog keeps a plain pointer to this device, so the destructor must take it out again
		// before the memory goes.
		explicit FCategoryLines(const TCHAR* InCategory) : Category(InCategory) { GLog->AddOutputDevice(this); }
		virtual ~FCategoryLines() override { GLog->RemoveOutputDevice(this); }
		// Lets GLog call Serialize straight from the logging thread instead of holding the line
		// back, so Lines can be read as soon as a command returns.
		virtual bool CanBeUsedOnMultipleThreads() const override { return true; }
		virtual void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName& InCategory) override
		{
			if (InCategory == Category)
			{
				Lines.Add(V);
			}
		}
		FName Category;
		TArray<FString> Lines;
	};
}

// Records geometry at load, works out from it which meshes the bake changed, then expects those
// same meshes to be rebuilt at every undo and redo.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessUndoRedoTest, "NorvakHeadless.Commands.BakeUndoRedoUndoRebuildsTheRunAndEndsAsLoaded",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessUndoRedoTest::RunTest(const FString&)
{
	FGltfDocument Document;
	TestTrue(TEXT("loads"), NorvakHeadless::LoadGltfDocument(ExampleLevel, Document).IsOk());
	FHeadlessEditor Editor;
	if (!TestTrue(TEXT("editor starts"), Editor.Start().IsOk()))
	{
		return false;
	}
	FTerminalPrompt Prompt(EHeadlessAnswerPolicy::Duplicate);
	Prompt.Register();
	FGltfLevel Level;
	TArray<FString> Warnings;
	TestTrue(TEXT("imports"), NorvakHeadless::ImportGltfLevel(Document, Editor.GetWorld(), TEXT("level"), Level, Warnings).IsOk());
	const FLevelProbe Loaded = FLevelProbe::Take(Level);
	// Holds copies of the positions, since a bake may rewrite a mesh in place. Every static mesh
	// in memory must have a LOD 0 description here, as it is used without a null check.
	TMap<UStaticMesh*, TArray<FVector>> GeometryAtLoad;
	for (UStaticMesh* Mesh : AllStaticMeshes())
	{
		TArray<FVector> Vertices;
		for (const FVertexID Vertex : Mesh->GetMeshDescription(0)->Vertices().GetElementIDs())
		{
			Vertices.Add(FVector(Mesh->GetMeshDescription(0)->GetVertexPositions()[Vertex]));
		}
		GeometryAtLoad.Add(Mesh, Vertices);
	}
	NorvakHeadless::SelectActors(Level, {});

	// Starts listening after the import, so lines logged while loading are not collected.
	FCategoryLines OpLines(TEXT("LogNorvakOp"));
	TestTrue(TEXT("bake"), NorvakHeadless::RunCommand({EHeadlessCommandKind::Bake, FString()}).IsOk());
	// The run bakes every mesh it touches once: the originals in place or their new copies.
	TArray<UStaticMesh*> Baked;
	for (UStaticMesh* Mesh : AllStaticMeshes())
	{
		// New since the load, or its box has moved by more than 1e-4: a box that went from
		// (0,0,0)-(1,1,1) to (0,0,0)-(2,1,1) counts. Contains must come first, because looking up
		// a missing key in the map asserts.
		if (!GeometryAtLoad.Contains(Mesh) || !SourceBox(Mesh).Equals(FBox(GeometryAtLoad[Mesh]), 1e-4))
		{
			Baked.Add(Mesh);
		}
	}
	// With nothing baked, the render data loop below would pass without checking a mesh.
	TestTrue(TEXT("something baked"), Baked.Num() > 0);

	// The second undo starts from a redone state rather than a fresh bake, and leaves the level as
	// loaded for the final checks. The loop bound below must match the number of entries.
	const EHeadlessCommandKind Steps[] = {EHeadlessCommandKind::Undo, EHeadlessCommandKind::Redo, EHeadlessCommandKind::Undo};
	for (int32 Step = 0; Step < 3; ++Step)
	{
		const FString What = FString::Printf(TEXT("step %d (%s)"), Step + 1, Steps[Step] == EHeadlessCommandKind::Undo ? TEXT("undo") : TEXT("redo"));
		// Drops the lines of the bake or the previous step, so that the comparison sees this step
		// alone.
		OpLines.Lines.Reset();
		TestTrue(What + TEXT(": runs"), NorvakHeadless::RunCommand({Steps[Step], FString()}).IsOk());
		// Compares the whole array: with three baked meshes the only line allowed is "Undo/redo:
		// rebuilt 3 mesh(es)". A second line in the category fails, as does a change to the
		// message's wording.
		TestEqual(What + TEXT(": the run's meshes rebuilt"), OpLines.Lines, TArray<FString>({FString::Printf(TEXT("Undo/redo: rebuilt %d mesh(es)"), Baked.Num())}));
		for (UStaticMesh* Mesh : Baked)
		{
			// A mesh whose source geometry changed without a rebuild would still have the box of
			// the step before. Missing render data fails the test before the boxes are compared.
			TestTrue(What + TEXT(": render data of ") + Mesh->GetName() + TEXT(" matches its geometry"), Mesh->GetRenderData() && Mesh->GetBoundingBox().Equals(SourceBox(Mesh), 1e-3));
		}
	}

	// As loaded: every place in the world, and every asset's geometry.
	FLevelProbe::TestSamePlaces(*this, TEXT("after bake undo redo undo"), Loaded, FLevelProbe::Take(Level));
	// Covers the meshes that existed at load; copies made by the bake are not in this map.
	for (const TPair<UStaticMesh*, TArray<FVector>>& Pair : GeometryAtLoad)
	{
		TArray<FVector> Vertices;
		for (const FVertexID Vertex : Pair.Key->GetMeshDescription(0)->Vertices().GetElementIDs())
		{
			Vertices.Add(FVector(Pair.Key->GetMeshDescription(0)->GetVertexPositions()[Vertex]));
		}
		// Exact equality, in count, order and value, with no tolerance: undo has to bring back the
		// stored positions themselves, not ones recomputed to nearly the same place.
		TestTrue(Pair.Key->GetName() + TEXT(": geometry as loaded"), Vertices == Pair.Value);
	}
	return true;
}
