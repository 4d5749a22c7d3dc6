#include "NorvakTestWorld.h"
#include "Misc/ScopeLock.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "MeshDescription.h"
#include "Serialization/MemoryWriter.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"

namespace NorvakTestWorld
{
	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name)
	{
		return MakeMesh(Folder, Name, {FVector3f(100, 0, 0), FVector3f(0, 50, 0), FVector3f(0, 0, 25)});
	}

	UStaticMesh* MakeMesh(const TCHAR* Folder, const TCHAR* Name, const TArray<FVector3f>& Vertices)
	{
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Game/%s/%s"), Folder, Name));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, FName(Name), RF_Public | RF_Standalone | RF_Transactional);
		Mesh->SetNumSourceModels(1);
		FMeshDescription* Description = Mesh->CreateMeshDescription(0);
		FStaticMeshAttributes Attributes(*Description);
		Attributes.Register();
		const FPolygonGroupID Group = Description->CreatePolygonGroup();
		TArray<FVertexInstanceID> Instances;
		for (const FVector3f& Position : Vertices)
		{
			const FVertexID Vertex = Description->CreateVertex();
			Description->GetVertexPositions()[Vertex] = Position;
			Instances.Add(Description->CreateVertexInstance(Vertex));
		}
		for (int32 Index = 0; Index + 2 < Instances.Num(); Index += 3)
		{
			const FVertexInstanceID Corners[3] = {Instances[Index], Instances[Index + 1], Instances[Index + 2]};
			Description->CreateTriangle(Group, TArrayView<const FVertexInstanceID>(Corners, 3));
		}
		UStaticMesh::FCommitMeshDescriptionParams Params;
		Params.bMarkPackageDirty = false;
		Mesh->CommitMeshDescription(0, Params);
		Mesh->Build(true, nullptr);
		return Mesh;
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
		Component->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
		Component->SetRelativeTransform(Relative);
		return Component;
	}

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
		GLog->RemoveOutputDevice(this);
	}

	void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		const ELogVerbosity::Type Level = ELogVerbosity::Type(Verbosity & ELogVerbosity::VerbosityMask);
		const FString Tag = Level == ELogVerbosity::Log ? FString() : FString(ToString(Level)) + TEXT(": ");
		FScopeLock Lock(&LinesLock);
		Lines.Add(Category.ToString() + TEXT(": ") + Tag + V);
	}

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
