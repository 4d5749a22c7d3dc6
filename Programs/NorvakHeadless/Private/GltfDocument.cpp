#include "GltfDocument.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "Containers/StringConv.h"
#include "HeadlessParallel.h"

namespace NorvakHeadless
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			return UE::String::FromUtf8(Utf8.c_str(), static_cast<int32>(Utf8.size()));
		}
	}

	std::string EncodeBase64(const std::vector<unsigned char>& Bytes)
	{
		static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
		std::string Out;
		Out.reserve((Bytes.size() + 2) / 3 * 4);
		size_t Index = 0;
		for (; Index + 2 < Bytes.size(); Index += 3)
		{
			const uint32 Triple = (uint32(Bytes[Index]) << 16) | (uint32(Bytes[Index + 1]) << 8) | uint32(Bytes[Index + 2]);
			Out += Alphabet[(Triple >> 18) & 63];
			Out += Alphabet[(Triple >> 12) & 63];
			Out += Alphabet[(Triple >> 6) & 63];
			Out += Alphabet[Triple & 63];
		}
		if (Index < Bytes.size())
		{
			const bool bTwo = Index + 1 < Bytes.size();
			const uint32 Triple = (uint32(Bytes[Index]) << 16) | (bTwo ? uint32(Bytes[Index + 1]) << 8 : 0);
			Out += Alphabet[(Triple >> 18) & 63];
			Out += Alphabet[(Triple >> 12) & 63];
			Out += bTwo ? Alphabet[(Triple >> 6) & 63] : '=';
			Out += '=';
		}
		return Out;
	}

	namespace
	{
		bool WriteKeptImage(const std::string*, const std::string*, const tinygltf::Image* Image, bool,
			std::string* OutUri, void*)
		{
			if (!Image->uri.empty() || Image->bufferView >= 0)
			{
				return false;
			}
			*OutUri = "data:" + (Image->mimeType.empty() ? std::string("application/octet-stream") : Image->mimeType) + ";base64," + EncodeBase64(Image->image);
			return true;
		}

		std::string MakeTemporaryPath(const std::filesystem::path& Target)
		{
			return (Target.parent_path() / ("." + Target.filename().string() + ".tmp" + std::to_string(getpid()))).string();
		}

		// Rebase a relative image file name from the input's folder to the output's.
		std::string RebaseUri(const std::string& Uri, const std::filesystem::path& FromDir, const std::filesystem::path& ToDir)
		{
			if (Uri.rfind("data:", 0) == 0 || Uri.find("://") != std::string::npos || Uri.find('%') != std::string::npos)
			{
				return Uri;
			}
			const std::filesystem::path UriPath(Uri);
			if (UriPath.is_absolute())
			{
				return Uri;
			}
			std::error_code Error;
			const std::filesystem::path From = std::filesystem::weakly_canonical(FromDir, Error);
			const std::filesystem::path To = std::filesystem::weakly_canonical(ToDir, Error);
			if (Error || From == To)
			{
				return Uri;
			}
			const std::filesystem::path Rebased = std::filesystem::relative(From / UriPath, To, Error);
			return Error || Rebased.empty() ? Uri : Rebased.generic_string();
		}

		constexpr size_t BinaryAlignment = 16;

		// Bytes that go to one place in a file.
		struct FFileSegment
		{
			size_t Offset;
			const unsigned char* Data;
			size_t Size;
		};

		enum class EFileWrite
		{
			Done,
			NotCreated,
			Incomplete,
		};

		// Writes a file of Size bytes: the segments at their offsets, zeros in between. A large
		// file has its blocks reserved and is filled through a mapping by several threads, which
		// is several times faster than one thread copying it into the page cache with write().
		EFileWrite WriteFileAt(const std::string& Path, size_t Size, const std::vector<FFileSegment>& Segments)
		{
			const int File = open(Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
			if (File < 0)
			{
				return EFileWrite::NotCreated;
			}
			// Written with pwrite by four threads, piece by piece: the bytes go straight to the
			// page cache, where a mapping of the file would count every written page as the
			// program's own memory until it is unmapped.
			constexpr size_t PieceSize = size_t(4) << 20;
			struct FPiece { size_t Offset; const unsigned char* Data; size_t Size; };
			std::vector<FPiece> Pieces;
			for (const FFileSegment& Segment : Segments)
			{
				for (size_t Done = 0; Done < Segment.Size; Done += PieceSize)
				{
					Pieces.push_back({Segment.Offset + Done, Segment.Data + Done, std::min(PieceSize, Segment.Size - Done)});
				}
			}
			// The gaps between segments read as zeros.
			std::atomic<bool> bWritten{ftruncate(File, off_t(Size)) == 0};
			NorvakHeadless::ParallelFor(int32(Pieces.size()), [&](int32 Index)
			{
				const FPiece& Piece = Pieces[size_t(Index)];
				for (size_t Done = 0; bWritten && Done < Piece.Size;)
				{
					const ssize_t Count = pwrite(File, Piece.Data + Done, Piece.Size - Done, off_t(Piece.Offset + Done));
					if (Count < 0 && errno == EINTR)
					{
						continue;
					}
					if (Count <= 0)
					{
						bWritten = false;
						break;
					}
					Done += size_t(Count);
				}
			}, 4);
			const bool bClosed = close(File) == 0;
			return bWritten && bClosed ? EFileWrite::Done : EFileWrite::Incomplete;
		}

		size_t AlignUp(size_t Value, size_t Alignment)
		{
			return (Value + Alignment - 1) / Alignment * Alignment;
		}
	}

	bool HasExtension(const std::string& Path, const char* Extension)
	{
		std::string Ext = std::filesystem::path(Path).extension().string();
		for (char& C : Ext)
		{
			C = static_cast<char>(tolower(static_cast<unsigned char>(C)));
		}
		return Ext == Extension;
	}

	FHeadlessResult SaveGltfDocument(FGltfDocument& Document, const std::string& Path)
	{
		const FString FileName = ToFString(Path);
		const std::filesystem::path Target = std::filesystem::absolute(Path);
		const bool bBinary = HasExtension(Path, ".glb");
		tinygltf::Model& Model = Document.Model;

		// The JSON comes from tinygltf without the buffers' bytes; the buffers are laid out here.
		std::vector<std::vector<unsigned char>> BufferData(Model.buffers.size());
		for (size_t Index = 0; Index < Model.buffers.size(); ++Index)
		{
			BufferData[Index].swap(Model.buffers[Index].data);
		}
		std::ostringstream JsonStream;
		tinygltf::TinyGLTF Writer;
		Writer.SetImageWriter(&WriteKeptImage, nullptr);
		const bool bSerialized = Writer.WriteGltfSceneToStream(&Model, JsonStream, false, false);
		for (size_t Index = 0; Index < Model.buffers.size(); ++Index)
		{
			BufferData[Index].swap(Model.buffers[Index].data);
		}
		if (!bSerialized)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + TEXT(": the level could not be serialised"));
		}

		nlohmann::json Json = nlohmann::json::parse(JsonStream.str(), nullptr, false);
		if (Json.is_discarded())
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + TEXT(": the level could not be serialised"));
		}

		std::vector<size_t> BufferStart(Model.buffers.size());
		size_t BlobSize = 0;
		for (size_t Index = 0; Index < Model.buffers.size(); ++Index)
		{
			BlobSize = AlignUp(BlobSize, BinaryAlignment);
			BufferStart[Index] = BlobSize;
			BlobSize += Model.buffers[Index].data.size();
		}
		if (Json.contains("bufferViews"))
		{
			for (nlohmann::json& View : Json["bufferViews"])
			{
				const size_t Buffer = View.value("buffer", size_t(0));
				const size_t Offset = View.value("byteOffset", size_t(0)) + (Buffer < BufferStart.size() ? BufferStart[Buffer] : 0);
				View["buffer"] = 0;
				if (Offset > 0)
				{
					View["byteOffset"] = Offset;
				}
			}
		}
		const std::filesystem::path BinPath = Target.parent_path() / (Target.stem().string() + ".bin");
		if (Model.buffers.empty())
		{
			Json.erase("buffers");
		}
		else
		{
			nlohmann::json Buffer = {{"byteLength", BlobSize}};
			if (!bBinary)
			{
				Buffer["uri"] = BinPath.filename().string();
			}
			Json["buffers"] = nlohmann::json::array({Buffer});
		}
		if (Json.contains("images"))
		{
			const std::filesystem::path FromDir = std::filesystem::absolute(Document.SourcePath).parent_path();
			for (nlohmann::json& Image : Json["images"])
			{
				if (Image.contains("uri") && Image["uri"].is_string())
				{
					Image["uri"] = RebaseUri(Image["uri"].get<std::string>(), FromDir, Target.parent_path());
				}
			}
		}

		// Every buffer at its place in the one binary blob, starting at BlobStart in the file.
		auto AddBlob = [&Model](std::vector<FFileSegment>& Segments, size_t BlobStart)
		{
			size_t Offset = BlobStart;
			for (const tinygltf::Buffer& Buffer : Model.buffers)
			{
				Offset = BlobStart + AlignUp(Offset - BlobStart, BinaryAlignment);
				Segments.push_back({Offset, Buffer.data.data(), Buffer.data.size()});
				Offset += Buffer.data.size();
			}
		};

		const std::string TempPath = MakeTemporaryPath(Target);
		std::string TempBinPath;
		{
			std::vector<FFileSegment> Segments;
			std::string JsonText;
			uint32 Header[5] = {};
			uint32 ChunkHeader[2] = {};
			size_t FileSize = 0;
			if (bBinary)
			{
				JsonText = Json.dump();
				JsonText.append(AlignUp(JsonText.size(), 4) - JsonText.size(), ' ');
				const uint32 BinLength = static_cast<uint32>(AlignUp(BlobSize, 4));
				const bool bHasBin = !Model.buffers.empty();
				const uint32 TotalLength = 12 + 8 + static_cast<uint32>(JsonText.size()) + (bHasBin ? 8 + BinLength : 0);
				const uint32 Values[5] = {0x46546C67u, 2u, TotalLength, static_cast<uint32>(JsonText.size()), 0x4E4F534Au};
				std::memcpy(Header, Values, sizeof(Header));
				Segments.push_back({0, reinterpret_cast<const unsigned char*>(Header), sizeof(Header)});
				Segments.push_back({sizeof(Header), reinterpret_cast<const unsigned char*>(JsonText.data()), JsonText.size()});
				if (bHasBin)
				{
					ChunkHeader[0] = BinLength;
					ChunkHeader[1] = 0x004E4942u;
					const size_t ChunkStart = sizeof(Header) + JsonText.size();
					Segments.push_back({ChunkStart, reinterpret_cast<const unsigned char*>(ChunkHeader), sizeof(ChunkHeader)});
					AddBlob(Segments, ChunkStart + sizeof(ChunkHeader));
				}
				FileSize = TotalLength;
			}
			else
			{
				JsonText = Json.dump(2) + '\n';
				Segments.push_back({0, reinterpret_cast<const unsigned char*>(JsonText.data()), JsonText.size()});
				FileSize = JsonText.size();
			}
			if (const EFileWrite Written = WriteFileAt(TempPath, FileSize, Segments); Written != EFileWrite::Done)
			{
				std::remove(TempPath.c_str());
				return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + (Written == EFileWrite::NotCreated
					? TEXT(": cannot create a file in its folder") : TEXT(": the write did not complete")));
			}
		}
		if (!bBinary && !Model.buffers.empty())
		{
			TempBinPath = MakeTemporaryPath(BinPath);
			std::vector<FFileSegment> Segments;
			AddBlob(Segments, 0);
			if (WriteFileAt(TempBinPath, BlobSize, Segments) != EFileWrite::Done)
			{
				std::remove(TempBinPath.c_str());
				std::remove(TempPath.c_str());
				return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, ToFString(BinPath.string()) + TEXT(": cannot be written"));
			}
		}

		// The binary first: a level file never names a buffer that is not complete.
		std::error_code Error;
		if (!TempBinPath.empty())
		{
			std::filesystem::rename(TempBinPath, BinPath, Error);
			if (Error)
			{
				std::remove(TempBinPath.c_str());
				std::remove(TempPath.c_str());
				return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, ToFString(BinPath.string()) + TEXT(": ") + ToFString(Error.message()));
			}
		}
		std::filesystem::rename(TempPath, Target, Error);
		if (Error)
		{
			std::remove(TempPath.c_str());
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + TEXT(": ") + ToFString(Error.message()));
		}
		return FHeadlessResult::Ok();
	}
}
