#include "GltfDocument.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/uio.h>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>
#include <unistd.h>
#include "Containers/StringConv.h"
#include "FileReplacement.h"
#include "GltfJsonWriter.h"
#include "GltfUri.h"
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

		// A file from this size on has its pages made on this many threads at most before it is written.
		constexpr size_t MinPreparedFileSize = size_t(8) << 20;
		constexpr size_t PreparedBytesPerThread = size_t(4) << 20;
		constexpr size_t MaxPreparingThreads = 4;

		// Reads [Begin, End) of a file whose blocks were reserved, as zeros, which puts its pages
		// in the page cache. Stops early when asked to; returns where it got to.
		size_t ReadReservedPages(int File, size_t Begin, size_t End, const std::atomic<bool>* Stop = nullptr, std::atomic<size_t>* Progress = nullptr)
		{
			constexpr size_t ChunkSize = size_t(256) << 10;
			std::vector<unsigned char> Chunk(ChunkSize);
			size_t Offset = Begin;
			while (Offset < End && !(Stop && Stop->load(std::memory_order_relaxed)))
			{
				const ssize_t Count = pread(File, Chunk.data(), std::min(ChunkSize, End - Offset), off_t(Offset));
				if (Count <= 0 && !(Count < 0 && errno == EINTR))
				{
					break;
				}
				Offset += Count > 0 ? size_t(Count) : 0;
				if (Progress)
				{
					Progress->store(Offset, std::memory_order_release);
				}
			}
			return Offset;
		}

		// The kernel can take as long to hand out a fresh page-cache page as to copy into it, and
		// a file's one writer gets them one at a time. So a large new file's blocks from Ready on
		// are reserved and read back (as zeros) on a few threads first, which puts its pages in
		// the cache; the write then only copies. Best effort: a file system without reservations
		// is written as it is, and nothing here changes what the file holds.
		void PreparePageCache(int File, size_t Ready, size_t Size)
		{
			if (Size <= Ready || Size - Ready < MinPreparedFileSize || fallocate(File, 0, off_t(Ready), off_t(Size - Ready)) != 0)
			{
				return;
			}
			const size_t NumSlices = std::clamp<size_t>((Size - Ready) / PreparedBytesPerThread, 1, MaxPreparingThreads);
			const size_t Slice = ((Size - Ready) / NumSlices + 4095) / 4096 * 4096;
			ParallelFor(int32(NumSlices), [File, Ready, Size, Slice](int32 Index)
			{
				const size_t Begin = Ready + size_t(Index) * Slice;
				ReadReservedPages(File, std::min(Begin, Size), std::min(Size, Begin + Slice));
			});
		}

		// Writes Size bytes into an open file whose first Ready bytes have their pages in the cache,
		// and closes it: the segments at their offsets, zeros in between. The bytes go to the page
		// cache with pwrite, where a mapping of the file would count every written page as the
		// program's own memory until it is unmapped. One thread: a file takes one writer at a
		// time, and more threads only spin on its lock. A level of many small meshes has tens of
		// thousands of segments, so runs of them go in one call each, gaps of alignment padding
		// included.
		EFileWrite WriteOpenFileAt(int File, size_t Ready, size_t Size, const std::vector<FFileSegment>& Segments)
		{
			PreparePageCache(File, Ready, Size);
			// The gaps between segments read as zeros.
			bool bWritten = ftruncate(File, off_t(Size)) == 0;
			constexpr size_t PieceSize = size_t(4) << 20;
			static const unsigned char Zeros[BinaryAlignment] = {};
			std::vector<iovec> Run;
			size_t RunOffset = 0;
			size_t RunSize = 0;
			// Writes the run, resuming after a short write where it stopped.
			auto WriteRun = [&]()
			{
				size_t First = 0;
				while (bWritten && First < Run.size())
				{
					const ssize_t Count = pwritev(File, Run.data() + First, int(std::min<size_t>(Run.size() - First, IOV_MAX)), off_t(RunOffset));
					if (Count < 0 && errno == EINTR)
					{
						continue;
					}
					bWritten = Count > 0;
					size_t Left = bWritten ? size_t(Count) : 0;
					RunOffset += Left;
					for (; Left > 0 && Left >= Run[First].iov_len; ++First)
					{
						Left -= Run[First].iov_len;
					}
					if (Left > 0)
					{
						Run[First].iov_base = static_cast<unsigned char*>(Run[First].iov_base) + Left;
						Run[First].iov_len -= Left;
					}
				}
				Run.clear();
				RunSize = 0;
			};
			for (const FFileSegment& Segment : Segments)
			{
				for (size_t Done = 0; bWritten && Done < Segment.Size;)
				{
					const size_t Offset = Segment.Offset + Done;
					const size_t RunEnd = RunOffset + RunSize;
					const bool bJoins = !Run.empty() && Offset >= RunEnd && Offset - RunEnd < BinaryAlignment;
					if (!bJoins || RunSize >= PieceSize || Run.size() + 2 > size_t(IOV_MAX))
					{
						WriteRun();
						RunOffset = Offset;
					}
					else if (Offset > RunEnd)
					{
						Run.push_back({const_cast<unsigned char*>(Zeros), Offset - RunEnd});
						RunSize += Offset - RunEnd;
					}
					const size_t Piece = std::min(PieceSize, Segment.Size - Done);
					Run.push_back({const_cast<unsigned char*>(Segment.Data + Done), Piece});
					RunSize += Piece;
					Done += Piece;
				}
			}
			WriteRun();
			const bool bClosed = close(File) == 0;
			return bWritten && bClosed ? EFileWrite::Done : EFileWrite::Incomplete;
		}

		EFileWrite WriteFileAt(const std::string& Path, size_t Size, const std::vector<FFileSegment>& Segments)
		{
			const int File = open(Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
			if (File < 0)
			{
				return EFileWrite::NotCreated;
			}
			return WriteOpenFileAt(File, 0, Size, Segments);
		}

		size_t AlignUp(size_t Value, size_t Alignment)
		{
			return (Value + Alignment - 1) / Alignment * Alignment;
		}

		// The files a level is made of: the level file, then its external buffers, then its images.
		struct FInputFiles
		{
			std::vector<std::string> Paths;
			size_t NumBuffers = 0;
		};

		FInputFiles FindInputFiles(const FGltfDocument& Document)
		{
			FInputFiles Files;
			const std::filesystem::path Source = std::filesystem::absolute(Document.SourcePath);
			Files.Paths.push_back(Source.string());
			// The reader has refused what it would not read; what it allowed counts here.
			auto AddUri = [&Files, &Source](const std::string& Uri)
			{
				std::string Path;
				std::string Reason;
				if (!Uri.empty() && Uri.rfind("data:", 0) != 0 && ResolveFileUri(Source.parent_path().string(), Uri, true, Path, Reason))
				{
					Files.Paths.push_back(std::filesystem::absolute(Path).lexically_normal().string());
				}
			};
			for (const tinygltf::Buffer& Buffer : Document.Model.buffers)
			{
				AddUri(Buffer.uri);
			}
			Files.NumBuffers = Files.Paths.size() - 1;
			for (const tinygltf::Image& Image : Document.Model.images)
			{
				AddUri(Image.uri);
			}
			return Files;
		}

		// What a save writes: the .bin beside a .gltf, and, written in place, the input's old
		// buffers that the new level no longer names (removed once it is in place).
		struct FOutputFiles
		{
			std::string Bin;
			std::vector<std::string> StaleBuffers;
		};

		// A buffer file of the name a save gives them: "<level>.bin" or "<level>-<n>.bin".
		bool IsOwnBufferName(const std::filesystem::path& File, const std::filesystem::path& Level)
		{
			const std::string Name = File.filename().string();
			const std::string Stem = Level.stem().string();
			if (File.parent_path() != Level.parent_path() || Name.size() < Stem.size() + 4 || Name.compare(0, Stem.size(), Stem) != 0
				|| Name.compare(Name.size() - 4, 4, ".bin") != 0)
			{
				return false;
			}
			const std::string Middle = Name.substr(Stem.size(), Name.size() - Stem.size() - 4);
			return Middle.empty() || (Middle.size() > 1 && Middle[0] == '-' && Middle.find_first_not_of("0123456789", 1) == std::string::npos);
		}

		FHeadlessResult ChooseOutputFiles(const FGltfDocument& Document, const std::string& Path, FOutputFiles& OutFiles)
		{
			const std::filesystem::path Target = std::filesystem::absolute(Path).lexically_normal();
			const FInputFiles Inputs = FindInputFiles(Document);
			const bool bInPlace = IsSameFile(Target.string(), Inputs.Paths[0]);
			auto FindInputFile = [&Inputs](const std::string& File, size_t First) -> const std::string*
			{
				for (size_t Index = First; Index < Inputs.Paths.size(); ++Index)
				{
					if (IsSameFile(File, Inputs.Paths[Index]))
					{
						return &Inputs.Paths[Index];
					}
				}
				return nullptr;
			};
			auto Refuse = [](const std::string& File, const std::string& Used)
			{
				const FString Detail = ToFString(File) + (File == Used ? FString() : TEXT(" (") + ToFString(Used) + TEXT(")"));
				return FHeadlessResult::Fail(EHeadlessFailure::OutputReplacesInputFile, Detail + TEXT(" is part of the input"));
			};
			if (const std::string* Used = FindInputFile(Target.string(), bInPlace ? 1 : 0))
			{
				return Refuse(Target.string(), *Used);
			}
			// In place, the new buffer takes a name the input does not use, so that until the new
			// level file is in place, the old one still has its buffer.
			std::filesystem::path Bin = Target.parent_path() / (Target.stem().string() + ".bin");
			for (int32 Suffix = 1; !HasExtension(Path, ".glb"); ++Suffix)
			{
				const std::string* Used = FindInputFile(Bin.string(), 0);
				if (!Used)
				{
					break;
				}
				if (!bInPlace)
				{
					return Refuse(Bin.string(), *Used);
				}
				Bin = Target.parent_path() / (Target.stem().string() + "-" + std::to_string(Suffix) + ".bin");
			}
			OutFiles.Bin = Bin.string();
			for (size_t Index = 1; bInPlace && Index <= Inputs.NumBuffers; ++Index)
			{
				const std::filesystem::path Old(Inputs.Paths[Index]);
				if (IsOwnBufferName(Old, Target) && !IsSameFile(Old.string(), OutFiles.Bin))
				{
					OutFiles.StaleBuffers.push_back(Old.string());
				}
			}
			return FHeadlessResult::Ok();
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

	FHeadlessResult CheckOutputFiles(const FGltfDocument& Document, const std::string& Path)
	{
		FOutputFiles Files;
		return ChooseOutputFiles(Document, Path, Files);
	}

	size_t EstimateSavedSize(const FGltfDocument& Document, size_t InputSize, bool bSharedMeshesDuplicated)
	{
		const tinygltf::Model& Model = Document.Model;
		auto Add = [](size_t A, size_t B) { return A > SIZE_MAX - B ? SIZE_MAX : A + B; };
		size_t Estimate = InputSize;
		if (bSharedMeshesDuplicated)
		{
			std::vector<size_t> Users(Model.meshes.size(), 0);
			for (const tinygltf::Node& Node : Model.nodes)
			{
				if (Node.mesh >= 0 && size_t(Node.mesh) < Users.size())
				{
					++Users[size_t(Node.mesh)];
				}
			}
			auto AccessorBytes = [&Model](int Accessor) -> size_t
			{
				if (Accessor < 0 || size_t(Accessor) >= Model.accessors.size())
				{
					return 0;
				}
				const int View = Model.accessors[size_t(Accessor)].bufferView;
				return View >= 0 && size_t(View) < Model.bufferViews.size() ? Model.bufferViews[size_t(View)].byteLength : 0;
			};
			for (size_t Mesh = 0; Mesh < Model.meshes.size(); ++Mesh)
			{
				if (Users[Mesh] < 2)
				{
					continue;
				}
				size_t Bytes = 0;
				for (const tinygltf::Primitive& Primitive : Model.meshes[Mesh].primitives)
				{
					for (const auto& [Name, Accessor] : Primitive.attributes)
					{
						Bytes = Add(Bytes, AccessorBytes(Accessor));
					}
					Bytes = Add(Bytes, AccessorBytes(Primitive.indices));
				}
				const size_t Copies = Users[Mesh] - 1;
				Estimate = Add(Estimate, Bytes > SIZE_MAX / Copies ? SIZE_MAX : Bytes * Copies);
			}
		}
		return Add(Estimate, Estimate / 8);
	}

	FGltfOutputAhead::FGltfOutputAhead(const std::string& Path, size_t ExpectedSize)
		: Target(std::filesystem::absolute(Path).string())
	{
		if (ExpectedSize < MinPreparedFileSize || !HasExtension(Path, ".glb"))
		{
			return;
		}
		Temporary = Replacement.AddFile(Target);
		File = Temporary.empty() ? -1 : open(Temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
		if (File < 0)
		{
			return;
		}
		try
		{
			Thread = std::thread([this, ExpectedSize]() { ReadyPages(ExpectedSize); });
		}
		catch (const std::system_error&)
		{
			// The save readies the pages itself.
		}
	}

	FGltfOutputAhead::~FGltfOutputAhead()
	{
		Finish();
		if (File >= 0)
		{
			close(File);
		}
	}

	void FGltfOutputAhead::ReadyPages(size_t Size)
	{
		if (fallocate(File, 0, 0, off_t(Size)) == 0)
		{
			ReadReservedPages(File, 0, Size, &bStop, &ReadyBytes);
		}
	}

	size_t FGltfOutputAhead::Finish()
	{
		bStop = true;
		if (Thread.joinable())
		{
			Thread.join();
		}
		return ReadyBytes.load(std::memory_order_acquire);
	}

	FHeadlessResult SaveGltfDocument(FGltfDocument& Document, const std::string& Path, FGltfOutputAhead* Ahead)
	{
		const FString FileName = ToFString(Path);
		const std::filesystem::path Target = std::filesystem::absolute(Path);
		const bool bBinary = HasExtension(Path, ".glb");
		tinygltf::Model& Model = Document.Model;

		std::vector<size_t> BufferStart(Model.buffers.size());
		size_t BlobSize = 0;
		for (size_t Index = 0; Index < Model.buffers.size(); ++Index)
		{
			BlobSize = AlignUp(BlobSize, BinaryAlignment);
			BufferStart[Index] = BlobSize;
			BlobSize += Model.buffers[Index].data.size();
		}
		FOutputFiles Files;
		if (FHeadlessResult Checked = ChooseOutputFiles(Document, Path, Files); !Checked.IsOk())
		{
			return Checked;
		}
		const std::filesystem::path BinPath = Files.Bin;
		const bool bHasBin = !Model.buffers.empty() && BlobSize > 0;
		FGltfJsonLayout Layout;
		Layout.bPretty = !bBinary;
		Layout.BufferStarts = std::move(BufferStart);
		Layout.BlobSize = bHasBin ? BlobSize : 0;
		Layout.BinUri = bBinary ? std::string() : BinPath.filename().string();
		const std::filesystem::path FromDir = std::filesystem::absolute(Document.SourcePath).parent_path();
		Layout.RebaseImageUri = [&FromDir, &Target](const std::string& Uri)
		{
			return RebaseUri(Uri, FromDir, Target.parent_path());
		};
		std::string JsonText;
		if (!WriteGltfJson(Model, Layout, JsonText))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + TEXT(": the level could not be serialised (a string in it is not UTF-8)"));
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

		// The binary first and the level file last: a level file never names a buffer that is
		// not complete, and until the level file is in place the old files are all there.
		FFileReplacement Replacement;
		uint32 Header[5] = {};
		uint32 ChunkHeader[2] = {};
		if (!bBinary && bHasBin)
		{
			const std::string TempBinPath = Replacement.AddFile(BinPath.string());
			std::vector<FFileSegment> Segments;
			AddBlob(Segments, 0);
			if (TempBinPath.empty() || WriteFileAt(TempBinPath, BlobSize, Segments) != EFileWrite::Done)
			{
				return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, ToFString(BinPath.string()) + TEXT(": cannot be written"));
			}
		}
		std::vector<FFileSegment> Segments;
		size_t FileSize = 0;
		if (bBinary)
		{
			JsonText.append(AlignUp(JsonText.size(), 4) - JsonText.size(), ' ');
			const uint32 BinLength = static_cast<uint32>(AlignUp(BlobSize, 4));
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
			JsonText += '\n';
			Segments.push_back({0, reinterpret_cast<const unsigned char*>(JsonText.data()), JsonText.size()});
			FileSize = JsonText.size();
		}
		// The file made ahead for this path, if there is one, is written into and put in place.
		const bool bIntoAhead = bBinary && Ahead && Ahead->File >= 0 && Ahead->Target == Target.string();
		FFileReplacement& Placing = bIntoAhead ? Ahead->Replacement : Replacement;
		EFileWrite Written = EFileWrite::NotCreated;
		if (bIntoAhead)
		{
			const size_t Ready = Ahead->Finish();
			Written = WriteOpenFileAt(std::exchange(Ahead->File, -1), Ready, FileSize, Segments);
		}
		else if (const std::string TempPath = Replacement.AddFile(Target.string()); !TempPath.empty())
		{
			Written = WriteFileAt(TempPath, FileSize, Segments);
		}
		if (Written != EFileWrite::Done)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, FileName + (Written == EFileWrite::NotCreated
				? TEXT(": cannot create a file in its folder") : TEXT(": the write did not complete")));
		}
		std::string Error;
		if (!Placing.Commit(Error))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, ToFString(Error));
		}
		// Written in place, the level no longer names its old buffer.
		for (const std::string& Stale : Files.StaleBuffers)
		{
			unlink(Stale.c_str());
		}
		return FHeadlessResult::Ok();
	}
}
