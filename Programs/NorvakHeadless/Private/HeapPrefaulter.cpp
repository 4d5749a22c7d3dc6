#include "HeapPrefaulter.h"
#include "Async/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace
{
	constexpr uintptr_t PageSize = 4096;
	constexpr uintptr_t Step = uintptr_t(2) << 20;
	constexpr int32_t MaxThreads = 3;

	uintptr_t PageDown(uintptr_t Address)
	{
		return Address & ~(PageSize - 1);
	}

	// Populating only maps pages: blocks handed out meanwhile keep their contents.
	bool Populate(uintptr_t Begin, uintptr_t End)
	{
		return End <= Begin || madvise(reinterpret_cast<void*>(Begin), End - Begin, MADV_POPULATE_WRITE) == 0;
	}
}

void FHeapPrefaulter::Enable(size_t InAhead)
{
	const char* Setting = std::getenv("NORVAK_PREFAULT");
	if (bEnabled || (Setting && std::strcmp(Setting, "0") == 0) || InAhead < Step)
	{
		return;
	}
	Ahead = InAhead;
	// Blocks of every size come from the heap rather than from maps of their own, freed memory
	// stays in the heap for the next block, and the heap grows by Ahead at a time so that there
	// is room above its top to map in.
	bEnabled = true;
	// A new thread's stack is a new mapping, which waits for any pages being mapped in: the
	// worker threads are made before the first pages are, not in the middle of it.
	UE::StandIn::GetNumWorkerThreads();
	mallopt(M_MMAP_MAX, 0);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	mallopt(M_TOP_PAD, static_cast<int>(std::min<size_t>(Ahead, 1u << 30)));
}

void FHeapPrefaulter::Start(size_t InAhead)
{
	Enable(InAhead);
	if (!bEnabled || !Threads.empty() || bStop)
	{
		return;
	}
	// The free top of the main heap runs from the end of its last block to the break. Asking
	// the allocator where that end is walks every free list under its lock, which stalls a main
	// thread making many small blocks, so it is asked once: after that the cursor only climbs,
	// and whatever lies below it is in use or was mapped before.
	Cursor = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost);
	// A thread maps about as fast as the main thread fills the pages of a mesh copy; a few keep
	// up with it. One fewer than the cores, so they never crowd out the main thread.
	const int32_t NumThreads = std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()) - 1, 1, MaxThreads);
	try
	{
		for (int32_t Index = 0; Index < NumThreads; ++Index)
		{
			Threads.emplace_back([this]() { Run(); });
		}
	}
	catch (const std::system_error&)
	{
		// Fewer threads map ahead, or none.
	}
}

FHeapPrefaulter::~FHeapPrefaulter()
{
	Join();
}

void FHeapPrefaulter::Join()
{
	bStop = true;
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	Threads.clear();
}

void FHeapPrefaulter::Stop()
{
	if (!bEnabled)
	{
		return;
	}
	Join();
	// Giving the pages back walks every heap under its lock: a thread of its own does it while
	// the caller goes on (its allocations wait at most for one heap).
	try
	{
		Threads.emplace_back([]() { malloc_trim(0); });
	}
	catch (const std::system_error&)
	{
		malloc_trim(0);
	}
}

void FHeapPrefaulter::MapNext(size_t Bytes)
{
	if (!bEnabled || Bytes < Step)
	{
		return;
	}
	// A block of that size freed straight away grows the heap's free top by it; the next large
	// block comes from there, after whatever small ones are made first.
	const size_t WithMargin = Bytes + Step;
	void* Block = std::malloc(WithMargin);
	if (!Block)
	{
		return;
	}
	// Written to, so that the pair is not optimised away.
	static_cast<volatile unsigned char*>(Block)[0] = 0;
	std::free(Block);
	const uintptr_t Break = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)));
	const uintptr_t Begin = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost);
	const uintptr_t End = std::min(Break, Begin + PageDown(WithMargin));
	const int32_t NumSlices = static_cast<int32_t>(std::clamp<uintptr_t>((End - Begin) / (Step * 4), 1, 4));
	const uintptr_t Slice = PageDown((End - Begin) / uintptr_t(NumSlices) + PageSize);
	UE::StandIn::ParallelFor(NumSlices, [Begin, End, Slice](int32_t Index)
	{
		const uintptr_t SliceBegin = std::min(End, Begin + Slice * uintptr_t(Index));
		Populate(SliceBegin, std::min(End, SliceBegin + Slice));
	});
}

void FHeapPrefaulter::Run()
{
	// Each step of the heap's top is taken by one thread.
	while (!bStop.load(std::memory_order_relaxed))
	{
		const uintptr_t Break = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)));
		uintptr_t Begin = Cursor.load(std::memory_order_relaxed);
		if (Begin + Step <= Break)
		{
			if (Cursor.compare_exchange_weak(Begin, Begin + Step, std::memory_order_relaxed) && !Populate(Begin, Begin + Step))
			{
				return;
			}
		}
		else
		{
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
	}
}
