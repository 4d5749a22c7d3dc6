#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include "Misc/AutomationTest.h"
#include "GltfCompare.h"
#include "GltfDocument.h"

namespace
{
	const std::string ExampleLevel = std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf";

	// Deletes whatever the folder held, so each test needs a name of its own and must call this
	// before it writes. Removing a folder that does not exist is no error, so a first run works
	// too.
	std::string MakeOutputDir(const char* Name)
	{
		const std::filesystem::path Dir = std::filesystem::path(NORVAK_TEST_OUTPUT_DIR) / Name;
		std::filesystem::remove_all(Dir);
		std::filesystem::create_directories(Dir);
		return Dir.string();
	}

	// The example level with a buffer that ends off a piece boundary and one after it at an
	// unaligned length: about 14 MB, written in pieces.
	void AddLargeBuffers(FGltfDocument& Document)
	{
		for (const size_t Size : {size_t(9) << 20 | 12, size_t(5) << 20 | 4})
		{
			tinygltf::Buffer& Buffer = Document.Model.buffers.emplace_back();
			Buffer.data.resize(Size);
			for (size_t Index = 0; Index < Size; ++Index)
			{
				Buffer.data[Index] = static_cast<unsigned char>((Index * 2654435761u) >> 13);
			}
			tinygltf::BufferView View;
			View.buffer = int(Document.Model.buffers.size() - 1);
			View.byteLength = Size;
			Document.Model.bufferViews.push_back(View);
			tinygltf::Accessor Accessor;
			Accessor.bufferView = int(Document.Model.bufferViews.size() - 1);
			// Bytes read as bytes: every pattern is a value that compares equal to itself.
			Accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
			Accessor.type = TINYGLTF_TYPE_SCALAR;
			Accessor.count = Size;
			Document.Model.accessors.push_back(Accessor);
		}
	}

	// The example level with the large buffers; false, with the failure noted, if it does not load.
	bool LoadLargeLevel(FAutomationTestBase& Test, FGltfDocument& OutDocument)
	{
		if (!Test.TestTrue(TEXT("the example level loads"), NorvakHeadless::LoadGltfDocument(ExampleLevel, OutDocument).IsOk()))
		{
			return false;
		}
		AddLargeBuffers(OutDocument);
		return true;
	}

	std::string ReadWholeFile(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	bool HasTemporaryFile(const std::string& Dir)
	{
		for (const auto& Entry : std::filesystem::directory_iterator(Dir))
		{
			if (Entry.path().filename().string().rfind(".norvak-", 0) == 0)
			{
				return true;
			}
		}
		return false;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfDocumentRoundTripTest, "NorvakHeadless.GltfDocument.SaveThenLoadKeepsEverything",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfDocumentRoundTripTest::RunTest(const FString&)
{
	FGltfDocument Source;
	if (!TestTrue(TEXT("the example level loads (run examples/make-level.mjs if it is missing)"), NorvakHeadless::LoadGltfDocument(ExampleLevel, Source).IsOk()))
	{
		return false;
	}
	// The order of the two conditions matters: images[0] may be touched only when the list is not
	// empty.
	TestFalse(TEXT("the embedded image is kept as bytes"), Source.Model.images.empty() || Source.Model.images[0].image.empty());

	// Into another folder as .gltf, then as .glb, then .glb back to .gltf: every form keeps it all.
	const std::string Dir = MakeOutputDir("RoundTrip");
	// The order is part of the test, since each file is written from what was loaded from the one
	// before it.
	const std::string Paths[] = {Dir + "/sub/level.gltf", Dir + "/level.glb", Dir + "/again.gltf"};
	std::filesystem::create_directories(Dir + "/sub");
	FGltfDocument Current = Source;
	for (const std::string& Path : Paths)
	{
		const FString Name = UTF8_TO_TCHAR(Path.c_str());
		if (!TestTrue(Name + TEXT(" is written"), NorvakHeadless::SaveGltfDocument(Current, Path).IsOk()))
		{
			return false;
		}
		FGltfDocument Reloaded;
		if (!TestTrue(Name + TEXT(" loads"), NorvakHeadless::LoadGltfDocument(Path, Reloaded).IsOk()))
		{
			return false;
		}
		// Compared with Source rather than with the previous step, so that a loss in any step
		// shows up.
		TestSameLevel(*this, Name, Source.Model, Reloaded.Model);
		Current = MoveTemp(Reloaded);
	}
	TestTrue(TEXT("a .gltf gets its .bin beside it"), std::filesystem::exists(Dir + "/sub/level.bin"));
	// This name could only come from level.glb; again.gltf would put its data in again.bin.
	TestFalse(TEXT("a .glb needs no .bin"), std::filesystem::exists(Dir + "/level.bin"));
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir))
	{
		TestFalse(TEXT("no temporary file is left"), Entry.path().filename().string().find(".tmp") != std::string::npos);
	}
	return true;
}

// Files of several megabytes are written in pieces; a buffer that ends off a piece boundary and
// one after it at an unaligned length catch pieces put in the wrong place.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfDocumentLargeFileTest, "NorvakHeadless.GltfDocument.LargeFilesKeepEveryByte",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfDocumentLargeFileTest::RunTest(const FString&)
{
	FGltfDocument Source;
	if (!LoadLargeLevel(*this, Source))
	{
		return false;
	}
	const std::string Dir = MakeOutputDir("LargeFile");
	for (const std::string& Path : {Dir + "/large.glb", Dir + "/large.gltf"})
	{
		const FString Name = UTF8_TO_TCHAR(Path.c_str());
		FGltfDocument Current = Source;
		if (!TestTrue(Name + TEXT(" is written"), NorvakHeadless::SaveGltfDocument(Current, Path).IsOk()))
		{
			return false;
		}
		FGltfDocument Reloaded;
		if (TestTrue(Name + TEXT(" loads"), NorvakHeadless::LoadGltfDocument(Path, Reloaded).IsOk()))
		{
			TestSameLevel(*this, Name, Source.Model, Reloaded.Model);
		}
	}
	return true;
}

// A .glb's file made ahead of its save holds what a save without it writes, byte for byte,
// whether it was made smaller or larger than the level turns out, or for another path; and one
// the save never uses leaves nothing behind and the old file as it was.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfDocumentOutputAheadTest, "NorvakHeadless.GltfDocument.FileMadeAheadGetsTheSameBytes",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfDocumentOutputAheadTest::RunTest(const FString&)
{
	FGltfDocument Source;
	if (!LoadLargeLevel(*this, Source))
	{
		return false;
	}
	const std::string Dir = MakeOutputDir("OutputAhead");
	const std::string Reference = Dir + "/reference.glb";
	FGltfDocument Saved = Source;
	if (!TestTrue(TEXT("the reference is written"), NorvakHeadless::SaveGltfDocument(Saved, Reference).IsOk()))
	{
		return false;
	}
	const std::string Expected = ReadWholeFile(Reference);
	struct FCase
	{
		const TCHAR* Name;
		size_t AheadSize;
		bool bOtherPath;
	};
	const FCase Cases[] = {
		{TEXT("made smaller than the level"), size_t(9) << 20, false},
		{TEXT("made larger than the level"), size_t(40) << 20, false},
		{TEXT("too small to make ahead"), size_t(1) << 20, false},
		{TEXT("made for another path"), size_t(20) << 20, true},
	};
	for (const FCase& Case : Cases)
	{
		const std::string Path = Dir + "/level.glb";
		{
			NorvakHeadless::FGltfOutputAhead Ahead(Case.bOtherPath ? Dir + "/other.glb" : Path, Case.AheadSize);
			// Time for its thread to ready some of the pages.
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			FGltfDocument Current = Source;
			TestTrue(FString(Case.Name) + TEXT(": written"), NorvakHeadless::SaveGltfDocument(Current, Path, &Ahead).IsOk());
		}
		TestTrue(FString(Case.Name) + TEXT(": the same bytes"), ReadWholeFile(Path) == Expected);
		TestFalse(FString(Case.Name) + TEXT(": no temporary file is left"), HasTemporaryFile(Dir));
		TestFalse(FString(Case.Name) + TEXT(": nothing at the other path"), std::filesystem::exists(Dir + "/other.glb"));
	}

	// A run that fails before its save: the old file stays, and so does nothing else.
	{
		NorvakHeadless::FGltfOutputAhead Unused(Dir + "/level.glb", size_t(20) << 20);
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	TestTrue(TEXT("an unused file made ahead leaves the old one as it was"), ReadWholeFile(Dir + "/level.glb") == Expected);
	TestFalse(TEXT("and no temporary file"), HasTemporaryFile(Dir));
	return true;
}

// The file made ahead is readied to what the duplicates of shared meshes would add: each mesh's
// geometry once more for each further node showing it, an eighth on top, never wrapping round.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfDocumentSavedSizeTest, "NorvakHeadless.GltfDocument.SavedSizeCountsEveryFurtherUserOfAMesh",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfDocumentSavedSizeTest::RunTest(const FString&)
{
	FGltfDocument Document;
	tinygltf::Model& Model = Document.Model;
	for (const size_t Length : {size_t(1000), size_t(200), SIZE_MAX / 2})
	{
		tinygltf::BufferView View;
		View.byteLength = Length;
		Model.bufferViews.push_back(View);
		tinygltf::Accessor Accessor;
		Accessor.bufferView = int(Model.bufferViews.size() - 1);
		Model.accessors.push_back(Accessor);
	}
	// Mesh 0: 1000 + 200 bytes, shown by three nodes; mesh 1: 1000 bytes, by one.
	Model.meshes.resize(3);
	Model.meshes[0].primitives.resize(1);
	Model.meshes[0].primitives[0].attributes["POSITION"] = 0;
	Model.meshes[0].primitives[0].indices = 1;
	Model.meshes[1].primitives.resize(1);
	Model.meshes[1].primitives[0].attributes["POSITION"] = 0;
	Model.meshes[2].primitives.resize(1);
	Model.meshes[2].primitives[0].attributes["POSITION"] = 2;
	for (const int Mesh : {0, 0, 1, -1, 0})
	{
		Model.nodes.emplace_back().mesh = Mesh;
	}
	TestEqual(TEXT("without duplicates: the input and an eighth"), NorvakHeadless::EstimateSavedSize(Document, 10000, false), size_t(11250));
	TestEqual(TEXT("with duplicates: two more of mesh 0"), NorvakHeadless::EstimateSavedSize(Document, 10000, true), size_t(12400 + 12400 / 8));
	for (int32 User = 0; User < 3; ++User)
	{
		Model.nodes.emplace_back().mesh = 2;
	}
	TestEqual(TEXT("a huge shared mesh saturates"), NorvakHeadless::EstimateSavedSize(Document, 10000, true), SIZE_MAX);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfDocumentBadInputTest, "NorvakHeadless.GltfDocument.BadFilesFailWithTheFileAndTheReason",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfDocumentBadInputTest::RunTest(const FString&)
{
	const std::string Dir = MakeOutputDir("BadInput");
	struct FCase
	{
		const char* Name;
		// Null means that the file is not created at all, which makes the missing file case.
		const char* Content;
		EHeadlessFailure Expected;
		// Text that the detail must contain. Where it is just the file name, the exact wording of
		// the cause is left open.
		const TCHAR* Reason;
	};
	// Each fixture breaks the file at a different layer: the file system, the JSON, the schema.
	const FCase Cases[] = {
		{"missing.gltf", nullptr, EHeadlessFailure::InputUnreadable, TEXT("no such file")},
		{"not-json.gltf", "{ this is not json", EHeadlessFailure::InputNotGltf, TEXT("not-json.gltf")},
		{"version-one.gltf", R"({"asset": {"version": "1.0"}})", EHeadlessFailure::InputNotGltf, TEXT("not 2.x")},
		{"no-buffer-file.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 12, "uri": "gone.bin"}]})", EHeadlessFailure::InputNotGltf, TEXT("no-buffer-file.gltf")},
		{"truncated.glb", "glTF\x02", EHeadlessFailure::InputNotGltf, TEXT("truncated.glb")},
	};
	// The last fixture has the right magic but only 5 bytes, fewer than the 12 of a .glb header.
	for (const FCase& Case : Cases)
	{
		const std::string Path = Dir + "/" + Case.Name;
		if (Case.Content)
		{
			// The temporary stream is closed at the end of this statement, so the content is on
			// disk before the load.
			std::ofstream(Path, std::ios::binary) << Case.Content;
		}
		FGltfDocument Document;
		const FHeadlessResult Result = NorvakHeadless::LoadGltfDocument(Path, Document);
		const FString Name = UTF8_TO_TCHAR(Case.Name);
		// Compared as names, so a mismatch is reported in words and not as enum numbers.
		TestEqual(Name + TEXT(" failure"), FString(NorvakHeadless::GetFailureName(Result.Failure)), FString(NorvakHeadless::GetFailureName(Case.Expected)));
		TestTrue(Name + TEXT(" names the file"), Result.Detail.Contains(Name));
		TestTrue(Name + TEXT(" says why: ") + Result.Detail, Result.Detail.Contains(Case.Reason));
		// Both expected failures, unreadable and not glTF, share this exit code.
		TestEqual(Name + TEXT(" exits 2"), NorvakHeadless::GetExitCode(Result.Failure), 2);
	}
	return true;
}
