#pragma once

#include <map>
#include <string>
#include <vector>
#include "CoreMinimal.h"

class AActor;
class UStaticMesh;
class UWorld;

// What one polygon group of an imported mesh came from, so that a changed mesh is written back
// with the same primitives: the same material, the same kinds of vertex data, the same extras.
struct FGltfPrimitiveRecord
{
	int32 Primitive = INDEX_NONE;
	int32 Material = -1;
	bool bNormals = false;
	bool bTangents = false;
	bool bColors = false;
	int32 NumUVs = 0;
};

// One collision element and the node it came from.
struct FGltfCollisionRecord
{
	int32 Node = INDEX_NONE;
	// 'B' box, 'S' sphere, 'C' capsule, 'X' convex, as the name prefix says.
	char Kind = 'X';
	int32 ElementIndex = INDEX_NONE;
};

// An imported glTF mesh and everything that became part of its asset.
struct FGltfMeshRecord
{
	UStaticMesh* Asset = nullptr;
	// glTF meshes of LOD 0, 1, ... (LOD 0 is the mesh the nodes name).
	std::vector<int32> LodMeshes;
	std::vector<std::vector<FGltfPrimitiveRecord>> LodPrimitives;
	// The node whose children the asset's sockets and collision were, and those children.
	int32 HostNode = INDEX_NONE;
	std::vector<int32> SocketNodes;
	std::vector<FGltfCollisionRecord> Collision;
	// FingerprintAsset of the asset as imported.
	uint64 Fingerprint = 0;
};

// How a level in the document maps onto the editor world. The importer fills it; the exporter
// reads the world through it and writes what changed back into the document.
struct FGltfLevel
{
	UWorld* World = nullptr;
	FString LevelName;

	// Per glTF node: the actor it became (null for nodes that are no actor), and the relative
	// transform it was given, to tell later whether anything moved it.
	std::vector<AActor*> NodeActors;
	std::vector<FTransform> ImportedTransforms;
	// Nodes left exactly as they are: skinned, morphed, animated, sheared, or below such a node.
	std::vector<bool> FrozenNodes;
	// Per frozen node: the node that froze it (itself or an ancestor) and why ("skinned",
	// "sheared" ...); INDEX_NONE and null for the others.
	std::vector<int32> FreezeRoots;
	std::vector<const TCHAR*> FreezeReasons;
	// Nodes that are part of a mesh asset (sockets, collision, MSFT_lod levels).
	std::vector<bool> ConventionNodes;

	std::vector<FGltfMeshRecord> Meshes;
	std::map<const UStaticMesh*, int32> MeshOfAsset;
	// Material slot name -> glTF material index.
	std::map<std::wstring, int32> MaterialOfSlot;

	int32 FindMeshRecord(const UStaticMesh* Asset) const
	{
		const auto Found = MeshOfAsset.find(Asset);
		return Found == MeshOfAsset.end() ? INDEX_NONE : Found->second;
	}
};
