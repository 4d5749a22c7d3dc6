#pragma once

// Static mesh fixtures for the plug-in's tests, made through the engine's API only.

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "MeshDescription.h"
#include "Misc/OutputDevice.h"
#include "Misc/ScopeLock.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"

namespace NorvakTestMeshes
{
	// The small mesh of the bake's examples: triangle 0 lies in the XY plane (normal +Z),
	// triangle 1 stands in the XZ plane, and triangle 2 is tilted with a normal along
	// (1250, 2500, 5000), so a wrong normal rule shows on it first.
	inline const FVector3f TetraPositions[4] = { FVector3f(0, 0, 0), FVector3f(100, 0, 0), FVector3f(0, 50, 0), FVector3f(0, 0, 25) };
	inline const int32 TetraTriangles[9] = { 0, 1, 2, 0, 3, 1, 1, 2, 3 };

	inline FVector3f TriangleNormal(const FVector3f& A, const FVector3f& B, const FVector3f& C)
	{
		return ((B - A) ^ (C - A)).GetSafeNormal();
	}

	// Flat-shaded geometry: every triangle corner is its own vertex instance, with the
	// triangle's normal, a tangent along its first edge, binormal sign +1 and two UV channels.
	inline void BuildFlatShadedMesh(FMeshDescription& Mesh, TArrayView<const FVector3f> Positions, TArrayView<const int32> TriangleCorners)
	{
		FStaticMeshAttributes Attributes(Mesh);
		Attributes.Register();
		TVertexAttributesRef<FVector3f> VertexPositions = Attributes.GetVertexPositions();
		TVertexInstanceAttributesRef<FVector3f> Normals = Attributes.GetVertexInstanceNormals();
		TVertexInstanceAttributesRef<FVector3f> Tangents = Attributes.GetVertexInstanceTangents();
		TVertexInstanceAttributesRef<float> Signs = Attributes.GetVertexInstanceBinormalSigns();
		TVertexInstanceAttributesRef<FVector2f> UVs = Attributes.GetVertexInstanceUVs();
		UVs.SetNumChannels(2);

		TArray<FVertexID> Vertices;
		for (const FVector3f& Position : Positions)
		{
			const FVertexID Vertex = Mesh.CreateVertex();
			VertexPositions[Vertex] = Position;
			Vertices.Add(Vertex);
		}
		const FPolygonGroupID Group = Mesh.CreatePolygonGroup();
		for (int32 First = 0; First + 2 < TriangleCorners.Num(); First += 3)
		{
			const FVector3f& A = Positions[TriangleCorners[First]];
			const FVector3f& B = Positions[TriangleCorners[First + 1]];
			const FVector3f& C = Positions[TriangleCorners[First + 2]];
			const FVector3f Normal = TriangleNormal(A, B, C);
			const FVector3f Tangent = (B - A).GetSafeNormal();
			TArray<FVertexInstanceID> Corners;
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				const FVertexInstanceID Instance = Mesh.CreateVertexInstance(Vertices[TriangleCorners[First + Corner]]);
				Normals[Instance] = Normal;
				Tangents[Instance] = Tangent;
				Signs[Instance] = 1.0f;
				UVs.Set(Instance, 0, FVector2f(static_cast<float>(Corner), 0.f));
				UVs.Set(Instance, 1, FVector2f(0.f, static_cast<float>(Corner)));
				Corners.Add(Instance);
			}
			Mesh.CreateTriangle(Group, Corners);
		}
	}

	inline void BuildTetra(FMeshDescription& Mesh)
	{
		BuildFlatShadedMesh(Mesh, TArrayView<const FVector3f>(TetraPositions, 4), TArrayView<const int32>(TetraTriangles, 9));
	}

	// The normal a triangle's corners give in winding order.
	inline FVector3f GeometricNormal(const FMeshDescription& Mesh, const FTriangleID Triangle)
	{
		TVertexAttributesConstRef<FVector3f> Positions = Mesh.GetVertexPositions();
		const auto Corners = Mesh.GetTriangleVertices(Triangle);
		return TriangleNormal(Positions[Corners[0]], Positions[Corners[1]], Positions[Corners[2]]);
	}

	// A new mesh in its own package ("/Temp/NorvakTests/<BaseName>_<n>"), named BaseName, with
	// NumLODs source LODs of the tetra mesh and optionally the same as hi-res source. Its
	// package starts clean. The editor never saves /Temp packages, and without RF_Standalone
	// nothing keeps the mesh once a test lets go of it, so the next garbage collection removes
	// it. Not transactional, as the engine's newer import path makes meshes.
	inline UStaticMesh* CreateStaticMesh(const TCHAR* BaseName, int32 NumLODs = 1, bool bWithHiRes = false)
	{
		static int32 Counter = 0;
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Temp/NorvakTests/%s_%d"), BaseName, ++Counter));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(BaseName), RF_NoFlags);
		for (int32 LodIndex = 0; LodIndex < NumLODs; ++LodIndex)
		{
			Mesh->AddSourceModel();
			BuildTetra(*Mesh->CreateMeshDescription(LodIndex));
			Mesh->CommitMeshDescription(LodIndex);
		}
		if (bWithHiRes)
		{
			BuildTetra(*Mesh->CreateHiResMeshDescription());
			Mesh->CommitHiResMeshDescription();
		}
		Package->SetDirtyFlag(false);
		return Mesh;
	}

	inline UStaticMeshSocket* AddSocket(UStaticMesh* Mesh, FName SocketName, const FVector& Location, const FRotator& Rotation = FRotator(0, 0, 0), const FVector& Scale = FVector(1, 1, 1))
	{
		// Not transactional, as the engine's importers and socket tools make sockets.
		UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Mesh, NAME_None, RF_NoFlags);
		Socket->SocketName = SocketName;
		Socket->RelativeLocation = Location;
		Socket->RelativeRotation = Rotation;
		Socket->RelativeScale = Scale;
		Mesh->AddSocket(Socket);
		return Socket;
	}

	inline UBodySetup* GetOrCreateBodySetup(UStaticMesh* Mesh)
	{
		Mesh->CreateBodySetup();
		return Mesh->GetBodySetup();
	}

	// Collects the log lines of one category while it lives. It takes each line on the thread
	// that logs it: in the editor a device that cannot be used on several threads is served by
	// the log thread, later, and would miss the lines a test has just caused.
	class FLogCapture : public FOutputDevice
	{
	public:
		explicit FLogCapture(FName InCategory) : Category(InCategory) { GLog->AddOutputDevice(this); }
		virtual ~FLogCapture() override { GLog->RemoveOutputDevice(this); }

		virtual bool CanBeUsedOnMultipleThreads() const override { return true; }

		virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& InCategory) override
		{
			if (InCategory == Category)
			{
				FScopeLock Lock(&LinesLock);
				Lines.Add(FString(V));
				Verbosities.Add(Verbosity);
			}
		}

		int32 Count(const FString& Line) const
		{
			FScopeLock Lock(&LinesLock);
			int32 Matches = 0;
			for (const FString& Logged : Lines)
			{
				Matches += Logged.Equals(Line, ESearchCase::CaseSensitive) ? 1 : 0;
			}
			return Matches;
		}

		FName Category;
		TArray<FString> Lines;
		TArray<ELogVerbosity::Type> Verbosities;
		mutable FCriticalSection LinesLock;
	};
}
