#pragma once

#include "CoreMinimal.h"

// What one run of the program did, as facts a person or a script can read afterwards: the dry
// run prints them, --report writes them as JSON, --html shows them beside the pictures. The
// recorder fills them by watching the editor; nothing here reaches into the plug-in.

// A warning with a code that stays the same from release to release, whatever the text says.
struct FHeadlessWarningRecord
{
	FString Code;
	// The asset, node or component the warning is about ("SM_Crate"), or empty.
	FString Subject;
	FString Text;
};

// One shared-asset prompt: what it asked about, and how it was answered.
struct FHeadlessPromptRecord
{
	FString Asset;
	FString Question;
	TArray<FString> Buttons;
	// The button pressed ("Create new asset"), or "closed".
	FString Answer;
	// Where the answer came from ("--answer duplicate", "terminal" ...).
	FString AnsweredBy;
};

// An asset a command baked: an existing one in place, or a new duplicate of SourceName.
struct FHeadlessAssetRecord
{
	FString Name;
	FString Path;
	bool bNew = false;
	FString SourceName;
	// The actors that show the baked asset and were given their new transform.
	TArray<FString> Actors;
};

// An actor (or one of its components) that a command left alone, and why.
struct FHeadlessSkipRecord
{
	FString Actor;
	FString Component;
	// "instanced", "blueprint", "no-mesh", "unrepresentable-parent", "prompt-cancel",
	// "bake-failed", "duplicate-not-created", "no-static-mesh", "not-baked", or "frozen-<why>"
	// for a glTF node that was never made an actor (skinned, sheared, animated ...).
	FString Code;
	FString Reason;
};

// The counters of one run, named as the plug-in's run result names them.
struct FHeadlessRunCounters
{
	int32 Baked = 0;
	int32 ComponentsUpdated = 0;
	int32 SkippedInstanced = 0;
	int32 SkippedNoMesh = 0;
	int32 SkippedBlueprint = 0;
	int32 SkippedUnrepresentable = 0;
	int32 Duplicated = 0;
	int32 NotBaked = 0;
};

struct FHeadlessCommandRecord
{
	// The command as given ("bake", "pivot bottom", "press \"Ctrl+Shift+B\"", "undo").
	FString Command;
	// "Bake Transform", "Set Pivot", or empty when the command started no run of the plug-in.
	FString Operation;
	TArray<FString> Selection;
	TArray<FString> Notifications;
	// What an undo or redo applied, or the chord's outcome.
	FString Outcome;
	FHeadlessRunCounters Counters;
	TArray<FHeadlessAssetRecord> Assets;
	TArray<FHeadlessSkipRecord> Skipped;
	TArray<FHeadlessPromptRecord> Prompts;
	TArray<FHeadlessWarningRecord> Warnings;
	double Seconds = 0.0;
};

struct FHeadlessStageRecord
{
	// "read", "start-up", "import", "commands", "export", "write", "shut-down".
	FString Stage;
	double Seconds = 0.0;
};

struct FHeadlessRunRecord
{
	FString Input;
	// The file written, or that would be written in a dry run; empty when nothing is.
	FString Output;
	bool bDryRun = false;
	bool bWritten = false;
	int32 ExitCode = 0;
	// The "Error ..." line of a failed run.
	FString Error;
	int32 NumActors = 0;
	int32 NumAssets = 0;
	// Read, import and export warnings; the commands' own are in their records.
	TArray<FHeadlessWarningRecord> Warnings;
	// glTF nodes with a mesh that were kept as they are and offered to no command.
	TArray<FHeadlessSkipRecord> Frozen;
	TArray<FHeadlessCommandRecord> Commands;
	TArray<FHeadlessStageRecord> Stages;
	// The nodes whose actor, mesh or transform a command changed, for the page's highlight.
	TArray<FString> ChangedNodes;
	double Seconds = 0.0;
};
