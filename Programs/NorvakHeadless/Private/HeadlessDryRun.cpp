/*
 * Prints what a run would do, from the records of commands already carried out in memory, and
 * tests whether an output path could be written without writing to it. PrintCommandPlan takes the
 * record of one command, while PrintWritePlan sums up the assets of all commands in the run. Both
 * leave the records unchanged; CheckWritable stands apart from them and looks at the file system
 * alone.
 */
#include "HeadlessDryRun.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include "Containers/StringConv.h"
#include "GltfDocument.h"
#include "HeadlessRunRecorder.h"

namespace NorvakHeadless
{
	namespace
	{
		std::string Utf8(const FString& Text)
		{
			return UE::String::ToUtf8(*Text);
		}

		// The leading space and the brackets are part of the result, so callers append it
		// directly: actors A and B give " (A, B)", and an empty list gives nothing.
		std::string JoinActors(const TArray<FString>& Actors)
		{
			std::string List;
			for (const FString& Actor : Actors)
			{
				List += (List.empty() ? "" : ", ") + Utf8(Actor);
			}
			return List.empty() ? std::string() : " (" + List + ")";
		}

		// The write renames a finished file over the old one, which needs the folder only.
		bool IsReplaceable(const std::filesystem::path& File)
		{
			// The overload with an error code does not throw on a failed lookup; a path that does
			// not exist counts as replaceable.
			std::error_code Error;
			return !std::filesystem::is_directory(File, Error);
		}
	}

	void PrintCommandPlan(const FHeadlessCommandRecord& Command)
	{
		std::fflush(stderr);
		const std::string Verb = Command.Operation == TEXT("Set Pivot") ? "move the pivot of" : "bake";
		for (const FHeadlessPromptRecord& Prompt : Command.Prompts)
		{
			std::printf("  plan: prompt for '%s' answered %s (%s)\n", Utf8(Prompt.Asset).c_str(), Utf8(Prompt.Answer).c_str(), Utf8(Prompt.AnsweredBy).c_str());
		}
		for (const FHeadlessAssetRecord& Asset : Command.Assets)
		{
			if (Asset.bNew)
			{
				std::printf("  plan: duplicate %s as the new asset %s and %s it%s\n", Utf8(Asset.SourceName).c_str(), Utf8(Asset.Path).c_str(), Verb.c_str(),
					JoinActors(Asset.Actors).c_str());
			}
			else
			{
				std::printf("  plan: %s %s in place%s\n", Verb.c_str(), Utf8(Asset.Path).c_str(), JoinActors(Asset.Actors).c_str());
			}
		}
		for (const FHeadlessSkipRecord& Skip : Command.Skipped)
		{
			const std::string Who = Utf8(Skip.Actor) + (Skip.Component.IsEmpty() ? "" : "." + Utf8(Skip.Component));
			std::printf("  plan: skip %s: %s [%s]\n", Who.c_str(), Utf8(Skip.Reason).c_str(), Utf8(Skip.Code).c_str());
		}
		for (const FHeadlessWarningRecord& Warning : Command.Warnings)
		{
			std::printf("  plan: %s %s [%s]\n", IsApproximation(Warning.Code) ? "approximation" : "warning", Utf8(Warning.Text).c_str(), Utf8(Warning.Code).c_str());
		}
		if (!Command.Outcome.IsEmpty())
		{
			std::printf("  plan: %s\n", Utf8(Command.Outcome).c_str());
		}
		std::fflush(stdout);
	}

	void PrintWritePlan(const FHeadlessRunRecord& Record)
	{
		// Sets count an asset once however many commands changed it. With A and B changed in place
		// and B and C new, the result is 1 in place and 2 new.
		TSet<FString> InPlace;
		TSet<FString> New;
		for (const FHeadlessCommandRecord& Command : Record.Commands)
		{
			for (const FHeadlessAssetRecord& Asset : Command.Assets)
			{
				(Asset.bNew ? New : InPlace).Add(Asset.Path);
			}
		}
		// An asset made by one command and changed again by a later one is still just new.
		int32 NumInPlace = 0;
		for (const FString& Path : InPlace)
		{
			NumInPlace += New.Contains(Path) ? 0 : 1;
		}
		if (Record.Output.IsEmpty())
		{
			std::printf("Dry run: no output named, so the real run writes nothing either\n");
		}
		else
		{
			std::printf("Dry run: the real run writes %s (%d asset(s) changed in place, %d new); nothing was written\n", Utf8(Record.Output).c_str(), NumInPlace, New.Num());
		}
		std::fflush(stdout);
	}

	FHeadlessResult CheckWritable(const std::string& Path, bool bMakeFolders)
	{
		// Made absolute first, because the parent path of a bare "out.glb" is empty.
		const std::filesystem::path Target = std::filesystem::absolute(Path);
		const std::filesystem::path Folder = Target.parent_path();
		std::error_code Error;
		const FString Name = UE::String::FromUtf8(Path.c_str());
		// The folders to be made go into the nearest one that is there.
		std::filesystem::path Existing = Folder;
		// If only /a exists and the target is /a/b/c/out.glb, this climbs from /a/b/c to /a.
		// Comparing with the parent ends the climb at the root, which is its own parent.
		while (bMakeFolders && !std::filesystem::exists(Existing, Error) && Existing.has_parent_path() && Existing.parent_path() != Existing)
		{
			Existing = Existing.parent_path();
		}
		// Creating or renaming an entry needs both write and search permission on the folder. The
		// directory test also rejects a path that runs through a plain file.
		if (!std::filesystem::is_directory(Existing, Error) || access(Existing.c_str(), W_OK | X_OK) != 0)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, Name + TEXT(": its folder does not exist or is not writable"));
		}
		const bool bBinary = HasExtension(Path, ".glb");
		// A .glb is checked as a single file; other outputs also need their buffer's name free, so
		// level.gltf checks level.bin in the same folder.
		if (!IsReplaceable(Target) || (!bBinary && !IsReplaceable(Folder / (Target.stem().string() + ".bin"))))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, Name + TEXT(": a folder of that name is in the way"));
		}
		return FHeadlessResult::Ok();
	}
}
