/*
 * Turns the record of a finished run into one JSON tree and writes it to a file as text.
 * MakeReport walks the record and leaves the nested parts to small helpers, which in turn use
 * OrNull, Strings and ToUtf8String for the text. On the way it sums the commands' counters and
 * merges their asset paths into lists for the whole run. WriteReport formats that tree and passes
 * back the result of WriteTextFile. The record is read and not changed, and the keys come out in
 * the order they are written here, because the JSON type keeps insertion order.
 */
#include "HeadlessReport.h"

#include "Containers/StringConv.h"
#include "HeadlessRunRecorder.h"
#include "HeadlessTextFile.h"

namespace NorvakHeadless
{
	namespace
	{
		using FJson = nlohmann::ordered_json;

		// Empty text becomes null, so a script can tell "does not apply" from a real value. Both
		// branches build an FJson because the conditional needs one common type.
		FJson OrNull(const FString& Text)
		{
			return Text.IsEmpty() ? FJson(nullptr) : FJson(ToUtf8String(Text));
		}

		FJson Strings(const TArray<FString>& Texts)
		{
			// A default FJson is null; starting from array() makes an empty list print as []
			// instead.
			FJson Array = FJson::array();
			for (const FString& Text : Texts)
			{
				Array.push_back(ToUtf8String(Text));
			}
			return Array;
		}

		FJson Warnings(const TArray<FHeadlessWarningRecord>& Records)
		{
			FJson Array = FJson::array();
			for (const FHeadlessWarningRecord& Warning : Records)
			{
				// The approximation flag is not in the record but worked out from the code here:
				// "collision-nonuniform" gives true, "zero-scale" gives false.
				Array.push_back({{"code", ToUtf8String(Warning.Code)}, {"subject", OrNull(Warning.Subject)}, {"text", ToUtf8String(Warning.Text)},
					{"approximation", IsApproximation(Warning.Code)}});
			}
			return Array;
		}

		FJson Skips(const TArray<FHeadlessSkipRecord>& Records)
		{
			FJson Array = FJson::array();
			for (const FHeadlessSkipRecord& Skip : Records)
			{
				// The component is null when the skip concerns a whole actor, as with
				// "no-static-mesh", or a frozen node.
				Array.push_back({{"actor", ToUtf8String(Skip.Actor)}, {"component", OrNull(Skip.Component)}, {"code", ToUtf8String(Skip.Code)},
					{"reason", ToUtf8String(Skip.Reason)}});
			}
			return Array;
		}

		FJson Counters(const FHeadlessRunCounters& C)
		{
			return {{"baked", C.Baked}, {"componentsUpdated", C.ComponentsUpdated}, {"skippedInstanced", C.SkippedInstanced},
				{"skippedNoMesh", C.SkippedNoMesh}, {"skippedBlueprint", C.SkippedBlueprint}, {"skippedUnrepresentable", C.SkippedUnrepresentable},
				{"duplicated", C.Duplicated}, {"notBaked", C.NotBaked}};
		}

		// Adds field by field, so a new counter needs a line here and one in Counters, or the
		// report leaves it out without any error.
		void AddCounters(FHeadlessRunCounters& Sum, const FHeadlessRunCounters& C)
		{
			Sum.Baked += C.Baked;
			Sum.ComponentsUpdated += C.ComponentsUpdated;
			Sum.SkippedInstanced += C.SkippedInstanced;
			Sum.SkippedNoMesh += C.SkippedNoMesh;
			Sum.SkippedBlueprint += C.SkippedBlueprint;
			Sum.SkippedUnrepresentable += C.SkippedUnrepresentable;
			Sum.Duplicated += C.Duplicated;
			Sum.NotBaked += C.NotBaked;
		}

		FJson Asset(const FHeadlessAssetRecord& Record)
		{
			FJson Json = {{"name", ToUtf8String(Record.Name)}, {"path", ToUtf8String(Record.Path)}, {"actors", Strings(Record.Actors)}};
			// An asset changed in place has no "source" key at all. A new one has it, but with
			// null when no selected component showed the asset and its source name stayed empty.
			if (Record.bNew)
			{
				Json["source"] = OrNull(Record.SourceName);
			}
			return Json;
		}

		FJson Command(const FHeadlessCommandRecord& Record)
		{
			// One list of assets is split in two by bNew; within each half the order of the record
			// is kept.
			FJson Changed = FJson::array();
			FJson New = FJson::array();
			for (const FHeadlessAssetRecord& Baked : Record.Assets)
			{
				(Baked.bNew ? New : Changed).push_back(Asset(Baked));
			}
			FJson Prompts = FJson::array();
			for (const FHeadlessPromptRecord& Prompt : Record.Prompts)
			{
				Prompts.push_back({{"asset", OrNull(Prompt.Asset)}, {"question", ToUtf8String(Prompt.Question)}, {"buttons", Strings(Prompt.Buttons)},
					{"answer", ToUtf8String(Prompt.Answer)}, {"answeredBy", ToUtf8String(Prompt.AnsweredBy)}});
			}
			return {{"command", ToUtf8String(Record.Command)}, {"operation", OrNull(Record.Operation)}, {"selection", Strings(Record.Selection)},
				{"notifications", Strings(Record.Notifications)}, {"outcome", OrNull(Record.Outcome)}, {"counters", Counters(Record.Counters)},
				{"changedAssets", Changed}, {"newAssets", New}, {"skipped", Skips(Record.Skipped)}, {"prompts", Prompts},
				{"warnings", Warnings(Record.Warnings)}, {"seconds", Record.Seconds}};
		}
	}

	std::string ToUtf8String(const FString& Text)
	{
		return UE::String::ToUtf8(*Text);
	}

	nlohmann::ordered_json MakeReport(const FHeadlessRunRecord& Record)
	{
		FJson Commands = FJson::array();
		FHeadlessRunCounters Total;
		TArray<FString> Changed;
		TArray<FString> New;
		// Paths are merged over the commands but counters are added up: an asset baked by two
		// commands is listed once, yet adds 2 to the total of "baked".
		for (const FHeadlessCommandRecord& CommandRecord : Record.Commands)
		{
			Commands.push_back(Command(CommandRecord));
			AddCounters(Total, CommandRecord.Counters);
			for (const FHeadlessAssetRecord& Asset : CommandRecord.Assets)
			{
				(Asset.bNew ? New : Changed).AddUnique(Asset.Path);
			}
		}
		// An asset a command made and a later one changed again is new all the same.
		Changed.RemoveAll([&New](const FString& Path) { return New.Contains(Path); });
		FJson Stages = FJson::array();
		for (const FHeadlessStageRecord& Stage : Record.Stages)
		{
			Stages.push_back({{"stage", ToUtf8String(Stage.Stage)}, {"seconds", Stage.Seconds}});
		}
		return {{"schemaVersion", 1}, {"tool", "norvak"}, {"input", ToUtf8String(Record.Input)}, {"output", OrNull(Record.Output)},
			{"dryRun", Record.bDryRun}, {"written", Record.bWritten}, {"exitCode", Record.ExitCode}, {"error", OrNull(Record.Error)},
			{"level", {{"actors", Record.NumActors}, {"assets", Record.NumAssets}}}, {"commands", Commands}, {"counters", Counters(Total)},
			{"changedAssets", Strings(Changed)}, {"newAssets", Strings(New)}, {"changedNodes", Strings(Record.ChangedNodes)},
			{"frozenNodes", Skips(Record.Frozen)}, {"warnings", Warnings(Record.Warnings)}, {"stages", Stages}, {"seconds", Record.Seconds}};
	}

	FHeadlessResult WriteReport(const FHeadlessRunRecord& Record, const FString& Path)
	{
		// Indents by two spaces and leaves non-ASCII text unescaped. The replace handler puts a
		// replacement character where a string holds invalid UTF-8; the default handler would
		// throw instead and no report would be written.
		return WriteTextFile(ToUtf8String(Path), MakeReport(Record).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
	}
}
