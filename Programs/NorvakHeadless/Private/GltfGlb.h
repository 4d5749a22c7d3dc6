#pragma once

#include <cstddef>
#include <string>

// The chunks of a binary glTF (.glb), found with every length checked against the file.
namespace NorvakHeadless
{
	struct FGlbChunks
	{
		const unsigned char* Json = nullptr;
		size_t JsonSize = 0;
		// The BIN chunk, if there is one.
		const unsigned char* Bin = nullptr;
		size_t BinSize = 0;
	};

	// Data, Size: the whole file, which starts with "glTF".
	[[nodiscard]] bool ReadGlbChunks(const unsigned char* Data, size_t Size, FGlbChunks& OutChunks, std::string& OutReason);
}
