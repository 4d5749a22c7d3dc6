#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Maps heap pages in on helper threads, ahead of the allocations that are going to use them. A
// run makes several hundred megabytes of mesh copies, undo records and render buffers on the
// main thread, and where the kernel is slow to hand out fresh pages that costs about as much as
// the work itself; spare cores can do it beforehand. Only which pages are resident changes,
// never what is in them. NORVAK_PREFAULT=0 turns it off, for measurements.
class FHeapPrefaulter
{
public:
	FHeapPrefaulter() = default;
	~FHeapPrefaulter();

	// Every block comes from the heap from here on, and freed blocks stay there for the next
	// ones; the heap grows by Ahead bytes at a time.
	void Enable(size_t InAhead);

	// Enables, and keeps up to Ahead bytes of the heap's free top mapped from now on.
	void Start(size_t InAhead);
	bool IsStarted() const { return bEnabled; }

	FHeapPrefaulter(const FHeapPrefaulter&) = delete;
	FHeapPrefaulter& operator=(const FHeapPrefaulter&) = delete;

	// Maps the heap's next Bytes with several threads at once, for one large block about to be
	// allocated (a file's binary chunk, copied in by the reader).
	void MapNext(size_t Bytes);

	// Stops mapping ahead and gives the heap's unused pages back, on a thread that the destructor
	// waits for: what is left to do is written out from blocks that already exist, so pages
	// mapped for later would only add to the peak.
	void Stop();

private:
	void Run();
	void Join();

	bool bEnabled = false;
	size_t Ahead = 0;
	std::atomic<bool> bStop{false};
	std::atomic<uintptr_t> Cursor{0};
	std::vector<std::thread> Threads;
};
