#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2DHalf.h"

// The derived render data of a static mesh, built from its source geometry: one render vertex
// per vertex instance, one section per polygon group. As in the engine's default build, tangent
// frames are packed to 8 bits per component, texture coordinates are half floats and indices
// take 16 bits wherever they fit.

// A unit vector, each component in [-1, 1] stored as a signed byte (value * 127, rounded).
struct FPackedNormal
{
	int8 X = 0;
	int8 Y = 0;
	int8 Z = 0;
	int8 W = 0;

	FPackedNormal() = default;
	explicit FPackedNormal(const FVector4f& Vector) : X(Pack(Vector.X)), Y(Pack(Vector.Y)), Z(Pack(Vector.Z)), W(Pack(Vector.W)) {}
	FVector4f ToFVector4f() const { return FVector4f(X / 127.f, Y / 127.f, Z / 127.f, W / 127.f); }

private:
	// Rounds to the nearest step, then clamps, so input outside [-1, 1] saturates instead of
	// wrapping in the cast. For example 0.5 * 127 = 63.5 is stored as 64 and unpacks to about
	// 0.504.
	static int8 Pack(float Value) { return static_cast<int8>(FMath::Clamp(FMath::RoundToInt(Value * 127.f), -127, 127)); }
};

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
	FVector4f VertexTangentX(uint32 VertexIndex) const { return TangentsX[static_cast<int32>(VertexIndex)].ToFVector4f(); }
	FVector4f VertexTangentZ(uint32 VertexIndex) const { return TangentsZ[static_cast<int32>(VertexIndex)].ToFVector4f(); }
	FVector3f VertexTangentY(uint32 VertexIndex) const
	{
		const FVector4f Z = VertexTangentZ(VertexIndex);
		const FVector4f X = VertexTangentX(VertexIndex);
		// The binormal is not stored: the cross product gives its line and W its direction. A sign
		// of -1 or 1 survives packing exactly, as 127 / 127.
		return (FVector3f(Z.X, Z.Y, Z.Z) ^ FVector3f(X.X, X.Y, X.Z)) * Z.W;
	}
	void SetVertexTangents(uint32 VertexIndex, const FVector3f& X, const FVector3f& Y, const FVector3f& Z)
	{
		// Only the side Y lies on is kept. With X = (1, 0, 0) and Z = (0, 0, 1), Z ^ X is (0, 1,
		// 0), so Y = (0, -1, 0) gives -1. A dot product of zero counts as positive.
		const float Sign = ((Z ^ X) | Y) < 0.f ? -1.f : 1.f;
		TangentsX[static_cast<int32>(VertexIndex)] = FPackedNormal(FVector4f(X.X, X.Y, X.Z, 0.f));
		TangentsZ[static_cast<int32>(VertexIndex)] = FPackedNormal(FVector4f(Z.X, Z.Y, Z.Z, Sign));
	}
	// Channels of one vertex lie side by side: with 2 channels, channel 1 of vertex 3 is at 3 * 2
	// + 1 = 7.
	FVector2f GetVertexUV(uint32 VertexIndex, uint32 UVIndex) const { return UVs[static_cast<int32>(VertexIndex * NumTexCoords + UVIndex)]; }
	void SetVertexUV(uint32 VertexIndex, uint32 UVIndex, const FVector2f& UV) { UVs[static_cast<int32>(VertexIndex * NumTexCoords + UVIndex)] = FVector2DHalf(UV); }
	uint32 GetNumVertices() const { return static_cast<uint32>(TangentsX.Num()); }
	uint32 GetNumTexCoords() const { return NumTexCoords; }

	void Init(uint32 NumVertices, uint32 InNumTexCoords)
	{
		// Set first, because the size of UVs below is computed from it.
		NumTexCoords = InNumTexCoords;
		TangentsX.SetNum(static_cast<int32>(NumVertices));
		TangentsZ.SetNum(static_cast<int32>(NumVertices));
		UVs.SetNum(static_cast<int32>(NumVertices * NumTexCoords));
	}
	// The caller supplies the binormal sign in W here, whereas SetVertexTangents derives it.
	void SetTangentZ(uint32 VertexIndex, const FVector4f& Z) { TangentsZ[static_cast<int32>(VertexIndex)] = FPackedNormal(Z); }
	void SetTangentX(uint32 VertexIndex, const FVector4f& X) { TangentsX[static_cast<int32>(VertexIndex)] = FPackedNormal(X); }

private:
	TArray<FPackedNormal> TangentsX;
	TArray<FPackedNormal> TangentsZ;
	TArray<FVector2DHalf> UVs;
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
	int32 GetNumIndices() const { return Is32Bit() ? Indices32.Num() : Indices16.Num(); }
	uint32 GetIndex(int32 At) const { return Is32Bit() ? Indices32[At] : Indices16[At]; }
	// The array in use tells the width, so no flag is stored. An empty buffer reports 16 bits and
	// zero indices.
	bool Is32Bit() const { return !Indices32.IsEmpty(); }
	void GetCopy(TArray<uint32>& OutIndices) const
	{
		OutIndices.SetNum(GetNumIndices());
		for (int32 At = 0; At < OutIndices.Num(); ++At)
		{
			OutIndices[At] = GetIndex(At);
		}
	}
	// Kept at 16 bits when every index fits.
	void SetIndices(TArray<uint32>&& InIndices)
	{
		uint32 MaxIndex = 0;
		for (const uint32 Index : InIndices)
		{
			MaxIndex = FMath::Max(MaxIndex, Index);
		}
		// Both are emptied because Is32Bit looks only at Indices32: old wide indices left there
		// would hide the new narrow ones.
		Indices16.Reset();
		Indices32.Reset();
		// The largest value decides, not the number of indices: 65535 still fits in 16 bits, 65536
		// does not.
		if (MaxIndex > 0xffffu)
		{
			Indices32 = MoveTemp(InIndices);
			return;
		}
		Indices16.SetNum(InIndices.Num());
		for (int32 At = 0; At < InIndices.Num(); ++At)
		{
			Indices16[At] = static_cast<uint16>(InIndices[At]);
		}
	}

private:
	TArray<uint16> Indices16;
	TArray<uint32> Indices32;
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
	// What the render data was built from: the same key again finds the build already made, as
	// the engine's derived-data cache does. Empty when a LOD's source was never committed.
	FString DerivedDataKey;
};
