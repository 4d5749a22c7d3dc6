#pragma once

#include "GltfDocument.h"
#include "GltfLevel.h"

namespace NorvakHeadless
{
	// Writes the world back into the document it was imported from. Nodes whose actors did not
	// move keep their transform as written (a matrix stays a matrix); meshes whose assets did not
	// change keep their accessors, so their bytes are written back as they were read. Changed
	// assets get new accessors in a buffer of their own; new assets (the "_Baked" duplicates)
	// become new meshes with their names; sockets and collision go back under their naming
	// conventions as children of a node that uses the asset. Frozen nodes below a node that moved
	// get a parent node that keeps them where they were.
	void ExportGltfLevel(const FGltfLevel& Level, FGltfDocument& Document, TArray<FString>& OutWarnings);
}
