#pragma once

#include <vector>
#include <tiny_gltf.h>

namespace NorvakHeadless
{
	// The accessors that something in the document refers to: primitives (and their morph
	// targets), skins, animation samplers and EXT_mesh_gpu_instancing attributes.
	std::vector<bool> FindUsedAccessors(const tinygltf::Model& Model);

	// Drops the accessors that were in use before (WasUsed) and are not now, the buffer views
	// only they read, and their bytes; every index into the accessor and buffer view lists is
	// renumbered. Anything unused from the start stays, so a document that did not change keeps
	// every accessor. Does nothing (and returns false) when the document uses an extension that
	// could name accessors or buffer views in ways this does not know.
	bool DropOrphanedAccessors(tinygltf::Model& Model, const std::vector<bool>& WasUsed);
}
