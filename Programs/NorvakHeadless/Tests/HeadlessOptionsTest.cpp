/*
 * Drives the command line parser, the glob matcher and the failure table in process, without
 * starting the program. A test line is cut into the argument array the parser takes, the parser
 * fills an options struct, and the returned result and the struct's fields are compared with what
 * is expected. Rejected lines are checked by failure and exit code, accepted ones by the inputs,
 * the commands and the arguments handed on to each level. The failure test then walks the enum by
 * value, so it depends on the order and the contiguity of the failures.
 */
#include "Misc/AutomationTest.h"
#include "HeadlessOptions.h"

namespace
{
	// Cuts at spaces and drops empty parts, so "" gives an empty array, which is how the first
	// rejected line gets to NoInput. Quotes have no meaning here: an argument that contains a
	// space has to be added to the array by hand.
	TArray<FString> Split(const TCHAR* Line)
	{
		TArray<FString> Parts;
		FString(Line).ParseIntoArray(Parts, TEXT(" "), true);
		return Parts;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessOptionsRejectTest, "NorvakHeadless.Options.RejectsBadCommandLinesWithTheirFailure",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessOptionsRejectTest::RunTest(const FString&)
{
	struct FCase
	{
		const TCHAR* Line;
		EHeadlessFailure Expected;
	};
	// Every rejection happens before a file is opened, with exit code 1.
	const FCase Cases[] = {
		{TEXT(""), EHeadlessFailure::NoInput},
		{TEXT("--frobnicate level.gltf"), EHeadlessFailure::UnknownOption},
		{TEXT("level.gltf -o"), EHeadlessFailure::MissingValue},
		{TEXT("level.gltf pivot"), EHeadlessFailure::MissingValue},
		{TEXT("level.gltf pivot middle"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf --answer maybe"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf spin"), EHeadlessFailure::UnknownCommand},
		{TEXT("level.gltf -o level.obj"), EHeadlessFailure::UnsupportedOutputType},
		{TEXT("level.gltf -o level.gltf"), EHeadlessFailure::OutputIsInput},
		{TEXT("level.gltf -o ./level.gltf bake"), EHeadlessFailure::OutputIsInput},
		{TEXT("level.gltf --report"), EHeadlessFailure::MissingValue},
		{TEXT("level.gltf --report level.gltf"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf -o out.glb --html out.glb"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf --jobs 0"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf --jobs two"), EHeadlessFailure::BadValue},
		{TEXT("level.gltf --jobs 99999999999"), EHeadlessFailure::BadValue},
		// Several levels go into a folder, never into one file.
		{TEXT("a.gltf b.glb -o out.glb"), EHeadlessFailure::BadValue},
		// A level named after the commands is a mistyped command.
		{TEXT("level.gltf bake other.gltf"), EHeadlessFailure::UnknownCommand},
	};
	for (const FCase& Case : Cases)
	{
		// Made anew for each line, so that nothing a rejected line has already set can influence
		// the next one.
		FHeadlessOptions Options;
		const FHeadlessResult Result = NorvakHeadless::ParseCommandLine(Split(Case.Line), Options);
		// The failures are compared by name, so a mismatch prints two readable words instead of
		// two enum numbers.
		TestEqual(FString::Printf(TEXT("failure for '%s'"), Case.Line), FString(NorvakHeadless::GetFailureName(Result.Failure)),
			FString(NorvakHeadless::GetFailureName(Case.Expected)));
		TestEqual(FString::Printf(TEXT("exit code for '%s'"), Case.Line), NorvakHeadless::GetExitCode(Result.Failure), 1);
	}
	return true;
}

// Parses one line that mixes options and commands and checks that each lands in the right place,
// then compares the effective output path with and without --in-place.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessOptionsAcceptTest, "NorvakHeadless.Options.KeepsCommandsInOrderAndSelectionsRepeatable",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessOptionsAcceptTest::RunTest(const FString&)
{
	// "--select Crate_*" comes before the first command and so fills SelectPatterns, while
	// "--select Pillar" comes after bake and becomes command 1. The -o and --answer between undo
	// and redo set options and add no command, which leaves seven: bake, select, pivot, undo,
	// redo, menu, press.
	TArray<FString> Arguments = Split(TEXT("level.glb --select Crate_* bake --select Pillar pivot WORLD-ORIGIN undo -o out.glb --answer duplicate redo menu press"));
	// The argument after press is its chord, so this entry ends up as the Argument of command 6
	// and not as a command of its own.
	Arguments.Add(TEXT("Ctrl+Shift+B"));
	FHeadlessOptions Options;
	const FHeadlessResult Result = NorvakHeadless::ParseCommandLine(Arguments, Options);
	TestTrue(TEXT("accepted"), Result.IsOk());
	TestEqual(TEXT("input"), Options.InputPath, TEXT("level.glb"));
	TestEqual(TEXT("output"), Options.GetEffectiveOutputPath(), TEXT("out.glb"));
	TestEqual(TEXT("the selection before the first command"), Options.SelectPatterns.Num(), 1);
	TestTrue(TEXT("answer"), Options.Answer == EHeadlessAnswerPolicy::Duplicate);
	// A --select after a command changes the selection at that point.
	const EHeadlessCommandKind Expected[] = {EHeadlessCommandKind::Bake, EHeadlessCommandKind::Select, EHeadlessCommandKind::Pivot,
		EHeadlessCommandKind::Undo, EHeadlessCommandKind::Redo, EHeadlessCommandKind::Menu, EHeadlessCommandKind::Press};
	// The block indexes Commands up to 6, so it runs only when the count is right; a shorter list
	// is reported as a failure and never read past its end.
	if (TestEqual(TEXT("command count"), Options.Commands.Num(), 7))
	{
		for (int32 Index = 0; Index < 7; ++Index)
		{
			TestTrue(FString::Printf(TEXT("command %d"), Index), Options.Commands[Index].Kind == Expected[Index]);
		}
		TestEqual(TEXT("selection step"), Options.Commands[1].Argument, TEXT("Pillar"));
		TestEqual(TEXT("pivot argument is normalised"), Options.Commands[2].Argument, TEXT("world-origin"));
		TestEqual(TEXT("chord text kept"), Options.Commands[6].Argument, TEXT("Ctrl+Shift+B"));
	}

	// --in-place without -o writes back to the input; with it, -o may name the input.
	FHeadlessOptions InPlace;
	TestTrue(TEXT("in place accepted"), NorvakHeadless::ParseCommandLine(Split(TEXT("level.gltf --in-place bake")), InPlace).IsOk());
	TestEqual(TEXT("in place output"), InPlace.GetEffectiveOutputPath(), TEXT("level.gltf"));
	// The lambda gives this parse its own options and joins two conditions: the line must be
	// accepted, and only then must its output path be empty. An empty path alone would also be
	// found in options that a failed parse had left untouched.
	TestTrue(TEXT("no output without -o"), [] {
		FHeadlessOptions DryRun;
		return NorvakHeadless::ParseCommandLine(Split(TEXT("level.gltf bake")), DryRun).IsOk() && DryRun.GetEffectiveOutputPath().IsEmpty();
	}());
	return true;
}

// Fixes the matching rules: case is ignored, ? stands for exactly one character, * for a run of
// characters that may be empty, and the pattern has to cover the whole text.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessGlobTest, "NorvakHeadless.Options.GlobMatchesLikeTheEditorFilter",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessGlobTest::RunTest(const FString&)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Pattern;
		bool bMatches;
	};
	// In "*ll*r" against "Pillar" the first star takes "Pi", the second takes "a" and the r ends
	// the text. "Crate_?" fails on "Crate_AB" because the B is left over, and "Lamp*" matches
	// "Lamp" with a star that takes nothing.
	const FCase Cases[] = {
		{TEXT("Crate_A"), TEXT("Crate_*"), true},
		{TEXT("crate_a"), TEXT("CRATE_?"), true},
		{TEXT("Crate_AB"), TEXT("Crate_?"), false},
		{TEXT("Pillar"), TEXT("*"), true},
		{TEXT("Pillar"), TEXT("*ll*r"), true},
		{TEXT("Pillar"), TEXT("*lx*"), false},
		{TEXT(""), TEXT("*"), true},
		{TEXT("Lamp"), TEXT("Lamp*"), true},
	};
	for (const FCase& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("'%s' against '%s'"), Case.Text, Case.Pattern), NorvakHeadless::MatchesGlob(Case.Text, Case.Pattern), Case.bMatches);
	}
	return true;
}

// Checks how a line with several inputs is divided between the batch itself and the arguments
// repeated for each of its levels.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessOptionsBatchTest, "NorvakHeadless.Options.ABatchPassesEachLevelEverythingButItsOwnFiles",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessOptionsBatchTest::RunTest(const FString&)
{
	FHeadlessOptions Options;
	const FHeadlessResult Result = NorvakHeadless::ParseCommandLine(
		Split(TEXT("a.gltf levels/ b.glb --answer duplicate --jobs 3 bake --report all.json -o out --dry-run --html pages pivot top")), Options);
	TestTrue(TEXT("accepted"), Result.IsOk());
	TestEqual(TEXT("inputs"), Options.InputPaths, TArray<FString>{TEXT("a.gltf"), TEXT("levels/"), TEXT("b.glb")});
	TestTrue(TEXT("a batch"), Options.IsBatch());
	TestEqual(TEXT("jobs"), Options.Jobs, 3);
	TestTrue(TEXT("dry run"), Options.bDryRun);
	// The inputs, --jobs, --report, -o and --html are left out together with their values,
	// wherever they stand. What remains keeps its order, options and commands mixed, since the
	// place of an argument among the commands can matter, as it does for --select.
	TestEqual(TEXT("the levels' arguments"), Options.LevelArguments,
		TArray<FString>{TEXT("--answer"), TEXT("duplicate"), TEXT("bake"), TEXT("--dry-run"), TEXT("pivot"), TEXT("top")});
	FHeadlessOptions Single;
	TestTrue(TEXT("one level is accepted"), NorvakHeadless::ParseCommandLine(Split(TEXT("a.gltf bake --report r.json")), Single).IsOk());
	TestFalse(TEXT("one level is no batch"), Single.IsBatch());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessFailureTest, "NorvakHeadless.Failure.EveryFailureHasANameASentenceAndAStage",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessFailureTest::RunTest(const FString&)
{
	TSet<FString> Names;
	// Both ends are named, so a failure added before UnknownOption or after LevelsFailed is not
	// visited unless the bound moves with it. The values between must have no gaps, because each
	// integer is cast to a failure and must have a name.
	for (int32 Value = int32(EHeadlessFailure::UnknownOption); Value <= int32(EHeadlessFailure::LevelsFailed); ++Value)
	{
		const EHeadlessFailure Failure = EHeadlessFailure(Value);
		const FString Name = NorvakHeadless::GetFailureName(Failure);
		// "Unknown" counts as having no name, so a failure that the name lookup does not cover is
		// caught here.
		TestFalse(FString::Printf(TEXT("failure %d has a name"), Value), Name.IsEmpty() || Name == TEXT("Unknown"));
		TestFalse(FString::Printf(TEXT("%s has its own name"), *Name), Names.Contains(Name));
		Names.Add(Name);
		TestTrue(FString::Printf(TEXT("%s exits non-zero"), *Name), NorvakHeadless::GetExitCode(Failure) > 0);
		// The detail given to Fail must end the line after a colon and a space. The capital
		// "Error" at the start matters to FirstErrorLine in ReadFixture.h, which finds the message
		// by it.
		const FString Line = NorvakHeadless::FormatFailure(FHeadlessResult::Fail(Failure, TEXT("level.gltf")));
		TestTrue(FString::Printf(TEXT("%s line starts with Error"), *Name), Line.StartsWith(TEXT("Error"), ESearchCase::CaseSensitive));
		TestTrue(FString::Printf(TEXT("%s line names the detail"), *Name), Line.EndsWith(TEXT(": level.gltf")));
	}
	// The loop only asks for a code above zero; these two are pinned to 2, apart from the 1 that a
	// rejected command line gives.
	TestEqual(TEXT("unreadable input exits 2"), NorvakHeadless::GetExitCode(EHeadlessFailure::InputUnreadable), 2);
	TestEqual(TEXT("invalid glTF exits 2"), NorvakHeadless::GetExitCode(EHeadlessFailure::InputNotGltf), 2);
	return true;
}
