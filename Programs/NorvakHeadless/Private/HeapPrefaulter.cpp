#include "HeapPrefaulter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
	constexpr uintptr_t PageSize = 4096;
	constexpr uintptr_t Step = uintptr_t(2) << 20;

	uintptr_t PageDown(uintptr_t Address)
	{
		return Address & ~(PageSize - 1);
	}
}

FHeapPrefaulter::FHeapPrefaulter(size_t InAhead)
	: Ahead(InAhead)
{
	const char* Setting = std::getenv("NORVAK_PREFAULT");
	if ((Setting && std::strcmp(Setting, "0") == 0) || Ahead == 0)
	{
		return;
	}
	// Blocks up to the largest size come from the heap rather than from maps of their own, freed
	// memory stays in the heap for the next block, and the heap grows by Ahead at a time so that
	// there is room above its top to map in.
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	mallopt(M_TOP_PAD, static_cast<int>(std::min<size_t>(Ahead, 1u << 30)));
	Thread = std::thread([this]() { Run(); });
}

FHeapPrefaulter::~FHeapPrefaulter()
{
	bStop = true;
	if (Thread.joinable())
	{
		Thread.join();
	}
}

void FHeapPrefaulter::Run()
{
	uintptr_t Cursor = 0;
	while (!bStop.load(std::memory_order_relaxed))
	{
		// The free top of the main heap runs from the end of its last block to the break.
		const uintptr_t Break = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)));
		const uintptr_t Top = PageDown(reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost);
		Cursor = std::max(Cursor, Top);
		const uintptr_t Target = std::min(Break, Top + Ahead);
		if (Cursor + Step <= Target)
		{
			// Populating only maps pages; blocks being handed out meanwhile keep their contents.
			if (madvise(reinterpret_cast<void*>(Cursor), Step, MADV_POPULATE_WRITE) != 0)
			{
				return;
			}
			Cursor += Step;
		}
		else
		{
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
	}
}
