/*
 * Splits an index range over detached threads created on first use. Run lists a job, wakes helpers
 * and then claims indices itself, so a nested split finishes even when no other thread is free.
 * Lock guards the job list, the helper counts and the stored exception, while indices are claimed
 * through an atomic counter without it. The first exception stored stops further claims and is
 * rethrown on the caller once the helpers have left.
 */
#include "Async/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
	// One ParallelFor call, on its caller's stack. Helpers join it only while it is listed, and
	// the caller unlists it and waits for them to leave before it returns.
	struct FJob
	{
		TFunctionRef<void(int32)> Body;
		int32 Num = 0;
		int32 MaxHelpers = 0;
		std::atomic<int32> Next{0};
		int32 NumHelpers = 0;
		std::exception_ptr Failure;
		std::condition_variable HelpersLeft;

		FJob(TFunctionRef<void(int32)> InBody, int32 InNum, int32 InMaxHelpers)
			: Body(InBody), Num(InNum), MaxHelpers(InMaxHelpers)
		{
		}

		// Needs Lock held, since NumHelpers is a plain integer. The relaxed read of Next is only a
		// hint; Work checks each index it claims.
		bool WantsHelp() const { return NumHelpers < MaxHelpers && Next.load(std::memory_order_relaxed) < Num; }
	};

	class FWorkerPool
	{
	public:
		static FWorkerPool& Get()
		{
			// Never destroyed: a build still running on another thread at exit may split its work.
			static FWorkerPool* const Pool = new FWorkerPool();
			return *Pool;
		}

		int32 GetNumThreads() const { return NumWorkers + 1; }

		void Run(int32 Num, TFunctionRef<void(int32)> Body, int32 MaxThreads)
		{
			// The caller fills one thread slot itself: with 7 workers, 4 indices and a cap of 8,
			// min(7, 3, 7) gives 3 helpers.
			const int32 MaxHelpers = std::min({NumWorkers, Num - 1, MaxThreads - 1});
			if (MaxHelpers <= 0)
			{
				for (int32 Index = 0; Index < Num; ++Index)
				{
					Body(Index);
				}
				return;
			}
			FJob Job(Body, Num, MaxHelpers);
			{
				std::lock_guard<std::mutex> Guard(Lock);
				Jobs.push_back(&Job);
			}
			for (int32 Helper = 0; Helper < MaxHelpers; ++Helper)
			{
				JobAdded.notify_one();
			}
			Work(Job);
			std::exception_ptr Failure;
			{
				std::unique_lock<std::mutex> Guard(Lock);
				// Unlisting before the wait keeps new helpers out; the job is on this stack and
				// must outlive those already inside.
				Jobs.erase(std::find(Jobs.begin(), Jobs.end(), &Job));
				Job.HelpersLeft.wait(Guard, [&Job]() { return Job.NumHelpers == 0; });
				Failure = Job.Failure;
			}
			if (Failure)
			{
				std::rethrow_exception(Failure);
			}
		}

	private:
		FWorkerPool()
		{
			const int32 NumCores = static_cast<int32>(std::thread::hardware_concurrency());
			try
			{
				for (int32 Index = 1; Index < NumCores; ++Index)
				{
					std::thread(&FWorkerPool::RunWorker, this).detach();
					++NumWorkers;
				}
			}
			catch (const std::system_error&)
			{
				// Fewer threads than cores: the ones there are do the work.
			}
		}

		void Work(FJob& Job)
		{
			for (int32 Index = Job.Next++; Index < Job.Num; Index = Job.Next++)
			{
				try
				{
					Job.Body(Index);
				}
				catch (...)
				{
					std::lock_guard<std::mutex> Guard(Lock);
					if (!Job.Failure)
					{
						Job.Failure = std::current_exception();
					}
					// Unclaimed indices are skipped from here on; bodies already running still
					// finish.
					Job.Next = Job.Num;
				}
			}
		}

		void RunWorker()
		{
			std::unique_lock<std::mutex> Guard(Lock);
			for (;;)
			{
				FJob* Job = nullptr;
				JobAdded.wait(Guard, [this, &Job]()
				{
					const auto Found = std::find_if(Jobs.begin(), Jobs.end(), [](const FJob* Listed) { return Listed->WantsHelp(); });
					Job = Found != Jobs.end() ? *Found : nullptr;
					return Job != nullptr;
				});
				++Job->NumHelpers;
				Guard.unlock();
				Work(*Job);
				Guard.lock();
				// Signalled under Lock, so the caller cannot wake and destroy the job before
				// notify_all returns.
				if (--Job->NumHelpers == 0)
				{
					Job->HelpersLeft.notify_all();
				}
			}
		}

		std::mutex Lock;
		std::condition_variable JobAdded;
		std::vector<FJob*> Jobs;
		int32 NumWorkers = 0;
	};
}

namespace UE::StandIn
{
	int32 GetNumWorkerThreads()
	{
		return FWorkerPool::Get().GetNumThreads();
	}

	void ParallelFor(int32 Num, TFunctionRef<void(int32)> Body, int32 MaxThreads)
	{
		FWorkerPool::Get().Run(Num, Body, MaxThreads);
	}
}
