/*
 * Runs a test and decides whether it passed. RunAutomationTest clears the last results, registers
 * a capture device with GLog while RunTest runs, and then compares the expected messages with what
 * was logged. The capture offers a line to MatchExpected first; if no expectation takes it, an
 * error or warning is stored in the test. Tests enter the framework singleton in their constructor
 * and leave it by name in their destructor.
 */
#include "Misc/AutomationTest.h"
#include "CoreGlobals.h"
#include "Misc/OutputDeviceRedirector.h"

#include <regex>

// Routes the log lines written while a test runs into that test.
class FAutomationLogCapture : public FOutputDevice
{
public:
	// Registration lasts as long as the object does, so the block around it in RunAutomationTest
	// decides which lines count for the test.
	explicit FAutomationLogCapture(FAutomationTestBase& InTest) : Test(InTest) { GLog->AddOutputDevice(this); }
	virtual ~FAutomationLogCapture() override { GLog->RemoveOutputDevice(this); }
	// Lines reach the test as they are logged, as the automation framework sees them.
	virtual bool CanBeUsedOnMultipleThreads() const override { return true; }

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		const ELogVerbosity::Type Level = static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask);
		// Lower values are more severe, so this holds for Warning, Error and Fatal.
		const bool bIsErrorOrWarning = Level <= ELogVerbosity::Warning;
		const FString Line(V);
		// A line that was expected stops here, which keeps an expected error from failing the
		// test.
		if (Test.MatchExpected(Line, bIsErrorOrWarning))
		{
			return;
		}
		const FString Tagged = Category.ToString() + TEXT(": ") + Line;
		if (Level <= ELogVerbosity::Error)
		{
			// An entry in Errors fails the test even if RunTest returns true; Warnings are
			// recorded without affecting the result.
			Test.Errors.Add(Tagged);
		}
		else if (Level == ELogVerbosity::Warning)
		{
			Test.Warnings.Add(Tagged);
		}
	}

private:
	FAutomationTestBase& Test;
};

FAutomationTestBase::FAutomationTestBase(const FString& InName, const bool bInComplexTask)
	: TestName(InName)
	, bComplexTask(bInComplexTask)
{
	// Only the pointer is handed over: the derived test is not constructed yet, so its overrides
	// cannot be called from here.
	FAutomationTestFramework::Get().RegisterAutomationTest(InName, this);
}

FAutomationTestBase::~FAutomationTestBase()
{
	FAutomationTestFramework::Get().UnregisterAutomationTest(TestName);
}

void FAutomationTestBase::AddError(const FString& InError, int32)
{
	Errors.Add(InError);
}

void FAutomationTestBase::AddWarning(const FString& InWarning, int32)
{
	Warnings.Add(InWarning);
}

void FAutomationTestBase::AddInfo(const FString& InLogItem, int32)
{
	Infos.Add(InLogItem);
}

bool FAutomationTestBase::AddErrorIfFalse(bool bCondition, const FString& InError, int32 StackOffset)
{
	if (!bCondition)
	{
		AddError(InError, StackOffset);
	}
	return bCondition;
}

void FAutomationTestBase::AddExpectedError(FString ExpectedPatternString, EAutomationExpectedErrorFlags::MatchType CompareType, int32 Occurrences, bool IsRegex)
{
	// The final true limits this expectation to warnings and worse, while AddExpectedMessage
	// passes false and so also matches ordinary log lines. Either must be added before the line is
	// logged, since matching happens at that moment.
	ExpectedMessages.push_back({ExpectedPatternString, CompareType, Occurrences, IsRegex, true});
}

void FAutomationTestBase::AddExpectedErrorPlain(FString ExpectedString, EAutomationExpectedErrorFlags::MatchType CompareType, int32 Occurrences)
{
	AddExpectedError(ExpectedString, CompareType, Occurrences, false);
}

void FAutomationTestBase::AddExpectedMessage(FString ExpectedPatternString, EAutomationExpectedErrorFlags::MatchType CompareType, int32 Occurrences, bool IsRegex)
{
	ExpectedMessages.push_back({ExpectedPatternString, CompareType, Occurrences, IsRegex, false});
}

void FAutomationTestBase::AddExpectedMessagePlain(FString ExpectedString, EAutomationExpectedErrorFlags::MatchType CompareType, int32 Occurrences)
{
	AddExpectedMessage(ExpectedString, CompareType, Occurrences, false);
}

bool FAutomationTestBase::MatchExpected(const FString& Line, bool bIsErrorOrWarning)
{
	// The first expectation that matches takes the line and ends the search. With "disk" added
	// before "disk full", the line "disk full" counts for "disk" alone.
	for (FExpectedMessage& Expected : ExpectedMessages)
	{
		if (Expected.bErrorsAndWarningsOnly && !bIsErrorOrWarning)
		{
			continue;
		}
		bool bMatches = false;
		if (Expected.bIsRegex)
		{
			const std::wregex Pattern(Expected.Pattern.GetStdString());
			// Exact demands that the pattern cover the whole line; otherwise a match inside it is
			// enough. The pattern "load.*" finds "Cannot load map" by search but does not match it
			// exactly.
			bMatches = Expected.CompareType == EAutomationExpectedErrorFlags::Exact
				? std::regex_match(Line.GetStdString(), Pattern)
				: std::regex_search(Line.GetStdString(), Pattern);
		}
		else
		{
			bMatches = Expected.CompareType == EAutomationExpectedErrorFlags::Exact
				? Line.Equals(Expected.Pattern, ESearchCase::CaseSensitive)
				: Line.Contains(Expected.Pattern, ESearchCase::CaseSensitive);
		}
		if (bMatches)
		{
			++Expected.MatchCount;
			return true;
		}
	}
	return false;
}

bool FAutomationTestBase::Check(bool bCondition, const FString& What, const FString& Expected, const FString& Actual)
{
	if (!bCondition)
	{
		AddError(FString::Printf(TEXT("%s: expected %s, but it was %s."), *What, *Expected, *Actual));
	}
	return bCondition;
}

bool FAutomationTestBase::RunAutomationTest(const FString& Parameters)
{
	// A test object can run repeatedly, so the results of the last run go first. Expectations are
	// cleared too, which means they have to be added from within RunTest.
	Errors.Reset();
	Warnings.Reset();
	Infos.Reset();
	ExpectedMessages.clear();
	GIsAutomationTesting = true;
	bool bPassed = false;
	{
		// The block ends the capture before the counts are judged, so lines logged afterwards
		// cannot change them.
		FAutomationLogCapture Capture(*this);
		bPassed = RunTest(Parameters);
	}
	GIsAutomationTesting = false;
	for (const FExpectedMessage& Expected : ExpectedMessages)
	{
		// A negative count makes the message optional: it is accepted if it comes and not missed
		// if it does not.
		if (Expected.Occurrences < 0)
		{
			continue;
		}
		// Zero asks for at least one match, a positive number for exactly that many: with 2
		// expected, both 1 and 3 matches fail.
		const bool bCountOk = Expected.Occurrences == 0 ? Expected.MatchCount > 0 : Expected.MatchCount == Expected.Occurrences;
		if (!bCountOk)
		{
			Errors.Add(FString::Printf(TEXT("Expected message '%s' %d time(s), but it was logged %d time(s)."), *Expected.Pattern, Expected.Occurrences, Expected.MatchCount));
		}
	}
	return bPassed && Errors.IsEmpty();
}

FAutomationTestFramework& FAutomationTestFramework::Get()
{
	// Never deleted, so that test objects with static lifetime can still unregister from their
	// destructors at exit.
	static FAutomationTestFramework* Framework = new FAutomationTestFramework();
	return *Framework;
}

bool FAutomationTestFramework::RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister)
{
	(void)InTestNameToRegister;
	Tests.AddUnique(InTestToRegister);
	return true;
}

bool FAutomationTestFramework::UnregisterAutomationTest(const FString& InTestNameToUnregister)
{
	// Matching goes by name and removes every test that has it, so names have to be unique. The
	// result tells whether there was one.
	return Tests.RemoveAll([&](FAutomationTestBase* Test) { return Test->GetTestName() == InTestNameToUnregister; }) > 0;
}
