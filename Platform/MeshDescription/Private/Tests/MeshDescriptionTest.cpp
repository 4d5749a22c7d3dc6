#include "Misc/AutomationTest.h"
#include "MeshDescription.h"
#include "MeshAttributes.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

namespace
{
	const FName TestFlagName(TEXT("TestFlag"));
	const FName TestSlotName(TEXT("TestSlot"));

	// Two triangles sharing the edge 1-2, each with its own corners: the shared edge must be made
	// once, and the shared vertices must list the corners of both triangles.
	FMeshDescription MakeQuad()
	{
		FMeshDescription Mesh;
		TVertexAttributesRef<FVector3f> Positions = Mesh.GetVertexPositions();
		const FVector3f Points[4] = { FVector3f(0, 0, 0), FVector3f(1, 0, 0), FVector3f(0, 1, 0), FVector3f(1, 1, 0) };
		FVertexID Vertices[4];
		for (int32 Index = 0; Index < 4; ++Index)
		{
			Vertices[Index] = Mesh.CreateVertex();
			Positions[Vertices[Index]] = Points[Index];
		}
		const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
		const int32 Corners[2][3] = { { 0, 1, 2 }, { 2, 1, 3 } };
		for (const auto& Triangle : Corners)
		{
			const FVertexInstanceID A = Mesh.CreateVertexInstance(Vertices[Triangle[0]]);
			const FVertexInstanceID B = Mesh.CreateVertexInstance(Vertices[Triangle[1]]);
			const FVertexInstanceID C = Mesh.CreateVertexInstance(Vertices[Triangle[2]]);
			Mesh.CreateTriangle(Group, TArray<FVertexInstanceID>({ A, B, C }));
		}
		Mesh.EdgeAttributes().RegisterAttribute<bool>(TestFlagName, 1, false)[FEdgeID(2)] = true;
		Mesh.PolygonGroupAttributes().RegisterAttribute<FName>(TestSlotName)[Group] = FName(TEXT("Wood"));
		return Mesh;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMeshDescriptionConnectivityTest, "Platform.MeshDescription.Connectivity", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FMeshDescriptionConnectivityTest::RunTest(const FString& Parameters)
{
	FMeshDescription Mesh = MakeQuad();
	TestEqual(TEXT("vertices"), Mesh.Vertices().Num(), 4);
	TestEqual(TEXT("vertex instances"), Mesh.VertexInstances().Num(), 6);
	TestEqual(TEXT("edges (the diagonal is shared)"), Mesh.Edges().Num(), 5);
	TestEqual(TEXT("triangles"), Mesh.Triangles().Num(), 2);
	TestEqual(TEXT("one polygon per triangle"), Mesh.Polygons().Num(), 2);
	TestTrue(TEXT("edge found in either order"), Mesh.GetVertexPairEdge(FVertexID(2), FVertexID(1)) == Mesh.GetVertexPairEdge(FVertexID(1), FVertexID(2)));
	TestFalse(TEXT("no edge between opposite corners"), Mesh.GetVertexPairEdge(FVertexID(0), FVertexID(3)) != INDEX_NONE);
	TestEqual(TEXT("corners at a shared vertex"), Mesh.GetVertexVertexInstanceIDs(FVertexID(1)).Num(), 2);
	TestTrue(TEXT("corner of triangle 1 at vertex 3"), Mesh.GetVertexInstanceForTriangleVertex(FTriangleID(1), FVertexID(3)) == FVertexInstanceID(5));

	int32 Visited = 0;
	for (const FTriangleID Triangle : Mesh.Triangles().GetElementIDs())
	{
		Visited += Mesh.GetTriangleVertexInstances(Triangle).Num();
	}
	TestEqual(TEXT("corners visited"), Visited, 6);

	Mesh.ReverseTriangleFacing(FTriangleID(0));
	TestTrue(TEXT("reversed corner order"), Mesh.GetTriangleVertices(FTriangleID(0)) == TArray<FVertexID>({ FVertexID(2), FVertexID(1), FVertexID(0) }));
	return true;
}

// Undo and duplication go through Serialize: a round trip must give back every element,
// connectivity and attribute, also attributes the reader did not have registered.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMeshDescriptionSerializeTest, "Platform.MeshDescription.SerializeRoundTrip", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FMeshDescriptionSerializeTest::RunTest(const FString& Parameters)
{
	FMeshDescription Source = MakeQuad();
	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source.Serialize(Writer);

	FMeshDescription Copy;
	FMemoryReader Reader(Bytes);
	Copy.Serialize(Reader);
	TestFalse(TEXT("read without error"), Reader.IsError());
	TestEqual(TEXT("edges"), Copy.Edges().Num(), 5);
	TestTrue(TEXT("position"), Copy.GetVertexPositions()[FVertexID(3)] == FVector3f(1, 1, 0));
	TestTrue(TEXT("bool attribute"), Copy.EdgeAttributes().GetAttributesRef<bool>(TestFlagName)[FEdgeID(2)]);
	TestEqual(TEXT("name attribute"), Copy.PolygonGroupAttributes().GetAttributesRef<FName>(TestSlotName)[FPolygonGroupID(0)], FName(TEXT("Wood")));
	TestTrue(TEXT("edge lookup rebuilt"), Copy.GetVertexPairEdge(FVertexID(1), FVertexID(2)) != INDEX_NONE);
	TestTrue(TEXT("corners"), Copy.GetTriangleVertices(FTriangleID(1)) == Source.GetTriangleVertices(FTriangleID(1)));
	TestFalse(TEXT("wrong type gives an invalid handle"), Copy.EdgeAttributes().GetAttributesRef<float>(TestFlagName).IsValid());

	// A copy is independent of its source.
	FMeshDescription Clone = Source;
	Clone.GetVertexPositions()[FVertexID(0)] = FVector3f(5, 5, 5);
	TestTrue(TEXT("source untouched by its copy"), Source.GetVertexPositions()[FVertexID(0)] == FVector3f(0, 0, 0));

	TArray<uint8> Truncated(Bytes.GetData(), Bytes.Num() / 2);
	FMeshDescription Broken = MakeQuad();
	FMemoryReader ShortReader(Truncated);
	Broken.Serialize(ShortReader);
	TestTrue(TEXT("truncated data is an error"), ShortReader.IsError());
	TestTrue(TEXT("and leaves an empty description"), Broken.IsEmpty());
	return true;
}
