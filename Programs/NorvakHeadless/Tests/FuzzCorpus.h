#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "Misc/AutomationTest.h"

namespace NorvakFuzzCorpus
{
	// The fuzz target's seed corpus (examples, compressed and quantised levels, the features
	// level), made by its own script into the tests' output folder under FolderName; empty,
	// with a warning, where node is not installed.
	inline std::vector<std::string> Make(FAutomationTestBase& Test, const char* FolderName)
	{
		namespace fs = std::filesystem;
		const fs::path Dir = fs::path(NORVAK_TEST_OUTPUT_DIR) / FolderName;
		const std::string Command = "bash '" NORVAK_SOURCE_DIR "/Programs/NorvakHeadless/Fuzz/make-corpus.sh' '" NORVAK_PROGRAM "' '" NORVAK_SOURCE_DIR "' '"
			+ Dir.string() + "' >'" + Dir.string() + ".log' 2>&1";
		std::vector<std::string> Files;
		fs::create_directories(Dir.parent_path());
		if (std::system("command -v node >/dev/null 2>&1") != 0)
		{
			Test.AddWarning(TEXT("node is not installed: the fuzz corpus is left out"));
			return Files;
		}
		if (!Test.TestEqual(TEXT("the fuzz corpus script runs"), std::system(Command.c_str()), 0))
		{
			return Files;
		}
		for (const fs::directory_entry& Entry : fs::directory_iterator(Dir))
		{
			Files.push_back(Entry.path().string());
		}
		std::sort(Files.begin(), Files.end());
		return Files;
	}
}
