#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"

// Stand-in only: the process's worker threads, for work the engine would hand to its task
// threads. Threads are started once, on first use, and live as long as the process, so a
// mesh operation split over them pays a wake-up rather than a thread creation.
namespace UE::StandIn
{
	// Threads that may take part in a ParallelFor, the calling thread included (at least 1).
	CORE_API int32 GetNumWorkerThreads();

	// Runs Body(Index) for every Index in [0, Num) on at most MaxThreads threads, the calling
	// thread taking part, and returns when all have run. Each index must only touch its own
	// outputs; the result then does not depend on how many threads ran. Calls may nest. An
	// exception in a body stops the others from taking more indices and is thrown again here
	// once the ones already taken have finished. If the system gives no thread, the calling
	// thread runs every index.
	CORE_API void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, int32 MaxThreads = INT32_MAX);
}
