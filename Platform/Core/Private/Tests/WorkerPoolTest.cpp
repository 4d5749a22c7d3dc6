#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include "CoreMinimal.h"
#include "Async/WorkerPool.h"
#include "Misc/AutomationTest.h"

// Mesh operations split their work over the worker threads from wherever they run: a build on a
// background thread, a bake inside an import's split. Nested splits must finish, every index must
// run exactly once, and a cap of one thread keeps the work on the caller.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWorkerPoolNestingTest, "Platform.Core.WorkerPool.NestedSplitsRunEveryIndexOnce", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FWorkerPoolNestingTest::RunTest(const FString& Parameters)
{
	constexpr int32 NumOuter = 24;
	constexpr int32 NumInner = 40;
	std::vector<std::atomic<int32>> Runs(NumOuter * NumInner);
	// Several callers at once, as builds on the mesh compiler's threads and the game thread are.
	std::vector<std::thread> Callers;
	for (int32 Caller = 0; Caller < 3; ++Caller)
	{
		Callers.emplace_back([&Runs]()
		{
			UE::StandIn::ParallelFor(NumOuter, [&Runs](int32 Outer)
			{
				UE::StandIn::ParallelFor(NumInner, [&Runs, Outer](int32 Inner) { ++Runs[size_t(Outer * NumInner + Inner)]; });
			});
		});
	}
	for (std::thread& Caller : Callers)
	{
		Caller.join();
	}
	bool bEachThrice = true;
	for (const std::atomic<int32>& Count : Runs)
	{
		bEachThrice &= Count.load() == 3;
	}
	TestTrue(TEXT("every index of every nested split ran once per caller"), bEachThrice);

	const std::thread::id Caller = std::this_thread::get_id();
	bool bOnCaller = true;
	UE::StandIn::ParallelFor(64, [&bOnCaller, Caller](int32) { bOnCaller &= std::this_thread::get_id() == Caller; }, 1);
	TestTrue(TEXT("one thread at most runs on the caller"), bOnCaller);
	TestTrue(TEXT("at least the caller takes part"), UE::StandIn::GetNumWorkerThreads() >= 1);
	return true;
}

// A body that throws on a worker must not end the program: the exception reaches the caller once
// the indices already taken have finished, and no index runs twice.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWorkerPoolExceptionTest, "Platform.Core.WorkerPool.ExceptionReachesTheCaller", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FWorkerPoolExceptionTest::RunTest(const FString& Parameters)
{
	constexpr int32 Num = 256;
	std::vector<std::atomic<int32>> Runs(Num);
	std::string Caught;
	try
	{
		UE::StandIn::ParallelFor(Num, [&Runs](int32 Index)
		{
			++Runs[size_t(Index)];
			if (Index % 50 == 7)
			{
				throw std::runtime_error("index " + std::to_string(Index));
			}
		});
	}
	catch (const std::runtime_error& Error)
	{
		Caught = Error.what();
	}
	TestTrue(TEXT("an index's exception is thrown on the calling thread"), Caught.rfind("index ", 0) == 0);
	bool bAtMostOnce = true;
	for (const std::atomic<int32>& Count : Runs)
	{
		bAtMostOnce &= Count.load() <= 1;
	}
	TestTrue(TEXT("no index runs twice"), bAtMostOnce);

	// The pool is still usable afterwards.
	std::atomic<int32> Sum{0};
	UE::StandIn::ParallelFor(100, [&Sum](int32 Index) { Sum += Index; });
	TestEqual(TEXT("a later split runs in full"), Sum.load(), 4950);
	return true;
}
