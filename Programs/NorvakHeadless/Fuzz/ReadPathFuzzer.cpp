// libFuzzer target over everything a level file reaches: the document reader, the level import
// into a headless editor world, and the export back into a document written as JSON in memory.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "GltfDocument.h"
#include "GltfJsonWriter.h"
#include "GltfLevel.h"
#include "GltfLevelExporter.h"
#include "GltfLevelImporter.h"
#include "HeadlessEditor.h"

namespace
{
	FHeadlessEditor* Editor = nullptr;
	std::string WorkDir;

	// The example's binary beside the input, so that a level naming "level.bin" reads real data.
	void CopyFile(const std::string& From, const std::string& To)
	{
		if (FILE* In = std::fopen(From.c_str(), "rb"))
		{
			if (FILE* Out = std::fopen(To.c_str(), "wb"))
			{
				char Bytes[4096];
				for (size_t Got; (Got = std::fread(Bytes, 1, sizeof(Bytes), In)) > 0;)
				{
					std::fwrite(Bytes, 1, Got, Out);
				}
				std::fclose(Out);
			}
			std::fclose(In);
		}
	}

	// Everything an import made goes, so each input starts from the same empty world.
	void ClearWorld(const FGltfLevel& Level)
	{
		for (AActor* Actor : Level.NodeActors)
		{
			if (Actor)
			{
				Editor->GetWorld()->DestroyActor(Actor);
			}
		}
		for (const FGltfMeshRecord& Mesh : Level.Meshes)
		{
			if (Mesh.Asset)
			{
				Mesh.Asset->GetPackage()->MarkAsGarbage();
			}
		}
		CollectGarbage();
	}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	std::setlocale(LC_ALL, "C");
	char Template[] = "/tmp/norvak-fuzz-XXXXXX";
	if (!mkdtemp(Template))
	{
		std::abort();
	}
	WorkDir = Template;
	std::atexit([] { std::error_code Ignored; std::filesystem::remove_all(WorkDir, Ignored); });
	CopyFile(std::string(NORVAK_SOURCE_DIR) + "/examples/level.bin", WorkDir + "/level.bin");
	Editor = new FHeadlessEditor();
	if (!Editor->Start().IsOk())
	{
		std::fprintf(stderr, "the headless editor did not start\n");
		std::abort();
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const std::string Path = WorkDir + "/level.gltf";
	FILE* File = std::fopen(Path.c_str(), "wb");
	if (!File)
	{
		return 0;
	}
	std::fwrite(Data, 1, Size, File);
	std::fclose(File);

	FGltfDocument Document;
	if (!NorvakHeadless::LoadGltfDocument(Path, Document).IsOk())
	{
		return 0;
	}
	FGltfLevel Level;
	TArray<FString> Warnings;
	if (NorvakHeadless::ImportGltfLevel(Document, Editor->GetWorld(), TEXT("Fuzz"), Level, Warnings).IsOk())
	{
		NorvakHeadless::ExportGltfLevel(Level, Document, Warnings);
		// The buffers laid out one after another, as a save lays them out.
		FGltfJsonLayout Layout;
		for (const tinygltf::Buffer& Buffer : Document.Model.buffers)
		{
			Layout.BlobSize = (Layout.BlobSize + 15) / 16 * 16;
			Layout.BufferStarts.push_back(Layout.BlobSize);
			Layout.BlobSize += Buffer.data.size();
		}
		Layout.bPretty = Size % 2 == 1;
		Layout.BinUri = Layout.bPretty ? "level.bin" : "";
		Layout.RebaseImageUri = [](const std::string& Uri) { return Uri; };
		std::string Json;
		NorvakHeadless::WriteGltfJson(Document.Model, Layout, Json);
	}
	ClearWorld(Level);
	return 0;
}
