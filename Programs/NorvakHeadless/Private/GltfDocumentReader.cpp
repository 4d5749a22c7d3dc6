/*
 * Turns a glTF or GLB on disk into a tinygltf model without letting tinygltf open any file itself.
 * The level file is mapped, split into chunks if binary, parsed as JSON and checked; its buffers
 * are then loaded and decompressed here. The finished bytes wait in a table of prepared sources,
 * and the JSON's uris are replaced by tokens that the file callbacks look up there. Once tinygltf
 * has parsed the rewritten text, the uris as written are put back and quantised attributes are
 * made floats. Each step relies on the checks before it, so their order matters.
 */
#include "GltfDocument.h"

#include <cstring>
#include <fcntl.h>
#include <new>
#include <sstream>
#include <stdexcept>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "Containers/StringConv.h"
#include "CheckedMath.h"
#include "GltfDecompression.h"
#include "GltfGlb.h"
#include "GltfSchemaCheck.h"
#include "GltfUri.h"

namespace NorvakHeadless
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			// The length is counted in bytes, not characters.
			return UE::String::FromUtf8(Utf8.c_str(), static_cast<int32>(Utf8.size()));
		}

		// tinygltf puts several messages in one string, one per line.
		std::string FirstLine(const std::string& Text)
		{
			// Without a line break find gives npos, and substr then returns the whole text.
			return Text.substr(0, Text.find('\n'));
		}

		// Images pass through as bytes: an embedded image keeps its encoded bytes to be embedded
		// again, a referenced one keeps its file name, one in a buffer view keeps its view.
		bool KeepImageBytes(tinygltf::Image* Image, const int, std::string*, std::string*, int, int,
			const unsigned char* Bytes, int Size, void*)
		{
			// An image in a buffer view already has its bytes in that buffer, and a referenced one
			// arrives with only the dummy byte from PrepareImages, so neither is copied.
			if (Image->uri.empty() && Image->bufferView < 0)
			{
				Image->image.assign(Bytes, Bytes + Size);
				// Marks the bytes as still encoded, not as pixels.
				Image->as_is = true;
			}
			// False would tell tinygltf that the image failed to load.
			return true;
		}

		// A file's bytes, mapped where the system allows (no copy, no fresh memory), else read.
		// Only regular files: a folder or a device has no size to trust.
		class FFileBytes
		{
		public:
			// The destructor unmaps, so a copy would unmap the same memory twice.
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
				Size = bOk ? size_t(Status.st_size) : 0;
				// mmap refuses a length of 0, so an empty file succeeds with nothing mapped and
				// GetData returns its static byte.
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
							// One read may return fewer bytes than asked for, hence the loop. A
							// result of 0 means the file ended before the size fstat gave, which
							// counts as failure just like an error.
							const ssize_t Got = read(File, Read.data() + Done, Size - Done);
							bOk = Got > 0;
							Done += bOk ? size_t(Got) : 0;
						}
					}
				}
				// A mapping stays valid after its descriptor is closed.
				close(File);
				return bOk;
			}

			const unsigned char* GetData() const
			{
				// Gives callers a pointer that is not null even for an empty file, which then
				// fails later as a JSON syntax error.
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
			// Compared before the resize below, so a huge byteLength on a small file is refused
			// without allocating for it. A longer file is fine: of 1000 bytes with byteLength 996,
			// the last 4 are ignored.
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
			// The loop stops early on an error or when the file shrank after fstat; a partly
			// filled buffer must not pass as complete.
			if (Done != Length)
			{
				OutReason = "could not be read whole";
				return false;
			}
			return true;
		}

		// tinygltf reads every buffer and image through these; each is a token made here for a
		// source prepared and checked beforehand, so nothing else can ever be opened.
		struct FPreparedSources
		{
			// Indexed by the number in the token, so entries must not be removed or reordered
			// while tokens are in use.
			std::vector<std::vector<unsigned char>> Bytes;

			std::string Add(std::vector<unsigned char>&& Source)
			{
				Bytes.push_back(std::move(Source));
				return "norvak-source-" + std::to_string(Bytes.size() - 1);
			}

			// Turns a path from tinygltf back into an index into Bytes, or SIZE_MAX if it is not a
			// token made by Add. tinygltf may join a search folder in front, so only the part
			// after the last slash counts: "./norvak-source-3" gives 3.
			static size_t FindToken(const std::string& Path, const void* UserData)
			{
				const FPreparedSources& Sources = *static_cast<const FPreparedSources*>(UserData);
				const size_t Slash = Path.find_last_of('/');
				const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
				static const std::string Prefix = "norvak-source-";
				// At least one and at most nine digits, and nothing else, so stoul below can
				// neither throw nor overflow.
				if (Name.rfind(Prefix, 0) != 0 || Name.size() == Prefix.size() || Name.size() > Prefix.size() + 9
					|| Name.find_first_not_of("0123456789", Prefix.size()) != std::string::npos)
				{
					return SIZE_MAX;
				}
				const size_t Index = size_t(std::stoul(Name.substr(Prefix.size())));
				return Index < Sources.Bytes.size() ? Index : SIZE_MAX;
			}

			static tinygltf::FsCallbacks MakeCallbacks(FPreparedSources& Sources)
			{
				tinygltf::FsCallbacks Callbacks;
				Callbacks.FileExists = [](const std::string& Path, void* UserData) { return FindToken(Path, UserData) != SIZE_MAX; };
				Callbacks.ExpandFilePath = [](const std::string& Path, void*) { return Path; };
				Callbacks.ReadWholeFile = [](std::vector<unsigned char>* Out, std::string* Error, const std::string& Path, void* UserData)
				{
					const size_t Index = FindToken(Path, UserData);
					if (Index == SIZE_MAX)
					{
						*Error = "not a prepared source";
						return false;
					}
					// Hands the bytes over without a copy and leaves the source empty, so a token
					// yields its bytes only once.
					Out->swap(static_cast<FPreparedSources*>(UserData)->Bytes[Index]);
					return true;
				};
				Callbacks.WriteWholeFile = [](std::string* Error, const std::string&, const std::vector<unsigned char>&, void*)
				{
					*Error = "reading never writes";
					return false;
				};
				// The callbacks keep this pointer, so Sources must outlive the loader's use of
				// them.
				Callbacks.user_data = &Sources;
				return Callbacks;
			}
		};

		bool IsDataUri(const std::string& Uri)
		{
			// rfind from position 0 tests only the start, so a long embedded buffer is not
			// searched through.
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
			return Meshopt.value("fallback", false);
		}

		// Deeper than any real level; bounds the recursion of everything that walks the JSON.
		constexpr int32 MaxJsonDepth = 64;

		// The value passed in is level 0, and a scalar counts as a level too: with Limit 1, [1]
		// passes and [[1]] does not. The walk stops at the first value past the limit, so its own
		// recursion is bounded as well.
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
		// A fixed allowance on top of the ratio, so that very small levels are not refused. With
		// 1000 stored bytes the limit is 1000 * 256 + 1048576 = 1304576 bytes.
		constexpr size_t FallbackSlack = size_t(1) << 20;

		// "data:application/octet-stream;base64,..." decoded; false for anything else.
		bool DecodeDataUri(const std::string& Uri, std::vector<unsigned char>& Out)
		{
			const size_t Comma = Uri.find(',');
			// The marker must stand directly before the comma. Taking min keeps the start from
			// going below zero when fewer than 7 characters precede the comma.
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
				// Each character adds 6 bits, and a byte is taken from the top as soon as 8 are
				// waiting. "AQ==" gives 0 and 16: 12 bits are waiting, 16 >> 4 is the byte 1, and
				// the 4 left over are dropped. Older bits move out at the top of Bits and are
				// masked off, so it needs no clearing.
				Bits = (Bits << 6) | uint32(Value);
				NumBits += 6;
				if (NumBits >= 8)
				{
					NumBits -= 8;
					Out.push_back(static_cast<unsigned char>((Bits >> NumBits) & 0xFF));
				}
			}
			// After the first '=' only more of them may follow. Their number is not checked, so
			// missing padding is accepted too.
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
				// Nothing to load is a success, and OutBuffers stays as it was passed in.
				return true;
			}
			const nlohmann::json& Buffers = Json["buffers"];
			OutBuffers.resize(Buffers.size());
			size_t StoredBytes = 0;
			// Handled after the loop, because their size limit depends on the stored bytes of all
			// the other buffers.
			std::vector<size_t> Fallbacks;
			for (size_t Index = 0; Index < Buffers.size(); ++Index)
			{
				const nlohmann::json& Buffer = Buffers[Index];
				const std::string Pointer = "/buffers/" + std::to_string(Index);
				// Taken for granted here, so CheckGltfSchema has to run first.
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
					// Cuts off decoded bytes beyond byteLength, as ReadFilePrefix does for files.
					Bytes.resize(Length);
				}
				else if (Buffer.contains("uri"))
				{
					std::string Path;
					std::string Reason;
					if (!ResolveFileUri(Folder, Uri, Options.bAllowOutsideUris, Path, Reason) || !ReadFilePrefix(Path, Length, Bytes, Reason))
					{
						// A reason that starts with a quote is used as it is. Others are written
						// to follow the uri, as in "mesh.bin" is not a file.
						OutError = {Pointer + "/uri", Reason.rfind("\"", 0) == 0 ? Reason : "\"" + Uri + "\" " + Reason};
						return false;
					}
				}
				else if (Index == 0 && Glb)
				{
					// The chunk may be longer than the buffer, since it can carry padding; only
					// Length bytes are taken.
					if (Length > Glb->BinSize)
					{
						OutError = {Pointer + "/byteLength", std::to_string(Length) + " is more than the GLB's BIN chunk of " + std::to_string(Glb->BinSize) + " bytes"};
						return false;
					}
					// Copied, because Glb points into the mapped file while each buffer must own
					// bytes that can be moved on.
					Bytes.assign(Glb->Bin, Glb->Bin + Length);
				}
				else if (IsMeshoptFallback(Buffer))
				{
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
					// If the product or sum overflows, the true limit is above any size_t, so no
					// Length can exceed it.
					Limit = SIZE_MAX;
				}
				if (Length > Limit)
				{
					OutError = {"/buffers/" + std::to_string(Index) + "/byteLength", std::to_string(Length) + " bytes cannot be decoded from the level's "
						+ std::to_string(StoredBytes) + " stored bytes"};
					return false;
				}
				// The buffer gets its full size now, zeroed, so that decoding can write into it.
				OutBuffers[Index].assign(Length, 0);
			}
			return true;
		}

		// The JSON's buffers point at tokens for their prepared bytes; their uris as written are
		// kept to be put back.
		void PrepareBuffers(nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, FPreparedSources& OutSources,
			std::vector<std::string>& OutOriginalUris)
		{
			// Indexing a missing key on a non-const json would insert it, so its presence is
			// tested first.
			if (!Json.contains("buffers"))
			{
				return;
			}
			for (size_t Index = 0; Index < Buffers.size(); ++Index)
			{
				nlohmann::json& Buffer = Json["buffers"][Index];
				const bool bEmbedded = IsDataUri(Buffer.value("uri", std::string()));
				// One entry is pushed for each buffer, embedded or not, so that index N here
				// matches buffer N of the model. An embedded buffer gets an empty uri, as its data
				// now lives in the buffer's bytes.
				OutOriginalUris.push_back(bEmbedded ? std::string() : Buffer.value("uri", std::string()));
				Buffer["uri"] = OutSources.Add(std::move(Buffers[Index]));
			}
		}

		// Image files are passed through by name and never read.
		void PrepareImages(nlohmann::json& Json, FPreparedSources& OutSources, std::vector<std::string>& OutOriginalUris)
		{
			if (!Json.contains("images"))
			{
				return;
			}
			for (nlohmann::json& Image : Json["images"])
			{
				const std::string Uri = Image.value("uri", std::string());
				// Pushed for images without a uri as well, to keep the indices in step with the
				// model's images.
				OutOriginalUris.push_back(Uri);
				if (!Uri.empty() && !IsDataUri(Uri))
				{
					// tinygltf takes an empty file for a failed load, so the token stands for one
					// zero byte, which KeepImageBytes then ignores.
					Image["uri"] = OutSources.Add(std::vector<unsigned char>(1, 0));
				}
			}
		}

		FHeadlessResult LoadChecked(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options)
		{
			const FString FileName = ToFString(Path);
			auto Refuse = [&FileName](const FGltfSchemaError& Error)
			{
				return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, FileName + TEXT(": ") + ToFString(Error.Pointer.empty() ? Error.Reason : Error.Pointer + ": " + Error.Reason));
			};

			// Glb and JsonText point into these bytes, so they must live until the buffers have
			// been copied out.
			FFileBytes Bytes;
			if (!Bytes.Open(Path))
			{
				// Open does not say why it failed; a stat picks the message.
				struct stat Status;
				const bool bExists = stat(Path.c_str(), &Status) == 0;
				return FHeadlessResult::Fail(EHeadlessFailure::InputUnreadable, FileName + (!bExists ? TEXT(": no such file")
					: S_ISREG(Status.st_mode) ? TEXT(": cannot be opened") : TEXT(": not a file")));
			}

			FGlbChunks Glb;
			// The content decides, not the extension: a .gltf that starts with these four bytes is
			// read as binary.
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
				// Parsed from a pointer range, since mapped bytes have no terminating zero.
				Json = nlohmann::json::parse(JsonText, JsonText + JsonSize);
			}
			catch (const nlohmann::json::parse_error& Error)
			{
				return Refuse({"", "not JSON: syntax error at byte " + std::to_string(Error.byte)});
			}
			// Must come before the schema check and whatever else walks the JSON, as it bounds how
			// deep they can go.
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
			// Compressed geometry is decoded while the buffers are still plain byte arrays. This
			// has to happen before PrepareBuffers moves them away.
			if (!LoadBuffers(Json, Folder, bBinary ? &Glb : nullptr, Options, Buffers, SchemaError)
				|| !DecodeCompressedBuffers(Json, Buffers, OutDocument.Notes, SchemaError))
			{
				return Refuse(SchemaError);
			}
			// Declared before Loader, which holds a pointer to it through the callbacks, and so
			// destroyed after it.
			FPreparedSources Sources;
			std::vector<std::string> BufferUris;
			std::vector<std::string> ImageUris;
			PrepareBuffers(Json, Buffers, Sources, BufferUris);
			PrepareImages(Json, Sources, ImageUris);

			tinygltf::TinyGLTF Loader;
			Loader.SetImageLoader(&KeepImageBytes, nullptr);
			Loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
			Loader.SetFsCallbacks(FPreparedSources::MakeCallbacks(Sources));
			std::string LoadError;
			std::string LoadWarning;
			const std::string Text = Json.dump();
			// Frees the parsed tree before tinygltf builds its own, which lowers the peak memory.
			Json = nlohmann::json();
			// The text form serves a .glb too, because by now each buffer has a token as its uri
			// and none depends on a BIN chunk.
			if (!Loader.LoadASCIIFromString(&OutDocument.Model, &LoadError, &LoadWarning, Text.data(), static_cast<unsigned int>(Text.size()), std::string()))
			{
				const std::string& Why = !LoadError.empty() ? LoadError : LoadWarning;
				return Refuse({"", Why.empty() ? std::string("unreadable glTF") : FirstLine(Why)});
			}
			tinygltf::Model& Model = OutDocument.Model;
			// The loops below index the model by these lists, so a differing count is refused
			// instead of reaching past the end.
			if (Model.buffers.size() != BufferUris.size() || Model.images.size() != ImageUris.size())
			{
				return Refuse({"", "unreadable glTF"});
			}
			for (size_t Index = 0; Index < BufferUris.size(); ++Index)
			{
				// Without this the tokens would remain in the model as if they were file names.
				Model.buffers[Index].uri = BufferUris[Index];
			}
			for (size_t Index = 0; Index < ImageUris.size(); ++Index)
			{
				Model.images[Index].uri = ImageUris[Index];
			}
			std::istringstream Warnings(LoadWarning);
			for (std::string Line; std::getline(Warnings, Line);)
			{
				if (!Line.empty())
				{
					OutDocument.Warnings.push_back(Line);
				}
			}

			// Works on the model's accessors, so it comes after parsing, unlike the decompression
			// above. It can still refuse the file.
			if (!DequantizeGeometry(Model, OutDocument.Notes, SchemaError))
			{
				return Refuse(SchemaError);
			}
			return FHeadlessResult::Ok();
		}
	}

	FHeadlessResult LoadGltfDocument(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options)
	{
		// Clears whatever an earlier load left, so notes and warnings do not pile up.
		OutDocument = FGltfDocument();
		OutDocument.SourcePath = Path;
		// Nothing from a file may end the program: whatever a library throws is a refusal.
		try
		{
			return LoadChecked(Path, OutDocument, Options);
		}
		catch (const std::bad_alloc&)
		{
			// Releases the partly built model first, which also gives the message below memory to
			// be built in. This handler must stay above the next one, since bad_alloc is a
			// std::exception too.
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
