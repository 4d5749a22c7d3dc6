/*
 * Checks strings, names and texts through their public interfaces, with expected results written
 * as literals. Most tests are single functions, but the number test is data-driven: GetTests packs
 * each input and its expected output into one command string, and RunTest unpacks and checks one
 * such command per call. The name test relies on a table shared by the whole process, so its names
 * must not be registered elsewhere first.
 */
#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformStricmp.h"
#include "Misc/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FStringFormattingTest, "Platform.Core.String.PrintfTakesWideStrings", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FStringFormattingTest::RunTest(const FString& Parameters)
{
	const FString Name(TEXT("SM_Chair"));
	TestEqual(TEXT("%s takes a TCHAR string"), FString::Printf(TEXT("%s: zero scale (%s)"), *Name, TEXT("X")), FString(TEXT("SM_Chair: zero scale (X)")));
	// The precision gives three decimals. The minimum width of 3 adds no padding, because even
	// 1.000 is five characters long.
	TestEqual(TEXT("scale text"), FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), 1.0, 0.0, -2.5), FString(TEXT("X=1.000 Y=0.000 Z=-2.500")));
	TestEqual(TEXT("non-ASCII survives"), FString::Printf(TEXT("a%sb"), TEXT(" \u00B7 ")), FString(TEXT("a \u00B7 b")));
	// The two characters take two and three bytes in UTF-8, so more than one sequence length is
	// covered.
	TestEqual(TEXT("UTF-8 round trip"), UE::String::FromUtf8(UE::String::ToUtf8(TEXT("\u00B7\u20AC")).c_str()), FString(TEXT("\u00B7\u20AC")));

	// Find ignores case unless told otherwise; exact type-name checks must pass CaseSensitive.
	const FString Type(TEXT("SEditableText"));
	// The match starts after the leading S, hence index 1.
	TestEqual(TEXT("default Find ignores case"), Type.Find(TEXT("editabletext")), 1);
	TestEqual(TEXT("case-sensitive Find"), Type.Find(TEXT("editabletext"), ESearchCase::CaseSensitive), INDEX_NONE);
	TestEqual(TEXT("Stricmp folds ASCII case"), FGenericPlatformStricmp::Stricmp(TEXT("NorvakTransform"), TEXT("norvaktransform")), 0);
	TestTrue(TEXT("Stricmp orders"), FGenericPlatformStricmp::Stricmp(TEXT(""), TEXT("NorvakTransform")) != 0);

	FString Path(TEXT("/Game/Props/"));
	// The 8 is the number of characters in SM_Chair. The path already ends in a slash, so no
	// second one is added.
	Path.PathAppend(TEXT("SM_Chair"), 8);
	TestEqual(TEXT("PathAppend uses one separator"), Path, FString(TEXT("/Game/Props/SM_Chair")));
	TestEqual(TEXT("operator/ adds one"), FString(TEXT("/Game")) / TEXT("SM_Chair"), FString(TEXT("/Game/SM_Chair")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNameTest, "Platform.Core.Name.ComparesWithoutCaseKeepsFirstSpelling", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FNameTest::RunTest(const FString& Parameters)
{
	// This spelling must be registered before the lower-case one, because the first registration
	// decides what ToString returns for both.
	const FName First(TEXT("PivotCenter_Test"));
	const FName Second(TEXT("pivotcenter_test"));
	TestTrue(TEXT("equal ignoring case"), First == Second);
	TestEqual(TEXT("first spelling kept"), Second.ToString(), FString(TEXT("PivotCenter_Test")));
	TestTrue(TEXT("None"), FName(TEXT("None")).IsNone() && FName().IsNone());
	// FNAME_Find looks the name up without registering it, so an unknown name gives None. The test
	// holds only while no other code registers this name.
	TestTrue(TEXT("find does not add"), FName(TEXT("NeverAddedName_1234"), FNAME_Find).IsNone());
	return true;
}

IMPLEMENT_COMPLEX_AUTOMATION_TEST(FTextNumberTest, "Platform.Core.Text.AsNumberGroupsDigits", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

void FTextNumberTest::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
	// Each row is input, then expected output. The rows cover the last value without a separator
	// (999), the first with one (1234), two separators, a minus sign that must not count as a
	// digit, and the largest int32.
	const TCHAR* Cases[][2] = {
		{TEXT("0"), TEXT("0")}, {TEXT("3"), TEXT("3")}, {TEXT("999"), TEXT("999")}, {TEXT("1234"), TEXT("1,234")},
		{TEXT("1234567"), TEXT("1,234,567")}, {TEXT("-1234"), TEXT("-1,234")}, {TEXT("2147483647"), TEXT("2,147,483,647")},
	};
	for (const auto& Case : Cases)
	{
		OutBeautifiedNames.Add(FString(Case[0]));
		// A space can separate the two halves because neither contains one; RunTest splits on it.
		OutTestCommands.Add(FString(Case[0]) + TEXT(" ") + Case[1]);
	}
}

bool FTextNumberTest::RunTest(const FString& Parameters)
{
	FString Input;
	FString Expected;
	Parameters.Split(TEXT(" "), &Input, &Expected);
	// The largest row, 2147483647, still fits where long is 32 bits wide.
	const int32 Value = static_cast<int32>(std::wcstol(*Input, nullptr, 10));
	TestEqual(TEXT("English digit grouping"), FText::AsNumber(Value).ToString(), Expected);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTextFormatTest, "Platform.Core.Text.LocalisableTextAndOrderedFormat", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FTextFormatTest::RunTest(const FString& Parameters)
{
	// The single quotes are ordinary characters and must appear in the formatted result.
	const FText Pattern = NSLOCTEXT("NorvakTransform", "SharedBody", "'{0}' is also used by {1} other actor(s).");
	TestEqual(TEXT("namespace"), FTextInspector::GetNamespace(Pattern).Get(FString()), FString(TEXT("NorvakTransform")));
	TestEqual(TEXT("key"), FTextInspector::GetKey(Pattern).Get(FString()), FString(TEXT("SharedBody")));
	TestEqual(TEXT("source"), *FTextInspector::GetSourceString(Pattern), FString(TEXT("'{0}' is also used by {1} other actor(s).")));
	const FText Formatted = FText::Format(Pattern, FText::FromString(TEXT("SM_Chair")), FText::AsNumber(1234));
	TestEqual(TEXT("ordered arguments"), Formatted.ToString(), FString(TEXT("'SM_Chair' is also used by 1,234 other actor(s).")));
	// Plain integers are converted as AsNumber would do it, so 12345 gains a comma while 1 stays
	// as it is.
	TestEqual(TEXT("an int argument is a grouped number"), FText::Format(FText::FromString(TEXT("{0}/{1}/{2}")), 1, 12345, FText::FromString(TEXT("x"))).ToString(), FString(TEXT("1/12,345/x")));
	TestTrue(TEXT("FromString has no key"), !FTextInspector::GetKey(FText::FromString(TEXT("a"))).IsSet());
	return true;
}
