/*
 * Runs the real program as a child process on levels written by the fixture and judges it by exit
 * code, printed error and the files on disk. The refusal test damages one fixture per table entry;
 * the other two tests cover what must be read, a buffer outside the folder once it is allowed and
 * names that are not ASCII. Each run gets a newly written folder, except that the outside-uri test
 * runs twice on the same level.
 */
#include <cmath>
#include "Containers/StringConv.h"
#include "Misc/AutomationTest.h"
#include "ReadFixture.h"

using namespace NorvakReadFixture;

// Every kind of bad input is refused the same way: exit code 2, one error line naming the file,
// the JSON pointer where there is one and the reason, nothing written, the input as it was.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FReadRefusalTest, "NorvakHeadless.Read.EveryBadInputIsRefusedByName",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FReadRefusalTest::RunTest(const FString&)
{
	struct FCase
	{
		const char* Name;
		// Called after the fixture is built and before it is written, so it may change the JSON,
		// the bytes, the file kind or the folder the program runs in.
		std::function<void(FFixture&)> Break;
		// Both must appear in the error line; an empty pointer means the file as a whole.
		std::string Pointer;
		// Matched as literal text, so rewording an error message means changing it here too.
		std::string Reason;
	};
	// The wrapping count times 12 bytes per position is 2^64 + 8, which in 64 bits becomes 8 and
	// would seem to fit the 36-byte view. The NaN at byte 16 lies in element 1 (bytes 12 to 23),
	// the infinity at byte 28 in element 2 (24 to 35). Setting byte 13 of the .glb makes the JSON
	// chunk's length at least 32512, far more than the file holds. The escaped uri decodes to
	// "sub/../../level.bin", one folder above the level.
	const FCase Cases[] = {
		// Sizes that wrap or point nowhere.
		{"offset near 2^64", [](FFixture& F) { F.Json["accessors"][0]["byteOffset"] = uint64_t(18446744073709551600ull); }, "/accessors/0/byteOffset", "too large"},
		{"offset past the view", [](FFixture& F) { F.Json["accessors"][0]["byteOffset"] = int64_t(1) << 40; }, "/accessors/0", "reaches past the end of bufferView 0"},
		{"count whose size wraps", [](FFixture& F) { F.Json["accessors"][0]["count"] = int64_t(1537228672809129302); }, "/accessors/0", "reaches past the end"},
		{"negative sparse offset", [](FFixture& F)
			{
				// Views 0 and 1 both exist, so the offset of -4 is what the error has to point at.
				F.Json["accessors"][0]["sparse"] = {{"count", 1}, {"indices", {{"bufferView", 1}, {"componentType", 5123}, {"byteOffset", -4}}}, {"values", {{"bufferView", 0}}}};
			}, "/accessors/0/sparse/indices/byteOffset", "out of range"},
		{"huge count without a view", [](FFixture& F) { F.Json["accessors"][0].erase("bufferView"); F.Json["accessors"][0]["count"] = int64_t(1) << 31; },
			"/accessors/0/count", "more than the level has bytes"},
		{"index count of 2^63", [](FFixture& F) { F.Json["accessors"][1]["count"] = int64_t(INT64_MAX); }, "/accessors/1", "reaches past the end"},
		// What used to throw out of the libraries.
		{"LOD mesh without POSITION", [](FFixture& F)
			{
				// The new mesh has normals only and belongs to node 1, which the scene does not
				// list. It is reached through the LOD ids of node 0, so the error must name mesh 1
				// and not the intact mesh 0.
				F.Json["meshes"].push_back({{"primitives", {{{"attributes", {{"NORMAL", 0}}}}}}});
				F.Json["nodes"].push_back({{"name", "Tri_LOD1"}, {"mesh", 1}});
				F.Json["nodes"][0]["extensions"] = {{"MSFT_lod", {{"ids", {1}}}}};
			}, "/meshes/1/primitives/0/attributes", "no POSITION"},
		{"buffer uri naming a folder", [](FFixture& F) { std::filesystem::create_directories(F.Dir + "/folder.bin"); F.Json["buffers"][0]["uri"] = "folder.bin"; },
			"/buffers/0/uri", "is not a file"},
		{"second .glb buffer without uri", [](FFixture& F) { F.bGlb = true; F.Json["buffers"].push_back({{"byteLength", 4}}); },
			"/buffers/1", "only the first buffer of a .glb"},
		// Not glTF.
		{"object where an array belongs", [](FFixture& F) { F.Json["accessors"] = nlohmann::json::object(); }, "/accessors", "must be an array"},
		{"string where a number belongs", [](FFixture& F) { F.Json["accessors"][0]["count"] = "3"; }, "/accessors/0/count", "must be an integer"},
		{"extension that is a string", [](FFixture& F) { F.Json["nodes"][0]["extensions"] = {{"MSFT_lod", "1"}}; }, "/nodes/0/extensions/MSFT_lod", "must be an object"},
		{"scene index without scenes", [](FFixture& F) { F.Json.erase("scenes"); }, "/scene", "names scenes 0, which does not exist"},
		{"NaN position", [](FFixture& F) { const float Nan = std::nanf(""); std::memcpy(F.Bin.data() + 16, &Nan, 4); }, "/accessors/0", "element 1 is not a finite number"},
		{"infinite position", [](FFixture& F) { const float Inf = INFINITY; std::memcpy(F.Bin.data() + 28, &Inf, 4); }, "/accessors/0", "element 2 is not a finite number"},
		{"zero quaternion", [](FFixture& F) { F.Json["nodes"][0]["rotation"] = {0, 0, 0, 0}; }, "/nodes/0/rotation", "not a unit quaternion"},
		{"translation of two numbers", [](FFixture& F) { F.Json["nodes"][0]["translation"] = {1, 2}; }, "/nodes/0/translation", "must have 3 numbers, not 2"},
		{"collision index past its points", [](FFixture& F)
			{
				// The collision mesh has the triangle's three points and an index 9 among its own.
				const uint16_t Indices[3] = {0, 9, 2};
				// Byte 44 is where the spare bytes begin (36 + 6 + 2), and the six written here
				// end at 50 of 52. The triangle's own indices stay valid, so the error has to name
				// accessor 2, the one added for these.
				std::memcpy(F.Bin.data() + 44, Indices, sizeof(Indices));
				F.Json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 44}, {"byteLength", 6}});
				F.Json["accessors"].push_back({{"bufferView", 2}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}});
				F.Json["meshes"].push_back({{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 2}}}}});
				F.Json["nodes"].push_back({{"name", "UCX_Tri_00"}, {"mesh", 1}});
				F.Json["nodes"][0]["children"] = {1};
			}, "/accessors/2", "index 9 is past the 3 points"},
		{"GLB version 1", [](FFixture& F) { F.bGlb = true; F.PatchGlb = [](std::vector<unsigned char>& Glb) { Glb[4] = 1; }; }, "", "GLB header: version 1, not 2"},
		{"GLB length short", [](FFixture& F) { F.bGlb = true; F.PatchGlb = [](std::vector<unsigned char>& Glb) { Glb[8] -= 4; }; }, "", "GLB header: length"},
		{"GLB chunk past the end", [](FFixture& F) { F.bGlb = true; F.PatchGlb = [](std::vector<unsigned char>& Glb) { Glb[13] = 0x7f; }; }, "", "reaches past the end of the file"},
		{"unknown required extension", [](FFixture& F) { F.Json["extensionsUsed"] = {"EXT_unknown_thing"}; F.Json["extensionsRequired"] = {"EXT_unknown_thing"}; },
			"/extensionsRequired/0", "requires \"EXT_unknown_thing\""},
		{"Draco data that does not decode", [](FFixture& F)
			{
				// View 0 holds the plain float positions, which are no Draco stream, so the
				// extension is well formed and only the decoding can fail.
				F.Json["extensionsUsed"] = {"KHR_draco_mesh_compression"};
				F.Json["meshes"][0]["primitives"][0]["extensions"] = {{"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
			}, "/meshes/0/primitives/0/extensions/KHR_draco_mesh_compression", "the Draco data does not decode"},
		// Files the user did not give.
		{"uri leading out of the folder", [](FFixture& F) { F.Json["buffers"][0]["uri"] = "../elsewhere/secret.txt"; }, "/buffers/0/uri", "leads out of the level's folder"},
		{"percent-escaped way out", [](FFixture& F) { F.Json["buffers"][0]["uri"] = "sub/%2E%2E/%2e%2e/level.bin"; }, "/buffers/0/uri", "leads out of the level's folder"},
		{"absolute uri", [](FFixture& F) { F.Json["buffers"][0]["uri"] = F.Dir + "/level.bin"; }, "/buffers/0/uri", "is an absolute path"},
		{"missing .bin with one in the current folder", [](FFixture& F)
			{
				// The buffer is missing beside the level, but a good copy lies in the folder the
				// program runs in. A reader that looked up the uri from the current folder would
				// succeed, and the case would fail.
				F.Json["buffers"][0]["uri"] = "gone.bin";
				F.WorkDir = F.Dir + "/cwd";
				std::filesystem::create_directories(F.WorkDir);
				std::ofstream(F.WorkDir + "/gone.bin", std::ios::binary).write(reinterpret_cast<const char*>(F.Bin.data()), std::streamsize(F.Bin.size()));
			}, "/buffers/0/uri", "\"gone.bin\" cannot be opened"},
	};

	for (const FCase& Case : Cases)
	{
		// The case's name is also its folder, so names must be unique and usable as a path. The
		// constructor empties that folder, so an out.glb from an earlier run cannot upset the
		// check that nothing is written.
		FFixture Fixture(std::string("Refusal/") + Case.Name);
		Case.Break(Fixture);
		const std::string Input = Fixture.Write();
		// Read back after Write, so the comparison is with the damaged file exactly as the program
		// gets it.
		const std::vector<unsigned char> Before = ReadBytes(Input);
		const std::string Output = Fixture.Dir + "/out.glb";
		const FRunResult Run = RunNorvak(Fixture.WorkDir, {Input, "-o", Output});
		const FString Name = UTF8_TO_TCHAR(Case.Name);
		TestEqual(Name + TEXT(": exit code"), Run.ExitCode, 2);
		const std::string Line = FirstErrorLine(Run.Output);
		// The colon after the pointer keeps "/accessors/0" from being satisfied by an error at
		// "/accessors/0/count". An empty pointer gets no colon, and searching for an empty string
		// always succeeds, so such cases rest on the file name and the reason.
		const bool bNamed = Line.find(Input) != std::string::npos && Line.find(Case.Pointer + (Case.Pointer.empty() ? "" : ":")) != std::string::npos
			&& Line.find(Case.Reason) != std::string::npos;
		// The whole output is part of the message, so a failed check shows what the program
		// printed instead.
		TestTrue(Name + TEXT(": the error names the file, pointer and reason: ") + UTF8_TO_TCHAR(Run.Output.c_str()), bNamed);
		TestFalse(Name + TEXT(": nothing is written"), std::filesystem::exists(Output));
		TestTrue(Name + TEXT(": the input is untouched"), ReadBytes(Input) == Before);
	}
	return true;
}

// A uri outside the folder is read when the user says so, and only then.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FReadOutsideUriTest, "NorvakHeadless.Read.OutsideUrisOnlyWhenAllowed",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FReadOutsideUriTest::RunTest(const FString&)
{
	FFixture Fixture("OutsideUri");
	std::filesystem::create_directories(Fixture.Dir + "/shared");
	// Relative to the fixture's folder, while the uri below is relative to the level in "levels".
	// Both lead to the same file, which lies outside the level's folder but still inside the
	// fixture's.
	Fixture.BinName = "shared/level.bin";
	Fixture.Json["buffers"][0]["uri"] = "../shared/level.bin";
	Fixture.LevelName = "levels/level.gltf";
	const std::string Input = Fixture.Write();
	// Neither run has an -o or a command, so the option is the only difference between the refusal
	// and the success.
	TestEqual(TEXT("refused by default"), RunNorvak(Fixture.Dir, {Input}).ExitCode, 2);
	TestEqual(TEXT("read with --allow-outside-uris"), RunNorvak(Fixture.Dir, {Input, "--allow-outside-uris"}).ExitCode, 0);
	return true;
}

// Names are UTF-8 bytes in every locale: a level in "Modèles/niveau é.gltf" whose buffer is
// "données%20%C3%A9.bin" on disk as "données é.bin", written to "sortie-é.glb".
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FReadUtf8PathTest, "NorvakHeadless.Read.Utf8NamesInArgumentsAndUris",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FReadUtf8PathTest::RunTest(const FString&)
{
	FFixture Fixture("Utf8");
	Fixture.LevelName = "Modèles/niveau é.gltf";
	Fixture.BinName = "Modèles/données é.bin";
	// %C3%A9 is the two UTF-8 bytes of é and %20 is the space. The uri has no "Modèles/" because
	// it starts from the level's folder, whereas BinName starts from the fixture's.
	Fixture.Json["buffers"][0]["uri"] = "donn%C3%A9es%20%C3%A9.bin";
	const std::string Input = Fixture.Write();
	const std::string Output = Fixture.Dir + "/sortie-é.glb";
	// The C locale has no é, so a path converted through the locale's character set on its way to
	// the file system would not find the level, its buffer or the output.
	const FRunResult Run = RunNorvak(Fixture.Dir, {Input, "--answer", "apply-to-all", "bake", "-o", Output}, "LC_ALL=C ");
	TestEqual(TEXT("exit code"), Run.ExitCode, 0);
	// Looks for the exact UTF-8 name, so a run that exits with 0 but writes under a garbled name
	// still fails.
	TestTrue(TEXT("the output is written: ") + FString(UTF8_TO_TCHAR(Run.Output.c_str())), std::filesystem::exists(Output));
	return true;
}
