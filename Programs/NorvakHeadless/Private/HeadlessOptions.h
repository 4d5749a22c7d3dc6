#pragma once

#include "CoreMinimal.h"
#include "HeadlessFailure.h"

// One step of the command list, run in the order given.
enum class EHeadlessCommandKind : uint8
{
	Bake,
	Pivot,
	Press,
	Menu,
	Undo,
	Redo,
	// A --select after a command: the selection changes there (consecutive ones add up).
	Select,
};

struct FHeadlessCommand
{
	EHeadlessCommandKind Kind = EHeadlessCommandKind::Bake;
	// The pivot position name ("center" ... "world-origin") or the chord text ("Ctrl+Shift+B").
	FString Argument;
};

// How the shared-asset prompt is answered.
enum class EHeadlessAnswerPolicy : uint8
{
	// In the terminal when stdin is one; otherwise Cancel, which changes nothing shared.
	AskOrCancel,
	Duplicate,
	ApplyToAll,
	Cancel,
};

// Everything the command line says, checked. Nothing else reads argv.
struct FHeadlessOptions
{
	// The first input; a batch has more (InputPaths), or a folder here.
	FString InputPath;
	// Every level file or folder given, in order.
	TArray<FString> InputPaths;
	// Empty: nothing is written (unless --in-place, which writes back to the input).
	FString OutputPath;
	bool bInPlace = false;
	// Buffer uris may lead out of the level's folder.
	bool bAllowOutsideUris = false;
	bool bHelp = false;
	// Globs on actor names given before the first command; empty selects every actor with a
	// static mesh. A --select after a command is a Select step of the command list.
	TArray<FString> SelectPatterns;
	EHeadlessAnswerPolicy Answer = EHeadlessAnswerPolicy::AskOrCancel;
	TArray<FHeadlessCommand> Commands;
	// Run everything, write no level: print what was done and what would be written.
	bool bDryRun = false;
	// The run's facts as JSON, and the before/after page.
	FString ReportPath;
	FString HtmlPath;
	// Create the folders of -o, --report and --html when they are missing (a dry run makes
	// only those of the report and the page).
	bool bMakeFolders = false;
	// Levels of a batch run side by side; 0: one per core.
	int32 Jobs = 0;
	// What each level of a batch is run with: the arguments less the inputs, -o, --report,
	// --html and --jobs, which the batch gives each level itself.
	TArray<FString> LevelArguments;

	// Several inputs or a folder: every level is run by a process of its own.
	bool IsBatch() const;
	// The file the level is written to, or empty when nothing is written.
	FString GetEffectiveOutputPath() const { return OutputPath.IsEmpty() && bInPlace ? InputPath : OutputPath; }
};

namespace NorvakHeadless
{
	bool IsFolder(const FString& Path);
	FHeadlessResult ParseCommandLine(const TArray<FString>& Arguments, FHeadlessOptions& OutOptions);
	FString GetHelpText();

	// The pivot names in the order of the plug-in's pivot positions (center = 0 ... world-origin = 7).
	const TArray<FString>& GetPivotNames();
	int32 FindPivotIndex(const FString& Name);

	// '*' matches any run of characters, '?' one character; case is ignored, as the engine does.
	bool MatchesGlob(const FString& Text, const FString& Pattern);
}
