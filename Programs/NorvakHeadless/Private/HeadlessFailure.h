#pragma once

#include "CoreMinimal.h"

// Every way the program can fail that a user can see. Each has a fixed name, a sentence, and the
// stage it belongs to; the stage decides the exit code, so scripts can tell a bad file from a bad
// command line without reading the message.
enum class EHeadlessFailure : uint8
{
	None,

	// Command line (exit code 1)
	UnknownOption,
	MissingValue,
	BadValue,
	NoInput,
	UnknownCommand,
	OutputIsInput,
	UnsupportedOutputType,
	OutputReplacesInputFile,
	MalformedChord,
	// Found once the level is loaded, but a mistake of the command line all the same.
	NoActorMatches,

	// Input (exit code 2)
	InputUnreadable,
	InputNotGltf,

	// Editor start-up (exit code 3)
	ModuleNotLoaded,

	// Commands (exit code 4)
	CommandNotAvailable,

	// Output (exit code 5)
	OutputUnwritable,
	ViewerMissing,

	// A signal stopped the program; it ends by that signal, so the exit status is the usual one.
	Interrupted,

	// A batch (exit code 6)
	LevelsFailed,
};

// The stages, in the order the program runs them. The value is the process exit code.
enum class EHeadlessStage : int32
{
	Success = 0,
	CommandLine = 1,
	Input = 2,
	EditorStartUp = 3,
	Commands = 4,
	Output = 5,
	Batch = 6,
};

// A failure and what it is about (a file name, an option, a node name).
struct [[nodiscard]] FHeadlessResult
{
	EHeadlessFailure Failure = EHeadlessFailure::None;
	FString Detail;

	bool IsOk() const { return Failure == EHeadlessFailure::None; }
	static FHeadlessResult Ok() { return FHeadlessResult(); }
	static FHeadlessResult Fail(EHeadlessFailure InFailure, FString InDetail) { return FHeadlessResult{InFailure, MoveTemp(InDetail)}; }
};

namespace NorvakHeadless
{
	const TCHAR* GetFailureName(EHeadlessFailure Failure);
	const TCHAR* GetFailureMessage(EHeadlessFailure Failure);
	EHeadlessStage GetFailureStage(EHeadlessFailure Failure);
	int32 GetExitCode(EHeadlessFailure Failure);

	// "Error (InputNotGltf): <sentence>: <detail>"
	FString FormatFailure(const FHeadlessResult& Result);
}
