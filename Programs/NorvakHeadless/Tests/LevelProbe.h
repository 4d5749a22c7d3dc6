#pragma once

#include <map>
#include <string>
#include <vector>
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "GameFramework/Actor.h"
#include "MeshDescription.h"
#include "Misc/AutomationTest.h"
#include "GltfLevel.h"

// Where everything of a level is in the world: each actor's vertices (LOD 0, through its
// component's world transform), its sockets, and its location. Two probes of the same level
// before and after a bake or a pivot move must agree, which is the promise of both commands;
// an actor with a mesh is placed by its vertices, since a pivot move changes its location.
struct FLevelProbe
{
	std::map<std::wstring, std::vector<FVector>> Vertices;
	std::map<std::wstring, std::vector<FVector>> Sockets;
	std::map<std::wstring, FVector> Locations;

	static FLevelProbe Take(const FGltfLevel& Level)
	{
		FLevelProbe Probe;
		for (const AActor* Actor : Level.NodeActors)
		{
			if (!Actor || !Actor->GetRootComponent())
			{
				continue;
			}
			const std::wstring Name = Actor->GetName().GetStdString();
			Probe.Locations[Name] = Actor->GetRootComponent()->GetComponentLocation();
			const UStaticMeshComponent* Component = Cast<UStaticMeshComponent>(Actor->GetRootComponent());
			const UStaticMesh* Mesh = Component && !Cast<UInstancedStaticMeshComponent>(Component) ? Component->GetStaticMesh().Get() : nullptr;
			if (!Mesh || !Mesh->GetMeshDescription(0))
			{
				continue;
			}
			const FTransform World = Component->GetComponentTransform();
			for (const FVector3f& Position : Mesh->GetMeshDescription(0)->GetVertexPositions().GetRawArray())
			{
				Probe.Vertices[Name].push_back(World.TransformPosition(FVector(Position)));
			}
			for (const UStaticMeshSocket* Socket : Mesh->Sockets)
			{
				if (Socket)
				{
					Probe.Sockets[Name].push_back((FTransform(Socket->RelativeRotation, Socket->RelativeLocation, Socket->RelativeScale) * World).GetLocation());
				}
			}
		}
		return Probe;
	}

	// Every point within 1e-4 of its size (and of 1 near the origin).
	static void TestSamePlaces(FAutomationTestBase& Test, const FString& What, const FLevelProbe& Before, const FLevelProbe& After)
	{
		auto Near = [](const FVector& A, const FVector& B) { return (A - B).Size() <= 1e-4 * FMath::Max(1.0, FMath::Max(A.Size(), B.Size())); };
		auto Compare = [&](const TCHAR* Kind, const std::map<std::wstring, std::vector<FVector>>& A, const std::map<std::wstring, std::vector<FVector>>& B)
		{
			Test.TestEqual(What + TEXT(": actors with ") + Kind, int32(A.size()), int32(B.size()));
			for (const auto& [Name, Points] : A)
			{
				const auto Found = B.find(Name);
				const FString Actor(Name);
				if (!Test.TestTrue(What + TEXT(": ") + Actor + TEXT(" still has its ") + Kind, Found != B.end() && Found->second.size() == Points.size()))
				{
					continue;
				}
				int32 Moved = 0;
				for (size_t Index = 0; Index < Points.size(); ++Index)
				{
					Moved += Near(Points[Index], Found->second[Index]) ? 0 : 1;
				}
				Test.TestEqual(What + TEXT(": ") + Actor + TEXT(" ") + Kind + TEXT(" that moved"), Moved, 0);
			}
		};
		Compare(TEXT("vertices"), Before.Vertices, After.Vertices);
		Compare(TEXT("sockets"), Before.Sockets, After.Sockets);
		for (const auto& [Name, Location] : Before.Locations)
		{
			if (Before.Vertices.count(Name) != 0)
			{
				continue;
			}
			const auto Found = After.Locations.find(Name);
			Test.TestTrue(What + TEXT(": ") + FString(Name) + TEXT(" is where it was"), Found != After.Locations.end() && Near(Location, Found->second));
		}
	}
};
