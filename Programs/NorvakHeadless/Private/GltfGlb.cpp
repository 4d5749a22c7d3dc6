/*
 * Finds the JSON and BIN chunks of a GLB held in memory by walking its chunk headers. Nothing is
 * copied: the results point into the caller's data, which must outlive them. Each length is
 * checked against the file before anything behind it is read, and the first mismatch ends the walk
 * with a reason.
 */
#include "GltfGlb.h"

#include <cstdint>
#include <cstring>
#include "CheckedMath.h"

namespace NorvakHeadless
{
	namespace
	{
		constexpr uint32_t ChunkJson = 0x4E4F534Au;
		constexpr uint32_t ChunkBin = 0x004E4942u;
		constexpr size_t HeaderSize = 12;
		constexpr size_t ChunkHeaderSize = 8;

		uint32_t ReadUint32(const unsigned char* Data)
		{
			uint32_t Value;
			// memcpy works at any alignment. The value is taken in the machine's own byte order,
			// so this relies on a little-endian host.
			std::memcpy(&Value, Data, sizeof(Value));
			return Value;
		}
	}

	bool ReadGlbChunks(const unsigned char* Data, size_t Size, FGlbChunks& OutChunks, std::string& OutReason)
	{
		OutChunks = FGlbChunks();
		if (Size < HeaderSize + ChunkHeaderSize)
		{
			OutReason = "GLB header: the file has " + std::to_string(Size) + " bytes, too few for a header and a chunk";
			return false;
		}
		const uint32_t Version = ReadUint32(Data + 4);
		const uint32_t Length = ReadUint32(Data + 8);
		if (Version != 2)
		{
			OutReason = "GLB header: version " + std::to_string(Version) + ", not 2";
			return false;
		}
		// Also refuses bytes after the declared end. From here on Length bounds all reads.
		if (Length != Size)
		{
			OutReason = "GLB header: length " + std::to_string(Length) + " is not the file's " + std::to_string(Size) + " bytes";
			return false;
		}
		// Chunks one after another up to the length; unknown kinds are skipped as the format says.
		size_t Offset = HeaderSize;
		// Each pass moves on by at least the 8 header bytes, so empty chunks cannot stall it.
		for (int32_t Chunk = 0; Offset < Length; ++Chunk)
		{
			if (!IsRangeInside(Offset, ChunkHeaderSize, Length))
			{
				OutReason = "GLB chunk " + std::to_string(Chunk) + ": its header is cut off";
				return false;
			}
			const size_t ChunkLength = ReadUint32(Data + Offset);
			const uint32_t Type = ReadUint32(Data + Offset + 4);
			const size_t Start = Offset + ChunkHeaderSize;
			if (!IsRangeInside(Start, ChunkLength, Length))
			{
				OutReason = "GLB chunk " + std::to_string(Chunk) + ": length " + std::to_string(ChunkLength) + " reaches past the end of the file";
				return false;
			}
			if (Chunk == 0)
			{
				if (Type != ChunkJson)
				{
					OutReason = "GLB chunk 0 is not JSON";
					return false;
				}
				// Padding is spaces by the format; some writers pad with zeros, which are no JSON.
				OutChunks.Json = Data + Start;
				OutChunks.JsonSize = ChunkLength;
				// A chunk holding "{}" and two zeros shrinks from 4 bytes to 2.
				while (OutChunks.JsonSize > 0 && OutChunks.Json[OutChunks.JsonSize - 1] == 0)
				{
					--OutChunks.JsonSize;
				}
			}
			else if (Chunk == 1 && Type == ChunkBin)
			{
				OutChunks.Bin = Data + Start;
				OutChunks.BinSize = ChunkLength;
			}
			else if (Type == ChunkJson || Type == ChunkBin)
			{
				OutReason = "GLB chunk " + std::to_string(Chunk) + ": a second JSON or BIN chunk";
				return false;
			}
			// Uses the stored length, not the trimmed JsonSize: a 20-byte chunk at offset 12 puts
			// the next header at 40.
			Offset = Start + ChunkLength;
		}
		return true;
	}
}
