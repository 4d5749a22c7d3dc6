/*
 * Keeps an editable triangle mesh as parallel arrays indexed by element ID: vertices, vertex
 * instances, edges, triangles, polygons and polygon groups. CreateTriangle ties them together: it
 * takes existing vertex instances and a group, creates the edges still lacking, and adds one
 * polygon for the triangle. Two lookup caches, the edges at a vertex and the vertex instances at a
 * vertex, are derived from those arrays, each with a flag that says whether it is current. Lookups
 * rebuild a stale cache on demand, even through a const description. Serialize writes only the
 * source arrays and attribute sets, so loading marks both caches stale.
 */
#include "MeshDescription.h"
#include "MeshAttributes.h"

#include <algorithm>
#include <utility>

namespace MeshAttribute
{
	namespace Vertex
	{
		const FName Position(TEXT("Position"));
	}
	namespace VertexInstance
	{
		const FName VertexIndex(TEXT("VertexIndex"));
	}
}

namespace
{
	// Bumped when the serialised layout changes.
	constexpr int32 MeshDescriptionVersion = 2;

	// Triangle groups as runs of one group: meshes keep a group's triangles together, so this
	// is a handful of pairs instead of one ID per triangle.
	void SerializeGroupRuns(FArchive& Ar, TArray<FPolygonGroupID>& Groups, int32 NumTriangles)
	{
		// Groups 0, 0, 0, 1, 1 are stored as a run count of 2 and then the pairs (0, 3) and (1,
		// 2).
		int32 NumRuns = 0;
		if (Ar.IsLoading())
		{
			Ar << NumRuns;
			Groups.Reset();
			// A run covers at least one triangle, so there can never be more runs than triangles.
			if (NumRuns < 0 || NumRuns > NumTriangles || NumTriangles < 0)
			{
				Ar.SetError();
				return;
			}
			for (int32 Run = 0; Run < NumRuns && !Ar.IsError(); ++Run)
			{
				int32 Group = INDEX_NONE;
				int32 Length = 0;
				Ar << Group << Length;
				// Comparing with the triangles still unassigned bounds the growth below and avoids
				// a sum that could overflow. Runs that end short of NumTriangles pass here;
				// Serialize catches them by comparing the array's size with the triangle count.
				if (Length <= 0 || Length > NumTriangles - Groups.Num())
				{
					Ar.SetError();
					return;
				}
				Groups.SetNum(Groups.Num() + Length);
				std::fill(Groups.end() - Length, Groups.end(), FPolygonGroupID(Group));
			}
			return;
		}
		const FPolygonGroupID* Values = Groups.GetData();
		const int32 Num = Groups.Num();
		// Returns the index just past the run that starts at Start. Start must be below Num, since
		// its value is read as soon as a second element is compared.
		auto RunEnd = [Values, Num](int32 Start)
		{
			int32 End = Start + 1;
			while (End < Num && Values[End] == Values[Start])
			{
				++End;
			}
			return End;
		};
		// The runs are walked twice because their number has to precede them in the archive.
		for (int32 Index = 0; Index < Num; Index = RunEnd(Index))
		{
			++NumRuns;
		}
		Ar << NumRuns;
		for (int32 Index = 0; Index < Num;)
		{
			const int32 End = RunEnd(Index);
			int32 Group = Values[Index].GetValue();
			int32 Length = End - Index;
			Ar << Group << Length;
			Index = End;
		}
	}
}

// Both attributes are registered up front because the code here fetches them by name without
// testing the handle. A vertex instance's vertex defaults to Invalid until CreateVertexInstance
// sets it.
FMeshDescription::FMeshDescription()
{
	VertexAttributesSet.RegisterAttribute<FVector3f>(MeshAttribute::Vertex::Position, 1, FVector3f(0.f, 0.f, 0.f), EMeshAttributeFlags::Lerpable | EMeshAttributeFlags::Mandatory);
	VertexInstanceAttributesSet.RegisterAttribute<FVertexID>(MeshAttribute::VertexInstance::VertexIndex, 1, FVertexID::Invalid, EMeshAttributeFlags::IndexReference | EMeshAttributeFlags::Mandatory);
}

TVertexAttributesRef<FVector3f> FMeshDescription::GetVertexPositions()
{
	return VertexAttributesSet.GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
}

TVertexAttributesRef<const FVector3f> FMeshDescription::GetVertexPositions() const
{
	return VertexAttributesSet.GetAttributesRef<FVector3f>(MeshAttribute::Vertex::Position);
}

// Copies the source arrays but neither lookup cache. With both flags false, the first lookup on
// the copy builds its own from the copied arrays.
FMeshDescription::FMeshDescription(const FMeshDescription& Other)
	: VertexElements(Other.VertexElements)
	, VertexInstanceElements(Other.VertexInstanceElements)
	, EdgeElements(Other.EdgeElements)
	, TriangleElements(Other.TriangleElements)
	, PolygonElements(Other.PolygonElements)
	, PolygonGroupElements(Other.PolygonGroupElements)
	, VertexAttributesSet(Other.VertexAttributesSet)
	, VertexInstanceAttributesSet(Other.VertexInstanceAttributesSet)
	, EdgeAttributesSet(Other.EdgeAttributesSet)
	, TriangleAttributesSet(Other.TriangleAttributesSet)
	, PolygonAttributesSet(Other.PolygonAttributesSet)
	, PolygonGroupAttributesSet(Other.PolygonGroupAttributesSet)
	, EdgeVertices(Other.EdgeVertices)
	, TriangleVertexInstances(Other.TriangleVertexInstances)
	, TrianglePolygonGroups(Other.TrianglePolygonGroups)
	, bEdgeAdjacencyValid(false)
	, bVertexInstanceAdjacencyValid(false)
{
}

// Goes through a temporary made by the copy constructor, so an assigned description also starts
// with stale caches. Assigning to itself is a no-op and keeps the caches.
FMeshDescription& FMeshDescription::operator=(const FMeshDescription& Other)
{
	if (this != &Other)
	{
		*this = FMeshDescription(Other);
	}
	return *this;
}

void FMeshDescription::Empty()
{
	VertexElements.Reset();
	VertexInstanceElements.Reset();
	EdgeElements.Reset();
	TriangleElements.Reset();
	PolygonElements.Reset();
	PolygonGroupElements.Reset();
	VertexAttributesSet.SetNumElements(0);
	VertexInstanceAttributesSet.SetNumElements(0);
	EdgeAttributesSet.SetNumElements(0);
	TriangleAttributesSet.SetNumElements(0);
	PolygonAttributesSet.SetNumElements(0);
	PolygonGroupAttributesSet.SetNumElements(0);
	EdgeVertices.Reset();
	TriangleVertexInstances.Reset();
	TrianglePolygonGroups.Reset();
	VertexFirstEdge.Reset();
	EdgeNextAtVertex.Reset();
	// Two empty arrays are a correct edge lookup for a mesh with no vertices or edges, so later
	// creations can extend it in place instead of forcing a rebuild.
	bEdgeAdjacencyValid = true;
	InvalidateVertexInstanceAdjacency();
}

// The Reserve methods take the number of elements to be added, not the final total, and change no
// element count. Edge lookup arrays are reserved only while current, as a stale one is refilled
// from scratch.
void FMeshDescription::ReserveNewVertices(const int32 NumberOfNewVertices)
{
	VertexAttributesSet.Reserve(VertexElements.Num() + NumberOfNewVertices);
	if (bEdgeAdjacencyValid)
	{
		VertexFirstEdge.Reserve(VertexElements.Num() + NumberOfNewVertices);
	}
}

void FMeshDescription::ReserveNewVertexInstances(const int32 NumberOfNewVertexInstances)
{
	VertexInstanceAttributesSet.Reserve(VertexInstanceElements.Num() + NumberOfNewVertexInstances);
}

void FMeshDescription::ReserveNewEdges(const int32 NumberOfNewEdges)
{
	const int32 Num = EdgeElements.Num() + NumberOfNewEdges;
	EdgeAttributesSet.Reserve(Num);
	// Each edge takes two consecutive slots, one per end, in EdgeVertices and EdgeNextAtVertex
	// alike.
	EdgeVertices.Reserve(Num * 2);
	if (bEdgeAdjacencyValid)
	{
		EdgeNextAtVertex.Reserve(Num * 2);
	}
}

void FMeshDescription::ReserveNewTriangles(const int32 NumberOfNewTriangles)
{
	const int32 Num = TriangleElements.Num() + NumberOfNewTriangles;
	TriangleAttributesSet.Reserve(Num);
	TriangleVertexInstances.Reserve(Num * 3);
	TrianglePolygonGroups.Reserve(Num);
}

void FMeshDescription::ReserveNewPolygons(const int32 NumberOfNewPolygons)
{
	PolygonAttributesSet.Reserve(PolygonElements.Num() + NumberOfNewPolygons);
}

void FMeshDescription::ReserveNewPolygonGroups(const int32 NumberOfNewPolygonGroups)
{
	PolygonGroupAttributesSet.Reserve(PolygonGroupElements.Num() + NumberOfNewPolygonGroups);
}

FVertexID FMeshDescription::CreateVertex()
{
	const FVertexID VertexID = VertexElements.Add();
	VertexAttributesSet.SetNumElements(VertexElements.Num());
	// A current edge lookup must keep one list head per vertex; CreateEdge indexes it by vertex
	// ID. INDEX_NONE marks a vertex without edges.
	if (bEdgeAdjacencyValid)
	{
		VertexFirstEdge.Add(INDEX_NONE);
	}
	InvalidateVertexInstanceAdjacency();
	return VertexID;
}

FVertexInstanceID FMeshDescription::CreateVertexInstance(const FVertexID VertexID)
{
	check(VertexElements.IsValid(VertexID));
	const FVertexInstanceID VertexInstanceID = VertexInstanceElements.Add();
	VertexInstanceAttributesSet.SetNumElements(VertexInstanceElements.Num());
	VertexInstanceAttributesSet.GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex)[VertexInstanceID] = VertexID;
	// Instances are stored sorted by vertex, so a new one cannot simply be appended to its
	// vertex's range. The cache is dropped and the next query sorts again.
	InvalidateVertexInstanceAdjacency();
	return VertexInstanceID;
}

// Adds an edge without looking for an existing one between the two vertices; CreateTriangle does
// that search before calling. The order of the ends is kept in EdgeVertices.
FEdgeID FMeshDescription::CreateEdge(const FVertexID VertexID0, const FVertexID VertexID1)
{
	check(VertexElements.IsValid(VertexID0) && VertexElements.IsValid(VertexID1));
	const FEdgeID EdgeID = EdgeElements.Add();
	EdgeAttributesSet.SetNumElements(EdgeElements.Num());
	EdgeVertices.Add(VertexID0);
	EdgeVertices.Add(VertexID1);
	if (bEdgeAdjacencyValid)
	{
		// Pushes the edge onto the front of the lists of both its vertices. The old heads must be
		// saved in the next slots before being overwritten, or the older edges would drop out of
		// the lists. With edge 0 = (0, 1) and then edge 1 = (1, 2), vertex 1's head becomes 1 and
		// slot 2, edge 1's first end, holds 0.
		EdgeNextAtVertex.Add(VertexFirstEdge[VertexID0.GetValue()]);
		EdgeNextAtVertex.Add(VertexFirstEdge[VertexID1.GetValue()]);
		VertexFirstEdge[VertexID0.GetValue()] = EdgeID.GetValue();
		VertexFirstEdge[VertexID1.GetValue()] = EdgeID.GetValue();
	}
	return EdgeID;
}

FPolygonGroupID FMeshDescription::CreatePolygonGroup()
{
	const FPolygonGroupID PolygonGroupID = PolygonGroupElements.Add();
	PolygonGroupAttributesSet.SetNumElements(PolygonGroupElements.Num());
	return PolygonGroupID;
}

// The corners must be three existing vertex instances, in winding order. OutEdgeIDs is cleared
// first and receives only edges created by this call, so it stays empty when all three sides
// already exist.
FTriangleID FMeshDescription::CreateTriangle(const FPolygonGroupID PolygonGroupID, TArrayView<const FVertexInstanceID> VertexInstanceIDs, TArray<FEdgeID>* OutEdgeIDs)
{
	checkf(VertexInstanceIDs.Num() == 3, TEXT("A triangle has three corners"));
	checkf(PolygonGroupElements.IsValid(PolygonGroupID), TEXT("Unknown polygon group"));
	if (OutEdgeIDs)
	{
		OutEdgeIDs->Reset();
	}
	TVertexInstanceAttributesConstRef<FVertexID> InstanceVertices = std::as_const(VertexInstanceAttributesSet).GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex);
	FVertexID Corners[3];
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		checkf(VertexInstanceElements.IsValid(VertexInstanceIDs[Corner]), TEXT("Unknown vertex instance"));
		Corners[Corner] = InstanceVertices[VertexInstanceIDs[Corner]];
	}
	for (int32 Corner = 0; Corner < 3; ++Corner)
	{
		const FVertexID From = Corners[Corner];
		const FVertexID To = Corners[(Corner + 1) % 3];
		// Finds the side in either direction, so a neighbour running the opposite way along it
		// shares the edge. The lookup also brings a stale edge cache up to date, which lets
		// CreateEdge extend it for the following sides.
		if (GetVertexPairEdge(From, To) == INDEX_NONE)
		{
			const FEdgeID NewEdge = CreateEdge(From, To);
			if (OutEdgeIDs)
			{
				OutEdgeIDs->Add(NewEdge);
			}
		}
	}

	const FTriangleID TriangleID = TriangleElements.Add();
	TriangleAttributesSet.SetNumElements(TriangleElements.Num());
	TriangleVertexInstances.Append(VertexInstanceIDs.GetData(), 3);
	TrianglePolygonGroups.Add(PolygonGroupID);

	// Polygon and triangle are added together, so their IDs stay equal; Serialize rejects data
	// where the two counts differ.
	PolygonElements.Add();
	PolygonAttributesSet.SetNumElements(PolygonElements.Num());
	return TriangleID;
}

FVertexID FMeshDescription::GetVertexInstanceVertex(const FVertexInstanceID VertexInstanceID) const
{
	return VertexInstanceAttributesSet.GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex)[VertexInstanceID];
}

void FMeshDescription::BuildVertexInstanceAdjacency() const
{
	// Counting sort of the vertex instances by their vertex: offsets, then the lists.
	const int32 NumVertices = VertexElements.Num();
	const int32 NumInstances = VertexInstanceElements.Num();
	VertexInstanceOffsets.Reset();
	VertexInstanceOffsets.SetNum(NumVertices + 1);
	std::fill(VertexInstanceOffsets.begin(), VertexInstanceOffsets.end(), 0);
	TVertexInstanceAttributesConstRef<FVertexID> InstanceVertices = VertexInstanceAttributesSet.GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex);
	for (int32 Instance = 0; Instance < NumInstances; ++Instance)
	{
		// Counts go one slot beyond the vertex so that the running sum turns them into start
		// offsets. Instances at vertices 0, 1, 2, 2, 1, 3 give 0, 1, 2, 2, 1, which sums to 0, 1,
		// 3, 5, 6: vertex 1 owns entries 1 and 2.
		++VertexInstanceOffsets[InstanceVertices[Instance].GetValue() + 1];
	}
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		VertexInstanceOffsets[Vertex + 1] += VertexInstanceOffsets[Vertex];
	}
	// The write positions advance in a copy, since the offsets themselves must remain the start of
	// each range. Within a vertex the instances end up in ascending ID order.
	TArray<int32> Cursor(VertexInstanceOffsets);
	VertexInstancesByVertex.SetNum(NumInstances);
	for (int32 Instance = 0; Instance < NumInstances; ++Instance)
	{
		VertexInstancesByVertex[Cursor[InstanceVertices[Instance].GetValue()]++] = FVertexInstanceID(Instance);
	}
	bVertexInstanceAdjacencyValid = true;
}

// The view points into the cache, so it should not be held across the creation of vertices or
// instances: the next query after that refills the array. The extra last offset gives the final
// vertex an end as well.
TArrayView<const FVertexInstanceID> FMeshDescription::GetVertexVertexInstanceIDs(const FVertexID VertexID) const
{
	check(VertexElements.IsValid(VertexID));
	if (!bVertexInstanceAdjacencyValid)
	{
		BuildVertexInstanceAdjacency();
	}
	const int32 First = VertexInstanceOffsets[VertexID.GetValue()];
	const int32 Last = VertexInstanceOffsets[VertexID.GetValue() + 1];
	return TArrayView<const FVertexInstanceID>(VertexInstancesByVertex.GetData() + First, Last - First);
}

TArray<FVertexID> FMeshDescription::GetTriangleVertices(const FTriangleID TriangleID) const
{
	TArray<FVertexID> Result;
	for (const FVertexInstanceID Corner : GetTriangleVertexInstances(TriangleID))
	{
		Result.Add(GetVertexInstanceVertex(Corner));
	}
	return Result;
}

FVertexInstanceID FMeshDescription::GetVertexInstanceForTriangleVertex(const FTriangleID TriangleID, const FVertexID VertexID) const
{
	for (const FVertexInstanceID Corner : GetTriangleVertexInstances(TriangleID))
	{
		if (GetVertexInstanceVertex(Corner) == VertexID)
		{
			return Corner;
		}
	}
	return FVertexInstanceID::Invalid;
}

// Walks only the edges at VertexID0, newest first. Unknown vertices and unconnected pairs both
// give Invalid.
FEdgeID FMeshDescription::GetVertexPairEdge(const FVertexID VertexID0, const FVertexID VertexID1) const
{
	if (!VertexElements.IsValid(VertexID0) || !VertexElements.IsValid(VertexID1))
	{
		return FEdgeID::Invalid;
	}
	if (!bEdgeAdjacencyValid)
	{
		BuildEdgeAdjacency();
	}
	for (int32 Edge = VertexFirstEdge[VertexID0.GetValue()]; Edge != INDEX_NONE;)
	{
		const FVertexID A = EdgeVertices[Edge * 2];
		const FVertexID B = EdgeVertices[Edge * 2 + 1];
		if ((A == VertexID0 && B == VertexID1) || (A == VertexID1 && B == VertexID0))
		{
			return FEdgeID(Edge);
		}
		// Each edge sits in two lists, so the step must use the slot of the end that is VertexID0;
		// the other slot continues the other vertex's list.
		Edge = EdgeNextAtVertex[Edge * 2 + (A == VertexID0 ? 0 : 1)];
	}
	return FEdgeID::Invalid;
}

int32 FMeshDescription::GetNumTrianglesForPolygonGroup(const FPolygonGroupID PolygonGroupID) const
{
	int32 Count = 0;
	for (const FPolygonGroupID Group : TrianglePolygonGroups)
	{
		Count += Group == PolygonGroupID ? 1 : 0;
	}
	return Count;
}

// Swapping the outer corners turns (0, 1, 2) into (2, 1, 0). The sides still join the same vertex
// pairs, so edges and both caches stay correct.
void FMeshDescription::ReverseTriangleFacing(const FTriangleID TriangleID)
{
	check(TriangleElements.IsValid(TriangleID));
	FVertexInstanceID* Corners = TriangleVertexInstances.GetData() + TriangleID.GetValue() * 3;
	std::swap(Corners[0], Corners[2]);
}

void FMeshDescription::ReverseAllPolygonFacing()
{
	FVertexInstanceID* Corners = TriangleVertexInstances.GetData();
	const int32 NumTriangles = TriangleElements.Num();
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle, Corners += 3)
	{
		std::swap(Corners[0], Corners[2]);
	}
}

// Gives the same lists as adding the edges one by one through CreateEdge: ascending order with
// each pushed to the front, so the highest edge ID comes first.
void FMeshDescription::BuildEdgeAdjacency() const
{
	VertexFirstEdge.Init(INDEX_NONE, VertexElements.Num());
	EdgeNextAtVertex.Init(INDEX_NONE, EdgeElements.Num() * 2);
	for (int32 Edge = 0; Edge < EdgeElements.Num(); ++Edge)
	{
		for (int32 End = 0; End < 2; ++End)
		{
			const int32 Vertex = EdgeVertices[Edge * 2 + End].GetValue();
			EdgeNextAtVertex[Edge * 2 + End] = VertexFirstEdge[Vertex];
			VertexFirstEdge[Vertex] = Edge;
		}
	}
	bEdgeAdjacencyValid = true;
}

// One path both saves and loads, so the order of the statements is the layout. Changing it calls
// for a new MeshDescriptionVersion.
void FMeshDescription::Serialize(FArchive& Ar)
{
	int32 Version = MeshDescriptionVersion;
	Ar << Version;
	// Counts are held in locals so that loading leaves the element containers alone until
	// everything has been checked.
	int32 Counts[6] = { VertexElements.Num(), VertexInstanceElements.Num(), EdgeElements.Num(), TriangleElements.Num(), PolygonElements.Num(), PolygonGroupElements.Num() };
	for (int32& Count : Counts)
	{
		Ar << Count;
	}
	VertexAttributesSet.Serialize(Ar);
	VertexInstanceAttributesSet.Serialize(Ar);
	EdgeAttributesSet.Serialize(Ar);
	TriangleAttributesSet.Serialize(Ar);
	PolygonAttributesSet.Serialize(Ar);
	PolygonGroupAttributesSet.Serialize(Ar);
	Ar << EdgeVertices << TriangleVertexInstances;
	if (!Ar.IsError())
	{
		SerializeGroupRuns(Ar, TrianglePolygonGroups, Counts[3]);
	}

	if (Ar.IsLoading())
	{
		// The arrays must agree with the counts: two vertices per edge, three corners and one
		// group per triangle, one polygon per triangle. Five edges and two triangles need 10 and 6
		// entries.
		const bool bConsistent = Version == MeshDescriptionVersion
			&& EdgeVertices.Num() == Counts[2] * 2 && TriangleVertexInstances.Num() == Counts[3] * 3
			&& TrianglePolygonGroups.Num() == Counts[3] && Counts[4] == Counts[3];
		if (!bConsistent || Ar.IsError())
		{
			// A failed load discards whatever the description held before, as its attribute sets
			// may already be partly overwritten. The fresh one has the two built-in attributes
			// registered again.
			Ar.SetError();
			*this = FMeshDescription();
			return;
		}
		VertexElements.SetNum(Counts[0]);
		VertexInstanceElements.SetNum(Counts[1]);
		EdgeElements.SetNum(Counts[2]);
		TriangleElements.SetNum(Counts[3]);
		PolygonElements.SetNum(Counts[4]);
		PolygonGroupElements.SetNum(Counts[5]);
		VertexFirstEdge.Reset();
		EdgeNextAtVertex.Reset();
		bEdgeAdjacencyValid = false;
		InvalidateVertexInstanceAdjacency();
	}
}
