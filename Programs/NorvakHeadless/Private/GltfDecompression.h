#pragma once

#include <string>
#include <vector>
#include <tiny_gltf.h>
#include "GltfSchemaCheck.h"

namespace NorvakHeadless
{
	// Turns compressed and quantised geometry into plain glTF: EXT_meshopt_compression views are
	// decoded into their fallback buffers, KHR_draco_mesh_compression primitives get accessors
	// with the decoded vertices and indices, and KHR_mesh_quantization attributes become floats.
	// The extensions are removed from the document, so the level is written uncompressed; a line
	// for each goes to OutNotes. Every size is checked against the data before it is decoded.
	[[nodiscard]] bool DecodeCompressedGeometry(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError);
}
