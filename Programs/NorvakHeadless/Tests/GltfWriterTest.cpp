#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include "Misc/AutomationTest.h"
#include "GeneratedLevel.h"
#include "GltfDocument.h"
#include "NorvakProcess.h"

namespace
{
	namespace fs = std::filesystem;

	const std::string ExampleLevel = std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf";

	fs::path MakeTestDir(const char* Name)
	{
		const fs::path Dir = fs::path(NORVAK_TEST_OUTPUT_DIR) / Name;
		fs::remove_all(Dir);
		fs::create_directories(Dir);
		return Dir;
	}

	// The file as the program writes it, so that every run starts from a file on disk.
	std::string SaveLevel(FAutomationTestBase& Test, const FLevelBuilder& Builder, const fs::path& Path)
	{
		FGltfDocument Document = Builder.MakeDocument(Path.string());
		Test.TestTrue(FString(TEXT("saves ")) + UTF8_TO_TCHAR(Path.string().c_str()), NorvakHeadless::SaveGltfDocument(Document, Path.string()).IsOk());
		return Path.string();
	}

	tinygltf::Model LoadModel(FAutomationTestBase& Test, const std::string& Path)
	{
		FGltfDocument Document;
		Test.TestTrue(FString(TEXT("loads ")) + UTF8_TO_TCHAR(Path.c_str()), NorvakHeadless::LoadGltfDocument(Path, Document).IsOk());
		return Document.Model;
	}

	std::string ReadBytes(const fs::path& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	bool HasTemporaries(const fs::path& Dir)
	{
		for (const fs::directory_entry& Entry : fs::directory_iterator(Dir))
		{
			if (Entry.path().filename().string().rfind(".norvak-", 0) == 0)
			{
				return true;
			}
		}
		return false;
	}

	// Nodes no scene reaches (MSFT_lod levels count as reached) and meshes no reached node shows.
	int32 CountUnused(const tinygltf::Model& Model)
	{
		std::vector<bool> bReached(Model.nodes.size(), false);
		std::vector<int32> Stack;
		for (const tinygltf::Scene& Scene : Model.scenes)
		{
			Stack.insert(Stack.end(), Scene.nodes.begin(), Scene.nodes.end());
		}
		while (!Stack.empty())
		{
			const int32 Node = Stack.back();
			Stack.pop_back();
			if (Node < 0 || size_t(Node) >= bReached.size() || bReached[size_t(Node)])
			{
				continue;
			}
			bReached[size_t(Node)] = true;
			const tinygltf::Node& Reached = Model.nodes[size_t(Node)];
			Stack.insert(Stack.end(), Reached.children.begin(), Reached.children.end());
			if (const auto Lod = Reached.extensions.find("MSFT_lod"); Lod != Reached.extensions.end() && Lod->second.Has("ids"))
			{
				for (size_t Index = 0; Index < Lod->second.Get("ids").ArrayLen(); ++Index)
				{
					Stack.push_back(Lod->second.Get("ids").Get(int(Index)).GetNumberAsInt());
				}
			}
		}
		std::vector<bool> bShown(Model.meshes.size(), false);
		int32 Unused = 0;
		for (size_t Node = 0; Node < Model.nodes.size(); ++Node)
		{
			Unused += bReached[Node] ? 0 : 1;
			if (bReached[Node] && Model.nodes[Node].mesh >= 0 && size_t(Model.nodes[Node].mesh) < bShown.size())
			{
				bShown[size_t(Model.nodes[Node].mesh)] = true;
			}
		}
		return Unused + int32(std::count(bShown.begin(), bShown.end(), false));
	}

	// Root scales its children by 3 along Y; Child is turned 45 degrees about Z below it, which
	// shears Child and everything under it. Plain, beside Child, is not turned.
	FLevelBuilder MakeShearedLevel()
	{
		FLevelBuilder Builder;
		const float Min[3] = {-0.5f, -0.5f, -0.5f};
		const float Max[3] = {0.5f, 1.f, 0.25f};
		const int32 Box = Builder.AddBox("Box", Min, Max);
		const double Half = std::sqrt(0.5);
		const int32 Root = Builder.AddNode("Root", Box, -1, {1, 0, 0}, {}, {1, 3, 1});
		const int32 Child = Builder.AddNode("Child", Box, Root, {0, 1, 0}, {0, 0, Half, Half});
		Builder.AddNode("Grandchild", Box, Child, {1, 0, 0}, {Half, 0, 0, Half}, {2, 1, 1});
		Builder.AddNode("Plain", Box, Root, {0, -1, 0}, {}, {2, 1, 0.5});
		return Builder;
	}

	const std::vector<std::vector<std::string>>& GetEveryCommand()
	{
		static const std::vector<std::vector<std::string>> Commands = {{"bake"}, {"pivot", "center"}, {"pivot", "bottom"}, {"pivot", "top"},
			{"pivot", "left"}, {"pivot", "right"}, {"pivot", "front"}, {"pivot", "back"}, {"pivot", "world-origin"}};
		return Commands;
	}

	std::string Join(const std::vector<std::string>& Words)
	{
		std::string Out;
		for (const std::string& Word : Words)
		{
			Out += (Out.empty() ? "" : "-") + Word;
		}
		return Out;
	}
}

// After bake and every pivot, with the shared meshes baked in place or duplicated, every vertex
// of every node is where the file placed it before, in the file's own terms; and every file
// written is valid.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfWriterShearTest, "NorvakHeadless.Writer.NothingMovesInShearedHierarchies",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfWriterShearTest::RunTest(const FString&)
{
	const fs::path Dir = MakeTestDir("Shear");
	std::vector<std::string> Levels = {SaveLevel(*this, MakeShearedLevel(), Dir / "sheared.gltf")};
	for (const uint32 Seed : {1u, 2u, 3u})
	{
		Levels.push_back(SaveLevel(*this, FLevelBuilder::MakeRandomHierarchy(Seed, 3), Dir / ("random" + std::to_string(Seed) + ".gltf")));
	}

	// The sheared node is named and kept out; its unturned sibling is not.
	const std::string Log = (Dir / "import.log").string();
	TestEqual(TEXT("the sheared level loads"), FNorvakProcess::Run({Levels[0]}, Log), 0);
	const std::string Text = FNorvakProcess{-1, Log}.ReadLog();
	TestTrue(TEXT("one warning names the sheared node and says why"), Text.find("Warning: node 'Child' is rotated under a non-uniform scale") != std::string::npos);
	TestTrue(TEXT("no warning for the nodes below it"), Text.find("'Grandchild' is rotated") == std::string::npos);
	TestTrue(TEXT("Root and Plain are selected, Child and Grandchild are not"), Text.find("Selected 2 actor(s): Root, Plain") != std::string::npos);

	std::vector<std::string> Written = Levels;
	for (const std::string& Level : Levels)
	{
		const FFilePlaces Before = FFilePlaces::Take(LoadModel(*this, Level));
		for (const char* Answer : {"apply-to-all", "duplicate"})
		{
			for (const std::vector<std::string>& Command : GetEveryCommand())
			{
				const std::string Name = fs::path(Level).stem().string() + "-" + Join(Command) + "-" + Answer;
				const std::string Output = (Dir / (Name + ".gltf")).string();
				std::vector<std::string> Arguments = {Level, "--answer", Answer};
				Arguments.insert(Arguments.end(), Command.begin(), Command.end());
				Arguments.insert(Arguments.end(), {"-o", Output});
				const FString What = UTF8_TO_TCHAR(Name.c_str());
				if (!TestEqual(What + TEXT(": exit code"), FNorvakProcess::Run(Arguments, (Dir / (Name + ".log")).string()), 0))
				{
					continue;
				}
				FFilePlaces::CountMoved(*this, What, Before, FFilePlaces::Take(LoadModel(*this, Output)));
				Written.push_back(Output);
			}
		}
	}
	ValidateGltfFiles(*this, Written, (Dir / "validator.log").string());
	return true;
}

// Levels that are valid but sparse: the writer must not turn what it leaves out into nulls or
// zeros the schema refuses. Each is saved as read and after a bake; both must be valid, read
// back with every vertex in place, and leave no node or mesh unused that was in use.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfWriterValidTest, "NorvakHeadless.Writer.EveryValidLevelIsWrittenValid",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfWriterValidTest::RunTest(const FString&)
{
	const fs::path Dir = MakeTestDir("Valid");
	const float Min[3] = {0.f, 0.f, 0.f};
	const float Max[3] = {1.f, 1.f, 1.f};
	struct FCase
	{
		const char* Name;
		FLevelBuilder Builder;
	};
	std::vector<FCase> Cases;
	{
		FLevelBuilder Builder;
		Builder.Model.buffers.clear();
		Builder.Model.nodes.emplace_back();
		Cases.push_back({"empty-scene-and-node", Builder});
	}
	{
		FLevelBuilder Builder;
		Builder.AddNode("Empty", -1, -1);
		Builder.AddNode("Turned", Builder.AddBox("Box", Min, Max), -1, {}, {0, 0.6, 0, 0.8});
		Builder.Model.materials.emplace_back();
		Builder.Model.meshes[0].primitives[0].material = 0;
		Builder.Model.samplers.emplace_back();
		Builder.Model.textures.emplace_back();
		Builder.Model.textures[0].sampler = 0;
		Builder.Model.textures.emplace_back();
		tinygltf::Camera Camera;
		Camera.type = "perspective";
		Camera.perspective.yfov = 1.0;
		Camera.perspective.znear = 0.1;
		Builder.Model.cameras.push_back(Camera);
		Builder.Model.nodes[0].camera = 0;
		Cases.push_back({"texture-without-source-camera-without-zfar", Builder});
	}
	{
		// Every triangle of Flat has two equal corners; Solid shows it is otherwise a mesh.
		FLevelBuilder Builder;
		const int32 Flat = Builder.AddMesh("Flat", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 1, 2, 2});
		Builder.AddNode("Flat", Flat, -1, {}, {0, 0.6, 0, 0.8}, {1, 2, 1});
		Builder.AddNode("Solid", Builder.AddBox("Box", Min, Max), -1, {}, {0, 0.6, 0, 0.8});
		Cases.push_back({"all-triangles-degenerate", Builder});
	}
	Cases.push_back({"random", FLevelBuilder::MakeRandomHierarchy(7, 3)});
	Cases.push_back({"sheared", MakeShearedLevel()});

	std::vector<std::string> Inputs = {ExampleLevel};
	for (const FCase& Case : Cases)
	{
		Inputs.push_back(SaveLevel(*this, Case.Builder, Dir / (std::string(Case.Name) + ".gltf")));
	}
	std::vector<std::string> Written;
	for (const std::string& Input : Inputs)
	{
		const std::string Name = fs::path(Input).stem().string();
		for (const char* Kind : {".gltf", ".glb"})
		{
			for (const bool bBake : {false, true})
			{
				const std::string Output = (Dir / (Name + (bBake ? "-baked" : "-saved") + Kind)).string();
				std::vector<std::string> Arguments = {Input, "--answer", "apply-to-all", "-o", Output};
				if (bBake)
				{
					Arguments.push_back("bake");
				}
				const FString What = UTF8_TO_TCHAR(Output.c_str());
				if (!TestEqual(What + TEXT(": exit code"), FNorvakProcess::Run(Arguments, Output + ".log"), 0))
				{
					continue;
				}
				Written.push_back(Output);
				const tinygltf::Model Before = LoadModel(*this, Input);
				const tinygltf::Model After = LoadModel(*this, Output);
				FFilePlaces::CountMoved(*this, What, FFilePlaces::Take(Before), FFilePlaces::Take(After));
				// Rewritten sockets and collision take the places of the old ones.
				TestTrue(What + TEXT(": nothing newly unused"), CountUnused(After) <= CountUnused(Before));
				// What the schema refuses, checked here too, so that this holds without the validator.
				if (std::string(Kind) == ".gltf")
				{
					const nlohmann::json Json = nlohmann::json::parse(ReadBytes(Output), nullptr, false);
					for (const auto& [Key, Value] : Json.items())
					{
						for (size_t Index = 0; Value.is_array() && Index < Value.size(); ++Index)
						{
							TestFalse(What + TEXT(": ") + UTF8_TO_TCHAR(Key.c_str()) + FString::Printf(TEXT("[%d] is an object"), int32(Index)), Value[Index].is_null());
						}
					}
					for (const nlohmann::json& Mesh : Json.value("meshes", nlohmann::json::array()))
					{
						TestTrue(What + TEXT(": every mesh has primitives"), Mesh.contains("primitives") && Mesh["primitives"].is_array() && !Mesh["primitives"].empty());
					}
					for (const nlohmann::json& Camera : Json.value("cameras", nlohmann::json::array()))
					{
						TestFalse(What + TEXT(": no zfar of 0"), Camera.contains("perspective") && Camera["perspective"].value("zfar", 1.0) <= 0.0);
					}
					for (const nlohmann::json& Buffer : Json.value("buffers", nlohmann::json::array()))
					{
						TestTrue(What + TEXT(": no empty buffer"), Buffer.value("byteLength", 0) > 0);
					}
				}
			}
		}
	}
	ValidateGltfFiles(*this, Written, (Dir / "validator.log").string());
	return true;
}

// A command and its undo write the level a plain round trip writes, byte for byte; undo and
// redo write what the command alone writes.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfWriterUndoTest, "NorvakHeadless.Writer.UndoLeavesNoTrace",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfWriterUndoTest::RunTest(const FString&)
{
	const fs::path Dir = MakeTestDir("Undo");
	const std::vector<std::string> Levels = {ExampleLevel, SaveLevel(*this, FLevelBuilder::MakeRandomHierarchy(5, 3), Dir / "random.gltf"),
		SaveLevel(*this, MakeShearedLevel(), Dir / "sheared.gltf")};
	for (const std::string& Level : Levels)
	{
		const std::string Stem = fs::path(Level).stem().string();
		auto Write = [&](const std::string& Name, std::vector<std::string> Arguments)
		{
			const fs::path Output = Dir / (Stem + "-" + Name + ".glb");
			Arguments.insert(Arguments.begin(), Level);
			Arguments.insert(Arguments.end(), {"-o", Output.string()});
			TestEqual(FString(UTF8_TO_TCHAR(Output.string().c_str())) + TEXT(": exit code"), FNorvakProcess::Run(Arguments, Output.string() + ".log"), 0);
			return ReadBytes(Output);
		};
		const std::string RoundTrip = Write("round-trip", {});
		for (const char* Answer : {"apply-to-all", "duplicate"})
		{
			for (const std::vector<std::string>& Command : GetEveryCommand())
			{
				const std::string Name = Join(Command) + "-" + Answer;
				std::vector<std::string> Arguments = {"--answer", Answer};
				Arguments.insert(Arguments.end(), Command.begin(), Command.end());
				const std::string Alone = Write(Name, Arguments);
				Arguments.push_back("undo");
				const std::string Undone = Write(Name + "-undo", Arguments);
				Arguments.push_back("redo");
				const std::string Redone = Write(Name + "-undo-redo", Arguments);
				const FString What = UTF8_TO_TCHAR((Stem + " " + Name).c_str());
				TestTrue(What + TEXT(": undo writes the round trip"), !Undone.empty() && Undone == RoundTrip);
				TestTrue(What + TEXT(": undo and redo write the command alone"), !Redone.empty() && Redone == Alone);
			}
		}
	}
	return true;
}

// Outputs that would break the user's files are refused or written so that they cannot.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfWriterFilesTest, "NorvakHeadless.Writer.OutputNeverReplacesTheFilesOfTheInput",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfWriterFilesTest::RunTest(const FString&)
{
	const fs::path Dir = MakeTestDir("Files");
	// a.gltf keeps its geometry in b.bin.
	std::string Json = ReadBytes(ExampleLevel);
	const size_t Uri = Json.find("\"level.bin\"");
	if (!TestTrue(TEXT("the example names level.bin"), Uri != std::string::npos))
	{
		return false;
	}
	Json.replace(Uri, 11, "\"b.bin\"");
	std::ofstream(Dir / "a.gltf") << Json;
	fs::copy_file(fs::path(ExampleLevel).replace_filename("level.bin"), Dir / "b.bin");
	const std::string Buffer = ReadBytes(Dir / "b.bin");
	const std::string Input = (Dir / "a.gltf").string();
	const std::string Log = (Dir / "run.log").string();

	TestEqual(TEXT("-o b.gltf, whose .bin is the input's buffer: refused"), FNorvakProcess::Run({Input, "bake", "-o", (Dir / "b.gltf").string()}, Log), 1);
	TestTrue(TEXT("the refusal names the buffer"), FNorvakProcess{-1, Log}.ReadLog().find("b.bin is part of the input") != std::string::npos);
	TestTrue(TEXT("b.bin untouched"), ReadBytes(Dir / "b.bin") == Buffer);
	TestFalse(TEXT("no b.gltf"), fs::exists(Dir / "b.gltf"));

	fs::create_directory(Dir / "folder.gltf");
	TestEqual(TEXT("-o naming a folder fails"), FNorvakProcess::Run({Input, "-o", (Dir / "folder.gltf").string()}, Log), 5);
	TestFalse(TEXT("and leaves no .bin"), fs::exists(Dir / "folder.bin"));
	TestTrue(TEXT("and the folder as it was"), fs::is_empty(Dir / "folder.gltf"));
	TestFalse(TEXT("and no temporary file"), HasTemporaries(Dir));

	const std::string Long = (Dir / (std::string(240, 'x') + ".gltf")).string();
	TestEqual(TEXT("a name of 240 bytes is written"), FNorvakProcess::Run({Input, "-o", Long}, Log), 0);
	TestTrue(TEXT("with its .bin"), fs::exists(fs::path(Long).replace_extension(".bin")));

	// In place, twice: the new buffer takes a new name each time, the old one of ours goes, and
	// a buffer of another name is not ours to remove.
	const FFilePlaces Before = FFilePlaces::Take(LoadModel(*this, Input));
	for (const char* Expected : {"a.bin", "a-1.bin"})
	{
		TestEqual(FString(TEXT("in place, writing ")) + UTF8_TO_TCHAR(Expected), FNorvakProcess::Run({Input, "--answer", "apply-to-all", "bake", "--in-place"}, Log), 0);
		TestTrue(TEXT("the level names its new buffer"), ReadBytes(Input).find(std::string("\"") + Expected + "\"") != std::string::npos);
		TestEqual(TEXT("everything in place"), FFilePlaces::CountMoved(*this, TEXT("in place"), Before, FFilePlaces::Take(LoadModel(*this, Input))), 0);
		TestFalse(TEXT("no temporary file"), HasTemporaries(Dir));
	}
	TestFalse(TEXT("the buffer of the first in-place write is gone"), fs::exists(Dir / "a.bin"));
	TestTrue(TEXT("b.bin, named by the user, stays"), ReadBytes(Dir / "b.bin") == Buffer);
	return true;
}

// A signal during a large write in place: the temporaries go, the input is as it was, and the
// program ends with an error line by that signal. Killed outright, the input is old or new,
// never a mix.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfWriterSignalTest, "NorvakHeadless.Writer.SignalsDuringAWriteLeaveTheInputWhole",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfWriterSignalTest::RunTest(const FString&)
{
	const fs::path Dir = MakeTestDir("Signals");
	// A small mesh and 64 MB of data no mesh uses, which the writer passes through: the write
	// takes long enough to be caught in the middle, and the editor has little else to do.
	FLevelBuilder Builder;
	const float Min[3] = {0.f, 0.f, 0.f};
	const float Max[3] = {1.f, 1.f, 1.f};
	Builder.AddNode("Box", Builder.AddBox("Box", Min, Max), -1, {}, {0, 0.6, 0, 0.8}, {1, 2, 3});
	const std::vector<float> Data(size_t(16) << 20, 0.5f);
	Builder.AddAccessor(Data.data(), Data.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, Data.size(), 0);
	const fs::path Original = Dir / "original";
	fs::create_directories(Original);
	SaveLevel(*this, Builder, Original / "level.gltf");
	const std::string Json = ReadBytes(Original / "level.gltf");
	const std::string Bin = ReadBytes(Original / "level.bin");

	struct FCase
	{
		const char* Name;
		int Signal;
		rlim_t FileSizeLimit;
	};
	const FCase Cases[] = {{"SIGINT", SIGINT, 0}, {"SIGTERM", SIGTERM, 0}, {"SIGHUP", SIGHUP, 0}, {"SIGXFSZ", SIGXFSZ, rlim_t(1) << 20}};
	for (const FCase& Case : Cases)
	{
		const fs::path Work = Dir / Case.Name;
		bool bCaught = false;
		// The signal must come while a temporary exists; a run that finished first is retried.
		for (int32 Attempt = 0; Attempt < 5 && !bCaught; ++Attempt)
		{
			fs::remove_all(Work);
			fs::create_directories(Work);
			fs::copy_file(Original / "level.gltf", Work / "level.gltf");
			fs::copy_file(Original / "level.bin", Work / "level.bin");
			const std::string Level = (Work / "level.gltf").string();
			FNorvakProcess Process = FNorvakProcess::Start({Level, "--answer", "apply-to-all", "bake", "--in-place"}, (Dir / (std::string(Case.Name) + ".log")).string(), Case.FileSizeLimit);
			if (Case.FileSizeLimit == 0)
			{
				int Status = 0;
				while (!HasTemporaries(Work) && waitpid(Process.Pid, &Status, WNOHANG) == 0)
				{
				}
				kill(Process.Pid, Case.Signal);
			}
			const int Status = Process.Wait();
			if (WIFEXITED(Status) && WEXITSTATUS(Status) == 0)
			{
				continue;
			}
			bCaught = true;
			const FString What = UTF8_TO_TCHAR(Case.Name);
			TestTrue(What + TEXT(": ended by the signal"), WIFSIGNALED(Status) && WTERMSIG(Status) == Case.Signal);
			const std::string Output = Process.ReadLog();
			TestTrue(What + TEXT(": an error line names it"), Output.find(std::string("Error (Interrupted): ")) != std::string::npos && Output.find(Case.Name) != std::string::npos);
			TestFalse(What + TEXT(": no temporary file is left"), HasTemporaries(Work));
			TestTrue(What + TEXT(": the input is as it was"), ReadBytes(Work / "level.gltf") == Json && ReadBytes(Work / "level.bin") == Bin);
			TestEqual(What + TEXT(": and nothing else is there"), int32(std::distance(fs::directory_iterator(Work), fs::directory_iterator())), 2);
		}
		TestTrue(FString(UTF8_TO_TCHAR(Case.Name)) + TEXT(" came during the write"), bCaught);
	}

	// Nothing is put back after SIGKILL; whenever it comes, the level reads whole, old or baked,
	// with every vertex where it was.
	const FFilePlaces Before = FFilePlaces::Take(LoadModel(*this, (Original / "level.gltf").string()));
	for (const int32 DelayMicroseconds : {0, 1000, 3000, 10000, 30000, 100000})
	{
		const fs::path Work = Dir / ("SIGKILL-" + std::to_string(DelayMicroseconds));
		fs::create_directories(Work);
		fs::copy_file(Original / "level.gltf", Work / "level.gltf");
		fs::copy_file(Original / "level.bin", Work / "level.bin");
		const std::string Level = (Work / "level.gltf").string();
		FNorvakProcess Process = FNorvakProcess::Start({Level, "--answer", "apply-to-all", "bake", "--in-place"}, (Work / "run.log").string());
		int Status = 0;
		while (!HasTemporaries(Work) && waitpid(Process.Pid, &Status, WNOHANG) == 0)
		{
		}
		usleep(useconds_t(DelayMicroseconds));
		kill(Process.Pid, SIGKILL);
		Process.Wait();
		const FString What = FString::Printf(TEXT("SIGKILL after %d us"), DelayMicroseconds);
		TestEqual(What + TEXT(": the level reads whole"), FFilePlaces::CountMoved(*this, What, Before, FFilePlaces::Take(LoadModel(*this, Level))), 0);
	}
	return true;
}
