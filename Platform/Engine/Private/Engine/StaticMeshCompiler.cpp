#include "StaticMeshCompiler.h"
#include "Engine/StaticMesh.h"

#include <algorithm>
#include <system_error>

namespace
{
	// A few threads: a build splits a large mesh over threads of its own.
	constexpr int32 MaxWorkers = 4;

	// Asking the system for its cores reads files: asked once.
	int32 GetNumWorkers()
	{
		static const int32 NumWorkers = std::clamp(static_cast<int32>(std::thread::hardware_concurrency()) - 1, 1, MaxWorkers);
		return NumWorkers;
	}
}

bool FStaticMeshCompilingManager::FBuildTask::TryRun()
{
	int32 Expected = Queued;
	if (!State.compare_exchange_strong(Expected, Running, std::memory_order_acq_rel))
	{
		return false;
	}
	std::exception_ptr Thrown;
	try
	{
		Work();
	}
	catch (...)
	{
		Thrown = std::current_exception();
	}
	Work = nullptr;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Failure = Thrown;
		State.store(Done, std::memory_order_release);
	}
	Finished.notify_all();
	return true;
}

void FStaticMeshCompilingManager::FBuildTask::Wait()
{
	if (!IsDone() && !TryRun())
	{
		std::unique_lock<std::mutex> Guard(Lock);
		Finished.wait(Guard, [this]() { return State.load(std::memory_order_acquire) == Done; });
	}
	std::exception_ptr Thrown;
	{
		std::lock_guard<std::mutex> Guard(Lock);
		Thrown = Failure;
		Failure = nullptr;
	}
	if (Thrown)
	{
		std::rethrow_exception(Thrown);
	}
}

FStaticMeshCompilingManager& FStaticMeshCompilingManager::Get()
{
	static FStaticMeshCompilingManager Manager;
	return Manager;
}

FStaticMeshCompilingManager::~FStaticMeshCompilingManager()
{
	{
		std::lock_guard<std::mutex> Guard(QueueLock);
		bStopping = true;
	}
	QueueChanged.notify_all();
	for (std::thread& Worker : Workers)
	{
		Worker.join();
	}
}

std::shared_ptr<FStaticMeshCompilingManager::FBuildTask> FStaticMeshCompilingManager::Launch(std::function<void()>&& Work)
{
	std::shared_ptr<FBuildTask> Task = std::make_shared<FBuildTask>(MoveTemp(Work));
	bool bQueued = false;
	{
		std::lock_guard<std::mutex> Guard(QueueLock);
		try
		{
			for (int32 Index = static_cast<int32>(Workers.size()); Index < GetNumWorkers(); ++Index)
			{
				Workers.emplace_back([this]() { RunWorker(); });
			}
		}
		catch (const std::system_error&)
		{
			// The system gave fewer threads: the ones there are do the work.
		}
		if (!Workers.empty())
		{
			Queue.push_back(Task);
			bQueued = true;
		}
	}
	if (!bQueued)
	{
		// No thread at all: the build is made here, now.
		Task->Wait();
		return Task;
	}
	QueueChanged.notify_one();
	// Finished builds are forgotten now and then, so a level of many meshes keeps a short list.
	if (Launched.size() >= 1024 && Launched.size() == Launched.capacity())
	{
		Launched.erase(std::remove_if(Launched.begin(), Launched.end(), [](const std::shared_ptr<FBuildTask>& Each) { return Each->IsDone(); }), Launched.end());
	}
	Launched.push_back(Task);
	return Task;
}

void FStaticMeshCompilingManager::RunWorker()
{
	for (;;)
	{
		std::shared_ptr<FBuildTask> Task;
		{
			std::unique_lock<std::mutex> Guard(QueueLock);
			QueueChanged.wait(Guard, [this]() { return bStopping || !Queue.empty(); });
			if (Queue.empty())
			{
				return;
			}
			Task = MoveTemp(Queue.front());
			Queue.pop_front();
		}
		// A build that the game thread waited for first has already run there.
		Task->TryRun();
	}
}

int32 FStaticMeshCompilingManager::GetNumRemainingMeshes() const
{
	return static_cast<int32>(std::count_if(Launched.begin(), Launched.end(), [](const std::shared_ptr<FBuildTask>& Task) { return !Task->IsDone(); }));
}

void FStaticMeshCompilingManager::FinishCompilation(TArrayView<UStaticMesh* const> InStaticMeshes)
{
	for (int32 Index = 0; Index < InStaticMeshes.Num(); ++Index)
	{
		if (UStaticMesh* Mesh = InStaticMeshes[Index])
		{
			Mesh->WaitForBuild();
		}
	}
}

void FStaticMeshCompilingManager::FinishAllCompilation()
{
	// Every build ends before the first failure is passed on: none may outlive what it reads.
	std::vector<std::shared_ptr<FBuildTask>> Tasks;
	Tasks.swap(Launched);
	std::exception_ptr FirstFailure;
	for (const std::shared_ptr<FBuildTask>& Task : Tasks)
	{
		try
		{
			Task->Wait();
		}
		catch (...)
		{
			if (!FirstFailure)
			{
				FirstFailure = std::current_exception();
			}
		}
	}
	if (FirstFailure)
	{
		std::rethrow_exception(FirstFailure);
	}
}
