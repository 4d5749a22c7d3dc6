#pragma once

#include <cstddef>
#include <sys/types.h>

// A sanitizer's run-time keeps state for each thread, which a helper sharing the memory and the
// calling thread's thread-local storage would use at the same time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NORVAK_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NORVAK_UNDER_SANITIZER 1
#endif
#endif
#ifndef NORVAK_UNDER_SANITIZER
#define NORVAK_UNDER_SANITIZER 0
#endif

namespace NorvakHeadless
{
	// A process's memory is freed by the kernel when the process ends, page by page on one
	// thread, before whoever waits for the process learns that it ended: the 470 MB of a
	// million-vertex level take 35-45 ms. Called just before the process exits, this starts a
	// helper process that shares the memory and nothing else (it closes its copies of the files
	// and takes no signal but SIGKILL), and holds the memory until every thread of this process
	// is gone; the memory is then freed on the helper's way out, while the shell, build or
	// batch that ran this one goes on. The exit code, the output and the peak memory that the
	// caller sees do not change; the work is the same, only later. Not under a sanitizer, and
	// only from MinResidentBytes of resident memory on; NORVAK_EXIT_HELPER=0 turns it off, for
	// measurements. At most once per process. Returns the helper's process ID, or -1 when there
	// is none.
	constexpr size_t DefaultExitHelperResidentBytes = size_t(64) << 20;
	pid_t LeaveMemoryToExitHelper(size_t MinResidentBytes = DefaultExitHelperResidentBytes);
}
