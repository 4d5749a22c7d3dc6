#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Misc/OutputDevice.h"
#include "HeadlessOptions.h"
#include "HeadlessRunRecord.h"

struct FGltfDocument;
struct FGltfLevel;
class UStaticMesh;
class UStaticMeshComponent;

// Watches the editor while the program runs and writes down what happened, command by command,
// into an FHeadlessRunRecord. It sees what a person at the editor would see — the selection,
// prompts, notifications, log lines, the undo transaction a run leaves, the meshes components
// show — and never asks the plug-in anything.
class FHeadlessRunRecorder : public FOutputDevice
{
public:
	explicit FHeadlessRunRecorder(FHeadlessRunRecord& InRecord);

	// Times the stage from now to the next call (or to Finish).
	void BeginStage(const TCHAR* Stage);

	// Warnings of reading, importing or exporting, coded by what they say.
	void AddLevelWarnings(const TArray<FString>& Texts);
	// The glTF nodes with a mesh that import kept as they are, with the reason.
	void RecordFrozenNodes(const FGltfLevel& Level, const FGltfDocument& Document);

	// Patterns: the selection globs in force (empty: every actor with a static mesh).
	void BeginCommand(const FHeadlessCommand& Command, const FGltfLevel& Level, const TArray<FString>& Patterns, int32 PromptsSoFar);
	void EndCommand(const TArray<FHeadlessPromptRecord>& AllPrompts);
	void AddNotification(const FString& Text);

	// Notes which nodes show an asset any command baked.
	void NoteChangedNodes(const FGltfLevel& Level);
	// Closes the last stage and takes the run's time.
	void Finish();

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	// A line belongs to the command that logged it, so it is taken at once, from any thread.
	virtual bool CanBeUsedOnMultipleThreads() const override { return true; }

	static FString DescribeCommand(const FHeadlessCommand& Command);

private:
	struct FCommandState
	{
		bool bActive = false;
		EHeadlessCommandKind Kind = EHeadlessCommandKind::Bake;
		const FGltfLevel* Level = nullptr;
		TArray<FString> Patterns;
		int32 FirstPrompt = 0;
		std::set<const UStaticMesh*> MeshesBefore;
		std::map<const UStaticMeshComponent*, const UStaticMesh*> ShownBefore;
		FGuid UndoBefore;
		int32 UndoCountBefore = 0;
		int32 QueueBefore = 0;
		std::chrono::steady_clock::time_point Start;
	};

	FHeadlessCommandRecord& Current() { return Record.Commands.Last(); }
	void RecordRun(FHeadlessCommandRecord& Command, bool bBake);

	FHeadlessRunRecord& Record;
	FCommandState State;
	std::mutex LogLock;
	std::set<const UStaticMesh*> BakedMeshes;
	FString StageName;
	std::chrono::steady_clock::time_point StageStart;
	std::chrono::steady_clock::time_point RunStart;
};

namespace NorvakHeadless
{
	// The stable code of a log or level warning ("socket-rotated-nonuniform" ...), from its text.
	FString GetWarningCode(const FString& Text);
	// The first name in single quotes ("'SM_Crate' is also used by ..."), or empty.
	FString GetQuotedName(const FString& Text);
	// Approximations the bake made are warnings with one of these codes.
	bool IsApproximation(const FString& Code);
}
