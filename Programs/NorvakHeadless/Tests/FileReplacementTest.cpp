/*
 * Exercises FFileReplacement in a real folder through a commit that fails, an attempt that is
 * abandoned and a commit that succeeds. Each attempt writes to the paths AddFile returns; the
 * targets are then read back and the folder's entries counted, so that a stray file shows. The
 * order matters, since each attempt starts from what the one before left in the folder.
 */
#include <filesystem>
#include <fstream>
#include "Misc/AutomationTest.h"
#include "FileReplacement.h"

namespace
{
	namespace fs = std::filesystem;

	std::string ReadText(const fs::path& Path)
	{
		std::ifstream File(Path);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	int32 CountEntries(const fs::path& Dir)
	{
		// Counts files, folders and dot-names alike, without going into subfolders.
		return int32(std::distance(fs::directory_iterator(Dir), fs::directory_iterator()));
	}
}

// Files replaced together: all or none, and nothing of the attempt left behind.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FFileReplacementTest, "NorvakHeadless.Writer.FilesAreReplacedTogetherOrNotAtAll",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FFileReplacementTest::RunTest(const FString&)
{
	const fs::path Dir = fs::path(NORVAK_TEST_OUTPUT_DIR) / "Replacement";
	// Leftovers of an earlier run would upset the counts below.
	fs::remove_all(Dir);
	fs::create_directories(Dir);
	std::ofstream(Dir / "level.bin") << "old buffer";

	// The second target is a folder: the first, already in place, is put back.
	{
		NorvakHeadless::FFileReplacement Replacement;
		// The unnamed stream closes at the end of this statement, so the text is written out
		// before Commit runs.
		std::ofstream(Replacement.AddFile((Dir / "level.bin").string())) << "new buffer";
		fs::create_directory(Dir / "level.gltf");
		std::ofstream(Replacement.AddFile((Dir / "level.gltf").string())) << "new level";
		std::string Error;
		TestFalse(TEXT("a folder in the way fails the commit"), Replacement.Commit(Error));
		TestTrue(TEXT("the error names it"), Error.find("level.gltf") != std::string::npos);
	}
	TestEqual(TEXT("the old buffer is back"), FString(ReadText(Dir / "level.bin").c_str()), FString(TEXT("old buffer")));
	// The two entries are level.bin and the folder level.gltf.
	TestEqual(TEXT("nothing else is left"), CountEntries(Dir), 2);
	fs::remove(Dir / "level.gltf");

	// Abandoned before the commit: the temporaries go, the targets stay.
	{
		// Commit is not called here; the end of the block destroys the object, and the checks
		// after it see what that leaves.
		NorvakHeadless::FFileReplacement Replacement;
		std::ofstream(Replacement.AddFile((Dir / "level.bin").string())) << "new buffer";
	}
	TestEqual(TEXT("abandoned: the old buffer stays"), FString(ReadText(Dir / "level.bin").c_str()), FString(TEXT("old buffer")));
	TestEqual(TEXT("abandoned: no temporary"), CountEntries(Dir), 1);

	// Committed: both new, no backup left.
	{
		NorvakHeadless::FFileReplacement Replacement;
		// File names are commonly limited to 255 bytes, so a temporary name made by adding to
		// these 250 characters could be too long to create.
		const std::string Temporary = Replacement.AddFile((Dir / std::string(250, 'x')).string());
		TestTrue(TEXT("a short temporary beside a long name"), !Temporary.empty() && fs::path(Temporary).filename().string().size() < 40);
		std::ofstream(Temporary) << "long";
		std::ofstream(Replacement.AddFile((Dir / "level.bin").string())) << "new buffer";
		std::string Error;
		TestTrue(TEXT("commits"), Replacement.Commit(Error));
	}
	TestEqual(TEXT("the new buffer"), FString(ReadText(Dir / "level.bin").c_str()), FString(TEXT("new buffer")));
	TestEqual(TEXT("the long name"), FString(ReadText(Dir / std::string(250, 'x')).c_str()), FString(TEXT("long")));
	TestEqual(TEXT("no backup left"), CountEntries(Dir), 2);
	return true;
}
