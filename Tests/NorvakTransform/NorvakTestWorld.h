#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Misc/OutputDevice.h"
#include "StandInEditor.h"

class AStaticMeshActor;
class UStaticMesh;
class UStaticMeshComponent;
class USceneComponent;
class UWorld;
class UObject;

// Small worlds for the plug-in's tests, built through the engine API inside a stand-in editor.
namespace NorvakTestWorld
{
	// A saved mesh asset /Game/<Folder>/<Name> whose LOD 0 is one triangle (100,0,0), (0,50,0),
	// (0,0,25). Not transactional, as the engine's importers make meshes: whoever changes it must
	// make it so first.
	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name);
	// A mesh with the given LOD 0 vertices (triangles over consecutive triples).
	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name, const TArray<FVector3f>& Vertices);
	// Gives the mesh a rotated socket and one sphere, box, capsule and convex hull around Offset,
	// the socket not transactional, as importers make sockets.
	void AddSocketAndCollision(UStaticMesh* Mesh, const FVector& Offset = FVector::ZeroVector);
	// Gives the mesh a hi-res source equal to its LOD 0.
	void AddHiResCopyOfLOD0(UStaticMesh* Mesh);
	// World places of the component's mesh sockets, collision centres and hull vertices.
	TArray<FVector> WorldSocketAndCollisionPoints(const UStaticMeshComponent* Component);

	AStaticMeshActor* SpawnMeshActor(UWorld* World, UStaticMesh* Mesh, const FTransform& Transform);
	// A second component of Actor, attached below its root with the given relative transform.
	UStaticMeshComponent* AddMeshComponent(AStaticMeshActor* Actor, UStaticMesh* Mesh, const FTransform& Relative, const TCHAR* Name);

	// LOD 0 vertex positions of the component's mesh, mapped to the world.
	TArray<FVector> WorldVertices(const UStaticMeshComponent* Component);
	TArray<FVector> LocalVertices(const UStaticMesh* Mesh);

	// The two transforms map probe points to the same places (q and -q alike).
	bool TransformsMatch(const FTransform& A, const FTransform& B, double Tolerance);
	bool PointsMatch(const TArray<FVector>& A, const TArray<FVector>& B, double Tolerance);

	// The object's state as the transaction buffer records it.
	TArray<uint8> StateOf(UObject* Object);

	// Lines logged while it lives, in the engine's form: "Category: text" at Log verbosity,
	// "Category: Warning: text" and so on otherwise, so that a line at the wrong verbosity does
	// not match. It takes each line on the thread that logs it, as the editor's log thread
	// would otherwise deliver lines later.
	class FLogCapture : public FOutputDevice
	{
	public:
		FLogCapture();
		virtual ~FLogCapture() override;
		virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
		using FOutputDevice::Serialize;
		virtual bool CanBeUsedOnMultipleThreads() const override { return true; }
		int32 Count(const FString& Line) const;

		TArray<FString> Lines;

	private:
		mutable FCriticalSection LinesLock;
	};
}
