/*
 * Maps each failure to a fixed name, a sentence for the user and the stage it belongs to. The exit
 * code is the number of that stage, and FormatFailure joins name, sentence and detail into one
 * line of text. The functions keep no state, and the three switches must stay in step: a new
 * failure needs a case in each of them.
 */
#include "HeadlessFailure.h"

namespace NorvakHeadless
{
	// The name is what appears in brackets in the error line, so changing one changes text that
	// scripts may search for.
	const TCHAR* GetFailureName(EHeadlessFailure Failure)
	{
		switch (Failure)
		{
		case EHeadlessFailure::None: return TEXT("None");
		case EHeadlessFailure::UnknownOption: return TEXT("UnknownOption");
		case EHeadlessFailure::MissingValue: return TEXT("MissingValue");
		case EHeadlessFailure::BadValue: return TEXT("BadValue");
		case EHeadlessFailure::NoInput: return TEXT("NoInput");
		case EHeadlessFailure::UnknownCommand: return TEXT("UnknownCommand");
		case EHeadlessFailure::OutputIsInput: return TEXT("OutputIsInput");
		case EHeadlessFailure::UnsupportedOutputType: return TEXT("UnsupportedOutputType");
		case EHeadlessFailure::OutputReplacesInputFile: return TEXT("OutputReplacesInputFile");
		case EHeadlessFailure::MalformedChord: return TEXT("MalformedChord");
		case EHeadlessFailure::NoActorMatches: return TEXT("NoActorMatches");
		case EHeadlessFailure::InputUnreadable: return TEXT("InputUnreadable");
		case EHeadlessFailure::InputNotGltf: return TEXT("InputNotGltf");
		case EHeadlessFailure::ModuleNotLoaded: return TEXT("ModuleNotLoaded");
		case EHeadlessFailure::CommandNotAvailable: return TEXT("CommandNotAvailable");
		case EHeadlessFailure::OutputUnwritable: return TEXT("OutputUnwritable");
		case EHeadlessFailure::ViewerMissing: return TEXT("ViewerMissing");
		case EHeadlessFailure::Interrupted: return TEXT("Interrupted");
		case EHeadlessFailure::LevelsFailed: return TEXT("LevelsFailed");
		}
		// The switch has no default, which lets a compiler warn about a failure without a case.
		// This line is reached by such a value or by a number cast to the enum.
		return TEXT("Unknown");
	}

	// The sentences start in lower case and have no full stop, because FormatFailure puts them
	// after a colon and may add another colon and the detail.
	const TCHAR* GetFailureMessage(EHeadlessFailure Failure)
	{
		switch (Failure)
		{
		case EHeadlessFailure::None: return TEXT("no failure");
		case EHeadlessFailure::UnknownOption: return TEXT("unknown option (see --help)");
		case EHeadlessFailure::MissingValue: return TEXT("an option or command needs a value that is missing");
		case EHeadlessFailure::BadValue: return TEXT("a value is not one of the accepted ones (see --help)");
		case EHeadlessFailure::NoInput: return TEXT("no input level given (see --help)");
		case EHeadlessFailure::UnknownCommand: return TEXT("unknown command (see --help)");
		case EHeadlessFailure::OutputIsInput: return TEXT("the output is the input file; pass --in-place to overwrite it");
		case EHeadlessFailure::UnsupportedOutputType: return TEXT("the output must end in .gltf or .glb");
		case EHeadlessFailure::OutputReplacesInputFile: return TEXT("the output would replace a file the input is made of (its buffer or an image); choose another name");
		case EHeadlessFailure::MalformedChord: return TEXT("a key chord must be modifiers and one key joined by '+', e.g. \"Ctrl+Shift+B\"");
		case EHeadlessFailure::NoActorMatches: return TEXT("a selection pattern matches no actor of the level");
		case EHeadlessFailure::InputUnreadable: return TEXT("the input file cannot be read");
		case EHeadlessFailure::InputNotGltf: return TEXT("the input file is not valid glTF 2.0");
		case EHeadlessFailure::ModuleNotLoaded: return TEXT("the plug-in module \"NorvakTransform\" could not be loaded");
		case EHeadlessFailure::CommandNotAvailable: return TEXT("a command could not run in the editor");
		case EHeadlessFailure::OutputUnwritable: return TEXT("the output file cannot be written");
		case EHeadlessFailure::ViewerMissing: return TEXT("the page's 3D viewer was not built next to the program (npm ci, then build again)");
		case EHeadlessFailure::Interrupted: return TEXT("stopped by a signal; the files being written were removed and the level's files left as they were");
		case EHeadlessFailure::LevelsFailed: return TEXT("some levels of the batch failed");
		}
		return TEXT("unknown failure");
	}

	// Several failures share a stage and so an exit code: InputUnreadable and InputNotGltf both
	// lead to Input, which is 2. Telling them apart takes the name in the error line.
	EHeadlessStage GetFailureStage(EHeadlessFailure Failure)
	{
		switch (Failure)
		{
		case EHeadlessFailure::None:
			return EHeadlessStage::Success;
		case EHeadlessFailure::UnknownOption:
		case EHeadlessFailure::MissingValue:
		case EHeadlessFailure::BadValue:
		case EHeadlessFailure::NoInput:
		case EHeadlessFailure::UnknownCommand:
		case EHeadlessFailure::OutputIsInput:
		case EHeadlessFailure::UnsupportedOutputType:
		case EHeadlessFailure::OutputReplacesInputFile:
		case EHeadlessFailure::MalformedChord:
		// Grouped by whose mistake it is and not by when it is found, so a pattern that matches
		// nothing exits with 1 like a misspelt option.
		case EHeadlessFailure::NoActorMatches:
			return EHeadlessStage::CommandLine;
		case EHeadlessFailure::InputUnreadable:
		case EHeadlessFailure::InputNotGltf:
			return EHeadlessStage::Input;
		case EHeadlessFailure::ModuleNotLoaded:
			return EHeadlessStage::EditorStartUp;
		case EHeadlessFailure::CommandNotAvailable:
			return EHeadlessStage::Commands;
		case EHeadlessFailure::OutputUnwritable:
		case EHeadlessFailure::ViewerMissing:
		case EHeadlessFailure::Interrupted:
			return EHeadlessStage::Output;
		case EHeadlessFailure::LevelsFailed:
			return EHeadlessStage::Batch;
		}
		// An unlisted value must not look like success, so it falls to a stage with a nonzero
		// code, 1.
		return EHeadlessStage::CommandLine;
	}

	// Relies on the enumerators of EHeadlessStage having the exit codes as their values;
	// renumbering them changes what scripts see. None gives 0, and LevelsFailed gives 6.
	int32 GetExitCode(EHeadlessFailure Failure)
	{
		return static_cast<int32>(GetFailureStage(Failure));
	}

	// With InputUnreadable and the detail "a.glb" this gives "Error (InputUnreadable): the input
	// file cannot be read: a.glb". There is no line break at the end, so the caller adds it. A
	// successful result is not treated specially and would read "Error (None): no failure".
	FString FormatFailure(const FHeadlessResult& Result)
	{
		FString Line = FString::Printf(TEXT("Error (%s): %s"), GetFailureName(Result.Failure), GetFailureMessage(Result.Failure));
		// Without a detail the line ends after the sentence, with no colon left hanging.
		if (!Result.Detail.IsEmpty())
		{
			Line += TEXT(": ");
			Line += Result.Detail;
		}
		return Line;
	}
}
