/*
 * Tests that a mesh description keeps its connectivity, and that serialised and copied
 * descriptions match their source. A small quad with known element IDs serves the first two tests,
 * and a strip of triangles in alternating groups the third. Each round trip writes to a byte array
 * and reads it into a new description that has only the built-in attributes, so the custom ones
 * must come from the data. The expected numbers depend on creation order, since IDs are handed out
 * in sequence from 0.
 */
#include "Misc/AutomationTest.h"
#include "MeshDescription.h"
#include "MeshAttributes.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <utility>

namespace
{
	const FName TestFlagName(TEXT("TestFlag"));
	const FName TestSlotName(TEXT("TestSlot"));

	// Two triangles sharing the edge 1-2, each with its own corners: the shared edge must be made
	// once, and the shared vertices must list the corners of both triangles.
	FMeshDescription MakeQuad()
	{
		FMeshDescription Mesh;
		// The handle is taken while there are no vertices and used after each one is added, so it
		// has to follow the attribute array as it grows.
		TVertexAttributesRef<FVector3f> Positions = Mesh.GetVertexPositions();
		const FVector3f Points[4] = { FVector3f(0, 0, 0), FVector3f(1, 0, 0), FVector3f(0, 1, 0), FVector3f(1, 1, 0) };
		FVertexID Vertices[4];
		for (int32 Index = 0; Index < 4; ++Index)
		{
			Vertices[Index] = Mesh.CreateVertex();
			Positions[Vertices[Index]] = Points[Index];
		}
		const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
		// The first triangle makes edges 0 = (0, 1), 1 = (1, 2) and 2 = (2, 0). The second finds
		// 2-1 already there and adds 3 = (1, 3) and 4 = (3, 2). Vertex instances 0 to 5 follow the
		// table from left to right.
		const int32 Corners[2][3] = { { 0, 1, 2 }, { 2, 1, 3 } };
		for (const auto& Triangle : Corners)
		{
			const FVertexInstanceID A = Mesh.CreateVertexInstance(Vertices[Triangle[0]]);
			const FVertexInstanceID B = Mesh.CreateVertexInstance(Vertices[Triangle[1]]);
			const FVertexInstanceID C = Mesh.CreateVertexInstance(Vertices[Triangle[2]]);
			Mesh.CreateTriangle(Group, TArray<FVertexInstanceID>({ A, B, C }));
		}
		// Edge 2 is the side between vertices 2 and 0. Setting one flag away from its default
		// gives the round trip a value that a default-filled channel would not show.
		Mesh.EdgeAttributes().RegisterAttribute<bool>(TestFlagName, 1, false)[FEdgeID(2)] = true;
		Mesh.PolygonGroupAttributes().RegisterAttribute<FName>(TestSlotName)[Group] = FName(TEXT("Wood"));
		return Mesh;
	}
}

// Checks the quad's counts and lookups against the IDs that MakeQuad's creation order produces,
// then the effect of flipping one triangle.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMeshDescriptionConnectivityTest, "Platform.MeshDescription.Connectivity", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FMeshDescriptionConnectivityTest::RunTest(const FString& Parameters)
{
	FMeshDescription Mesh = MakeQuad();
	TestEqual(TEXT("vertices"), Mesh.Vertices().Num(), 4);
	TestEqual(TEXT("vertex instances"), Mesh.VertexInstances().Num(), 6);
	// Two triangles have six sides; sharing the diagonal leaves five edges.
	TestEqual(TEXT("edges (the diagonal is shared)"), Mesh.Edges().Num(), 5);
	TestEqual(TEXT("triangles"), Mesh.Triangles().Num(), 2);
	TestEqual(TEXT("one polygon per triangle"), Mesh.Polygons().Num(), 2);
	TestTrue(TEXT("edge found in either order"), Mesh.GetVertexPairEdge(FVertexID(2), FVertexID(1)) == Mesh.GetVertexPairEdge(FVertexID(1), FVertexID(2)));
	// Vertices 0 and 3 lie across the diagonal 1-2, and no triangle side joins them.
	TestFalse(TEXT("no edge between opposite corners"), Mesh.GetVertexPairEdge(FVertexID(0), FVertexID(3)) != INDEX_NONE);
	// Vertex 1 is used by instance 1 in the first triangle and instance 4 in the second.
	TestEqual(TEXT("corners at a shared vertex"), Mesh.GetVertexVertexInstanceIDs(FVertexID(1)).Num(), 2);
	// Vertex 3 is the last corner in the table, hence instance 5.
	TestTrue(TEXT("corner of triangle 1 at vertex 3"), Mesh.GetVertexInstanceForTriangleVertex(FTriangleID(1), FVertexID(3)) == FVertexInstanceID(5));

	int32 Visited = 0;
	for (const FTriangleID Triangle : Mesh.Triangles().GetElementIDs())
	{
		Visited += Mesh.GetTriangleVertexInstances(Triangle).Num();
	}
	TestEqual(TEXT("corners visited"), Visited, 6);

	Mesh.ReverseTriangleFacing(FTriangleID(0));
	// Comparing the whole array pins the exact order, not just the opposite winding: a rotated
	// result such as (1, 0, 2) would fail.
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
	// The lookup is not part of the data, so this first query on the loaded description has to
	// build it from the stored edge ends.
	TestTrue(TEXT("edge lookup rebuilt"), Copy.GetVertexPairEdge(FVertexID(1), FVertexID(2)) != INDEX_NONE);
	TestTrue(TEXT("corners"), Copy.GetTriangleVertices(FTriangleID(1)) == Source.GetTriangleVertices(FTriangleID(1)));
	// The name exists as a bool channel; asking for it as float must not return a handle onto the
	// wrong type.
	TestFalse(TEXT("wrong type gives an invalid handle"), Copy.EdgeAttributes().GetAttributesRef<float>(TestFlagName).IsValid());

	// A copy is independent of its source.
	FMeshDescription Clone = Source;
	Clone.GetVertexPositions()[FVertexID(0)] = FVector3f(5, 5, 5);
	TestTrue(TEXT("source untouched by its copy"), Source.GetVertexPositions()[FVertexID(0)] == FVector3f(0, 0, 0));
	// A copy leaves the edge lookup out and rebuilds it: a triangle added to a copy, or to a copy
	// of a copy, shares the edge already there.
	TestTrue(TEXT("a copy finds the shared edge"), Clone.GetVertexPairEdge(FVertexID(2), FVertexID(1)) == Source.GetVertexPairEdge(FVertexID(1), FVertexID(2)));
	// Clone came from the copy constructor and Copy from loading; assigning either to Grown covers
	// the assignment operator too.
	for (FMeshDescription* Target : { &Clone, &Copy })
	{
		FMeshDescription Grown;
		Grown = *Target;
		// The vertex is added while Grown's edge lookup is still stale, so its list head has to
		// come from the rebuild that CreateTriangle sets off.
		const FVertexID Extra = Grown.CreateVertex();
		// The sides are 1-4, 4-2 and 2-1. The last is the quad's diagonal, so the count goes from
		// 5 to 7, where a missed lookup would make it 8.
		Grown.CreateTriangle(FPolygonGroupID(0), TArray<FVertexInstanceID>({ Grown.CreateVertexInstance(FVertexID(1)), Grown.CreateVertexInstance(Extra), Grown.CreateVertexInstance(FVertexID(2)) }));
		TestEqual(TEXT("a triangle added to a copy makes only its two new edges"), Grown.Edges().Num(), 7);
		TestEqual(TEXT("and the copied-from description keeps its edges"), Target->Edges().Num(), 5);
	}

	TArray<uint8> Truncated(Bytes.GetData(), Bytes.Num() / 2);
	// Starts from a filled quad, so that the emptiness check below proves the failed load dropped
	// the earlier content.
	FMeshDescription Broken = MakeQuad();
	FMemoryReader ShortReader(Truncated);
	Broken.Serialize(ShortReader);
	TestTrue(TEXT("truncated data is an error"), ShortReader.IsError());
	TestTrue(TEXT("and leaves an empty description"), Broken.IsEmpty());
	return true;
}

// Copies for undo and duplication write triangle groups as runs and a channel left at its
// default as one flag. Triangles of two groups in turn make many short runs; a channel changed
// in its last element only must not pass for one at its default.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMeshDescriptionCompactCopyTest, "Platform.MeshDescription.SerializeKeepsGroupRunsAndDefaultChannels", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FMeshDescriptionCompactCopyTest::RunTest(const FString& Parameters)
{
	const FName UntouchedName(TEXT("Untouched"));
	const FName LastChangedName(TEXT("LastChanged"));
	FMeshDescription Source;
	const FPolygonGroupID Groups[2] = { Source.CreatePolygonGroup(), Source.CreatePolygonGroup() };
	// Makes five runs, (0, 1), (1, 1), (0, 2), (1, 3) and (0, 1), whose lengths add up to 8.
	// Single-triangle runs and a group that returns are both covered.
	const TArray<int32> GroupOfTriangle = { 0, 1, 0, 0, 1, 1, 1, 0 };
	TArray<FVertexID> Vertices;
	// The triangles form a strip in which triangle N uses vertices N, N + 1 and N + 2, so 8
	// triangles need 10 vertices.
	for (int32 Index = 0; Index < GroupOfTriangle.Num() + 2; ++Index)
	{
		Vertices.Add(Source.CreateVertex());
	}
	for (int32 Triangle = 0; Triangle < GroupOfTriangle.Num(); ++Triangle)
	{
		TArray<FVertexInstanceID> Corners;
		for (int32 Corner = 0; Corner < 3; ++Corner)
		{
			Corners.Add(Source.CreateVertexInstance(Vertices[Triangle + Corner]));
		}
		Source.CreateTriangle(Groups[GroupOfTriangle[Triangle]], Corners);
	}
	Source.VertexInstanceAttributes().RegisterAttribute<FVector4f>(UntouchedName, 1, FVector4f(1, 1, 1, 1));
	TVertexInstanceAttributesRef<float> LastChanged = Source.VertexInstanceAttributes().RegisterAttribute<float>(LastChangedName, 1, 1.f);
	// With 8 triangles of 3 corners this is instance 23 of 0 to 23, so a test for defaults that
	// stopped one element early would miss it.
	LastChanged[FVertexInstanceID(Source.VertexInstances().Num() - 1)] = -1.f;

	TArray<uint8> Bytes;
	FMemoryWriter Writer(Bytes);
	Source.Serialize(Writer);
	FMeshDescription Copy;
	FMemoryReader Reader(Bytes);
	Copy.Serialize(Reader);
	TestFalse(TEXT("read without error"), Reader.IsError());
	TestEqual(TEXT("triangles"), Copy.Triangles().Num(), GroupOfTriangle.Num());
	for (int32 Triangle = 0; Triangle < GroupOfTriangle.Num(); ++Triangle)
	{
		TestEqual(FString::Printf(TEXT("group of triangle %d"), Triangle), Copy.GetTrianglePolygonGroup(FTriangleID(Triangle)), Groups[GroupOfTriangle[Triangle]]);
		// A polygon has the same index as its triangle, so its group must match the same table
		// entry.
		TestEqual(FString::Printf(TEXT("group of polygon %d"), Triangle), Copy.GetPolygonPolygonGroup(FPolygonID(Triangle)), Groups[GroupOfTriangle[Triangle]]);
	}
	const TVertexInstanceAttributesConstRef<FVector4f> CopiedUntouched = std::as_const(Copy).VertexInstanceAttributes().GetAttributesRef<FVector4f>(UntouchedName);
	// Validity is tested first because the element may only be read through a valid handle.
	// Instance 5 is just a sample from the channel.
	TestTrue(TEXT("channel at its default reads back at its default"), CopiedUntouched.IsValid() && CopiedUntouched[FVertexInstanceID(5)] == FVector4f(1, 1, 1, 1));
	const TVertexInstanceAttributesConstRef<float> CopiedLast = std::as_const(Copy).VertexInstanceAttributes().GetAttributesRef<float>(LastChangedName);
	TestEqual(TEXT("last value changed reads back"), CopiedLast[FVertexInstanceID(Copy.VertexInstances().Num() - 1)], -1.f);
	TestEqual(TEXT("the others read back"), CopiedLast[FVertexInstanceID(0)], 1.f);
	// Edges are stored in ID order, so the copy must return the same edge ID as the source, not
	// merely find some edge between the two vertices.
	TestEqual(TEXT("edges found after the copy"), Copy.GetVertexPairEdge(Vertices[3], Vertices[4]), Source.GetVertexPairEdge(Vertices[3], Vertices[4]));

	return true;
}
