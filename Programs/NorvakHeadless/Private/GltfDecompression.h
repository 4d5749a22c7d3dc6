#pragma once

#include <string>
#include <vector>
#include <tiny_gltf.h>
#include "GltfSchemaCheck.h"

namespace NorvakHeadless
{
	// Compressed geometry made plain, on the JSON and the bytes of its buffers before the glTF
	// library reads them: EXT_meshopt_compression views are decoded into their fallback buffers,
	// KHR_draco_mesh_compression primitives get accessors of decoded vertices and indices in a new
	// buffer. The extensions are removed, so the level is written uncompressed; a line for each
	// goes to OutNotes. Every size is checked against the bytes before anything is decoded.
	[[nodiscard]] bool DecodeCompressedBuffers(nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, std::vector<std::string>& OutNotes,
		FGltfSchemaError& OutError);

	// KHR_mesh_quantization attributes made floats (with min and max as decoded), the extension
	// removed.
	[[nodiscard]] bool DequantizeGeometry(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError);
}
