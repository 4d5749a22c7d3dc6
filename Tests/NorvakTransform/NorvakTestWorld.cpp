/*
 * Builds small static meshes, actors and components for the tests, and reads them back in forms
 * that can be compared. The makers fill a mesh description, commit it and build the mesh; the
 * readers turn vertices, sockets and collision into plain point lists, taken to world space
 * through the component's transform. A test takes such a list before and after an operation and
 * hands both to PointsMatch, which relies on the readers keeping a fixed order. StateOf gives raw
 * bytes for stricter comparisons, and FLogCapture collects log lines between its construction and
 * destruction.
 */
#include "NorvakTestWorld.h"
#include "Misc/ScopeLock.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/StaticMeshSocket.h"
#include "PhysicsEngine/BodySetup.h"
#include "Engine/World.h"
#include "MeshDescription.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"

namespace NorvakTestWorld
{
	// The three corners lie at different distances on the three axes (100, 50, 25), so swapped or
	// wrongly scaled axes show up in the points.
	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name)
	{
		return MakeMesh(Folder, Name, {FVector3f(100, 0, 0), FVector3f(0, 50, 0), FVector3f(0, 0, 25)});
	}

	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name, const TArray<FVector3f>& Vertices)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/%s/%s"), Folder, Name));
		// Not transactional, as the engine's newer import path makes meshes.
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(Name), RF_Public | RF_Standalone);
		// The source model has to exist before a mesh description can be created for LOD 0.
		Mesh->SetNumSourceModels(1);
		FMeshDescription* Description = Mesh->CreateMeshDescription(0);
		FStaticMeshAttributes Attributes(*Description);
		Attributes.Register();
		const FPolygonGroupID Group = Description->CreatePolygonGroup();
		TArray<FVertexInstanceID> Instances;
		// Each position gets its own vertex and one vertex instance, with nothing shared, so
		// Instances follows the order of the input.
		for (const FVector3f& Position : Vertices)
		{
			const FVertexID Vertex = Description->CreateVertex();
			Description->GetVertexPositions()[Vertex] = Position;
			Instances.Add(Description->CreateVertexInstance(Vertex));
		}
		// Leftover positions form no triangle: with 7 vertices the loop runs for 0 and 3, and the
		// seventh stays a loose vertex.
		for (int32 Index = 0; Index + 2 < Instances.Num(); Index += 3)
		{
			const FVertexInstanceID Corners[3] = {Instances[Index], Instances[Index + 1], Instances[Index + 2]};
			Description->CreateTriangle(Group, TArrayView<const FVertexInstanceID>(Corners, 3));
		}
		UStaticMesh::FCommitMeshDescriptionParams Params;
		// Leaves the package clean, so a test can tell whether a later operation dirtied it.
		Params.bMarkPackageDirty = false;
		Mesh->CommitMeshDescription(0, Params);
		// Builds the render data from the description committed just above, so it has to come
		// after the commit. The first argument keeps the build silent.
		Mesh->Build(true, nullptr);
		return Mesh;
	}

	void AddSocketAndCollision(UStaticMesh* Mesh, const FVector& Offset)
	{
		// Not transactional, as the engine's importers and socket tools make sockets.
		UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Mesh, NAME_None);
		Socket->SocketName = TEXT("Probe");
		Socket->RelativeLocation = Offset + FVector(30, -20, 10);
		Socket->RelativeRotation = FRotator(0, 30, 0);
		Mesh->AddSocket(Socket);

		// GetBodySetup is dereferenced on the next line, so the body setup has to exist by then.
		Mesh->CreateBodySetup();
		FKAggregateGeom& Geom = Mesh->GetBodySetup()->AggGeom;
		FKSphereElem Sphere;
		Sphere.Center = Offset + FVector(10, 20, 30);
		Sphere.Radius = 5.0f;
		Geom.SphereElems.Add(Sphere);
		FKBoxElem Box(10.0f, 20.0f, 30.0f);
		Box.Center = Offset + FVector(-40, 10, 0);
		Geom.BoxElems.Add(Box);
		FKSphylElem Capsule(5.0f, 20.0f);
		Capsule.Center = Offset + FVector(0, -30, 20);
		Geom.SphylElems.Add(Capsule);
		FKConvexElem Hull;
		Hull.VertexData = {Offset, Offset + FVector(50, 0, 0), Offset + FVector(0, 40, 0), Offset + FVector(0, 0, 30)};
		// The hull has a transform of its own on top of its vertices. With a zero Offset, the
		// vertex (50,0,0) turns by 90 degrees of yaw to (0,50,0) and then moves to (5,50,0) in
		// mesh space.
		Hull.SetTransform(FTransform(FRotator(0, 90, 0), FVector(5, 0, 0)));
		// Recomputes the hull's bounds from VertexData, so it follows the vertices and comes
		// before the hull is copied into the array.
		Hull.UpdateElemBox();
		Geom.ConvexElems.Add(Hull);
	}

	void AddHiResCopyOfLOD0(UStaticMesh* Mesh)
	{
		// LOD 0 must already have a mesh description, as the pointer is dereferenced unchecked.
		Mesh->CreateHiResMeshDescription(*Mesh->GetMeshDescription(0));
		UStaticMesh::FCommitMeshDescriptionParams Params;
		Params.bMarkPackageDirty = false;
		Mesh->CommitHiResMeshDescription(Params);
	}

	// The order is fixed: sockets, spheres, boxes, capsules, then hull vertices. A mesh that went
	// once through AddSocketAndCollision and had none before gives 4 + 4 = 8 points. Without a
	// mesh the list is empty, and without a body setup it holds the sockets alone. Radii, box
	// sizes and rotations of sockets are not part of it.
	TArray<FVector> WorldSocketAndCollisionPoints(const UStaticMeshComponent* Component)
	{
		TArray<FVector> Points;
		const UStaticMesh* Mesh = Component->GetStaticMesh();
		if (!Mesh)
		{
			return Points;
		}
		const FTransform& ToWorld = Component->GetComponentTransform();
		for (const UStaticMeshSocket* Socket : Mesh->Sockets)
		{
			Points.Add(ToWorld.TransformPosition(Socket->RelativeLocation));
		}
		if (const UBodySetup* BodySetup = Mesh->GetBodySetup())
		{
			const FKAggregateGeom& Geom = BodySetup->AggGeom;
			for (const FKSphereElem& Sphere : Geom.SphereElems)
			{
				Points.Add(ToWorld.TransformPosition(Sphere.Center));
			}
			for (const FKBoxElem& Box : Geom.BoxElems)
			{
				Points.Add(ToWorld.TransformPosition(Box.Center));
			}
			for (const FKSphylElem& Capsule : Geom.SphylElems)
			{
				Points.Add(ToWorld.TransformPosition(Capsule.Center));
			}
			for (const FKConvexElem& Hull : Geom.ConvexElems)
			{
				for (const FVector& Vertex : Hull.VertexData)
				{
					// The hull's own transform comes first, as its vertices are in hull space; the
					// component's transform then takes them to the world.
					Points.Add(ToWorld.TransformPosition(Hull.GetTransform().TransformPosition(Vertex)));
				}
			}
		}
		return Points;
	}

	AStaticMeshActor* SpawnMeshActor(UWorld* World, UStaticMesh* Mesh, const FTransform& Transform)
	{
		AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Transform);
		Actor->GetStaticMeshComponent()->SetStaticMesh(Mesh);
		return Actor;
	}

	UStaticMeshComponent* AddMeshComponent(AStaticMeshActor* Actor, UStaticMesh* Mesh, const FTransform& Relative, const TCHAR* Name)
	{
		UStaticMeshComponent* Component = NewObject<UStaticMeshComponent>(Actor, FName(Name), RF_Transactional);
		Component->SetStaticMesh(Mesh);
		// KeepRelativeTransform leaves the relative values alone, so the transform set next is
		// read against the actor's root.
		Component->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
		Component->SetRelativeTransform(Relative);
		return Component;
	}

	// A null mesh, or one without a LOD 0 description, gives an empty list.
	TArray<FVector> LocalVertices(const UStaticMesh* Mesh)
	{
		TArray<FVector> Points;
		const FMeshDescription* Description = Mesh ? Mesh->GetMeshDescription(0) : nullptr;
		if (!Description)
		{
			return Points;
		}
		const TVertexAttributesRef<const FVector3f> Positions = Description->GetVertexPositions();
		for (const FVertexID Vertex : Description->Vertices().GetElementIDs())
		{
			Points.Add(FVector(Positions[Vertex]));
		}
		return Points;
	}

	TArray<FVector> WorldVertices(const UStaticMeshComponent* Component)
	{
		TArray<FVector> Points = LocalVertices(Component->GetStaticMesh());
		for (FVector& Point : Points)
		{
			Point = Component->GetComponentTransform().TransformPosition(Point);
		}
		return Points;
	}

	bool TransformsMatch(const FTransform& A, const FTransform& B, double Tolerance)
	{
		// A transform is fixed by where it sends the origin and one point on each axis. The
		// tolerance is per coordinate, in units at the probe: a scale off by 0.01 moves (100,0,0)
		// by 1 unit.
		const FVector Probes[] = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0), FVector(0, 0, 100), FVector(37, -12, 5)};
		for (const FVector& Probe : Probes)
		{
			if (!A.TransformPosition(Probe).Equals(B.TransformPosition(Probe), Tolerance))
			{
				return false;
			}
		}
		return true;
	}

	// Compares by index, so the same points in another order do not match. Two empty lists do
	// match.
	bool PointsMatch(const TArray<FVector>& A, const TArray<FVector>& B, double Tolerance)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (!A[Index].Equals(B[Index], Tolerance))
			{
				return false;
			}
		}
		return true;
	}

	TArray<uint8> StateOf(UObject* Object)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		// Has to be set before Serialize, because objects write different data for a transaction
		// than for a saved file.
		Writer.SetIsTransacting(true);
		Object->Serialize(Writer);
		return Bytes;
	}

	FLogCapture::FLogCapture()
	{
		GLog->AddOutputDevice(this);
	}

	FLogCapture::~FLogCapture()
	{
		// GLog keeps a plain pointer to this object, so it has to be taken out before Lines and
		// the lock are destroyed.
		GLog->RemoveOutputDevice(this);
	}

	void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		// The value can carry flag bits beside the level; without the mask the comparison with Log
		// could fail.
		const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
		const FString Tag = Level == ELogVerbosity::Log ? FString() : FString(ToString(Level)) + TEXT(": ");
		FScopeLock Lock(&LinesLock);
		Lines.Add(Category.ToString() + TEXT(": ") + Tag + V);
	}

	// Counts whole lines, not parts of them. FString's == ignores case, so a line that differs in
	// case alone counts too.
	int32 FLogCapture::Count(const FString& Line) const
	{
		FScopeLock Lock(&LinesLock);
		int32 Found = 0;
		for (const FString& Logged : Lines)
		{
			Found += Logged == Line ? 1 : 0;
		}
		return Found;
	}
}
