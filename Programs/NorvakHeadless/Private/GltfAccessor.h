#pragma once

#include <string>
#include <vector>
#include <tiny_gltf.h>
#include "CoreMinimal.h"

// Reading accessor data with every range checked: files are untrusted, and a bad offset must be
// an error naming the accessor, never a read past a buffer.
namespace NorvakHeadless
{
	// Components of the accessor's type (VEC3 -> 3), or 0 for an unknown type.
	int32 GetComponentCount(int32 Type);

	// Element values as floats, normalised integers mapped to [0, 1] or [-1, 1]; sparse values
	// applied. OutComponents tells how many floats each element has.
	[[nodiscard]] bool ReadAccessorFloats(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<float>& OutValues,
		int32& OutComponents, std::string& OutError);

	// Unsigned integer scalars (indices).
	[[nodiscard]] bool ReadAccessorIndices(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<uint32>& OutIndices,
		std::string& OutError);
}
