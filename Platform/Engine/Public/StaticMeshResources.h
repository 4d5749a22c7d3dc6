#pragma once

#include "CoreMinimal.h"

// The derived render data of a static mesh, built from its source geometry: one render vertex
// per vertex instance, 32-bit indices, one section per polygon group.

class FPositionVertexBuffer
{
public:
	FVector3f& VertexPosition(uint32 VertexIndex) { return Positions[static_cast<int32>(VertexIndex)]; }
	const FVector3f& VertexPosition(uint32 VertexIndex) const { return Positions[static_cast<int32>(VertexIndex)]; }
	uint32 GetNumVertices() const { return static_cast<uint32>(Positions.Num()); }
	void Init(uint32 NumVertices) { Positions.SetNum(static_cast<int32>(NumVertices)); }

private:
	TArray<FVector3f> Positions;
};

class FStaticMeshVertexBuffer
{
public:
	// X is the tangent; Z the normal, with the binormal sign in W.
	FVector4f VertexTangentX(uint32 VertexIndex) const { return TangentsX[static_cast<int32>(VertexIndex)]; }
	FVector4f VertexTangentZ(uint32 VertexIndex) const { return TangentsZ[static_cast<int32>(VertexIndex)]; }
	FVector3f VertexTangentY(uint32 VertexIndex) const
	{
		const FVector4f Z = VertexTangentZ(VertexIndex);
		const FVector4f X = VertexTangentX(VertexIndex);
		return (FVector3f(Z.X, Z.Y, Z.Z) ^ FVector3f(X.X, X.Y, X.Z)) * Z.W;
	}
	void SetVertexTangents(uint32 VertexIndex, const FVector3f& X, const FVector3f& Y, const FVector3f& Z)
	{
		const float Sign = ((Z ^ X) | Y) < 0.f ? -1.f : 1.f;
		TangentsX[static_cast<int32>(VertexIndex)] = FVector4f(X.X, X.Y, X.Z, 0.f);
		TangentsZ[static_cast<int32>(VertexIndex)] = FVector4f(Z.X, Z.Y, Z.Z, Sign);
	}
	FVector2f GetVertexUV(uint32 VertexIndex, uint32 UVIndex) const { return UVs[static_cast<int32>(VertexIndex * NumTexCoords + UVIndex)]; }
	void SetVertexUV(uint32 VertexIndex, uint32 UVIndex, const FVector2f& UV) { UVs[static_cast<int32>(VertexIndex * NumTexCoords + UVIndex)] = UV; }
	uint32 GetNumVertices() const { return static_cast<uint32>(TangentsX.Num()); }
	uint32 GetNumTexCoords() const { return NumTexCoords; }

	void Init(uint32 NumVertices, uint32 InNumTexCoords)
	{
		NumTexCoords = InNumTexCoords;
		TangentsX.SetNum(static_cast<int32>(NumVertices));
		TangentsZ.SetNum(static_cast<int32>(NumVertices));
		UVs.SetNum(static_cast<int32>(NumVertices * NumTexCoords));
	}
	void SetTangentZ(uint32 VertexIndex, const FVector4f& Z) { TangentsZ[static_cast<int32>(VertexIndex)] = Z; }
	void SetTangentX(uint32 VertexIndex, const FVector4f& X) { TangentsX[static_cast<int32>(VertexIndex)] = X; }

private:
	TArray<FVector4f> TangentsX;
	TArray<FVector4f> TangentsZ;
	TArray<FVector2f> UVs;
	uint32 NumTexCoords = 0;
};

struct FStaticMeshVertexBuffers
{
	FStaticMeshVertexBuffer StaticMeshVertexBuffer;
	FPositionVertexBuffer PositionVertexBuffer;
};

class FRawStaticIndexBuffer
{
public:
	int32 GetNumIndices() const { return Indices.Num(); }
	uint32 GetIndex(int32 At) const { return Indices[At]; }
	void GetCopy(TArray<uint32>& OutIndices) const { OutIndices = Indices; }
	TArrayView<const uint32> GetArrayView() const { return TArrayView<const uint32>(Indices); }
	void SetIndices(TArray<uint32>&& InIndices) { Indices = MoveTemp(InIndices); }

private:
	TArray<uint32> Indices;
};

struct FStaticMeshSection
{
	int32 MaterialIndex = 0;
	uint32 FirstIndex = 0;
	uint32 NumTriangles = 0;
	uint32 MinVertexIndex = 0;
	uint32 MaxVertexIndex = 0;
};

struct FStaticMeshLODResources
{
	int32 GetNumVertices() const { return static_cast<int32>(VertexBuffers.PositionVertexBuffer.GetNumVertices()); }
	int32 GetNumTriangles() const { return IndexBuffer.GetNumIndices() / 3; }
	int32 GetNumTexCoords() const { return static_cast<int32>(VertexBuffers.StaticMeshVertexBuffer.GetNumTexCoords()); }

	FStaticMeshVertexBuffers VertexBuffers;
	FRawStaticIndexBuffer IndexBuffer;
	TArray<FStaticMeshSection> Sections;
};

class FStaticMeshRenderData
{
public:
	TArray<FStaticMeshLODResources> LODResources;
	FBoxSphereBounds Bounds = FBoxSphereBounds(ForceInit);
};
