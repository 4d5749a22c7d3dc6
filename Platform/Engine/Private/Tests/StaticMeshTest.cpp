/*
 * Checks static meshes from source geometry to render data, through undo, duplication,
 * serialization, progress dialogs and background builds. Helpers make small or large meshes with
 * known vertex positions; a test edits the source, commits it, builds, and compares the render
 * data with numbers worked out from those positions. The order edit, commit, build matters
 * throughout, since a build works from the sources as last committed. Undo is imitated by a
 * transaction that installs itself in the global GUndo, and the dialog test swaps the global
 * GWarn, so both must be put back before a test ends.
 */
#include "Misc/AutomationTest.h"
#include "StandInEngineProbe.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "Misc/FeedbackContext.h"
#include "Misc/ITransaction.h"
#include "Misc/SlowTask.h"
#include "PhysicsEngine/BodySetup.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"
#include "StaticMeshResources.h"
#include "UObject/Package.h"

namespace
{
	// Records snapshots the way a transaction buffer does (Serialize with IsTransacting) and can
	// put them back, so the mesh's split of undo state can be checked without an editor.
	class FSnapshotTransaction : public ITransaction
	{
	public:
		// GUndo holds one transaction, and the destructor sets it to null rather than to an
		// earlier one. Two of these must therefore not be alive together.
		FSnapshotTransaction() { GUndo = this; }
		virtual ~FSnapshotTransaction() override { GUndo = nullptr; }

		virtual bool SaveObject(UObject* Object) override
		{
			// Only the first save of an object counts. A later Modify in the same transaction
			// would otherwise replace the state from before the edit with one from the middle of
			// it.
			if (!ContainsObject(Object))
			{
				FRecord& Record = Records.AddDefaulted_GetRef();
				Record.Object = Object;
				FMemoryWriter Writer(Record.Data);
				Writer.SetIsTransacting(true);
				Object->Serialize(Writer);
			}
			return true;
		}
		// Change objects are dropped: only whole snapshots can be put back here.
		virtual void StoreUndo(UObject* Object, TUniquePtr<FChange> UndoChange) override { (void)Object; (void)UndoChange; }
		virtual void SetPrimaryObject(UObject* Object) override { (void)Object; }
		virtual FTransactionContext GetContext() const override { return FTransactionContext(); }
		virtual bool ContainsObject(const UObject* Object) const override
		{
			return Records.ContainsByPredicate([Object](const FRecord& Record) { return Record.Object == Object; });
		}

		// Goes through the objects in the order they were recorded, and each hears PostEditUndo
		// before the next is read back. An object's handler can thus run while later records still
		// hold their edited state. The records are kept, and each pass reads its bytes from the
		// start.
		void Restore()
		{
			for (FRecord& Record : Records)
			{
				FMemoryReader Reader(Record.Data);
				Reader.SetIsTransacting(true);
				Record.Object->Serialize(Reader);
				Record.Object->PostEditUndo();
			}
		}

		struct FRecord
		{
			UObject* Object = nullptr;
			TArray<uint8> Data;
		};
		TArray<FRecord> Records;
	};

	// One triangle per LOD, its corner 1 at (100, 0, 0).
	UStaticMesh* MakeMesh(const TCHAR* Name, int32 NumLODs)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/StandInTests/%s"), Name));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(Name), RF_Public | RF_Standalone | RF_Transactional);
		for (int32 LodIndex = 0; LodIndex < NumLODs; ++LodIndex)
		{
			// Adds the source model that the next call fills: on a new mesh the pass with LodIndex
			// 0 makes LOD 0, the next one LOD 1.
			Mesh->AddSourceModel();
			FMeshDescription& Description = *Mesh->CreateMeshDescription(LodIndex);
			FStaticMeshAttributes Attributes(Description);
			const FVector3f Points[3] = { FVector3f(0, 0, 0), FVector3f(100, 0, 0), FVector3f(0, 50, 0) };
			TArray<FVertexInstanceID> Corners;
			for (const FVector3f& Point : Points)
			{
				const FVertexID Vertex = Description.CreateVertex();
				Attributes.GetVertexPositions()[Vertex] = Point;
				const FVertexInstanceID Instance = Description.CreateVertexInstance(Vertex);
				Attributes.GetVertexInstanceNormals()[Instance] = FVector3f(0, 0, 1);
				Corners.Add(Instance);
			}
			// One polygon group per LOD, which is why the build test expects a single section.
			Description.CreateTriangle(Description.CreatePolygonGroup(), Corners);
			Mesh->CommitMeshDescription(LodIndex);
		}
		// Making the mesh may have marked the package. Cleared here, the flag tells a test whether
		// its own steps dirtied it.
		Package->SetDirtyFlag(false);
		return Mesh;
	}

	FVector3f& Corner1(UStaticMesh* Mesh, int32 LodIndex)
	{
		// Gives a reference into the stored geometry, so a test can write through it. Such a write
		// is not a commit, and the LOD must exist, as the pointer is used unchecked.
		return Mesh->GetMeshDescription(LodIndex)->GetVertexPositions()[FVertexID(1)];
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshBuildTest, "Platform.Engine.StaticMeshBuildsRenderDataFromSource", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshBuildTest::RunTest(const FString& Parameters)
{
	// Two LODs have indices 0 and 1, so index 2 below is the first one past the end.
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Build"), 2);
	TestTrue(TEXT("LOD 1 has geometry"), Mesh->IsMeshDescriptionValid(1));
	TestFalse(TEXT("no LOD 2"), Mesh->IsMeshDescriptionValid(2));
	TestFalse(TEXT("no hi-res"), Mesh->IsHiResMeshDescriptionValid());
	TestNull(TEXT("no render data before a build"), Mesh->GetRenderData());

	Mesh->Build(true);
	TestEqual(TEXT("render LODs"), Mesh->GetNumLODs(), 2);
	const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
	TestEqual(TEXT("render vertices"), LOD.GetNumVertices(), 3);
	TestEqual(TEXT("indices"), LOD.IndexBuffer.GetNumIndices(), 3);
	TestEqual(TEXT("sections"), LOD.Sections.Num(), 1);
	// The corners (0, 0, 0), (100, 0, 0) and (0, 50, 0) span a flat box up to (100, 50, 0).
	TestTrue(TEXT("bounds"), Mesh->GetBoundingBox().Equals(FBox(FVector(0, 0, 0), FVector(100, 50, 0)), 1e-4));

	// Changed source shows in the render data only after a commit and a rebuild: a build of
	// the sources as last committed is found again by its key. An undo notification does not
	// rebuild.
	Corner1(Mesh, 0) = FVector3f(200, 0, 0);
	// The edit to 200 has no commit behind it, so the sources still count as the ones built before
	// and the box stays at 100.
	Mesh->Build(true);
	TestNearlyEqual(TEXT("an uncommitted edit is not built"), Mesh->GetBoundingBox().Max.X, 100.0, 1e-4);
	Mesh->CommitMeshDescription(0);
	Mesh->PostEditUndo();
	TestNearlyEqual(TEXT("stale after PostEditUndo"), Mesh->GetBoundingBox().Max.X, 100.0, 1e-4);
	Mesh->PostEditChange();
	TestNearlyEqual(TEXT("rebuilt by PostEditChange"), Mesh->GetBoundingBox().Max.X, 200.0, 1e-4);
	// The three are the two Build calls and the one made by PostEditChange. The second counts
	// although it gave back the earlier result, and PostEditUndo adds none.
	TestEqual(TEXT("builds"), FStandInEngineProbe::GetBuildCount(*Mesh), 3);
	return true;
}

// Sections follow the polygon groups whatever order the triangles come in, and a rebuild that
// reuses the last build's buffers leaves nothing of it behind: not the old sizes, not the old
// texture coordinates once the mesh has none.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshRebuildTest, "Platform.Engine.StaticMeshBuildsSectionsByGroupAndRebuildsFromScratch", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshRebuildTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Sections"), 1);
	FMeshDescription Description;
	FStaticMeshAttributes Attributes(Description);
	// A description made on its own has to register its attributes before they are used. The ones
	// a mesh makes for itself get this from CreateMeshDescription.
	Attributes.Register();
	const FPolygonGroupID Groups[2] = { Description.CreatePolygonGroup(), Description.CreatePolygonGroup() };
	// The groups alternate, so a build that kept the triangles in creation order could not give
	// each group one unbroken run of indices.
	const int32 GroupOfTriangle[4] = { 1, 0, 1, 0 };
	for (int32 Triangle = 0; Triangle < 4; ++Triangle)
	{
		TArray<FVertexInstanceID> Corners;
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			const FVertexID Vertex = Description.CreateVertex();
			// Gives each of the twelve corners a position of its own: triangle 2, corner 1 lies at
			// X = 21. Vertices are numbered in creation order, so triangle 2 has corners 6 to 8.
			Attributes.GetVertexPositions()[Vertex] = FVector3f(float(Triangle * 10 + Corner), 0.f, 0.f);
			const FVertexInstanceID Instance = Description.CreateVertexInstance(Vertex);
			// Not zero, so that a coordinate left over in the later rebuild would show.
			Attributes.GetVertexInstanceUVs()[Instance] = FVector2f(0.5f, 0.25f);
			Corners.Add(Instance);
		}
		Description.CreateTriangle(Groups[GroupOfTriangle[Triangle]], Corners);
	}
	// The description is moved into the mesh, so neither it nor Attributes, which refers to it, is
	// used after this.
	Mesh->CreateMeshDescription(0, MoveTemp(Description));
	Mesh->CommitMeshDescription(0);
	Mesh->Build(true);
	const FStaticMeshLODResources& LOD = Mesh->GetRenderData()->LODResources[0];
	// What one section should hold. FirstCorner is the vertex expected at FirstIndex in the index
	// buffer. Two triangles take six indices, so the second section starts at 6. The vertex ranges
	// may overlap: section 0 spans 3 to 11 although vertices 6 to 8 belong to group 1.
	struct FSectionCase
	{
		uint32 FirstIndex;
		uint32 NumTriangles;
		uint32 MinVertexIndex;
		uint32 MaxVertexIndex;
		uint32 FirstCorner;
	};
	// Group 0 holds triangles 1 and 3 (corners 3-5 and 9-11), group 1 triangles 0 and 2.
	const FSectionCase Sections[2] = { { 0, 2, 3, 11, 3 }, { 6, 2, 0, 8, 0 } };
	// The loop reads two sections, so it runs only if there are two.
	if (TestEqual(TEXT("a section per group"), LOD.Sections.Num(), 2))
	{
		for (int32 Index = 0; Index < 2; ++Index)
		{
			const FStaticMeshSection& Section = LOD.Sections[Index];
			const FSectionCase& Case = Sections[Index];
			TestTrue(FString::Printf(TEXT("section %d"), Index), Section.FirstIndex == Case.FirstIndex && Section.NumTriangles == Case.NumTriangles
				&& Section.MinVertexIndex == Case.MinVertexIndex && Section.MaxVertexIndex == Case.MaxVertexIndex);
			TestEqual(FString::Printf(TEXT("section %d starts with its first triangle"), Index), LOD.IndexBuffer.GetIndex(int32(Case.FirstIndex)), Case.FirstCorner);
		}
	}
	// Indices 0 to 2 belong to triangle 1, so index 3 begins triangle 3, whose first corner is 3 *
	// 3 = 9.
	TestTrue(TEXT("second triangle of group 0 follows its first"), LOD.IndexBuffer.GetIndex(3) == 9);

	// The same mesh down to one triangle and no texture coordinates.
	FMeshDescription& Smaller = *Mesh->CreateMeshDescription(0);
	FStaticMeshAttributes SmallerAttributes(Smaller);
	TArray<FVertexInstanceID> Corners;
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		const FVertexID Vertex = Smaller.CreateVertex();
		SmallerAttributes.GetVertexPositions()[Vertex] = FVector3f(0.f, float(Corner), 0.f);
		Corners.Add(Smaller.CreateVertexInstance(Vertex));
	}
	Smaller.CreateTriangle(Smaller.CreatePolygonGroup(), Corners);
	// With no channel left the build has no coordinates to copy. The check below expects zero,
	// where the earlier build had (0.5, 0.25).
	SmallerAttributes.GetVertexInstanceUVs().SetNumChannels(0);
	Mesh->CommitMeshDescription(0);
	Mesh->Build(true);
	// Fetched again from the render data, as the reference taken earlier belongs to the build
	// before.
	const FStaticMeshLODResources& Rebuilt = Mesh->GetRenderData()->LODResources[0];
	TestEqual(TEXT("rebuilt vertices"), Rebuilt.GetNumVertices(), 3);
	TestEqual(TEXT("rebuilt indices"), Rebuilt.IndexBuffer.GetNumIndices(), 3);
	TestEqual(TEXT("rebuilt sections"), Rebuilt.Sections.Num(), 1);
	TestTrue(TEXT("no texture coordinates left over"), Rebuilt.VertexBuffers.StaticMeshVertexBuffer.GetVertexUV(0, 0) == FVector2f(0.f, 0.f));
	// The three corners lie at Y = 0, 1 and 2. The earlier geometry reached X = 3 * 10 + 2 = 32,
	// so a box that had merely grown would fail here.
	TestTrue(TEXT("rebuilt bounds"), Mesh->GetBoundingBox().Equals(FBox(FVector(0, 0, 0), FVector(0, 2, 0)), 1e-4));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshTransactionTest, "Platform.Engine.StaticMeshRecordsEachLODOnItsOwn", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshTransactionTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = MakeMesh(TEXT("SM_Transacted"), 2);
	UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Mesh, NAME_None, RF_Transactional);
	Socket->RelativeLocation = FVector(1, 2, 3);
	Mesh->AddSocket(Socket);
	{
		FSnapshotTransaction Transaction;
		// Comes first, while nothing else is recorded, so the count of 1 below shows that
		// recording a LOD brings in neither the mesh nor the other LOD.
		TestTrue(TEXT("LOD 1 recorded"), Mesh->ModifyMeshDescription(1));
		TestEqual(TEXT("only LOD 1's geometry object"), Transaction.Records.Num(), 1);
		TestTrue(TEXT("which is an inner object of the mesh"), Transaction.Records[0].Object->GetOuter() == Mesh);
		Mesh->Modify();
		Socket->Modify();
		// One geometry object, the mesh and the socket make three. LOD 0's geometry is absent, so
		// the mesh's own snapshot did not pull it in.
		TestEqual(TEXT("mesh and socket recorded apart"), Transaction.Records.Num(), 3);

		Corner1(Mesh, 1) = FVector3f(7, 7, 7);
		// Edited without being recorded, on purpose: it must keep (9, 9, 9) after the restore,
		// whereas LOD 1 goes back to (100, 0, 0).
		Corner1(Mesh, 0) = FVector3f(9, 9, 9);
		Socket->RelativeLocation = FVector(0, 0, 0);
		// The list belongs to the mesh's snapshot and the location to the socket's own, so each of
		// these two edits checks a different record.
		Mesh->Sockets.Empty();
		Transaction.Restore();
	}
	TestEqual(TEXT("LOD 1 restored"), Corner1(Mesh, 1), FVector3f(100, 0, 0));
	TestEqual(TEXT("LOD 0 was not recorded"), Corner1(Mesh, 0), FVector3f(9, 9, 9));
	TestEqual(TEXT("socket list restored"), Mesh->Sockets.Num(), 1);
	TestEqual(TEXT("socket restored"), Socket->RelativeLocation, FVector(1, 2, 3));
	TestTrue(TEXT("package dirtied"), Mesh->GetPackage()->IsDirty());

	// As an importer makes it: neither the mesh nor its socket records itself, but the
	// source-geometry object always does.
	UStaticMesh* Plain = MakeMesh(TEXT("SM_NotTransacted"), 1);
	// Only the mesh loses the flag here; the socket below is created without it. The geometry
	// object is left as the mesh made it.
	Plain->ClearFlags(RF_Transactional);
	UStaticMeshSocket* PlainSocket = NewObject<UStaticMeshSocket>(Plain, NAME_None);
	Plain->AddSocket(PlainSocket);
	// The first transaction ended with its block and cleared GUndo, so this one can take its
	// place.
	FSnapshotTransaction Transaction;
	TestFalse(TEXT("mesh not recorded"), Plain->Modify());
	TestFalse(TEXT("socket not recorded"), PlainSocket->Modify());
	TestTrue(TEXT("geometry recorded"), Plain->ModifyMeshDescription(0));
	TestEqual(TEXT("only the geometry object"), Transaction.Records.Num(), 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshDuplicateTest, "Platform.Engine.StaticMeshDuplicateOwnsItsParts", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshDuplicateTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Source = MakeMesh(TEXT("SM_Original"), 1);
	UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Source, NAME_None, RF_Transactional);
	Socket->SocketName = TEXT("Tip");
	Source->AddSocket(Socket);
	Source->CreateBodySetup();
	Source->GetBodySetup()->AggGeom.SphereElems.Add(FKSphereElem(5));
	// Built before it is copied, because the last check on the copy is about render data, which a
	// mesh from MakeMesh does not have yet.
	Source->Build(true);

	UPackage* Package = CreatePackage(TEXT("/Game/StandInTests/SM_Copy"));
	UStaticMesh* Copy = DuplicateObject<UStaticMesh>(Source, Package, TEXT("SM_Copy"));
	TestNotNull(TEXT("copied"), Copy);
	TestTrue(TEXT("own geometry"), Copy->GetMeshDescription(0) != Source->GetMeshDescription(0));
	TestTrue(TEXT("own socket"), Copy->FindSocket(TEXT("Tip")) != nullptr && Copy->FindSocket(TEXT("Tip")) != Socket);
	// A socket whose outer was still the source would tie the two meshes together.
	TestTrue(TEXT("socket inside the copy"), Copy->FindSocket(TEXT("Tip"))->GetOuter() == Copy);
	TestTrue(TEXT("own body setup"), Copy->GetBodySetup() != nullptr && Copy->GetBodySetup() != Source->GetBodySetup());
	TestEqual(TEXT("collision copied"), Copy->GetBodySetup()->AggGeom.SphereElems.Num(), 1);
	TestNotNull(TEXT("render data like the source"), Copy->GetRenderData());

	// Writes through the copy and then reads the source, which catches shared vertex storage even
	// where the two description pointers differ.
	Corner1(Copy, 0) = FVector3f(1, 1, 1);
	TestEqual(TEXT("source geometry untouched"), Corner1(Source, 0), FVector3f(100, 0, 0));
	return true;
}

// Small objects are copied through one kept buffer, large ones through bytes of their own: a
// large mesh between two small ones comes out whole, and so do the small ones around it.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshDuplicateSizesTest, "Platform.Engine.StaticMeshDuplicatesOfEverySizeAreWhole", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshDuplicateSizesTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Large = MakeMesh(TEXT("SM_LargeSource"), 1);
	{
		FMeshDescription& Description = *Large->GetMeshDescription(0);
		FStaticMeshAttributes Attributes(Description);
		// Well over a megabyte of positions, normals and corners.
		for (int32 Triangle = 0; Triangle < 40000; ++Triangle)
		{
			TArray<FVertexInstanceID> Corners;
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const FVertexID Vertex = Description.CreateVertex();
				Attributes.GetVertexPositions()[Vertex] = FVector3f(float(Triangle), float(Corner), 1.f);
				const FVertexInstanceID Instance = Description.CreateVertexInstance(Vertex);
				Attributes.GetVertexInstanceNormals()[Instance] = FVector3f(0, 0, 1);
				Corners.Add(Instance);
			}
			// Uses the group that MakeMesh already created. The new triangles join its first one:
			// 40001 triangles and 3 + 120000 = 120003 vertices in all.
			Description.CreateTriangle(FPolygonGroupID(0), Corners);
		}
		Large->CommitMeshDescription(0);
	}
	struct FCase { const TCHAR* Name; bool bLarge; };
	// The order is the point: the second small copy follows the large one, so anything the large
	// one left behind would show in it.
	const FCase Cases[] = { { TEXT("SM_SmallBefore"), false }, { TEXT("SM_Large"), true }, { TEXT("SM_SmallAfter"), false } };
	for (const FCase& Case : Cases)
	{
		const TCHAR* Name = Case.Name;
		// The source gets a name of its own, such as SM_SmallBeforeSource, since the copy takes
		// the plain name for both its package and itself.
		UStaticMesh* Source = Case.bLarge ? Large : MakeMesh(*(FString(Name) + TEXT("Source")), 1);
		UStaticMesh* Copy = DuplicateObject<UStaticMesh>(Source, CreatePackage(*FString::Printf(TEXT("/Game/StandInTests/%s"), Name)), Name);
		const FMeshDescription* From = Source->GetMeshDescription(0);
		// A failed duplication also ends up as null here, so the one check below covers a missing
		// copy and missing geometry.
		const FMeshDescription* To = Copy ? Copy->GetMeshDescription(0) : nullptr;
		if (!TestNotNull(FString::Printf(TEXT("%s: copied with geometry"), Name), To))
		{
			continue;
		}
		TestEqual(FString::Printf(TEXT("%s: vertices"), Name), To->Vertices().Num(), From->Vertices().Num());
		TestEqual(FString::Printf(TEXT("%s: triangles"), Name), To->Triangles().Num(), From->Triangles().Num());
		// No vertex was removed, so the IDs run without gaps and the last is the count less one: 2
		// for a small mesh, 120002 for the large one. Data cut short at the end would show there
		// first.
		const int32 Last = From->Vertices().Num() - 1;
		TestEqual(FString::Printf(TEXT("%s: last position"), Name), To->GetVertexPositions()[FVertexID(Last)], From->GetVertexPositions()[FVertexID(Last)]);
	}
	return true;
}

// A duplicated mesh's geometry is handed from the source's stored geometry to the copy's in
// memory. Only the duplication itself can say what the source is: bytes from any other archive
// that claim to come from a source are an error, and leave the object without geometry.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshDuplicateHandOffTest, "Platform.Engine.StaticMeshGeometryGoesToItsCopyOnlyInADuplication", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshDuplicateHandOffTest::RunTest(const FString& Parameters)
{
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	bool bHasMeshDescription = true;
	FGuid Guid = FGuid::NewGuid();
	bool bFromSource = true;
	// The values stand in the order in which the bulk data's Serialize reads them. The third
	// claims that the geometry comes from a source object, and no geometry follows it.
	Writer << bHasMeshDescription << Guid << bFromSource;

	UStaticMeshDescriptionBulkData* BulkData = NewObject<UStaticMeshDescriptionBulkData>(GetTransientPackage());
	FMemoryReader Reader(Bytes);
	// Without this flag Serialize would not read the third value, and would go on to read a
	// description from the bytes instead.
	Reader.SetIsDuplicating(true);
	// No duplication is running, so there is no source to find: Serialize sets the archive's error
	// and drops the geometry. The object lies in the transient package, outside any mesh, so there
	// is no build to wait for.
	BulkData->Serialize(Reader);
	TestTrue(TEXT("a claim of a source outside a duplication is an error"), Reader.IsError());
	TestFalse(TEXT("and gives no geometry"), BulkData->HasMeshDescription());

	// Inside a duplication, the copy's geometry equals the source's and is its own.
	UStaticMesh* Source = MakeMesh(TEXT("SM_HandOffSource"), 2);
	UStaticMesh* Copy = DuplicateObject<UStaticMesh>(Source, CreatePackage(TEXT("/Game/StandInTests/SM_HandOffCopy")), TEXT("SM_HandOffCopy"));
	for (int32 Lod = 0; Copy && Lod < 2; ++Lod)
	{
		const FMeshDescription* From = Source->GetMeshDescription(Lod);
		const FMeshDescription* To = Copy->GetMeshDescription(Lod);
		// The pointer comparison matters as much as the null check: equal contents prove nothing
		// if both meshes share one description.
		if (TestTrue(FString::Printf(TEXT("LOD %d: own geometry"), Lod), To && To != From))
		{
			TestEqual(FString::Printf(TEXT("LOD %d: edges"), Lod), To->Edges().Num(), From->Edges().Num());
			TestTrue(FString::Printf(TEXT("LOD %d: corners"), Lod), To->GetTriangleVertices(FTriangleID(0)) == From->GetTriangleVertices(FTriangleID(0)));
			TestEqual(FString::Printf(TEXT("LOD %d: position"), Lod), To->GetVertexPositions()[FVertexID(1)], From->GetVertexPositions()[FVertexID(1)]);
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBodySetupSerializeTest, "Platform.Engine.BodySetupSerializesEveryElementList", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FBodySetupSerializeTest::RunTest(const FString& Parameters)
{
	// One element goes into each of the nine lists, so a list forgotten by the counting or by the
	// serialization makes a total of 8 instead of 9.
	UBodySetup* Source = NewObject<UBodySetup>(GetTransientPackage());
	FKAggregateGeom& Geom = Source->AggGeom;
	Geom.SphereElems.Add(FKSphereElem(5));
	Geom.BoxElems.Add(FKBoxElem(1, 2, 3));
	Geom.SphylElems.Add(FKSphylElem(4, 10));
	FKConvexElem Hull;
	Hull.VertexData = { FVector(0, 0, 0), FVector(10, 20, 30) };
	Hull.SetTransform(FTransform(FVector(5, 0, 0)));
	// Has to follow the vertices, which the box is worked out from. The hull's transform does not
	// enter into it: the maximum stays (10, 20, 30) although the hull is moved by 5 along X.
	Hull.UpdateElemBox();
	Geom.ConvexElems.Add(Hull);
	Geom.TaperedCapsuleElems.Add(FKTaperedCapsuleElem(1, 2, 3));
	Geom.LevelSetElems.AddDefaulted();
	Geom.SkinnedLevelSetElems.AddDefaulted();
	Geom.MLLevelSetElems.AddDefaulted();
	Geom.SkinnedTriangleMeshElems.AddDefaulted();
	TestEqual(TEXT("nine lists counted"), Geom.GetElementCount(), 9);
	TestTrue(TEXT("hull box"), Hull.ElemBox.Max == FVector(10, 20, 30));

	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source->Serialize(Writer);
	UBodySetup* Copy = NewObject<UBodySetup>(GetTransientPackage());
	FMemoryReader Reader(Bytes);
	Copy->Serialize(Reader);
	TestFalse(TEXT("read back"), Reader.IsError());
	TestEqual(TEXT("all lists read back"), Copy->AggGeom.GetElementCount(), 9);
	TestEqual(TEXT("box extents"), Copy->AggGeom.BoxElems[0].Z, 3.f);
	TestTrue(TEXT("hull transform"), Copy->AggGeom.ConvexElems[0].GetTransform().GetTranslation() == FVector(5, 0, 0));
	// The element was made from 1, 2 and 3, and Radius1 is the second of them.
	TestEqual(TEXT("tapered capsule"), Copy->AggGeom.TaperedCapsuleElems[0].Radius1, 2.f);

	Copy->CreatePhysicsMeshes();
	Copy->InvalidatePhysicsData();
	TestFalse(TEXT("invalidating drops the physics meshes"), Copy->bCreatedPhysicsMeshes);
	// A count of 1 is the explicit call alone: neither reading the object back nor invalidating it
	// created physics meshes.
	TestEqual(TEXT("recreations counted"), FStandInEngineProbe::GetCreatePhysicsMeshesCount(*Copy), 1);
	return true;
}

namespace
{
	// A grid large enough that its build is still running when the test goes on.
	UStaticMesh* MakeGridMesh(const TCHAR* Name, int32 Side)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/StandInTests/%s"), Name));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(Name), RF_Public | RF_Standalone | RF_Transactional);
		Mesh->AddSourceModel();
		FMeshDescription& Description = *Mesh->CreateMeshDescription(0);
		FStaticMeshAttributes Attributes(Description);
		const FPolygonGroupID Group = Description.CreatePolygonGroup();
		for (int32 Y = 0; Y < Side; ++Y)
		{
			for (int32 X = 0; X < Side; ++X)
			{
				const FVertexID Vertex = Description.CreateVertex();
				Attributes.GetVertexPositions()[Vertex] = FVector3f(float(X), float(Y), 0.f);
				// One instance per vertex, made in the same order, so both share the number Y *
				// Side + X that the triangles below rely on.
				Description.CreateVertexInstance(Vertex);
			}
		}
		// Each cell gets one triangle, not two. The bounds stop one short because a cell reaches
		// to the next row and column: with Side 300 there are 299 * 299 = 89401 triangles. For X =
		// 2, Y = 1 the corners are 302, 303 and 602. A Side below 2 gives no triangle.
		for (int32 Y = 0; Y + 1 < Side; ++Y)
		{
			for (int32 X = 0; X + 1 < Side; ++X)
			{
				const int32 Corner = Y * Side + X;
				Description.CreateTriangle(Group, {FVertexInstanceID(Corner), FVertexInstanceID(Corner + 1), FVertexInstanceID(Corner + Side)});
			}
		}
		Mesh->CommitMeshDescription(0);
		return Mesh;
	}

	// Moves every vertex of LOD 0 up by Lift, as a bake would.
	void LiftGeometry(UStaticMesh* Mesh, float Lift)
	{
		// Recorded before the positions change, so that a running transaction holds the old
		// heights. The lift is added to what is there, so repeated calls add up.
		Mesh->ModifyMeshDescription(0);
		TVertexAttributesRef<FVector3f> Positions = Mesh->GetMeshDescription(0)->GetVertexPositions();
		for (int32 Vertex = 0; Vertex < Positions.GetNumElements(); ++Vertex)
		{
			Positions[FVertexID(Vertex)].Z += Lift;
		}
		// Marks the sources as changed; without it the next Build would find the earlier result
		// again.
		Mesh->CommitMeshDescription(0);
	}

	// Whether every render vertex of LOD 0 stands at Height.
	bool IsRenderedAt(UStaticMesh* Mesh, float Height)
	{
		const FStaticMeshRenderData* RenderData = Mesh->GetRenderData();
		if (!RenderData || RenderData->LODResources.IsEmpty())
		{
			return false;
		}
		const FPositionVertexBuffer& Positions = RenderData->LODResources[0].VertexBuffers.PositionVertexBuffer;
		for (uint32 Vertex = 0; Vertex < Positions.GetNumVertices(); ++Vertex)
		{
			// An exact comparison works because the tests use small whole heights, which a float
			// holds exactly.
			if (Positions.VertexPosition(Vertex).Z != Height)
			{
				return false;
			}
		}
		// An empty buffer passes the loop without a mismatch, so it has to be refused here.
		return Positions.GetNumVertices() > 0;
	}
}

// A build made at once (a small mesh's, or one asked for with an error list) must give a delayed
// progress dialog its chance to open; here the delay is zero, so the first chance opens it. A
// build in the background leaves the dialog alone: it is the game thread's.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshBuildDialogTest, "Platform.Engine.StaticMeshBuildLetsADelayedDialogOpen", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshBuildDialogTest::RunTest(const FString& Parameters)
{
	// Stands in for the real dialog: each opening is stored as its text, so the number of messages
	// is the number of openings.
	struct FDialogCounter : public FFeedbackContext
	{
		virtual void StartSlowTask(const FText& Task, bool bShowCancelButton) override
		{
			(void)bShowCancelButton;
			Messages.Add(Task.ToString());
		}
		TArray<FString> Messages;
	};
	struct FCase
	{
		const TCHAR* Name;
		bool bLarge;
		bool bWithErrorList;
		int32 NumOpened;
	};
	const FCase Cases[] = {
		{ TEXT("SM_DialogSmall"), false, false, 1 },
		{ TEXT("SM_DialogErrorList"), true, true, 1 },
		{ TEXT("SM_DialogBackground"), true, false, 0 },
	};
	for (const FCase& Case : Cases)
	{
		FDialogCounter Context;
		FFeedbackContext* Previous = GWarn;
		// Must happen before the slow task is made, which is given *GWarn as its context.
		GWarn = &Context;
		UStaticMesh* Mesh = Case.bLarge ? MakeGridMesh(Case.Name, 300) : MakeMesh(Case.Name, 1);
		{
			FSlowTask SlowTask(1.0f, FText::FromString(TEXT("Building")), true, *GWarn);
			SlowTask.Initialize();
			SlowTask.MakeDialogDelayed(0.0f, false, false);
			// Even a delay of zero does not open the dialog by itself, so an opening counted later
			// comes from the build.
			TestEqual(FString(Case.Name) + TEXT(": not open before the build"), Context.Messages.Num(), 0);
			TArray<FText> Errors;
			// Passing an error list makes even the large grid build at once, which is why the
			// second case expects one opening and the third, equally large, none.
			Mesh->Build(true, Case.bWithErrorList ? &Errors : nullptr);
			// Waits while the slow task is still there and before the count is taken, so a dialog
			// opened by a background build would be caught too.
			FStaticMeshCompilingManager::Get().FinishCompilation({Mesh});
			TestEqual(FString(Case.Name) + TEXT(": opened during the build"), Context.Messages.Num(), Case.NumOpened);
			SlowTask.Destroy();
		}
		// Context ends with this pass of the loop, so GWarn must not go on pointing to it.
		GWarn = Previous;
		// The message is looked at only when one is expected and the count agrees, so an empty
		// list is never indexed.
		TestTrue(FString(Case.Name) + TEXT(": with the task's text"), Context.Messages.Num() == Case.NumOpened && (Case.NumOpened == 0 || Context.Messages[0] == TEXT("Building")));
	}
	return true;
}

// Builds run in the background: every edit, undo, copy and destruction of a mesh that is being
// built waits for that build, so what comes out is what a build made at once would give. (Under
// ThreadSanitizer an edit that does not wait is a data race.)
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStaticMeshBackgroundBuildTest, "Platform.Engine.StaticMeshBuildsInTheBackground", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FStaticMeshBackgroundBuildTest::RunTest(const FString& Parameters)
{
	constexpr int32 Side = 300;
	FStaticMeshCompilingManager& Manager = FStaticMeshCompilingManager::Get();

	// An edit straight after a build, and its own build.
	UStaticMesh* Mesh = MakeGridMesh(TEXT("SM_Background"), Side);
	Mesh->Build(true);
	// The first build may still be reading the vertices here, so the edit has to wait for it
	// before it writes.
	LiftGeometry(Mesh, 10.f);
	Mesh->Build(true);
	// The same sources again: nothing new to wait for.
	Mesh->Build(true);
	// Reading the render data is what waits for the build, so the next check can expect that the
	// mesh is no longer compiling.
	TestTrue(TEXT("the render data has the edit"), IsRenderedAt(Mesh, 10.f));
	TestFalse(TEXT("not compiling once read"), Mesh->IsCompiling());

	// An undo of the source geometry while it is being built.
	{
		FSnapshotTransaction Transaction;
		Mesh->Modify();
		LiftGeometry(Mesh, 5.f);
		Mesh->Build(true);
		// The snapshot was taken at height 10, and the build under way is for 15. Reading the
		// geometry back waits for that build first, and restores the GUID along with the
		// positions, so the next build sees the sources as they were at 10.
		Transaction.Restore();
	}
	Mesh->Build(true);
	TestTrue(TEXT("the undone geometry is built"), IsRenderedAt(Mesh, 10.f));

	// A copy of a mesh being built, and a mesh destroyed while it is being built.
	LiftGeometry(Mesh, 1.f);
	Mesh->Build(true);
	// Writing out the source's geometry waits for its build. The copy should stand at 10 + 1 = 11,
	// as the source does.
	UStaticMesh* Copy = DuplicateObject(Mesh, CreatePackage(TEXT("/Game/StandInTests/SM_BackgroundCopy")), TEXT("SM_BackgroundCopy"));
	UStaticMesh* Doomed = MakeGridMesh(TEXT("SM_BackgroundDoomed"), Side);
	Doomed->Build(true);
	// Package and mesh are both marked, so the collection can destroy the mesh while its build is
	// queued or running. The geometry object waits for that build in BeginDestroy, before the
	// vertices go.
	Doomed->GetOutermost()->MarkAsGarbage();
	Doomed->MarkAsGarbage();
	CollectGarbage();
	// Waits for every build launched so far and passes on the first failure, if there was one,
	// only after the last has ended.
	Manager.FinishAllCompilation();
	TestEqual(TEXT("nothing left to build"), Manager.GetNumRemainingMeshes(), 0);
	TestTrue(TEXT("the copy is built from the copied geometry"), Copy && IsRenderedAt(Copy, 11.f));
	TestTrue(TEXT("the source keeps its own"), IsRenderedAt(Mesh, 11.f));
	return true;
}
