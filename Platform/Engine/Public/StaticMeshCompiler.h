#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "CoreMinimal.h"
#include "Containers/ArrayView.h"

class UStaticMesh;

// Builds static meshes' render data in the background, as the editor does by default: a build
// hands its work to the manager's threads and returns, and whatever reads a compiling mesh's
// render data or source geometry waits for that mesh first. Builds of small meshes or asked for
// with an error list, and builds waited for before a thread took them, run on the calling thread.
class FStaticMeshCompilingManager
{
public:
	ENGINE_API static FStaticMeshCompilingManager& Get();

	// Meshes whose build has not finished.
	ENGINE_API int32 GetNumRemainingMeshes() const;
	ENGINE_API void FinishCompilation(TArrayView<UStaticMesh* const> InStaticMeshes);
	ENGINE_API void FinishAllCompilation();

	FStaticMeshCompilingManager(const FStaticMeshCompilingManager&) = delete;
	FStaticMeshCompilingManager& operator=(const FStaticMeshCompilingManager&) = delete;

private:
	friend class UStaticMesh;

	// One mesh's build: taken by a worker or, when waited for first, by the waiting thread.
	class FBuildTask
	{
	public:
		explicit FBuildTask(std::function<void()>&& InWork) : Work(MoveTemp(InWork)) {}

		// Runs the build unless another thread took it; true when this thread ran it.
		bool TryRun();
		// Returns once the build has run; what it threw is thrown again here.
		void Wait();
		bool IsDone() const { return State.load(std::memory_order_acquire) == Done; }

	private:
		enum : int32 { Queued, Running, Done };
		std::function<void()> Work;
		std::atomic<int32> State{Queued};
		std::mutex Lock;
		std::condition_variable Finished;
		std::exception_ptr Failure;
	};

	FStaticMeshCompilingManager() = default;
	~FStaticMeshCompilingManager();

	// Queues a build; the caller keeps the task to wait for it.
	std::shared_ptr<FBuildTask> Launch(std::function<void()>&& Work);
	void RunWorker();

	mutable std::mutex QueueLock;
	std::condition_variable QueueChanged;
	std::deque<std::shared_ptr<FBuildTask>> Queue;
	std::vector<std::thread> Workers;
	bool bStopping = false;
	// Launched builds, for the waits on all of them; only touched on the game thread.
	std::vector<std::shared_ptr<FBuildTask>> Launched;
};
