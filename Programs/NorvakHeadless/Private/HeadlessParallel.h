#pragma once

#include <algorithm>
#include <cstdlib>
#include "CoreMinimal.h"
#include "Async/WorkerPool.h"

namespace NorvakHeadless
{
	// Threads for independent pieces of work: the editor's worker threads, or at most
	// NORVAK_THREADS of them (1 runs everything on the calling thread, for measurements).
	inline int32 GetNumWorkers()
	{
		// Read once: a level exports thousands of small meshes.
		static const int32 NumWorkers = []()
		{
			int32 Workers = UE::StandIn::GetNumWorkerThreads();
			if (const char* Env = std::getenv("NORVAK_THREADS"))
			{
				if (const int32 Requested = std::atoi(Env); Requested > 0)
				{
					Workers = std::min(Workers, Requested);
				}
			}
			return Workers;
		}();
		return NumWorkers;
	}

	// Runs Body(Index) for every index in [0, Num), the calling thread taking part, on at most
	// MaxWorkers threads. Each piece must only touch its own outputs; the result then does not
	// depend on the number of workers. An exception in a piece stops the others from taking more
	// and is thrown again on the calling thread once all have finished, as if run in one thread.
	template<typename BodyType>
	void ParallelFor(int32 Num, const BodyType& Body, int32 MaxWorkers = INT32_MAX)
	{
		UE::StandIn::ParallelFor(Num, [&Body](int32 Index) { Body(Index); }, std::min(GetNumWorkers(), MaxWorkers));
	}
}
