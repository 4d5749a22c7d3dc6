/*
 * Loads a .gltf or .glb file into a tinygltf model, or refuses it with a message that starts with
 * the file's path. LoadGltfDocumentWith resets the output and turns exceptions into refusals
 * around LoadChecked, whose steps depend on their order: map the file, find the JSON text, parse
 * it, bound its depth, check its schema, gather the buffers, decompress, build the model,
 * dequantize. The first step that fails ends the load. Buffers keep the numbering of the JSON
 * throughout, so entry N of the list holds the bytes of /buffers/N.
 */
#include "GltfDocument.h"

#include <cstring>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "Containers/StringConv.h"
#include "CheckedMath.h"
#include "GltfDecompression.h"
#include "GltfGlb.h"
#include "GltfModelReader.h"
#include "GltfSchemaCheck.h"
#include "GltfUri.h"

namespace NorvakHeadless
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			return UE::String::FromUtf8(Utf8.c_str(), static_cast<int32>(Utf8.size()));
		}

		// tinygltf's messages come several to a string, one per line.
		std::string FirstLine(const std::string& Text)
		{
			// Without a newline find gives npos, and substr then returns the whole text.
			return Text.substr(0, Text.find('\n'));
		}

		// A file's bytes, mapped where the system allows (no copy, no fresh memory), else read.
		// Only regular files: a folder or a device has no size to trust.
		class FFileBytes
		{
		public:
			// The object owns its mapping; a copy would unmap the same address a second time.
			FFileBytes(const FFileBytes&) = delete;
			FFileBytes& operator=(const FFileBytes&) = delete;
			FFileBytes() = default;
			~FFileBytes()
			{
				if (Mapped)
				{
					munmap(Mapped, Size);
				}
			}

			bool Open(const std::string& Path)
			{
				const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
				if (File < 0)
				{
					return false;
				}
				struct stat Status;
				bool bOk = fstat(File, &Status) == 0 && S_ISREG(Status.st_mode);
				// An empty regular file opens successfully with Size 0 and no mapping, since mmap
				// refuses a length of 0.
				Size = bOk ? size_t(Status.st_size) : 0;
				if (bOk && Size > 0)
				{
					void* Address = mmap(nullptr, Size, PROT_READ, MAP_PRIVATE, File, 0);
					if (Address != MAP_FAILED)
					{
						Mapped = Address;
					}
					else
					{
						Read.resize(Size);
						size_t Done = 0;
						while (bOk && Done < Size)
						{
							const ssize_t Got = read(File, Read.data() + Done, Size - Done);
							// A read of 0 bytes before Size is reached means the file shrank after
							// fstat, which counts as a failure just as an error does.
							bOk = Got > 0;
							Done += bOk ? size_t(Got) : 0;
						}
					}
				}
				// A mapping outlives the descriptor it was made from, so closing here suits both
				// ways of reading.
				close(File);
				return bOk;
			}

			const unsigned char* GetData() const
			{
				// Gives an empty file a non-null address, so callers can form pointer ranges from
				// it without a special case.
				static const unsigned char Empty[1] = {0};
				return Mapped ? static_cast<const unsigned char*>(Mapped) : Read.empty() ? Empty : Read.data();
			}
			size_t GetSize() const { return Size; }

		private:
			void* Mapped = nullptr;
			std::vector<unsigned char> Read;
			size_t Size = 0;
		};

		// The first Length bytes of a regular file.
		bool ReadFilePrefix(const std::string& Path, size_t Length, std::vector<unsigned char>& Out, std::string& OutReason)
		{
			const int File = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
			if (File < 0)
			{
				OutReason = "cannot be opened: " + std::string(std::strerror(errno));
				return false;
			}
			struct stat Status;
			if (fstat(File, &Status) != 0 || !S_ISREG(Status.st_mode))
			{
				close(File);
				OutReason = "is not a file";
				return false;
			}
			// Compared before the resize, so a huge byteLength is refused without allocating for
			// it. A longer file is accepted and its tail ignored.
			if (size_t(Status.st_size) < Length)
			{
				close(File);
				OutReason = "has " + std::to_string(Status.st_size) + " bytes, fewer than the byteLength " + std::to_string(Length);
				return false;
			}
			Out.resize(Length);
			size_t Done = 0;
			while (Done < Length)
			{
				const ssize_t Got = pread(File, Out.data() + Done, Length - Done, off_t(Done));
				if (Got <= 0)
				{
					break;
				}
				Done += size_t(Got);
			}
			close(File);
			if (Done != Length)
			{
				OutReason = "could not be read whole";
				return false;
			}
			return true;
		}

		bool IsDataUri(const std::string& Uri)
		{
			// Searching backwards from position 0 can match only at the start, which makes this a
			// prefix test that does not scan the rest of a long uri.
			return Uri.rfind("data:", 0) == 0;
		}

		bool IsMeshoptFallback(const nlohmann::json& Buffer)
		{
			const auto Extensions = Buffer.find("extensions");
			if (Extensions == Buffer.end() || !Extensions->contains("EXT_meshopt_compression"))
			{
				return false;
			}
			const nlohmann::json& Meshopt = (*Extensions)["EXT_meshopt_compression"];
			// value() throws when the type is wrong; LoadGltfDocumentWith turns that into a
			// refusal.
			return Meshopt.value("fallback", false);
		}

		// Deeper than any real level; bounds the recursion of everything that walks the JSON.
		constexpr int32 MaxJsonDepth = 64;

		// Limit drops by one per level and the walk stops once it is negative, so the check's own
		// recursion is bounded too. With Limit 1, [[]] passes and [[0]] does not.
		bool IsDeeperThan(const nlohmann::json& Value, int32 Limit)
		{
			if (Limit < 0)
			{
				return true;
			}
			if (Value.is_structured())
			{
				for (const nlohmann::json& Item : Value)
				{
					if (IsDeeperThan(Item, Limit - 1))
					{
						return true;
					}
				}
			}
			return false;
		}

		// A decoded buffer may hold at most this many times the bytes it is decoded from: more than
		// any real compression ratio, so a tiny file cannot ask for gigabytes.
		constexpr size_t MaxFallbackRatio = 256;
		// Added on top of the ratio so that small levels are not held to a tiny limit: 100 stored
		// bytes allow 100 * 256 + 1048576 = 1074176 decoded bytes.
		constexpr size_t FallbackSlack = size_t(1) << 20;

		// "data:application/octet-stream;base64,..." decoded; false for anything else.
		bool DecodeDataUri(const std::string& Uri, std::vector<unsigned char>& Out)
		{
			const size_t Comma = Uri.find(',');
			// The seven characters before the comma must be ";base64". With a comma nearer the
			// start, the compared text includes the comma itself and cannot match.
			if (Comma == std::string::npos || Uri.compare(Comma - std::min<size_t>(Comma, 7), 7, ";base64") != 0)
			{
				return false;
			}
			Out.clear();
			Out.reserve((Uri.size() - Comma) / 4 * 3);
			uint32 Bits = 0;
			int32 NumBits = 0;
			size_t Index = Comma + 1;
			for (; Index < Uri.size() && Uri[Index] != '='; ++Index)
			{
				const char C = Uri[Index];
				const int32 Value = C >= 'A' && C <= 'Z' ? C - 'A' : C >= 'a' && C <= 'z' ? C - 'a' + 26 : C >= '0' && C <= '9' ? C - '0' + 52
					: C == '+' ? 62 : C == '/' ? 63 : -1;
				if (Value < 0)
				{
					return false;
				}
				// Six bits come in per character and eight go out as soon as they are there. For
				// "TWFu", T and W (19 and 22) give 1238 in 12 bits; shifted right by 4 that is 77,
				// 'M', and 4 bits stay for the next byte. Older bits run off the top of Bits
				// unused.
				Bits = (Bits << 6) | uint32(Value);
				NumBits += 6;
				if (NumBits >= 8)
				{
					NumBits -= 8;
					Out.push_back(static_cast<unsigned char>((Bits >> NumBits) & 0xFF));
				}
			}
			// After the first '=' nothing but more of them may follow.
			for (; Index < Uri.size(); ++Index)
			{
				if (Uri[Index] != '=')
				{
					return false;
				}
			}
			return true;
		}

		// Every buffer's bytes, read and checked: embedded, beside the level, the GLB's BIN
		// chunk, or room for meshopt to decode into.
		bool LoadBuffers(const nlohmann::json& Json, const std::string& Folder, const FGlbChunks* Glb, const FGltfReadOptions& Options,
			std::vector<std::vector<unsigned char>>& OutBuffers, FGltfSchemaError& OutError)
		{
			if (!Json.contains("buffers"))
			{
				return true;
			}
			const nlohmann::json& Buffers = Json["buffers"];
			OutBuffers.resize(Buffers.size());
			size_t StoredBytes = 0;
			std::vector<size_t> Fallbacks;
			for (size_t Index = 0; Index < Buffers.size(); ++Index)
			{
				const nlohmann::json& Buffer = Buffers[Index];
				const std::string Pointer = "/buffers/" + std::to_string(Index);
				// The const operator[] needs the key to be there, which is why LoadChecked runs
				// the schema check before this.
				const size_t Length = Buffer["byteLength"].get<size_t>();
				const std::string Uri = Buffer.value("uri", std::string());
				std::vector<unsigned char>& Bytes = OutBuffers[Index];
				if (IsDataUri(Uri))
				{
					if (!DecodeDataUri(Uri, Bytes) || Bytes.size() < Length)
					{
						OutError = {Pointer + "/uri", "is not base64 data of byteLength " + std::to_string(Length) + " bytes"};
						return false;
					}
					Bytes.resize(Length);
				}
				else if (Buffer.contains("uri"))
				{
					std::string Path;
					std::string Reason;
					if (!ResolveFileUri(Folder, Uri, Options.bAllowOutsideUris, Path, Reason) || !ReadFilePrefix(Path, Length, Bytes, Reason))
					{
						// A reason that opens with a quote already names its uri. Others get it
						// put in front, as in "a.bin" is not a file.
						OutError = {Pointer + "/uri", Reason.rfind("\"", 0) == 0 ? Reason : "\"" + Uri + "\" " + Reason};
						return false;
					}
				}
				else if (Index == 0 && Glb)
				{
					if (Length > Glb->BinSize)
					{
						OutError = {Pointer + "/byteLength", std::to_string(Length) + " is more than the GLB's BIN chunk of " + std::to_string(Glb->BinSize) + " bytes"};
						return false;
					}
					Bytes.assign(Glb->Bin, Glb->Bin + Length);
				}
				else if (IsMeshoptFallback(Buffer))
				{
					// Put off to the second loop, because the limit depends on the stored bytes of
					// all the other buffers, including later ones.
					Fallbacks.push_back(Index);
					continue;
				}
				else
				{
					OutError = {Pointer, Glb ? "has no uri; only the first buffer of a .glb is its BIN chunk" : "has no uri"};
					return false;
				}
				StoredBytes += Length;
			}
			for (const size_t Index : Fallbacks)
			{
				const size_t Length = Buffers[Index]["byteLength"].get<size_t>();
				size_t Limit = 0;
				if (!CheckedMultiply(StoredBytes, MaxFallbackRatio, Limit) || !CheckedAdd(Limit, FallbackSlack, Limit))
				{
					// A limit too large for size_t cannot be exceeded by any Length.
					Limit = SIZE_MAX;
				}
				if (Length > Limit)
				{
					OutError = {"/buffers/" + std::to_string(Index) + "/byteLength", std::to_string(Length) + " bytes cannot be decoded from the level's "
						+ std::to_string(StoredBytes) + " stored bytes"};
					return false;
				}
				OutBuffers[Index].assign(Length, 0);
			}
			return true;
		}

		FHeadlessResult LoadChecked(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options, FGltfModelBuilder Builder)
		{
			const FString FileName = ToFString(Path);
			auto Refuse = [&FileName](const FGltfSchemaError& Error)
			{
				return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, FileName + TEXT(": ") + ToFString(Error.Pointer.empty() ? Error.Reason : Error.Pointer + ": " + Error.Reason));
			};

			FFileBytes Bytes;
			if (!Bytes.Open(Path))
			{
				// Asked again only to word the message; the load has failed already.
				struct stat Status;
				const bool bExists = stat(Path.c_str(), &Status) == 0;
				return FHeadlessResult::Fail(EHeadlessFailure::InputUnreadable, FileName + (!bExists ? TEXT(": no such file")
					: S_ISREG(Status.st_mode) ? TEXT(": cannot be opened") : TEXT(": not a file")));
			}

			FGlbChunks Glb;
			const bool bBinary = Bytes.GetSize() >= 4 && std::memcmp(Bytes.GetData(), "glTF", 4) == 0;
			const char* JsonText = reinterpret_cast<const char*>(Bytes.GetData());
			size_t JsonSize = Bytes.GetSize();
			if (bBinary)
			{
				std::string Reason;
				if (!ReadGlbChunks(Bytes.GetData(), Bytes.GetSize(), Glb, Reason))
				{
					return Refuse({"", Reason});
				}
				JsonText = reinterpret_cast<const char*>(Glb.Json);
				JsonSize = Glb.JsonSize;
			}

			nlohmann::json Json;
			try
			{
				Json = nlohmann::json::parse(JsonText, JsonText + JsonSize);
			}
			catch (const nlohmann::json::parse_error& Error)
			{
				return Refuse({"", "not JSON: syntax error at byte " + std::to_string(Error.byte)});
			}
			// Has to come before the schema check and the later steps that walk the tree.
			if (IsDeeperThan(Json, MaxJsonDepth))
			{
				return Refuse({"", "the JSON is nested more than " + std::to_string(MaxJsonDepth) + " levels deep"});
			}
			FGltfSchemaError SchemaError;
			if (!CheckGltfSchema(Json, SchemaError))
			{
				return Refuse(SchemaError);
			}

			const size_t Slash = Path.find_last_of('/');
			// "a/b.gltf" gives "a", "/b.gltf" gives "/", and a bare "b.gltf" gives an empty
			// folder.
			const std::string Folder = Slash == std::string::npos ? std::string() : Slash == 0 ? std::string("/") : Path.substr(0, Slash);
			std::vector<std::vector<unsigned char>> Buffers;
			// Decoding runs only if loading succeeded, as it needs the stored bytes and the zeroed
			// room for its output in place.
			if (!LoadBuffers(Json, Folder, bBinary ? &Glb : nullptr, Options, Buffers, SchemaError)
				|| !DecodeCompressedBuffers(Json, Buffers, OutDocument.Notes, SchemaError))
			{
				return Refuse(SchemaError);
			}
			std::string BuildError;
			if (!Builder(Json, Buffers, OutDocument.Model, OutDocument.Warnings, BuildError))
			{
				return Refuse({"", BuildError.empty() ? std::string("unreadable glTF") : FirstLine(BuildError)});
			}
			// Frees the parsed tree, which nothing below reads, before the geometry is worked on.
			Json = nlohmann::json();
			tinygltf::Model& Model = OutDocument.Model;

			if (!DequantizeGeometry(Model, OutDocument.Notes, SchemaError))
			{
				return Refuse(SchemaError);
			}
			return FHeadlessResult::Ok();
		}
	}

	FHeadlessResult LoadGltfDocument(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options)
	{
		return LoadGltfDocumentWith(Path, OutDocument, Options, &BuildGltfModel);
	}

	FHeadlessResult LoadGltfDocumentWith(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options, FGltfModelBuilder Builder)
	{
		// Clears whatever an earlier load left, so a reused document does not mix two files.
		OutDocument = FGltfDocument();
		OutDocument.SourcePath = Path;
		// Nothing from a file may end the program: whatever a library throws is a refusal.
		try
		{
			return LoadChecked(Path, OutDocument, Options, Builder);
		}
		catch (const std::bad_alloc&)
		{
			// Drops a half-built model. Notes and Warnings gathered before the exception stay.
			// bad_alloc is caught first because the handler for std::exception would take it as
			// well.
			OutDocument.Model = tinygltf::Model();
			return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, ToFString(Path) + TEXT(": needs more memory than there is"));
		}
		catch (const std::exception& Error)
		{
			OutDocument.Model = tinygltf::Model();
			return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, ToFString(Path) + TEXT(": unreadable glTF (") + ToFString(Error.what()) + TEXT(")"));
		}
	}
}
