#pragma once

#include <functional>
#include <string>
#include <vector>
#include <tiny_gltf.h>

// Where a save puts the document's bytes, which the JSON has to name.
struct FGltfJsonLayout
{
	// Indented by two spaces (a .gltf) rather than compact (a .glb).
	bool bPretty = false;
	// Where each of the model's buffers starts in the one binary blob.
	std::vector<size_t> BufferStarts;
	// The blob's size; 0 writes no buffer at all.
	size_t BlobSize = 0;
	// The blob's file name beside a .gltf; empty in a .glb, whose blob is its own chunk.
	std::string BinUri;
	// A relative image file name as the output's folder sees it.
	std::function<std::string(const std::string&)> RebaseImageUri;
};

namespace NorvakHeadless
{
	// The glTF JSON of a model as tinygltf 2.7.0 writes it, with what the glTF schema asks of it
	// mended on the way: no null property outside extras, no perspective zfar at or below 0, every
	// buffer view in the one blob, images without a file or buffer view as data uris. Keys are
	// sorted and numbers formatted as nlohmann's dump() does, so the text is the same byte for
	// byte. Fails (OutText unspecified) on a string that is not UTF-8.
	bool WriteGltfJson(const tinygltf::Model& Model, const FGltfJsonLayout& Layout, std::string& OutText);
}
