#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>
#include "CoreMinimal.h"

namespace NorvakHeadless
{
	// Workers for independent pieces of work: the machine's cores, or NORVAK_THREADS (1 runs
	// everything on the calling thread, for measurements).
	inline int32 GetNumWorkers()
	{
		// Asking the system for its cores reads files; a level exports thousands of small meshes.
		static const int32 NumCores = int32(std::thread::hardware_concurrency());
		int32 Workers = NumCores;
		if (const char* Env = std::getenv("NORVAK_THREADS"))
		{
			if (const int32 Requested = std::atoi(Env); Requested > 0)
			{
				Workers = Requested;
			}
		}
		return std::max(Workers, 1);
	}

	// Runs Body(Index) for every index in [0, Num), the calling thread taking part, on at most
	// MaxWorkers threads. Each piece must only touch its own outputs; the result then does not
	// depend on the number of workers. An exception in a piece stops the others from taking more
	// and is thrown again on the calling thread once all have finished, as if run in one thread.
	template<typename BodyType>
	void ParallelFor(int32 Num, const BodyType& Body, int32 MaxWorkers = INT32_MAX)
	{
		const int32 NumWorkers = std::min({GetNumWorkers(), Num, MaxWorkers});
		if (NumWorkers <= 1)
		{
			for (int32 Index = 0; Index < Num; ++Index)
			{
				Body(Index);
			}
			return;
		}
		std::atomic<int32> Next{0};
		std::mutex FailureLock;
		std::exception_ptr Failure;
		auto Work = [&]()
		{
			for (int32 Index = Next++; Index < Num; Index = Next++)
			{
				try
				{
					Body(Index);
				}
				catch (...)
				{
					const std::lock_guard<std::mutex> Guard(FailureLock);
					if (!Failure)
					{
						Failure = std::current_exception();
					}
					Next = Num;
				}
			}
		};
		std::vector<std::thread> Threads;
		Threads.reserve(size_t(NumWorkers - 1));
		for (int32 Worker = 1; Worker < NumWorkers; ++Worker)
		{
			Threads.emplace_back(Work);
		}
		Work();
		for (std::thread& Thread : Threads)
		{
			Thread.join();
		}
		if (Failure)
		{
			std::rethrow_exception(Failure);
		}
	}
}
