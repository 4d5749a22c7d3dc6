#include <numeric>
#include <stdexcept>
#include <vector>
#include "Misc/AutomationTest.h"
#include "HeadlessParallel.h"
#include "HeapPrefaulter.h"

// A piece that throws on a worker thread must not end the program: the exception reaches the
// caller once every worker has stopped, and no piece runs twice.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FParallelForExceptionTest, "NorvakHeadless.Threads.WorkerExceptionReachesTheCaller",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FParallelForExceptionTest::RunTest(const FString&)
{
	constexpr int32 Num = 64;
	std::vector<std::atomic<int32>> Runs(Num);
	bool bCaught = false;
	try
	{
		NorvakHeadless::ParallelFor(Num, [&Runs](int32 Index)
		{
			++Runs[size_t(Index)];
			if (Index == 7)
			{
				throw std::runtime_error("piece 7");
			}
		}, 4);
	}
	catch (const std::runtime_error& Error)
	{
		bCaught = std::string(Error.what()) == "piece 7";
	}
	TestTrue(TEXT("the worker's exception is thrown on the calling thread"), bCaught);
	for (const std::atomic<int32>& Count : Runs)
	{
		TestTrue(TEXT("no piece runs twice"), Count.load() <= 1);
	}
	return true;
}

// The pre-mapping threads run beside the allocations of the main thread, and so does the thread
// that gives pages back once they stop; what the main thread wrote meanwhile stays as written.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeapPrefaulterTest, "NorvakHeadless.Threads.PrefaulterLeavesAllocationsAlone",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeapPrefaulterTest::RunTest(const FString&)
{
	std::vector<std::vector<uint32>> Blocks;
	{
		FHeapPrefaulter Prefaulter;
		Prefaulter.Start(size_t(8) << 20);
		Prefaulter.MapNext(size_t(6) << 20);
		for (uint32 Block = 0; Block < 32; ++Block)
		{
			if (Block == 16)
			{
				// Blocks freed for the pages to be given back while others are made.
				Blocks.resize(8);
				Prefaulter.Stop();
			}
			std::vector<uint32>& Values = Blocks.emplace_back(size_t(256) << 10);
			std::iota(Values.begin(), Values.end(), uint32(Blocks.size() - 1));
		}
	}
	for (uint32 Block = 0; Block < Blocks.size(); ++Block)
	{
		TestTrue(FString::Printf(TEXT("block %u keeps its values"), Block), Blocks[Block].front() == Block && Blocks[Block].back() == Block + (256u << 10) - 1);
	}
	return true;
}
