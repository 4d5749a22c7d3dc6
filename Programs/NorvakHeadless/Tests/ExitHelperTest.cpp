#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include "Misc/AutomationTest.h"
#include "ExitHelper.h"

#if !NORVAK_UNDER_SANITIZER
namespace
{
	// What the watching process found, one bit per fault: its exit code. It aborts when it
	// cannot set the test up.
	enum EExitHelperFault : int
	{
		NoHelper = 1 << 0,
		HelperKeepsFiles = 1 << 1,
		HelperWithoutTheMemory = 1 << 2,
		ExitCodeChanged = 1 << 3,
		OutputNotEnded = 1 << 4,
		HelperOutlivesTheProcess = 1 << 5,
		HelperEndedBadly = 1 << 6,
		StartedForLittleMemory = 1 << 7,
	};

	constexpr size_t HeldBytes = size_t(96) << 20;
	constexpr int ProcessExitCode = 3;

	bool ReadAll(int File, void* Data, size_t Size)
	{
		auto* Bytes = static_cast<unsigned char*>(Data);
		for (size_t Done = 0; Done < Size;)
		{
			const ssize_t Count = read(File, Bytes + Done, Size - Done);
			if (Count < 0 && errno == EINTR)
			{
				continue;
			}
			if (Count <= 0)
			{
				return false;
			}
			Done += size_t(Count);
		}
		return true;
	}

	// The helper's open files: only the one that tells it when the process has ended.
	bool KeepsOnlyItsOwnFile(pid_t Helper)
	{
		DIR* Files = opendir(("/proc/" + std::to_string(Helper) + "/fd").c_str());
		if (!Files)
		{
			return false;
		}
		int NumFiles = 0;
		bool bOwnOnly = true;
		while (const dirent* Entry = readdir(Files))
		{
			if (Entry->d_name[0] == '.')
			{
				continue;
			}
			++NumFiles;
			char Target[256] = {};
			const std::string Link = "/proc/" + std::to_string(Helper) + "/fd/" + Entry->d_name;
			bOwnOnly = bOwnOnly && readlink(Link.c_str(), Target, sizeof(Target) - 1) > 0 && std::strstr(Target, "pidfd") != nullptr;
		}
		closedir(Files);
		return bOwnOnly && NumFiles <= 1;
	}

	size_t GetResidentKiB(pid_t Process)
	{
		FILE* Status = std::fopen(("/proc/" + std::to_string(Process) + "/status").c_str(), "r");
		size_t KiB = 0;
		char Line[256];
		while (Status && std::fgets(Line, sizeof(Line), Status))
		{
			if (std::strncmp(Line, "VmRSS:", 6) == 0)
			{
				KiB = size_t(std::strtoull(Line + 6, nullptr, 10));
			}
		}
		if (Status)
		{
			std::fclose(Status);
		}
		return KiB;
	}

	// The process that holds the memory: hands it to the helper, says which one, waits to be
	// let go, exits.
	[[noreturn]] void RunHoldingProcess(int Output, int Go)
	{
		void* Memory = mmap(nullptr, HeldBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
		if (Memory != MAP_FAILED)
		{
			std::memset(Memory, 1, HeldBytes);
		}
		// Not for less memory than asked for; that leaves the one start to the next call.
		const pid_t Early = NorvakHeadless::LeaveMemoryToExitHelper(HeldBytes * 64);
		const pid_t Helper = Early == -1 ? NorvakHeadless::LeaveMemoryToExitHelper(HeldBytes / 2) : -2;
		if (write(Output, &Helper, sizeof(Helper)) != ssize_t(sizeof(Helper)))
		{
			std::abort();
		}
		char Byte;
		ReadAll(Go, &Byte, 1);
		_exit(ProcessExitCode);
	}

	// Runs the holding process below itself as the reaper of its orphans, so that the helper
	// comes back to it once the holding process has gone.
	[[noreturn]] void RunWatchingProcess()
	{
		prctl(PR_SET_CHILD_SUBREAPER, 1);
		int Output[2];
		int Go[2];
		if (pipe(Output) != 0 || pipe(Go) != 0)
		{
			std::abort();
		}
		const pid_t Holder = fork();
		if (Holder == 0)
		{
			close(Output[0]);
			close(Go[1]);
			RunHoldingProcess(Output[1], Go[0]);
		}
		close(Output[1]);
		close(Go[0]);
		int Faults = 0;
		pid_t Helper = -1;
		if (!ReadAll(Output[0], &Helper, sizeof(Helper)) || Helper == -1)
		{
			_exit(NoHelper);
		}
		if (Helper == -2)
		{
			_exit(StartedForLittleMemory);
		}
		Faults |= KeepsOnlyItsOwnFile(Helper) ? 0 : HelperKeepsFiles;
		Faults |= GetResidentKiB(Helper) * 1024 >= HeldBytes ? 0 : HelperWithoutTheMemory;
		// Let go: the output ends with the holding process, the helper is not among its writers.
		const char Byte = 1;
		if (write(Go[1], &Byte, 1) != 1)
		{
			std::abort();
		}
		char Rest;
		Faults |= read(Output[0], &Rest, 1) == 0 ? 0 : OutputNotEnded;
		int Status = 0;
		while (waitpid(Holder, &Status, 0) < 0 && errno == EINTR)
		{
		}
		Faults |= WIFEXITED(Status) && WEXITSTATUS(Status) == ProcessExitCode ? 0 : ExitCodeChanged;
		// The helper goes once the holding process has, on its own, within ten seconds.
		bool bGone = false;
		for (int Try = 0; Try < 1000 && !bGone; ++Try)
		{
			int HelperStatus = 0;
			const pid_t Reaped = waitpid(Helper, &HelperStatus, WNOHANG | __WALL);
			bGone = Reaped == Helper;
			if (bGone && !(WIFEXITED(HelperStatus) && WEXITSTATUS(HelperStatus) == 0))
			{
				Faults |= HelperEndedBadly;
			}
			if (!bGone)
			{
				usleep(10000);
			}
		}
		if (!bGone)
		{
			kill(Helper, SIGKILL);
			Faults |= HelperOutlivesTheProcess;
		}
		_exit(Faults);
	}
}
#endif

// A run's memory is handed to a helper process just before the exit: the exit code and the end
// of the output reach the caller as before, the helper holds the memory and none of the files,
// and it goes by itself once the process has.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FExitHelperTest, "NorvakHeadless.Exit.HelperHoldsTheMemoryUntilTheProcessHasGone",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FExitHelperTest::RunTest(const FString&)
{
#if NORVAK_UNDER_SANITIZER
	TestTrue(TEXT("no helper under a sanitizer"), NorvakHeadless::LeaveMemoryToExitHelper(0) == -1);
	return true;
#else
	const pid_t Watcher = fork();
	if (Watcher == 0)
	{
		RunWatchingProcess();
	}
	int Status = 0;
	while (waitpid(Watcher, &Status, 0) < 0 && errno == EINTR)
	{
	}
	if (!TestTrue(TEXT("the watching process ran"), WIFEXITED(Status)))
	{
		return false;
	}
	const int Faults = WEXITSTATUS(Status);
	TestTrue(TEXT("a helper is started"), (Faults & NoHelper) == 0);
	TestTrue(TEXT("the helper keeps none of the process's files"), (Faults & HelperKeepsFiles) == 0);
	TestTrue(TEXT("the helper holds the process's memory"), (Faults & HelperWithoutTheMemory) == 0);
	TestTrue(TEXT("the output ends when the process does"), (Faults & OutputNotEnded) == 0);
	TestTrue(TEXT("the exit code is the process's"), (Faults & ExitCodeChanged) == 0);
	TestTrue(TEXT("the helper goes once the process has"), (Faults & HelperOutlivesTheProcess) == 0);
	TestTrue(TEXT("the helper ends by itself, not by a signal"), (Faults & HelperEndedBadly) == 0);
	TestTrue(TEXT("no helper for less memory than asked for"), (Faults & StartedForLittleMemory) == 0);
	return true;
#endif
}
