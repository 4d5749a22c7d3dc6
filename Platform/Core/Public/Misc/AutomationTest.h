/*
 * Gives automation tests a base class, a registry and the macros that declare them. A macro
 * defines a subclass and one global instance of it, and the test's author then writes the RunTest
 * body. Inside RunTest, each Test* call works out a condition and two descriptive texts and ends
 * in Check, whose bool it hands back. Failures collect in lists on the test object, so the outcome
 * is read from there after the run. The framework class keeps pointers to tests and opens their
 * protected case lists to a runner.
 */
#pragma once

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Internationalization/Text.h"
#include "Misc/EnumClassFlags.h"
#include "UObject/NameTypes.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Color.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

// The bits fall into groups that can be combined: where a test may run (0x1F), what it needs or
// whether it is off, its priority (0x00F00000) and its filter (0x3F000000). An editor test of the
// engine set is EditorContext | EngineFilter, which is 0x02000001.
enum class EAutomationTestFlags
{
	None = 0x00000000,
	EditorContext = 0x00000001,
	ClientContext = 0x00000002,
	ServerContext = 0x00000004,
	CommandletContext = 0x00000008,
	ProgramContext = 0x00000010,
	NonNullRHI = 0x00000100,
	RequiresUser = 0x00000200,
	Disabled = 0x00010000,
	SupportsAutoRTFM = 0x00020000,
	CriticalPriority = 0x00100000,
	HighPriority = 0x00200000,
	MediumPriority = 0x00400000,
	LowPriority = 0x00800000,
	SmokeFilter = 0x01000000,
	EngineFilter = 0x02000000,
	ProductFilter = 0x04000000,
	PerfFilter = 0x08000000,
	StressFilter = 0x10000000,
	NegativeFilter = 0x20000000,
};
// A scoped enum has no bitwise operators of its own. This line supplies them, so it has to come
// before the two masks, which are built with |.
ENUM_CLASS_FLAGS(EAutomationTestFlags);

// Comes to 0x0000001F. Masking a test's flags with it leaves just the places where the test may
// run.
inline constexpr EAutomationTestFlags EAutomationTestFlags_ApplicationContextMask = EAutomationTestFlags::EditorContext | EAutomationTestFlags::ClientContext | EAutomationTestFlags::ServerContext | EAutomationTestFlags::CommandletContext | EAutomationTestFlags::ProgramContext;
// Comes to 0x3F000000. For flags of 0x02000001 the masked result is 0x02000000, which is
// EngineFilter. A new filter bit must be added here too, or masked flags will lose it.
inline constexpr EAutomationTestFlags EAutomationTestFlags_FilterMask = EAutomationTestFlags::SmokeFilter | EAutomationTestFlags::EngineFilter | EAutomationTestFlags::ProductFilter | EAutomationTestFlags::PerfFilter | EAutomationTestFlags::StressFilter | EAutomationTestFlags::NegativeFilter;

namespace EAutomationExpectedMessageFlags
{
	enum MatchType
	{
		Exact,
		Contains
	};
}
namespace EAutomationExpectedErrorFlags = EAutomationExpectedMessageFlags;

namespace UE::Automation::Private
{
	// Turns a value into text for a failure message. The branches are chosen at compile time and
	// the first that fits wins, so their order matters, and only the chosen branch has to compile
	// for the type.
	template<typename T>
	FString Describe(const T& Value)
	{
		// Has to come before the integral branch, because bool counts as an integral type and
		// would otherwise print as 1 or 0.
		if constexpr (std::is_same_v<T, bool>)
		{
			return Value ? FString(TEXT("true")) : FString(TEXT("false"));
		}
		else if constexpr (std::is_enum_v<T>)
		{
			// Prints the number, not the enumerator's name: EAutomationTestFlags::EngineFilter
			// appears as 33554432.
			return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
		}
		else if constexpr (std::is_integral_v<T>)
		{
			// Widening to long long lets one format string serve every integer width.
			return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
		}
		else if constexpr (std::is_floating_point_v<T>)
		{
			// Nine significant digits are enough to tell any two different floats apart, so a
			// failed float comparison does not print the same number twice. The float nearest to
			// 0.1 prints as 0.100000001.
			return FString::Printf(TEXT("%.9g"), static_cast<double>(Value));
		}
		else if constexpr (std::is_same_v<T, FString>)
		{
			// The quotes make an empty string and leading or trailing spaces visible in the
			// message.
			return FString(TEXT("\"")) + Value + TEXT("\"");
		}
		else if constexpr (std::is_same_v<T, FText>)
		{
			return FString(TEXT("\"")) + Value.ToString() + TEXT("\"");
		}
		else if constexpr (std::is_same_v<T, FName>)
		{
			return Value.ToString();
		}
		else if constexpr (std::is_pointer_v<T>)
		{
			// Prints the address and never reads through the pointer, so null is acceptable. A
			// character pointer is shown as an address too, not as its text.
			return FString::Printf(TEXT("%p"), static_cast<const void*>(Value));
		}
		else if constexpr (requires { Value.X; Value.Y; Value.Z; Value.W; })
		{
			// Tested before the three-member form, since a type with W also satisfies that one and
			// would lose its fourth component.
			return FString::Printf(TEXT("(%.9g, %.9g, %.9g, %.9g)"), double(Value.X), double(Value.Y), double(Value.Z), double(Value.W));
		}
		else if constexpr (requires { Value.X; Value.Y; Value.Z; })
		{
			return FString::Printf(TEXT("(%.9g, %.9g, %.9g)"), double(Value.X), double(Value.Y), double(Value.Z));
		}
		else if constexpr (requires { Value.Pitch; Value.Yaw; Value.Roll; })
		{
			return FString::Printf(TEXT("(P=%.9g Y=%.9g R=%.9g)"), double(Value.Pitch), double(Value.Yaw), double(Value.Roll));
		}
		else
		{
			// Last resort for types that match no branch. It lets such types be compared without
			// adding a printer, but both sides of the message then read the same.
			return FString(TEXT("<value>"));
		}
	}
}

// Base of engine-style automation tests. Checks record errors instead of stopping, so one run
// reports every failed expectation. Errors logged while a test runs fail it unless expected.
class FAutomationTestBase
{
	// The framework lists and runs the tests; nothing else may.
	friend class FAutomationTestFramework;

public:
	// The macros pass the class name as InName and false or true for a simple or complex test.
	CORE_API FAutomationTestBase(const FString& InName, const bool bInComplexTask);
	CORE_API virtual ~FAutomationTestBase();

	virtual EAutomationTestFlags GetTestFlags() const = 0;
	virtual FString GetBeautifiedTestName() const = 0;
	virtual FString GetTestSourceFileName() const { return FString(); }
	virtual int32 GetTestSourceFileLine() const { return 0; }

	const FString& GetTestName() const { return TestName; }
	bool IsComplexTask() const { return bComplexTask; }

	CORE_API virtual void AddError(const FString& InError, int32 StackOffset = 0);
	CORE_API virtual void AddWarning(const FString& InWarning, int32 StackOffset = 0);
	CORE_API virtual void AddInfo(const FString& InLogItem, int32 StackOffset = 0);
	CORE_API bool AddErrorIfFalse(bool bCondition, const FString& InError, int32 StackOffset = 0);
	// The pattern is a regular expression unless IsRegex is false. Occurrences > 0 wants exactly
	// that many matching lines, 0 at least one, < 0 ignores them.
	CORE_API void AddExpectedError(FString ExpectedPatternString, EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains, int32 Occurrences = 1, bool IsRegex = true);
	CORE_API void AddExpectedErrorPlain(FString ExpectedString, EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains, int32 Occurrences = 1);
	CORE_API void AddExpectedMessage(FString ExpectedPatternString, EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains, int32 Occurrences = 1, bool IsRegex = true);
	CORE_API void AddExpectedMessagePlain(FString ExpectedString, EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains, int32 Occurrences = 1);
	// Looks at errors alone; recorded warnings do not make this true.
	bool HasAnyErrors() const { return !Errors.IsEmpty(); }
	// Refers to the live list, so errors added later show up through the same reference.
	const TArray<FString>& GetErrors() const { return Errors; }
	const TArray<FString>& GetWarnings() const { return Warnings; }

	// The last two arguments are the expected and the actual text. They can be constants here
	// because a failed TestTrue can only have seen false; the checks below follow the same
	// pattern.
	bool TestTrue(const FString& What, bool Value) { return Check(Value, What, TEXT("true"), TEXT("false")); }
	bool TestFalse(const FString& What, bool Value) { return Check(!Value, What, TEXT("false"), TEXT("true")); }
	// Taking const void* lets a pointer to any object type convert without a template.
	bool TestNull(const FString& What, const void* Pointer) { return Check(Pointer == nullptr, What, TEXT("null"), TEXT("not null")); }
	template<typename ValueType>
	bool TestNotNull(const FString& What, const ValueType* Pointer) { return Check(Pointer != nullptr, What, TEXT("not null"), TEXT("null")); }
	// Works for any type with an IsValid() member, FGuid among them. The value is taken by
	// reference, so a pointer must be dereferenced by the caller.
	template<typename ValueType>
	bool TestValid(const FString& What, const ValueType& Value) { return Check(Value.IsValid(), What, TEXT("valid"), TEXT("invalid")); }
	template<typename ValueType>
	bool TestInvalid(const FString& What, const ValueType& Value) { return Check(!Value.IsValid(), What, TEXT("invalid"), TEXT("valid")); }
	// Compares addresses, not contents: two separate objects with equal values fail. Pass the
	// objects themselves, because a temporary has an address of its own.
	template<typename ValueType>
	bool TestSame(const FString& What, const ValueType& Actual, const ValueType& Expected) { return Check(&Actual == &Expected, What, TEXT("the same object"), TEXT("another object")); }

	// The engine's overload sets: TCHAR* descriptions with FString forwarders, separate float and
	// double forms (so a float compared with a double is ambiguous, as there), templates only
	// where Actual and Expected have one type.
	bool TestEqual(const TCHAR* What, const int32 Actual, const int32 Expected) { return TestEqualValue(What, Actual, Expected); }
	bool TestEqual(const TCHAR* What, const int64 Actual, const int64 Expected) { return TestEqualValue(What, Actual, Expected); }
	bool TestEqual(const TCHAR* What, const SIZE_T Actual, const SIZE_T Expected) { return TestEqualValue(What, Actual, Expected); }
	// Floating-point equality has a tolerance even when the caller gives none. With the default of
	// 0.0001, 1.0 and 1.00005 count as equal, while 1.0 and 1.001 do not.
	bool TestEqual(const TCHAR* What, const float Actual, const float Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(What, Actual, Expected, Tolerance); }
	bool TestEqual(const TCHAR* What, const double Actual, const double Expected, double Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(What, Actual, Expected, Tolerance); }
	bool TestEqual(const TCHAR* What, const FVector Actual, const FVector Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(What, Actual, Expected, Tolerance); }
	bool TestEqual(const TCHAR* What, const FTransform Actual, const FTransform Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(What, Actual, Expected, Tolerance); }
	bool TestEqual(const TCHAR* What, const FRotator Actual, const FRotator Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(What, Actual, Expected, Tolerance); }
	// Unlike the vector, transform and rotator forms, this one has no tolerance and relies on the
	// colour's own == operator.
	bool TestEqual(const TCHAR* What, const FLinearColor Actual, const FLinearColor Expected) { return TestEqualValue(What, Actual, Expected); }
	// Builds strings so that the characters are compared. Without this overload, two TCHAR
	// pointers would match the template and be compared by address.
	bool TestEqual(const TCHAR* What, const TCHAR* Actual, const TCHAR* Expected) { return TestEqual(What, FString(Actual), FString(Expected)); }
	bool TestEqual(const TCHAR* What, const FString& Actual, const FString& Expected)
	{
		// Case counts here: "Abc" and "abc" fail, though TestEqualInsensitive accepts them.
		return Check(Actual.Equals(Expected, ESearchCase::CaseSensitive), What, UE::Automation::Private::Describe(Expected), UE::Automation::Private::Describe(Actual));
	}
	// Compares the displayed strings, so two texts from different sources are equal if they read
	// the same.
	bool TestEqual(const TCHAR* What, const FText& Actual, const FText& Expected) { return TestEqual(What, Actual.ToString(), Expected.ToString()); }
	bool TestEqual(const TCHAR* What, const FName& Actual, const FName& Expected) { return TestEqualValue(What, Actual, Expected); }
	// Takes types with no overload of their own. They need an == operator; a Describe branch is
	// optional.
	template<typename ValueType>
	bool TestEqual(const TCHAR* What, const ValueType& Actual, const ValueType& Expected) { return TestEqualValue(What, Actual, Expected); }

	// The FString forms only unwrap the description: *What gives its characters, and overload
	// resolution then picks the TCHAR* form for the same value type. Leaving out the * would make
	// the function call itself.
	bool TestEqual(const FString& What, const int32 Actual, const int32 Expected) { return TestEqual(*What, Actual, Expected); }
	bool TestEqual(const FString& What, const float Actual, const float Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqual(*What, Actual, Expected, Tolerance); }
	bool TestEqual(const FString& What, const double Actual, const double Expected, double Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqual(*What, Actual, Expected, Tolerance); }
	bool TestEqual(const FString& What, const FVector Actual, const FVector Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqual(*What, Actual, Expected, Tolerance); }
	bool TestEqual(const FString& What, const FTransform Actual, const FTransform Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqual(*What, Actual, Expected, Tolerance); }
	bool TestEqual(const FString& What, const FRotator Actual, const FRotator Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqual(*What, Actual, Expected, Tolerance); }
	bool TestEqual(const FString& What, const TCHAR* Actual, const TCHAR* Expected) { return TestEqual(*What, Actual, Expected); }
	bool TestEqual(const FString& What, const FString& Actual, const FString& Expected) { return TestEqual(*What, Actual, Expected); }
	// Also carries types that have a TCHAR* form but no FString one. Two int64 values arrive here
	// first, and the inner call then prefers the int64 overload to the template.
	template<typename ValueType>
	bool TestEqual(const FString& What, const ValueType& Actual, const ValueType& Expected) { return TestEqual(*What, Actual, Expected); }

	bool TestEqualInsensitive(const TCHAR* What, const TCHAR* Actual, const TCHAR* Expected)
	{
		// The messages keep the original case of both strings, although the comparison ignores it.
		return Check(FString(Actual).Equals(FString(Expected), ESearchCase::IgnoreCase), What, UE::Automation::Private::Describe(FString(Expected)), UE::Automation::Private::Describe(FString(Actual)));
	}
	bool TestEqualInsensitive(const FString& What, const TCHAR* Actual, const TCHAR* Expected) { return TestEqualInsensitive(*What, Actual, Expected); }

	template<typename ValueType>
	bool TestNotEqual(const TCHAR* What, const ValueType& Actual, const ValueType& Expected)
	{
		// Written with == so that a type needs no != operator. There is no tolerance: 1.0f and
		// 1.00005f pass as different here, yet TestEqual accepts them as equal.
		return Check(!(Actual == Expected), What, FString(TEXT("anything but ")) + UE::Automation::Private::Describe(Expected), UE::Automation::Private::Describe(Actual));
	}
	template<typename ValueType>
	bool TestNotEqual(const FString& What, const ValueType& Actual, const ValueType& Expected) { return TestNotEqual(*What, Actual, Expected); }

	bool TestNearlyEqual(const TCHAR* What, const float Actual, const float Expected, float Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		// The bound is inclusive: 5.0 against 5.5 with a tolerance of 0.5 passes. A NaN on either
		// side fails, because comparing the NaN difference with <= gives false. The tolerance goes
		// into the expected text, as in "5.5 (within 0.5)".
		return Check(FMath::Abs(Actual - Expected) <= Tolerance, What, FString::Printf(TEXT("%.9g (within %g)"), double(Expected), double(Tolerance)), FString::Printf(TEXT("%.9g"), double(Actual)));
	}
	bool TestNearlyEqual(const TCHAR* What, const double Actual, const double Expected, double Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		// The subtraction stays in double, so large values are not first rounded to float.
		return Check(FMath::Abs(Actual - Expected) <= Tolerance, What, FString::Printf(TEXT("%.9g (within %g)"), Expected, Tolerance), FString::Printf(TEXT("%.9g"), Actual));
	}
	// What "within tolerance" means for this type and the next two is left to the type's own
	// Equals.
	bool TestNearlyEqual(const TCHAR* What, const FVector Actual, const FVector Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqualsWithin(What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const TCHAR* What, const FTransform& Actual, const FTransform& Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqualsWithin(What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const TCHAR* What, const FRotator Actual, const FRotator Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestEqualsWithin(What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const FString& What, const float Actual, const float Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(*What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const FString& What, const double Actual, const double Expected, double Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(*What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const FString& What, const FVector Actual, const FVector Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(*What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const FString& What, const FTransform& Actual, const FTransform& Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(*What, Actual, Expected, Tolerance); }
	bool TestNearlyEqual(const FString& What, const FRotator Actual, const FRotator Expected, float Tolerance = UE_KINDA_SMALL_NUMBER) { return TestNearlyEqual(*What, Actual, Expected, Tolerance); }

	// Runs the test with the log captured and the expectations checked; used by the runner.
	CORE_API bool RunAutomationTest(const FString& Parameters);

protected:
	// Fills two parallel arrays: the name at an index belongs to the command at the same index, so
	// always add to both. It is protected, and the framework reaches it as a friend through
	// GetTestCases.
	virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const = 0;
	// Parameters is the command of one case. The single case that the simple macro lists has an
	// empty command.
	virtual bool RunTest(const FString& Parameters) = 0;

	// One announced log line together with how often it has been seen.
	struct FExpectedMessage
	{
		FString Pattern;
		EAutomationExpectedErrorFlags::MatchType CompareType;
		int32 Occurrences;
		bool bIsRegex;
		bool bErrorsAndWarningsOnly;
		// Starts at zero by default, so an expectation can be brace-initialised from the five
		// fields above.
		int32 MatchCount = 0;
	};

	// The common end of the Test* functions; its result is what they return, so a test can write
	// if (!TestNotNull(...)) and leave early. The texts are built before the call even when the
	// condition holds, which makes checks in a tight loop cost string work each time.
	CORE_API bool Check(bool bCondition, const FString& What, const FString& Expected, const FString& Actual);
	// Exact comparison with ==. The calls above pass Actual before Expected, whereas Check takes
	// the expected text first, so the order is swapped here.
	template<typename ValueType>
	bool TestEqualValue(const TCHAR* What, const ValueType& Actual, const ValueType& Expected)
	{
		return Check(Actual == Expected, What, UE::Automation::Private::Describe(Expected), UE::Automation::Private::Describe(Actual));
	}
	// Needs a type with Equals(Other, Tolerance). The tolerance is added to the expected text, so
	// a near miss can be judged from the message.
	template<typename ValueType>
	bool TestEqualsWithin(const TCHAR* What, const ValueType& Actual, const ValueType& Expected, float Tolerance)
	{
		return Check(Actual.Equals(Expected, Tolerance), What, UE::Automation::Private::Describe(Expected) + FString::Printf(TEXT(" (within %g)"), double(Tolerance)), UE::Automation::Private::Describe(Actual));
	}
	// Gives the log capture access to MatchExpected and the lists, which are protected. The
	// friendship itself is not affected by the section it stands in.
	friend class FAutomationLogCapture;
	// Returns true when an expectation took the line.
	bool MatchExpected(const FString& Line, bool bIsErrorOrWarning);

	FString TestName;
	bool bComplexTask;
	// This list alone decides HasAnyErrors.
	TArray<FString> Errors;
	TArray<FString> Warnings;
	TArray<FString> Infos;
	std::vector<FExpectedMessage> ExpectedMessages;
};

class FAutomationTestFramework
{
public:
	CORE_API static FAutomationTestFramework& Get();
	CORE_API bool RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister);
	CORE_API bool UnregisterAutomationTest(const FString& InTestNameToUnregister);
	const TArray<FAutomationTestBase*>& GetRegisteredTests() const { return Tests; }
	// Stand-in only: the cases of a test (one for a simple test), for the GoogleTest runner.
	static void GetTestCases(const FAutomationTestBase& Test, TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) { Test.GetTests(OutBeautifiedNames, OutTestCommands); }

private:
	// Plain pointers that do not own the tests: destroying the list deletes none of them, and a
	// listed test must stay alive while it is in use.
	TArray<FAutomationTestBase*> Tests;
};

// GetTestsBody is pasted straight after override: a braced block defines GetTests in place, while
// a lone semicolon only declares it. A block must not contain a comma outside parentheses, which
// would split the macro argument. RunTest is only declared, so its definition must follow the
// macro. The instance at the end is constructed during static initialisation, named after the
// class: FFooTest gives FFooTestAutomationTestInstance with the test name "FFooTest". PrettyName
// has to be a string literal for TEXT to work on it.
#define NORVAK_AUTOMATION_TEST_CLASS(TClass, PrettyName, TFlags, bComplex, GetTestsBody) \
	class TClass : public FAutomationTestBase \
	{ \
	public: \
		explicit TClass(const FString& InName) : FAutomationTestBase(InName, bComplex) {} \
		virtual EAutomationTestFlags GetTestFlags() const override { return (TFlags); } \
		virtual FString GetBeautifiedTestName() const override { return FString(TEXT(PrettyName)); } \
		virtual FString GetTestSourceFileName() const override { return FString(__FILE__); } \
		virtual int32 GetTestSourceFileLine() const override { return __LINE__; } \
	protected: \
		virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override GetTestsBody \
		virtual bool RunTest(const FString& Parameters) override; \
	}; \
	namespace { TClass TClass##AutomationTestInstance(FString(TEXT(#TClass))); }

// Lists exactly one case, shown under the pretty name and run with an empty command.
#define IMPLEMENT_SIMPLE_AUTOMATION_TEST(TClass, PrettyName, TFlags) \
	NORVAK_AUTOMATION_TEST_CLASS(TClass, PrettyName, TFlags, false, { OutBeautifiedNames.Add(GetBeautifiedTestName()); OutTestCommands.Add(FString()); })

// The test lists its cases in GetTests; RunTest runs one case with its command as Parameters.
#define IMPLEMENT_COMPLEX_AUTOMATION_TEST(TClass, PrettyName, TFlags) \
	NORVAK_AUTOMATION_TEST_CLASS(TClass, PrettyName, TFlags, true, ;)
