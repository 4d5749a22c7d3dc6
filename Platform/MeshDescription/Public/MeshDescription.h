#pragma once

#include "CoreMinimal.h"
#include "MeshTypes.h"
#include "MeshElementContainer.h"
#include "MeshAttributeArray.h"
#include "Serialization/Archive.h"

template<typename T> using TVertexAttributesRef = TMeshAttributesRef<FVertexID, T>;
template<typename T> using TVertexAttributesConstRef = TMeshAttributesConstRef<FVertexID, T>;
template<typename T> using TVertexInstanceAttributesRef = TMeshAttributesRef<FVertexInstanceID, T>;
template<typename T> using TVertexInstanceAttributesConstRef = TMeshAttributesConstRef<FVertexInstanceID, T>;
template<typename T> using TEdgeAttributesRef = TMeshAttributesRef<FEdgeID, T>;
template<typename T> using TEdgeAttributesConstRef = TMeshAttributesConstRef<FEdgeID, T>;
template<typename T> using TTriangleAttributesRef = TMeshAttributesRef<FTriangleID, T>;
template<typename T> using TTriangleAttributesConstRef = TMeshAttributesConstRef<FTriangleID, T>;
template<typename T> using TPolygonAttributesRef = TMeshAttributesRef<FPolygonID, T>;
template<typename T> using TPolygonAttributesConstRef = TMeshAttributesConstRef<FPolygonID, T>;
template<typename T> using TPolygonGroupAttributesRef = TMeshAttributesRef<FPolygonGroupID, T>;
template<typename T> using TPolygonGroupAttributesConstRef = TMeshAttributesConstRef<FPolygonGroupID, T>;

enum class EComputeNTBsOptions : uint32
{
	None = 0x00000000,
	Normals = 0x00000001,
	Tangents = 0x00000002,
	WeightedNTBs = 0x00000004,
};
ENUM_CLASS_FLAGS(EComputeNTBsOptions);

// Source geometry of one mesh LOD: vertices (positions), vertex instances (triangle corners
// with their own normals, tangents and UVs), edges, triangles, polygons (one per triangle here)
// and polygon groups (material sections). Per-element data lives in attribute arrays indexed
// by element ID; the mandatory ones are registered by the constructor.
struct FMeshDescription
{
public:
	MESHDESCRIPTION_API FMeshDescription();
	// A copy leaves out what is derived (the adjacency), as a description read back does.
	MESHDESCRIPTION_API FMeshDescription(const FMeshDescription& Other);
	MESHDESCRIPTION_API FMeshDescription& operator=(const FMeshDescription& Other);
	FMeshDescription(FMeshDescription&&) noexcept = default;
	FMeshDescription& operator=(FMeshDescription&&) noexcept = default;

	FVertexArray& Vertices() { return VertexElements; }
	const FVertexArray& Vertices() const { return VertexElements; }
	FVertexInstanceArray& VertexInstances() { return VertexInstanceElements; }
	const FVertexInstanceArray& VertexInstances() const { return VertexInstanceElements; }
	FEdgeArray& Edges() { return EdgeElements; }
	const FEdgeArray& Edges() const { return EdgeElements; }
	FTriangleArray& Triangles() { return TriangleElements; }
	const FTriangleArray& Triangles() const { return TriangleElements; }
	FPolygonArray& Polygons() { return PolygonElements; }
	const FPolygonArray& Polygons() const { return PolygonElements; }
	FPolygonGroupArray& PolygonGroups() { return PolygonGroupElements; }
	const FPolygonGroupArray& PolygonGroups() const { return PolygonGroupElements; }

	TAttributesSet<FVertexID>& VertexAttributes() { return VertexAttributesSet; }
	const TAttributesSet<FVertexID>& VertexAttributes() const { return VertexAttributesSet; }
	TAttributesSet<FVertexInstanceID>& VertexInstanceAttributes() { return VertexInstanceAttributesSet; }
	const TAttributesSet<FVertexInstanceID>& VertexInstanceAttributes() const { return VertexInstanceAttributesSet; }
	TAttributesSet<FEdgeID>& EdgeAttributes() { return EdgeAttributesSet; }
	const TAttributesSet<FEdgeID>& EdgeAttributes() const { return EdgeAttributesSet; }
	TAttributesSet<FTriangleID>& TriangleAttributes() { return TriangleAttributesSet; }
	const TAttributesSet<FTriangleID>& TriangleAttributes() const { return TriangleAttributesSet; }
	TAttributesSet<FPolygonID>& PolygonAttributes() { return PolygonAttributesSet; }
	const TAttributesSet<FPolygonID>& PolygonAttributes() const { return PolygonAttributesSet; }
	TAttributesSet<FPolygonGroupID>& PolygonGroupAttributes() { return PolygonGroupAttributesSet; }
	const TAttributesSet<FPolygonGroupID>& PolygonGroupAttributes() const { return PolygonGroupAttributesSet; }

	MESHDESCRIPTION_API TVertexAttributesRef<FVector3f> GetVertexPositions();
	MESHDESCRIPTION_API TVertexAttributesRef<const FVector3f> GetVertexPositions() const;

	bool IsEmpty() const { return VertexElements.Num() == 0 && VertexInstanceElements.Num() == 0 && TriangleElements.Num() == 0 && PolygonGroupElements.Num() == 0; }
	// Removes every element; registered attributes stay registered.
	MESHDESCRIPTION_API void Empty();

	MESHDESCRIPTION_API void ReserveNewVertices(const int32 NumberOfNewVertices);
	MESHDESCRIPTION_API void ReserveNewVertexInstances(const int32 NumberOfNewVertexInstances);
	MESHDESCRIPTION_API void ReserveNewEdges(const int32 NumberOfNewEdges);
	MESHDESCRIPTION_API void ReserveNewTriangles(const int32 NumberOfNewTriangles);
	MESHDESCRIPTION_API void ReserveNewPolygons(const int32 NumberOfNewPolygons);
	MESHDESCRIPTION_API void ReserveNewPolygonGroups(const int32 NumberOfNewPolygonGroups);

	MESHDESCRIPTION_API FVertexID CreateVertex();
	MESHDESCRIPTION_API FVertexInstanceID CreateVertexInstance(const FVertexID VertexID);
	MESHDESCRIPTION_API FEdgeID CreateEdge(const FVertexID VertexID0, const FVertexID VertexID1);
	MESHDESCRIPTION_API FPolygonGroupID CreatePolygonGroup();
	// Also creates the polygon around the triangle and the edges it lacks (reported in
	// OutEdgeIDs when given). Exactly three vertex instances.
	MESHDESCRIPTION_API FTriangleID CreateTriangle(const FPolygonGroupID PolygonGroupID, TArrayView<const FVertexInstanceID> VertexInstanceIDs, TArray<FEdgeID>* OutEdgeIDs = nullptr);

	MESHDESCRIPTION_API FVertexID GetVertexInstanceVertex(const FVertexInstanceID VertexInstanceID) const;
	MESHDESCRIPTION_API TArrayView<const FVertexInstanceID> GetVertexVertexInstanceIDs(const FVertexID VertexID) const;
	// The per-triangle lookups are inline: builds and exports call them for every triangle.
	TArrayView<const FVertexInstanceID> GetTriangleVertexInstances(const FTriangleID TriangleID) const
	{
		check(TriangleElements.IsValid(TriangleID));
		return TArrayView<const FVertexInstanceID>(TriangleVertexInstances.GetData() + TriangleID.GetValue() * 3, 3);
	}
	FVertexInstanceID GetTriangleVertexInstance(const FTriangleID TriangleID, const int32 Index) const
	{
		check(TriangleElements.IsValid(TriangleID) && Index >= 0 && Index < 3);
		return TriangleVertexInstances.GetData()[TriangleID.GetValue() * 3 + Index];
	}
	MESHDESCRIPTION_API TArray<FVertexID> GetTriangleVertices(const FTriangleID TriangleID) const;
	MESHDESCRIPTION_API FVertexInstanceID GetVertexInstanceForTriangleVertex(const FTriangleID TriangleID, const FVertexID VertexID) const;
	FPolygonGroupID GetTrianglePolygonGroup(const FTriangleID TriangleID) const
	{
		check(TriangleElements.IsValid(TriangleID));
		return TrianglePolygonGroups.GetData()[TriangleID.GetValue()];
	}
	// Each triangle was made with its own polygon, in the same order.
	FPolygonID GetTrianglePolygon(const FTriangleID TriangleID) const
	{
		check(TriangleElements.IsValid(TriangleID));
		return FPolygonID(TriangleID.GetValue());
	}
	FPolygonGroupID GetPolygonPolygonGroup(const FPolygonID PolygonID) const
	{
		check(PolygonElements.IsValid(PolygonID));
		return TrianglePolygonGroups.GetData()[PolygonID.GetValue()];
	}
	FVertexID GetEdgeVertex(const FEdgeID EdgeID, const int32 VertexNumber) const
	{
		check(EdgeElements.IsValid(EdgeID) && (VertexNumber == 0 || VertexNumber == 1));
		return EdgeVertices.GetData()[EdgeID.GetValue() * 2 + VertexNumber];
	}
	// The edge joining two vertices in either order, or an invalid ID.
	MESHDESCRIPTION_API FEdgeID GetVertexPairEdge(const FVertexID VertexID0, const FVertexID VertexID1) const;
	MESHDESCRIPTION_API int32 GetNumTrianglesForPolygonGroup(const FPolygonGroupID PolygonGroupID) const;

	// Reverses the corner order of one triangle, or of every triangle.
	MESHDESCRIPTION_API void ReverseTriangleFacing(const FTriangleID TriangleID);
	MESHDESCRIPTION_API void ReverseAllPolygonFacing();

	MESHDESCRIPTION_API void Serialize(FArchive& Ar);
	friend FArchive& operator<<(FArchive& Ar, FMeshDescription& MeshDescription)
	{
		MeshDescription.Serialize(Ar);
		return Ar;
	}

private:
	void BuildEdgeAdjacency() const;
	void InvalidateVertexInstanceAdjacency() { bVertexInstanceAdjacencyValid = false; }
	void BuildVertexInstanceAdjacency() const;

	FVertexArray VertexElements;
	FVertexInstanceArray VertexInstanceElements;
	FEdgeArray EdgeElements;
	FTriangleArray TriangleElements;
	FPolygonArray PolygonElements;
	FPolygonGroupArray PolygonGroupElements;

	TAttributesSet<FVertexID> VertexAttributesSet;
	TAttributesSet<FVertexInstanceID> VertexInstanceAttributesSet;
	TAttributesSet<FEdgeID> EdgeAttributesSet;
	TAttributesSet<FTriangleID> TriangleAttributesSet;
	TAttributesSet<FPolygonID> PolygonAttributesSet;
	TAttributesSet<FPolygonGroupID> PolygonGroupAttributesSet;

	// Connectivity. Two vertices per edge, three corners per triangle. Each triangle is its own
	// polygon, with the same ID, so a polygon's group is its triangle's.
	TArray<FVertexID> EdgeVertices;
	TArray<FVertexInstanceID> TriangleVertexInstances;
	TArray<FPolygonGroupID> TrianglePolygonGroups;

	// Derived, never serialised or copied. Edges around each vertex as singly linked lists (first
	// edge per vertex, next edge per edge end), so finding an edge needs no hash table. Built on
	// the first lookup after a read or a copy, so one made for undo or duplication does not pay
	// for it.
	mutable TArray<int32> VertexFirstEdge;
	mutable TArray<int32> EdgeNextAtVertex;
	mutable bool bEdgeAdjacencyValid = true;
	// The vertex instances of each vertex, built on first use after a change.
	mutable TArray<int32> VertexInstanceOffsets;
	mutable TArray<FVertexInstanceID> VertexInstancesByVertex;
	mutable bool bVertexInstanceAdjacencyValid = false;
};
