/*
 * Exercises logging, module loading and slow tasks with helpers that record how they are called. A
 * capture device collects log lines as text, a test module notes its start and stop in a shared
 * array, and a feedback context counts dialogs. Each test drives the code and then compares the
 * record with the expected sequence. The category and the module manager outlive a test, so the
 * tests put back the verbosity and unload the module they loaded.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Misc/FeedbackContext.h"
#include "Misc/SlowTask.h"
#include "Modules/ModuleManager.h"

DEFINE_LOG_CATEGORY_STATIC(LogStandInTest, Log, All);

namespace
{
	struct FLineCapture : public FOutputDevice
	{
		TArray<FString> Lines;
		bool bUsableOnAnyThread = true;
		// Passing false makes this a buffered device, which the redirector serves at a flush
		// instead of at once.
		explicit FLineCapture(bool bInUsableOnAnyThread = true) : bUsableOnAnyThread(bInUsableOnAnyThread) { GLog->AddOutputDevice(this); }
		~FLineCapture() override { GLog->RemoveOutputDevice(this); }
		bool CanBeUsedOnMultipleThreads() const override { return bUsableOnAnyThread; }
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			// Category, level and text are joined into one string, so a single comparison checks
			// all three: "LogStandInTest|Log|summary 1".
			Lines.Add(Category.ToString() + TEXT("|") + ToString(Verbosity) + TEXT("|") + V);
		}
	};

	// A global, because the manager creates and destroys the module instance and the events must
	// outlive it.
	TArray<FString> GModuleEvents;

	struct FRecordingModule : public IModuleInterface
	{
		void StartupModule() override { GModuleEvents.Add(TEXT("start")); }
		void ShutdownModule() override { GModuleEvents.Add(TEXT("stop")); }
	};

	struct FRecordingContext : public FFeedbackContext
	{
		int32 Opened = 0;
		int32 Closed = 0;
		void StartSlowTask(const FText&, bool) override { ++Opened; }
		void FinalizeSlowTask() override { ++Closed; }
	};
}

// Makes the module available to LoadModule under the name used in the test below.
IMPLEMENT_MODULE(FRecordingModule, StandInRecordingModule)

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FLogVerbosityTest, "Platform.Core.Logging.CategoriesFilterByVerbosity", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FLogVerbosityTest::RunTest(const FString& Parameters)
{
	FLineCapture Capture;
	UE_LOG(LogStandInTest, Log, TEXT("summary %d"), 1);
	// Log is more detailed than Warning, so the next line must be dropped before it reaches the
	// capture.
	LogStandInTest.SetVerbosity(ELogVerbosity::Warning);
	UE_LOG(LogStandInTest, Log, TEXT("hidden"));
	TestFalse(TEXT("UE_LOG_ACTIVE reflects the run-time verbosity"), UE_LOG_ACTIVE(LogStandInTest, Log));
	// The category is static and keeps its verbosity between runs. The line "queued" further down
	// also needs Log to be active again.
	LogStandInTest.ResetToDefault();
	TestEqual(TEXT("one line passed"), Capture.Lines, TArray<FString>({FString(TEXT("LogStandInTest|Log|summary 1"))}));

	// Declared before the warning is logged, since expectations are matched as lines arrive.
	// Exactly one line must contain the text.
	AddExpectedErrorPlain(TEXT("expected warning"), EAutomationExpectedErrorFlags::Contains, 1);
	UE_LOG(LogStandInTest, Warning, TEXT("an expected warning"));

	// A device that cannot be used on several threads is served by the log thread: a line
	// reaches it only later (here at the next flush), never while UE_LOG runs.
	FLineCapture Buffered(false);
	UE_LOG(LogStandInTest, Log, TEXT("queued"));
	TestEqual(TEXT("not yet delivered"), Buffered.Lines.Num(), 0);
	// Delivers the queued line to the buffered device on this thread, so the result can be
	// compared right after the call.
	GLog->Flush();
	TestEqual(TEXT("delivered by the flush"), Buffered.Lines, TArray<FString>({FString(TEXT("LogStandInTest|Log|queued"))}));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FModuleManagerTest, "Platform.Core.Modules.LoadStartsAndUnloadStops", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FModuleManagerTest::RunTest(const FString& Parameters)
{
	FModuleManager& Manager = FModuleManager::Get();
	// The array keeps the events of earlier runs, which would spoil the comparison at the end.
	GModuleEvents.Reset();
	// Holds on repeated runs too, because the test unloads the module again.
	TestFalse(TEXT("not loaded before"), Manager.IsModuleLoaded(TEXT("StandInRecordingModule")));
	TestNull(TEXT("GetModulePtr never loads"), FModuleManager::GetModulePtr<IModuleInterface>(TEXT("StandInRecordingModule")));
	IModuleInterface* Module = Manager.LoadModule(TEXT("StandInRecordingModule"));
	TestNotNull(TEXT("loaded"), Module);
	// The second call returns the existing instance. That it did not start the module again shows
	// in the event list, which has a single "start".
	TestTrue(TEXT("loading twice gives the same instance"), Manager.LoadModule(TEXT("StandInRecordingModule")) == Module);
	TestTrue(TEXT("unloaded"), Manager.UnloadModule(TEXT("StandInRecordingModule")));
	TestEqual(TEXT("started once, stopped once"), GModuleEvents, TArray<FString>({FString(TEXT("start")), FString(TEXT("stop"))}));
	// A missing file gives null without a log line, so no expected warning has to be declared.
	TestNull(TEXT("an unknown module"), Manager.LoadModule(TEXT("NoSuchModule_StandIn")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSlowTaskTest, "Platform.Core.SlowTask.DialogOnlyAfterThreshold", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FSlowTaskTest::RunTest(const FString& Parameters)
{
	// Passed to the tasks explicitly, so GWarn is not involved. Its counts run on across both
	// blocks.
	FRecordingContext Context;
	{
		FSlowTask Quick(1.f, FText::FromString(TEXT("quick")), true, Context);
		Quick.Initialize();
		// The threshold is an hour, which the few calls below cannot reach.
		Quick.MakeDialogDelayed(3600.f, false, false);
		// Entering a frame already asks the context for an update; the explicit request after it
		// is one more chance for a dialog to open wrongly.
		Quick.EnterProgressFrame(1.f, FText());
		Context.RequestUpdateUI();
		Quick.Destroy();
	}
	TestEqual(TEXT("work shorter than the threshold shows no dialog"), Context.Opened, 0);
	{
		FSlowTask Slow(1.f, FText::FromString(TEXT("slow")), true, Context);
		Slow.Initialize();
		// Any elapsed time reaches a threshold of zero, so the dialog opens at the update that
		// EnterProgressFrame triggers. The second update must not open another, hence the count of
		// 1.
		Slow.MakeDialogDelayed(0.f, false, false);
		Slow.EnterProgressFrame(1.f, FText());
		Context.RequestUpdateUI();
		TestTrue(TEXT("dialog open while the work runs"), Slow.IsDialogShown());
		// The destructor runs after this at the end of the block and must not finalize again, or
		// Closed would be 2.
		Slow.Destroy();
	}
	TestEqual(TEXT("opened once"), Context.Opened, 1);
	TestEqual(TEXT("closed once"), Context.Closed, 1);
	TestTrue(TEXT("scope stack empty"), Context.GetScopeStack().IsEmpty());
	return true;
}
