#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

// Maps heap pages in on a helper thread, ahead of the allocations that are going to use them.
// A run makes several hundred megabytes of mesh copies, undo records and render buffers on the
// main thread, and where the kernel is slow to hand out fresh pages that costs about as much as
// the work itself; a spare core can do it beforehand. Only which pages are resident changes,
// never what is in them. NORVAK_PREFAULT=0 turns it off, for measurements.
class FHeapPrefaulter
{
public:
	// Keeps about Ahead bytes of the heap's free top mapped.
	explicit FHeapPrefaulter(size_t InAhead);
	~FHeapPrefaulter();

	FHeapPrefaulter(const FHeapPrefaulter&) = delete;
	FHeapPrefaulter& operator=(const FHeapPrefaulter&) = delete;

private:
	void Run();

	size_t Ahead = 0;
	std::atomic<bool> bStop{false};
	std::thread Thread;
};
