#include "GltfDocument.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Containers/StringConv.h"

namespace NorvakHeadless
{
	namespace
	{
		FString ToFString(const std::string& Utf8)
		{
			return UE::String::FromUtf8(Utf8.c_str(), static_cast<int32>(Utf8.size()));
		}

		// tinygltf puts several messages in one string, one per line.
		FString FirstLine(const std::string& Text)
		{
			const size_t End = Text.find('\n');
			return ToFString(End == std::string::npos ? Text : Text.substr(0, End));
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
		// Images pass through as bytes: an embedded image keeps its encoded bytes to be embedded
		// again, a referenced one keeps its file name, one in a buffer view keeps its view.
		bool KeepImageBytes(tinygltf::Image* Image, const int, std::string*, std::string*, int, int,
			const unsigned char* Bytes, int Size, void*)
		{
			if (Image->uri.empty() && Image->bufferView < 0)
			{
				Image->image.assign(Bytes, Bytes + Size);
				Image->as_is = true;
			}
			return true;
		}

		// A file's bytes, mapped where the system allows (no copy, no fresh memory), else read.
		class FFileBytes
		{
		public:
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
				bool bOk = fstat(File, &Status) == 0;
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
							bOk = Got > 0;
							Done += bOk ? size_t(Got) : 0;
						}
					}
				}
				close(File);
				return bOk;
			}

			const unsigned char* GetData() const
			{
				static const unsigned char Empty[1] = {0};
				return Mapped ? static_cast<const unsigned char*>(Mapped) : Read.empty() ? Empty : Read.data();
			}
			size_t GetSize() const { return Size; }

		private:
			void* Mapped = nullptr;
			std::vector<unsigned char> Read;
			size_t Size = 0;
		};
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

	FHeadlessResult LoadGltfDocument(const std::string& Path, FGltfDocument& OutDocument)
	{
		OutDocument = FGltfDocument();
		OutDocument.SourcePath = Path;
		const FString FileName = ToFString(Path);

		std::error_code Error;
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::InputUnreadable, FileName + TEXT(": no such file"));
		}
		FFileBytes Bytes;
		if (!Bytes.Open(Path))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::InputUnreadable, FileName + TEXT(": cannot be opened"));
		}

		tinygltf::TinyGLTF Loader;
		Loader.SetImageLoader(&KeepImageBytes, nullptr);
		Loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
		std::string LoadError;
		std::string LoadWarning;
		const std::string BaseDir = std::filesystem::path(Path).parent_path().string();
		const bool bBinary = Bytes.GetSize() >= 4 && std::memcmp(Bytes.GetData(), "glTF", 4) == 0;
		const bool bLoaded = bBinary
			? Loader.LoadBinaryFromMemory(&OutDocument.Model, &LoadError, &LoadWarning,
				Bytes.GetData(), static_cast<unsigned int>(Bytes.GetSize()), BaseDir)
			: Loader.LoadASCIIFromString(&OutDocument.Model, &LoadError, &LoadWarning,
				reinterpret_cast<const char*>(Bytes.GetData()), static_cast<unsigned int>(Bytes.GetSize()), BaseDir);
		if (!bLoaded)
		{
			const std::string& Why = !LoadError.empty() ? LoadError : LoadWarning;
			return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, FileName + TEXT(": ") + (Why.empty() ? FString(TEXT("unreadable glTF")) : FirstLine(Why)));
		}
		if (OutDocument.Model.asset.version.rfind("2.", 0) != 0)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf,
				FileName + TEXT(": asset.version is \"") + ToFString(OutDocument.Model.asset.version) + TEXT("\", not 2.x"));
		}
		std::istringstream Warnings(LoadWarning);
		for (std::string Line; std::getline(Warnings, Line);)
		{
			if (!Line.empty())
			{
				OutDocument.Warnings.push_back(Line);
			}
		}
		return FHeadlessResult::Ok();
	}
}
