#include "ExitHelper.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace NorvakHeadless
{
#if !NORVAK_UNDER_SANITIZER
	namespace
	{
		// The helper runs on a stack of its own in the shared memory, and with the calling
		// thread's thread-local storage: it makes only plain system calls (which at most set
		// errno, of a thread on its way out) and touches nothing but this.
		struct FHelperStart
		{
			pid_t Parent = -1;
			// The write end of the pipe whose end of file lets the parent go.
			int Release = -1;
		};
		FHelperStart HelperStart;
		alignas(64) unsigned char HelperStack[size_t(32) << 10];

		// Closes the files from First up to Last (both included), one by one where the kernel
		// has no call for a range.
		void CloseFiles(unsigned First, unsigned Last)
		{
			if (First > Last || syscall(SYS_close_range, First, Last, 0) == 0)
			{
				return;
			}
			rlimit Limit = {};
			const unsigned Open = getrlimit(RLIMIT_NOFILE, &Limit) == 0 && Limit.rlim_cur != RLIM_INFINITY ? unsigned(std::min<rlim_t>(Limit.rlim_cur, 1u << 20)) : 1u << 16;
			for (unsigned File = First; File <= Last && File < Open; ++File)
			{
				close(int(File));
			}
		}

		int RunHelper(void*)
		{
			const pid_t Parent = HelperStart.Parent;
			const int Release = HelperStart.Release;
			// Waits for the last thread of the parent: a pidfd reads as ready once the whole
			// process has ended. Without one, the helper goes when the calling thread does.
			const int ParentEnd = int(syscall(SYS_pidfd_open, Parent, 0));
			if (ParentEnd < 0)
			{
				prctl(PR_SET_PDEATHSIG, SIGKILL);
				if (getppid() != Parent)
				{
					return 0;
				}
			}
			// Nobody reading the process's output or waiting on its files waits for the helper;
			// the pipe goes last, since its end lets the parent go.
			const unsigned Low = unsigned(ParentEnd < 0 ? Release : std::min(ParentEnd, Release));
			const unsigned High = unsigned(std::max(ParentEnd, Release));
			if (Low > 0)
			{
				CloseFiles(0, Low - 1);
			}
			if (High > Low + 1)
			{
				CloseFiles(Low + 1, High - 1);
			}
			CloseFiles(High + 1, ~0u);
			close(Release);
			if (ParentEnd < 0)
			{
				for (;;)
				{
					pause();
				}
			}
			pollfd Wait = {ParentEnd, POLLIN, 0};
			while (poll(&Wait, 1, -1) < 0 && errno == EINTR)
			{
			}
			return 0;
		}

		size_t GetResidentBytes()
		{
			const int File = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
			if (File < 0)
			{
				return 0;
			}
			char Text[128] = {};
			const ssize_t Count = read(File, Text, sizeof(Text) - 1);
			close(File);
			if (Count <= 0)
			{
				return 0;
			}
			// "size resident shared ...", in pages.
			char* Resident = std::strchr(Text, ' ');
			return Resident ? size_t(std::strtoull(Resident + 1, nullptr, 10)) * size_t(sysconf(_SC_PAGESIZE)) : 0;
		}
	}

#endif

	pid_t LeaveMemoryToExitHelper(size_t MinResidentBytes)
	{
#if NORVAK_UNDER_SANITIZER
		(void)MinResidentBytes;
		return -1;
#else
		static std::atomic<bool> bStarted{false};
		const char* Setting = std::getenv("NORVAK_EXIT_HELPER");
		if ((Setting && std::strcmp(Setting, "0") == 0) || GetResidentBytes() < MinResidentBytes || bStarted.exchange(true))
		{
			return -1;
		}
		int Pipe[2];
		if (pipe2(Pipe, O_CLOEXEC) != 0)
		{
			return -1;
		}
		HelperStart.Parent = getpid();
		HelperStart.Release = Pipe[1];
		// Every signal blocked for the helper from its start (it keeps the mask), so that no
		// handler of this process ever runs in it.
		sigset_t All;
		sigset_t Previous;
		sigfillset(&All);
		pthread_sigmask(SIG_SETMASK, &All, &Previous);
		const pid_t Helper = clone(&RunHelper, HelperStack + sizeof(HelperStack), CLONE_VM, nullptr);
		pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
		close(Pipe[1]);
		if (Helper > 0)
		{
			char Byte;
			while (read(Pipe[0], &Byte, 1) < 0 && errno == EINTR)
			{
			}
		}
		close(Pipe[0]);
		return Helper > 0 ? Helper : -1;
#endif
	}
}
