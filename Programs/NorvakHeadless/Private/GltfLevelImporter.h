#pragma once

#include "GltfDocument.h"
#include "GltfLevel.h"

namespace NorvakHeadless
{
	// Builds the level in the editor world: every node of the default scene an actor (names kept,
	// hierarchy as attachment), every mesh those nodes use a static mesh asset in
	// "/Game/<Level>/<Mesh>", primitives as polygon groups, MSFT_lod levels as LODs,
	// EXT_mesh_gpu_instancing as instanced components, SOCKET_ children as sockets and UBX_, USP_,
	// UCP_ and UCX_ children as simple collision of their parent's mesh. Skinned, morphed and
	// animated nodes (and everything below them) stay in the document only. Warnings (a sheared
	// matrix, by node name) go to OutWarnings.
	FHeadlessResult ImportGltfLevel(const FGltfDocument& Document, UWorld* World, const FString& LevelName, FGltfLevel& OutLevel,
		TArray<FString>& OutWarnings);
}
