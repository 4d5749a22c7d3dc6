#pragma once

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "Misc/AutomationTest.h"

// `norvak` run as a child process, as a user runs it: its output goes to a log file.
struct FNorvakProcess
{
	pid_t Pid = -1;
	std::string LogPath;

	// FileSizeLimit in bytes (RLIMIT_FSIZE), 0 for none.
	static FNorvakProcess Start(const std::vector<std::string>& Arguments, const std::string& LogPath, rlim_t FileSizeLimit = 0)
	{
		FNorvakProcess Process;
		Process.LogPath = LogPath;
		// Everything the child needs is made before the fork: it only opens, limits and execs.
		std::vector<std::string> Strings = {NORVAK_PROGRAM};
		Strings.insert(Strings.end(), Arguments.begin(), Arguments.end());
		std::vector<char*> Argv;
		for (std::string& String : Strings)
		{
			Argv.push_back(String.data());
		}
		Argv.push_back(nullptr);
		const rlimit Limit = {FileSizeLimit, FileSizeLimit};
		Process.Pid = fork();
		if (Process.Pid == 0)
		{
			const int Log = open(LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			dup2(Log, STDOUT_FILENO);
			dup2(Log, STDERR_FILENO);
			const int Null = open("/dev/null", O_RDONLY);
			dup2(Null, STDIN_FILENO);
			if (FileSizeLimit > 0)
			{
				setrlimit(RLIMIT_FSIZE, &Limit);
			}
			execv(Argv[0], Argv.data());
			_exit(127);
		}
		return Process;
	}

	// The wait status (WIFEXITED, WTERMSIG ...).
	int Wait()
	{
		int Status = 0;
		while (waitpid(Pid, &Status, 0) < 0 && errno == EINTR)
		{
		}
		return Status;
	}

	std::string ReadLog() const
	{
		std::ifstream File(LogPath);
		std::stringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	// The exit code of a run to its end, or -1 when a signal ended it.
	static int32 Run(const std::vector<std::string>& Arguments, const std::string& LogPath)
	{
		FNorvakProcess Process = Start(Arguments, LogPath);
		const int Status = Process.Wait();
		return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
	}
};

// Runs the Khronos validator on the files; true when none has an error. Without the validator
// installed (npm ci) this passes with a warning, except in CI, where it must be there.
inline bool ValidateGltfFiles(FAutomationTestBase& Test, const std::vector<std::string>& Files, const std::string& LogPath)
{
	const std::string Source = NORVAK_SOURCE_DIR;
	if (!std::filesystem::exists(Source + "/node_modules/gltf-validator"))
	{
		const char* Ci = std::getenv("CI");
		if (Ci && std::string(Ci) == "true")
		{
			Test.AddError(TEXT("gltf-validator is not installed (npm ci)"));
			return false;
		}
		Test.AddWarning(TEXT("gltf-validator is not installed (npm ci); the written files were not validated"));
		return true;
	}
	std::string Command = "node '" + Source + "/Programs/NorvakHeadless/Tests/validate.mjs'";
	for (const std::string& File : Files)
	{
		Command += " '" + File + "'";
	}
	Command += " > '" + LogPath + "' 2>&1";
	const int Status = std::system(Command.c_str());
	if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
	{
		std::ifstream Log(LogPath);
		for (std::string Line; std::getline(Log, Line);)
		{
			if (Line.find(" 0 errors") == std::string::npos)
			{
				Test.AddError(FString(TEXT("validator: ")) + UTF8_TO_TCHAR(Line.c_str()));
			}
		}
		return false;
	}
	return true;
}
