#pragma once

#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>
#include "GltfDocument.h"

namespace NorvakHeadless
{
	// Builds the model from a checked glTF tree exactly as tinygltf 2.7.0's parser builds it from
	// the same JSON (image loader keeping bytes, no original JSON stored), with the buffers' bytes
	// already read (moved in, one per buffer) and the buffers' and images' uris as written. Fails
	// with tinygltf's own message where tinygltf would; warnings one per line as tinygltf words
	// them.
	bool BuildGltfModel(const nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, tinygltf::Model& OutModel,
		std::vector<std::string>& OutWarnings, std::string& OutError);

	// The step that turns the checked tree and the buffers' bytes into the model.
	using FGltfModelBuilder = bool (*)(const nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, tinygltf::Model& OutModel,
		std::vector<std::string>& OutWarnings, std::string& OutError);

	// LoadGltfDocument with another builder in place of BuildGltfModel, for comparing the two.
	FHeadlessResult LoadGltfDocumentWith(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options, FGltfModelBuilder Builder);
}
