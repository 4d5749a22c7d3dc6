/*
 * Turns the argument list into checked options in one pass from left to right, then tests the
 * options against each other once all of them are known. Position matters: plain words are levels
 * until the first command, and --select means something else after it. The small helpers answer
 * questions about paths, pivot names and name patterns for the parser and for other callers. The
 * first problem found ends the parse, and the result names the offending word where there is one.
 */
#include "HeadlessOptions.h"

#include <filesystem>
#include "Containers/StringConv.h"

namespace NorvakHeadless
{
	namespace
	{
		// Tells whether two paths lead to one file, also when one of them does not exist yet, as
		// is usual for an output.
		bool IsSameFile(const FString& A, const FString& B)
		{
			std::error_code Error;
			// Bytes as given: a wide string would be converted by the locale, which fails on
			// any non-ASCII name under the "C" locale.
			const std::filesystem::path PathA(UE::String::ToUtf8(*A));
			const std::filesystem::path PathB(UE::String::ToUtf8(*B));
			// Two existing files are compared by identity, so a link to the level counts as the
			// level itself.
			if (std::filesystem::exists(PathA, Error) && std::filesystem::exists(PathB, Error))
			{
				return std::filesystem::equivalent(PathA, PathB, Error);
			}
			// With one side missing only the spelling can be compared, made absolute and
			// normalized first: "out/../a.glb" and "a.glb" come out equal.
			return std::filesystem::weakly_canonical(std::filesystem::absolute(PathA, Error), Error).lexically_normal()
				== std::filesystem::weakly_canonical(std::filesystem::absolute(PathB, Error), Error).lexically_normal();
		}


		// Past the first input, a word is another level only when it looks like one, so that a
		// mistyped command is still reported as one.
		bool LooksLikeLevel(const FString& Argument)
		{
			return Argument.EndsWith(TEXT(".gltf")) || Argument.EndsWith(TEXT(".glb")) || Argument.EndsWith(TEXT("/")) || IsFolder(Argument);
		}
	}

	bool IsFolder(const FString& Path)
	{
		// The overload taking an error code makes a missing or unreadable path answer false
		// instead of throwing.
		std::error_code Error;
		return std::filesystem::is_directory(std::filesystem::path(UE::String::ToUtf8(*Path)), Error);
	}

	const TArray<FString>& GetPivotNames()
	{
		// FindPivotIndex returns positions in this array, so inserting or moving a name changes
		// the number of those after it.
		static const TArray<FString> Names = {
			TEXT("center"), TEXT("bottom"), TEXT("top"), TEXT("left"),
			TEXT("right"), TEXT("front"), TEXT("back"), TEXT("world-origin")};
		return Names;
	}

	int32 FindPivotIndex(const FString& Name)
	{
		const TArray<FString>& Names = GetPivotNames();
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			// FString's == ignores case, so "Center" gives 0 just as "center" does.
			if (Names[Index] == Name)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// Walks both strings once and, on a mismatch, goes back only to the latest star. With
	// "Wall_02" and "w*2", the star first stands for nothing, then grows one character at a time
	// until the "2" of the pattern meets the last character, where both strings end together.
	bool MatchesGlob(const FString& Text, const FString& Pattern)
	{
		const std::wstring& T = Text.GetStdString();
		const std::wstring& P = Pattern.GetStdString();
		size_t TextPos = 0;
		size_t PatternPos = 0;
		size_t StarPos = std::wstring::npos;
		size_t StarTextPos = 0;
		while (TextPos < T.size())
		{
			if (PatternPos < P.size() && (P[PatternPos] == L'?' || towlower(P[PatternPos]) == towlower(T[TextPos])))
			{
				++TextPos;
				++PatternPos;
			}
			else if (PatternPos < P.size() && P[PatternPos] == L'*')
			{
				// The star starts out matching nothing; its place and the text position are kept
				// for a later retry.
				StarPos = PatternPos++;
				StarTextPos = TextPos;
			}
			else if (StarPos != std::wstring::npos)
			{
				// Mismatch after a star: let the star take one more character and try the rest of
				// the pattern again from there. Earlier stars need no retry, since the latest one
				// can absorb whatever they would have taken.
				PatternPos = StarPos + 1;
				TextPos = ++StarTextPos;
			}
			else
			{
				return false;
			}
		}
		// The text is used up, and leftover stars may match nothing, so "Wall*" accepts "Wall".
		// Any other leftover character means no match.
		while (PatternPos < P.size() && P[PatternPos] == L'*')
		{
			++PatternPos;
		}
		return PatternPos == P.size();
	}

	// Written by hand: the option names, pivot names, answers and exit codes here do not follow
	// the code by themselves and have to be changed along with it.
	FString GetHelpText()
	{
		return FString(TEXT(
			"Usage: norvak <level.gltf|level.glb> [options] [commands]\n"
			"       norvak <level or folder>... -o <folder> [options] [commands]\n"
			"\n"
			"Loads a glTF 2.0 level into a headless editor with the NorvakTransform plug-in, runs the\n"
			"commands in order and writes the level back out. Given several levels or folders (searched\n"
			"for .gltf and .glb files), it runs each level in a process of its own, side by side, with -o\n"
			"naming the output folder, where each level keeps its path relative to the folder it was\n"
			"found in; one failing level does not stop the others.\n"
			"\n"
			"Options:\n"
			"  -o, --output <file>   write the level to <file> (.gltf with a .bin beside it, or .glb);\n"
			"                        without -o nothing is written\n"
			"  --in-place            allow writing over the input; without -o, write back to the input\n"
			"  --select <glob>       select the actors whose names match (* and ?, case ignored);\n"
			"                        repeatable; default: every actor with a static mesh. Given\n"
			"                        after a command, the selection changes at that point\n"
			"  --answer <choice>     answer every shared-asset prompt: duplicate | apply-to-all | cancel\n"
			"                        (apply-to-all bakes the shared mesh in place; where only a\n"
			"                        duplicate is possible it cancels). Without --answer the prompt is\n"
			"                        shown in the terminal when stdin is one, and is answered cancel\n"
			"                        otherwise, so that no shared mesh changes unasked\n"
			"  --dry-run             run the commands but write no level: print, per command, what\n"
			"                        was baked, duplicated, skipped and approximated, and what the\n"
			"                        real run would write; the exit code is the real run's\n"
			"  --report <file.json>  write the run's facts as JSON (for a batch: every level's)\n"
			"  --html <file.html>    write a page showing the level before and after in 3D, with the\n"
			"                        report beside it (for a batch: a folder, one page per level)\n"
			"  --jobs <n>            levels of a batch run at once (default: one per core)\n"
			"  --make-folders        create the folders of -o, --report and --html when missing\n"
			"                        (a batch always does)\n"
			"  --allow-outside-uris  let the level's buffer uris name files outside its folder\n"
			"                        (absolute paths, \"..\" leading out); by default refused\n"
			"  -h, --help            show this text\n"
			"\n"
			"Commands (each runs on the current selection, in the order given):\n"
			"  bake                  Bake Transform: rotation and scale into the meshes\n"
			"  pivot <where>         move the mesh pivot: center | bottom | top | left | right |\n"
			"                        front | back | world-origin\n"
			"  press \"<chord>\"       send a key chord through the Slate application, e.g.\n"
			"                        \"Ctrl+Shift+B\" or \"Ctrl+NumPad5\"\n"
			"  menu                  print the actor context menu as the plug-in builds it\n"
			"  undo, redo            undo or redo the last transaction\n"
			"\n"
			"Axes: glTF +Y up, +Z front, right-handed becomes the engine's +Z up, +X forward, +Y right;\n"
			"lengths are kept as they are. Skinned, morphed and animated nodes are written back\n"
			"unchanged and are never selected.\n"
			"\n"
			"Exit codes: 0 done; 1 command line; 2 input file unreadable or not valid glTF;\n"
			"3 editor start-up (plug-in module not loaded); 4 a command could not run;\n"
			"5 output file not written; 6 a level of a batch failed. Every failure prints one line\n"
			"starting with \"Error\".\n"));
	}

	// Expects the arguments without the program's name, as the first plain word is taken for the
	// input. OutOptions is reset at the start and is left partly filled when the parse fails, so
	// it is meaningful only after Ok.
	FHeadlessResult ParseCommandLine(const TArray<FString>& Arguments, FHeadlessOptions& OutOptions)
	{
		OutOptions = FHeadlessOptions();
		int32 Index = 0;
		// Moves Index onto the value, so the loop's own step then passes over it. The next word is
		// taken whatever it looks like, even with a leading dash; only the end of the list is an
		// error.
		auto TakeValue = [&Arguments, &Index](const FString& Name, FString& OutValue) -> FHeadlessResult
		{
			if (Index + 1 >= Arguments.Num())
			{
				return FHeadlessResult::Fail(EHeadlessFailure::MissingValue, Name);
			}
			OutValue = Arguments[++Index];
			return FHeadlessResult::Ok();
		};

		for (; Index < Arguments.Num(); ++Index)
		{
			// First stays on the option while TakeValue moves Index, so First to Index spans the
			// option with its value for the copy at the end of the loop.
			const int32 First = Index;
			bool bForLevels = true;
			const FString& Argument = Arguments[Index];
			FString Value;
			if (Argument.Equals(TEXT("-h")) || Argument.Equals(TEXT("--help")))
			{
				// Parsing goes on after this, so a bad word elsewhere on the line is still
				// reported as an error.
				OutOptions.bHelp = true;
			}
			else if (Argument.Equals(TEXT("-o")) || Argument.Equals(TEXT("--output")))
			{
				bForLevels = false;
				if (FHeadlessResult Result = TakeValue(Argument, OutOptions.OutputPath); !Result.IsOk())
				{
					return Result;
				}
			}
			else if (Argument.Equals(TEXT("--dry-run")))
			{
				OutOptions.bDryRun = true;
			}
			else if (Argument.Equals(TEXT("--make-folders")))
			{
				OutOptions.bMakeFolders = true;
			}
			else if (Argument.Equals(TEXT("--report")) || Argument.Equals(TEXT("--html")))
			{
				bForLevels = false;
				if (FHeadlessResult Result = TakeValue(Argument, Argument.Equals(TEXT("--report")) ? OutOptions.ReportPath : OutOptions.HtmlPath); !Result.IsOk())
				{
					return Result;
				}
			}
			else if (Argument.Equals(TEXT("--jobs")))
			{
				bForLevels = false;
				if (FHeadlessResult Result = TakeValue(Argument, Value); !Result.IsOk())
				{
					return Result;
				}
				// Anything but a digit sets 100000, which then sticks because it is above 1024,
				// and the range check rejects it: "2x" goes 2, 100000. The same bound stops long
				// numbers from overflowing, since the largest value ever multiplied is 1024. An
				// empty value or "0" stays 0 and is refused too, leaving 0 to mean that --jobs was
				// not given.
				OutOptions.Jobs = 0;
				for (const wchar_t Digit : Value.GetStdString())
				{
					OutOptions.Jobs = Digit >= L'0' && Digit <= L'9' && OutOptions.Jobs <= 1024 ? OutOptions.Jobs * 10 + (Digit - L'0') : 100000;
				}
				if (OutOptions.Jobs < 1 || OutOptions.Jobs > 1024)
				{
					return FHeadlessResult::Fail(EHeadlessFailure::BadValue, FString::Printf(TEXT("--jobs %s"), *Value));
				}
			}
			else if (Argument.Equals(TEXT("--in-place")))
			{
				OutOptions.bInPlace = true;
			}
			else if (Argument.Equals(TEXT("--allow-outside-uris")))
			{
				OutOptions.bAllowOutsideUris = true;
			}
			else if (Argument.Equals(TEXT("--select")))
			{
				if (FHeadlessResult Result = TakeValue(Argument, Value); !Result.IsOk())
				{
					return Result;
				}
				// Before the first command the glob belongs to the starting selection; afterwards
				// it becomes a step of its own, so that it takes effect at its place among the
				// commands.
				if (OutOptions.Commands.IsEmpty())
				{
					OutOptions.SelectPatterns.Add(Value);
				}
				else
				{
					OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Select, Value});
				}
			}
			else if (Argument.Equals(TEXT("--answer")))
			{
				if (FHeadlessResult Result = TakeValue(Argument, Value); !Result.IsOk())
				{
					return Result;
				}
				if (Value.Equals(TEXT("duplicate")))
				{
					OutOptions.Answer = EHeadlessAnswerPolicy::Duplicate;
				}
				else if (Value.Equals(TEXT("apply-to-all")))
				{
					OutOptions.Answer = EHeadlessAnswerPolicy::ApplyToAll;
				}
				else if (Value.Equals(TEXT("cancel")))
				{
					OutOptions.Answer = EHeadlessAnswerPolicy::Cancel;
				}
				else
				{
					return FHeadlessResult::Fail(EHeadlessFailure::BadValue, FString::Printf(TEXT("--answer %s"), *Value));
				}
			}
			else if (Argument.StartsWith(TEXT("-"), ESearchCase::CaseSensitive) && Argument.Len() > 1)
			{
				// Tested before the plain words, so a mistyped option is not taken for a level. A
				// lone "-" does not come here and counts as a plain word.
				return FHeadlessResult::Fail(EHeadlessFailure::UnknownOption, Argument);
			}
			else if (OutOptions.InputPath.IsEmpty() || (OutOptions.Commands.IsEmpty() && LooksLikeLevel(Argument)))
			{
				// The first plain word is the input whatever it looks like; more are accepted only
				// until a command appears. "a.glb b.glb bake" gives two inputs, while "a.glb bake
				// b.glb" fails with b.glb as an unknown command. InputPath stays the first of
				// them.
				bForLevels = false;
				OutOptions.InputPaths.Add(Argument);
				OutOptions.InputPath = OutOptions.InputPaths[0];
			}
			else if (Argument.Equals(TEXT("bake")))
			{
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Bake, FString()});
			}
			else if (Argument.Equals(TEXT("pivot")))
			{
				if (FHeadlessResult Result = TakeValue(Argument, Value); !Result.IsOk())
				{
					return Result;
				}
				// Checked here so that a wrong name fails before any level is read. The name is
				// stored in lower case, giving later readers one spelling.
				if (FindPivotIndex(Value) == INDEX_NONE)
				{
					return FHeadlessResult::Fail(EHeadlessFailure::BadValue, FString::Printf(TEXT("pivot %s"), *Value));
				}
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Pivot, Value.ToLower()});
			}
			else if (Argument.Equals(TEXT("press")))
			{
				if (FHeadlessResult Result = TakeValue(Argument, Value); !Result.IsOk())
				{
					return Result;
				}
				// The chord text is kept as typed; nothing in the parser checks it.
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Press, Value});
			}
			else if (Argument.Equals(TEXT("menu")))
			{
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Menu, FString()});
			}
			else if (Argument.Equals(TEXT("undo")))
			{
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Undo, FString()});
			}
			else if (Argument.Equals(TEXT("redo")))
			{
				OutOptions.Commands.Add(FHeadlessCommand{EHeadlessCommandKind::Redo, FString()});
			}
			else
			{
				return FHeadlessResult::Fail(EHeadlessFailure::UnknownCommand, Argument);
			}
			// Collects what a batch passes on to each level. From "a.glb b.glb -o out --select
			// Wall* bake" it keeps "--select", "Wall*" and "bake".
			for (int32 Taken = First; bForLevels && Taken <= Index; ++Taken)
			{
				OutOptions.LevelArguments.Add(Arguments[Taken]);
			}
		}

		// Comes before the check for an input, so that --help works without naming a level.
		if (OutOptions.bHelp)
		{
			return FHeadlessResult::Ok();
		}
		if (OutOptions.InputPath.IsEmpty())
		{
			return FHeadlessResult::Fail(EHeadlessFailure::NoInput, FString());
		}
		// Decided before the file checks below, which take the output for a single file and would
		// refuse a folder for its missing extension.
		if (OutOptions.IsBatch())
		{
			// A batch writes into a folder; the levels' own checks run in their processes.
			if (OutOptions.OutputPath.EndsWith(TEXT(".gltf")) || OutOptions.OutputPath.EndsWith(TEXT(".glb")))
			{
				return FHeadlessResult::Fail(EHeadlessFailure::BadValue, FString::Printf(TEXT("-o %s: several levels are written into a folder"), *OutOptions.OutputPath));
			}
			return FHeadlessResult::Ok();
		}
		// The report and the page never take the place of a level.
		for (const FString* Written : {&OutOptions.ReportPath, &OutOptions.HtmlPath})
		{
			// With --in-place and no -o this is the input itself. An empty output is skipped in
			// the comparison, since nothing is written then.
			const FString Output = OutOptions.GetEffectiveOutputPath();
			if (!Written->IsEmpty() && (IsSameFile(*Written, OutOptions.InputPath) || (!Output.IsEmpty() && IsSameFile(*Written, Output))))
			{
				return FHeadlessResult::Fail(EHeadlessFailure::BadValue, FString::Printf(TEXT("%s %s: it would replace a level"),
					Written == &OutOptions.ReportPath ? TEXT("--report") : TEXT("--html"), **Written));
			}
		}
		const FString Output = OutOptions.GetEffectiveOutputPath();
		if (!Output.IsEmpty())
		{
			// An empty output is valid and passes by; a given one must carry one of the two
			// extensions the program can write.
			if (!Output.EndsWith(TEXT(".gltf")) && !Output.EndsWith(TEXT(".glb")))
			{
				return FHeadlessResult::Fail(EHeadlessFailure::UnsupportedOutputType, Output);
			}
			// Compared as files rather than as text, so another spelling of the input's path is
			// caught as well. --in-place is the consent that lifts this check.
			if (!OutOptions.bInPlace && IsSameFile(Output, OutOptions.InputPath))
			{
				return FHeadlessResult::Fail(EHeadlessFailure::OutputIsInput, Output);
			}
		}
		return FHeadlessResult::Ok();
	}
}

// A single folder makes a batch even if it holds one level. The answer comes from the disk at each
// call, not from the time of parsing.
bool FHeadlessOptions::IsBatch() const
{
	return InputPaths.Num() > 1 || (InputPaths.Num() == 1 && NorvakHeadless::IsFolder(InputPaths[0]));
}
