#pragma once

#include <cstring>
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

	// Float elements of an accessor, read in place when they are plain floats in their buffer
	// (the common case: nothing is copied), else converted once by ReadAccessorFloats.
	class FGltfFloatView
	{
	public:
		[[nodiscard]] bool Read(const tinygltf::Model& Model, int32 AccessorIndex, std::string& OutError);

		size_t Num() const { return Count; }
		int32 GetComponents() const { return Components; }
		// Copies element Index's GetComponents() floats to Out.
		void Get(size_t Index, float* Out) const { std::memcpy(Out, Data + Index * Stride, sizeof(float) * size_t(Components)); }

	private:
		std::vector<float> Converted;
		const unsigned char* Data = nullptr;
		size_t Stride = 0;
		size_t Count = 0;
		int32 Components = 0;
	};

	// Unsigned integer scalars (indices).
	[[nodiscard]] bool ReadAccessorIndices(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<uint32>& OutIndices,
		std::string& OutError);
}
