#include "HeadlessProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include "Containers/StringConv.h"
#include "CoreGlobals.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/OutputDeviceRedirector.h"
#include "FileReplacement.h"
#include "GltfDocument.h"
#include "GltfLevel.h"
#include "GltfLevelExporter.h"
#include "GltfLevelImporter.h"
#include "HeapPrefaulter.h"
#include "HeadlessCommands.h"
#include "HeadlessEditor.h"
#include "HeadlessBatch.h"
#include "HeadlessDryRun.h"
#include "HeadlessHtmlPage.h"
#include "HeadlessReport.h"
#include "HeadlessRunRecorder.h"
#include "HeadlessTextFile.h"
#include "TerminalFeedbackContext.h"
#include "TerminalOutputDevice.h"
#include "TerminalPrompt.h"

namespace NorvakHeadless
{
	namespace
	{
		// The record of the level being run, so that every failure lands in its report too.
		FHeadlessRunRecord* CurrentRecord = nullptr;

		// Only the first failure is kept in the record, as later ones tend to follow from it. With
		// no current record the line is still printed and the code returned.
		int32 Fail(const FHeadlessResult& Result)
		{
			std::fflush(stdout);
			const FString Line = FormatFailure(Result);
			std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*Line));
			if (CurrentRecord && CurrentRecord->Error.IsEmpty())
			{
				CurrentRecord->Error = Line;
			}
			return GetExitCode(Result.Failure);
		}

		std::string ToUtf8(const FString& Text)
		{
			return UE::String::ToUtf8(*Text);
		}

		void PrintWarnings(const TArray<FString>& Warnings)
		{
			// Progress goes to stdout and warnings to stderr; flushing first keeps them in order
			// when both end up in one place.
			std::fflush(stdout);
			for (const FString& Warning : Warnings)
			{
				std::fprintf(stderr, "Warning: %s\n", TCHAR_TO_UTF8(*Warning));
			}
		}

		// Makes a plain asset name from the file name: "My Level.v2.glb" gives "My_Level_v2". It
		// works on UTF-8 bytes, so a letter of two bytes, such as é, becomes two underscores.
		FString GetLevelName(const FString& Path)
		{
			const std::string Stem = std::filesystem::path(ToUtf8(Path)).stem().string();
			FString Name;
			for (const char Char : Stem)
			{
				const bool bKeep = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '_' || Char == '-';
				Name.AppendChar(bKeep ? TCHAR(Char) : TCHAR('_'));
			}
			return Name.IsEmpty() ? FString(TEXT("Level")) : Name;
		}

		// Levels from this size on have their heap mapped ahead, by this much: whatever is mapped
		// ahead when the heap stops growing stays in the peak, so the lead is kept short.
		constexpr size_t PrefaultLevelSize = size_t(4) << 20;
		constexpr size_t PrefaultAhead = size_t(16) << 20;
		// A run that duplicates shared meshes writes more than it read: the file made ahead is
		// readied to the size that the duplicates would make, up to this, and the save readies
		// whatever more it needs.
		constexpr size_t MaxOutputAhead = size_t(1) << 30;

		// Undo records are kept for undo and redo, for chords (one may be bound to undo), and for
		// the report, the dry run and the page, which read what a run recorded.
		bool NeedsUndoRecords(const FHeadlessOptions& Options)
		{
			if (Options.bDryRun || !Options.ReportPath.IsEmpty() || !Options.HtmlPath.IsEmpty())
			{
				return true;
			}
			for (const FHeadlessCommand& Command : Options.Commands)
			{
				if (Command.Kind == EHeadlessCommandKind::Undo || Command.Kind == EHeadlessCommandKind::Redo || Command.Kind == EHeadlessCommandKind::Press)
				{
					return true;
				}
			}
			// A run with just "bake" and -o, for example, gets here and goes without the records.
			return false;
		}

		// The steady clock keeps the figure right even if the system time is changed during the
		// run.
		double SecondsSince(std::chrono::steady_clock::time_point Start)
		{
			return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		}

		// What a run makes, destroyed at the end of the run unless the process exits straight
		// after: then it stays for the exit, reachable from here so that a leak checker does
		// not count it as lost.
		template<typename ObjectType>
		class TRunOwned
		{
		public:
			explicit TRunOwned(EHeadlessEnd InEnd)
				: Object(new ObjectType())
				, End(InEnd)
			{
			}
			~TRunOwned()
			{
				if (End == EHeadlessEnd::TearDown)
				{
					delete Object;
				}
				else
				{
					LeftToExit = Object;
				}
			}
			TRunOwned(const TRunOwned&) = delete;
			TRunOwned& operator=(const TRunOwned&) = delete;

			ObjectType& operator*() const { return *Object; }

		private:
			static inline ObjectType* LeftToExit = nullptr;
			ObjectType* Object;
			EHeadlessEnd End;
		};

		// One level, start to end; RunHeadless adds the report and the page.
		int32 RunLevel(const FHeadlessOptions& Options, EHeadlessEnd End, FHeadlessRunRecorder& Recorder, FHeadlessPageScenes& OutScenes);
	}

	int32 RunHeadless(const FHeadlessOptions& Options, EHeadlessEnd End)
	{
		InstallInterruptHandlers();
		if (Options.IsBatch())
		{
			return RunHeadlessBatch(Options);
		}
		FHeadlessRunRecord Record;
		Record.Input = Options.InputPath;
		Record.bDryRun = Options.bDryRun;
		CurrentRecord = &Record;
		FHeadlessRunRecorder Recorder(Record);
		FHeadlessPageScenes Scenes;
		int32 ExitCode = RunLevel(Options, End, Recorder, Scenes);
		Recorder.Finish();
		Record.ExitCode = ExitCode;
		CurrentRecord = nullptr;

		// The report and the page are written whatever the run's outcome: a failed level's
		// report says why it failed.
		auto WriteArtefact = [&](const FString& Path, const auto& Write)
		{
			FHeadlessResult Result = Options.bMakeFolders ? MakeParentFolder(ToUtf8(Path)) : FHeadlessResult::Ok();
			if (Result.IsOk())
			{
				Result = Write();
			}
			if (!Result.IsOk())
			{
				const int32 Code = Fail(Result);
				ExitCode = ExitCode == 0 ? Code : ExitCode;
			}
			else
			{
				std::printf("Wrote %s\n", ToUtf8(Path).c_str());
			}
		};
		if (!Options.ReportPath.IsEmpty())
		{
			WriteArtefact(Options.ReportPath, [&] { return WriteReport(Record, Options.ReportPath); });
		}
		if (!Options.HtmlPath.IsEmpty() && !Scenes.Before.empty())
		{
			WriteArtefact(Options.HtmlPath, [&] { return WriteHtmlPage(Record, Scenes, Options.HtmlPath); });
		}
		WaitForReplacedFiles();
		return ExitCode;
	}

	namespace
	{
	int32 RunLevel(const FHeadlessOptions& Options, EHeadlessEnd End, FHeadlessRunRecorder& Recorder, FHeadlessPageScenes& OutScenes)
	{
		const auto Start = std::chrono::steady_clock::now();
		FHeadlessRunRecord& Record = *CurrentRecord;
		Recorder.BeginStage(TEXT("read"));

		// A large level's editor makes hundreds of megabytes of copies, undo records and render
		// buffers: heap pages are mapped ahead of them. A binary level's geometry is copied out
		// of the file into one block the size of the file, whose pages are mapped first; the
		// thread that maps ahead starts once the file is read, since the file's own mapping
		// would wait for it.
		std::error_code SizeError;
		const size_t InputSize = size_t(std::filesystem::file_size(ToUtf8(Options.InputPath), SizeError));
		FHeapPrefaulter Prefaulter;
		if (!SizeError && InputSize >= PrefaultLevelSize)
		{
			Prefaulter.Enable(PrefaultAhead);
			Prefaulter.MapNext(InputSize);
		}

		// Input: the file is read and checked before the editor starts, so a bad file costs nothing.
		const TRunOwned<FGltfDocument> DocumentOwner(End);
		FGltfDocument& Document = *DocumentOwner;
		FGltfReadOptions ReadOptions;
		ReadOptions.bAllowOutsideUris = Options.bAllowOutsideUris;
		if (FHeadlessResult Result = LoadGltfDocument(ToUtf8(Options.InputPath), Document, ReadOptions); !Result.IsOk())
		{
			return Fail(Result);
		}
		for (const std::string& Warning : Document.Warnings)
		{
			std::fprintf(stderr, "Warning: %s: %s\n", ToUtf8(Options.InputPath).c_str(), Warning.c_str());
			Recorder.AddLevelWarnings({UE::String::FromUtf8(Warning.c_str())});
		}
		if (!Options.HtmlPath.IsEmpty())
		{
			if (FHeadlessResult Result = EncodeSceneForPage(Document, OutScenes.Before); !Result.IsOk())
			{
				return Fail(Result);
			}
		}
		for (const std::string& Note : Document.Notes)
		{
			std::fprintf(stderr, "%s: %s\n", ToUtf8(Options.InputPath).c_str(), Note.c_str());
		}
		if (const FString OutputPath = Options.GetEffectiveOutputPath(); !OutputPath.IsEmpty())
		{
			if (FHeadlessResult Result = CheckOutputFiles(Document, ToUtf8(OutputPath)); !Result.IsOk())
			{
				return Fail(Result);
			}
		}
		size_t LevelBytes = 0;
		for (const tinygltf::Buffer& Buffer : Document.Model.buffers)
		{
			LevelBytes += Buffer.data.size();
		}
		// A large level's output file is made now, and its pages readied while the level is worked
		// on (before the heap's pages are mapped ahead, which a new thread's stack would wait for).
		std::unique_ptr<FGltfOutputAhead> OutputAhead;
		if (const FString OutputPath = Options.GetEffectiveOutputPath(); !OutputPath.IsEmpty() && !Options.bDryRun && LevelBytes >= PrefaultLevelSize)
		{
			const size_t LevelSize = SizeError ? LevelBytes : std::max(InputSize, LevelBytes);
			const bool bMayDuplicate = Options.Answer == EHeadlessAnswerPolicy::Duplicate || Options.Answer == EHeadlessAnswerPolicy::AskOrCancel;
			OutputAhead = std::make_unique<FGltfOutputAhead>(ToUtf8(OutputPath), std::min(EstimateSavedSize(Document, LevelSize, bMayDuplicate), MaxOutputAhead));
		}
		if (LevelBytes >= PrefaultLevelSize)
		{
			Prefaulter.Start(PrefaultAhead);
		}

		// Editor start-up, with the terminal in place of the editor's windows.
		Recorder.BeginStage(TEXT("start-up"));
		FTerminalOutputDevice LogOutput;
		GLog->AddOutputDevice(&LogOutput);
		GLog->AddOutputDevice(&Recorder);
		FTerminalFeedbackContext Feedback;
		FFeedbackContext* PreviousWarn = GWarn;
		GWarn = &Feedback;
		FTerminalPrompt Prompt(Options.Answer);
		Prompt.Register();

		int32 ExitCode = 0;
		{
			FHeadlessEditor Editor;
			FDelegateHandle NotificationHandle;
			auto Finish = [&](int32 Code)
			{
				FSlateNotificationManager::Get().OnNotificationShown().Remove(NotificationHandle);
				Editor.Shutdown(End == EHeadlessEnd::TearDown);
				return Code;
			};
			if (FHeadlessResult Result = Editor.Start(NeedsUndoRecords(Options)); !Result.IsOk())
			{
				ExitCode = Finish(Fail(Result));
			}
			else
			{
				NotificationHandle = FSlateNotificationManager::Get().OnNotificationShown().AddLambda([&Recorder](const FNotificationInfo& Info)
				{
					std::fflush(stderr);
					std::printf("Notification: %s\n", TCHAR_TO_UTF8(*Info.Text.Get().ToString()));
					std::fflush(stdout);
					Recorder.AddNotification(Info.Text.Get().ToString());
				});

				// Import.
				Recorder.BeginStage(TEXT("import"));
				const TRunOwned<FGltfLevel> LevelOwner(End);
				FGltfLevel& Level = *LevelOwner;
				TArray<FString> Warnings;
				const FHeadlessResult Imported = ImportGltfLevel(Document, Editor.GetWorld(), GetLevelName(Options.InputPath), Level, Warnings);
				PrintWarnings(Warnings);
				Recorder.AddLevelWarnings(Warnings);
				if (!Imported.IsOk())
				{
					ExitCode = Finish(Fail(Imported));
				}
				else
				{
					int32 NumActors = 0;
					for (const AActor* Actor : Level.NodeActors)
					{
						NumActors += Actor ? 1 : 0;
					}
					std::printf("Loaded %s: %d actor(s), %d static mesh asset(s) in /Game/%s\n", ToUtf8(Options.InputPath).c_str(), NumActors,
						int32(Level.Meshes.size()), TCHAR_TO_UTF8(*Level.LevelName));
					Record.NumActors = NumActors;
					Record.NumAssets = int32(Level.Meshes.size());
					Recorder.RecordFrozenNodes(Level, Document);
					Recorder.BeginStage(TEXT("commands"));
					TArray<FString> SelectionInForce = Options.SelectPatterns;

					// Commands, in order, on the selection.
					if (FHeadlessResult Result = SelectActors(Level, Options.SelectPatterns); !Result.IsOk())
					{
						ExitCode = Fail(Result);
					}
					TArray<FString> Patterns;
					for (int32 Index = 0; ExitCode == 0 && Index < Options.Commands.Num(); ++Index)
					{
						const FHeadlessCommand& Command = Options.Commands[Index];
						if (Command.Kind == EHeadlessCommandKind::Select)
						{
							Patterns.Add(Command.Argument);
							if (Index + 1 == Options.Commands.Num() || Options.Commands[Index + 1].Kind != EHeadlessCommandKind::Select)
							{
								SelectionInForce = Patterns;
								if (FHeadlessResult Result = SelectActors(Level, Patterns); !Result.IsOk())
								{
									ExitCode = Fail(Result);
									break;
								}
								Patterns.Reset();
							}
							continue;
						}
						Recorder.BeginCommand(Command, Level, SelectionInForce, Prompt.GetNumPrompts());
						const FHeadlessResult Ran = RunCommand(Command);
						Recorder.EndCommand(Prompt.GetPrompts());
						if (Options.bDryRun)
						{
							PrintCommandPlan(Record.Commands.Last());
						}
						if (!Ran.IsOk())
						{
							ExitCode = Fail(Ran);
							break;
						}
					}

					// Export.
					Prefaulter.Stop();
					const FString OutputPath = Options.GetEffectiveOutputPath();
					Record.Output = OutputPath;
					Recorder.BeginStage(TEXT("export"));
					if (ExitCode == 0 && (!OutputPath.IsEmpty() || !Options.HtmlPath.IsEmpty()))
					{
						TArray<FString> ExportWarnings;
						ExportGltfLevel(Level, Document, ExportWarnings);
						PrintWarnings(ExportWarnings);
						Recorder.AddLevelWarnings(ExportWarnings);
						if (!Options.HtmlPath.IsEmpty())
						{
							if (FHeadlessResult Result = EncodeSceneForPage(Document, OutScenes.After); !Result.IsOk())
							{
								ExitCode = Fail(Result);
							}
						}
					}
					Recorder.BeginStage(TEXT("write"));
					if (ExitCode == 0 && !OutputPath.IsEmpty())
					{
						// A dry run stops short of the write, but fails where the write would.
						FHeadlessResult Result = Options.bDryRun ? CheckWritable(ToUtf8(OutputPath), Options.bMakeFolders)
							: Options.bMakeFolders ? MakeParentFolder(ToUtf8(OutputPath)) : FHeadlessResult::Ok();
						if (Result.IsOk() && !Options.bDryRun)
						{
							Result = SaveGltfDocument(Document, ToUtf8(OutputPath), OutputAhead.get());
						}
						if (!Result.IsOk())
						{
							ExitCode = Fail(Result);
						}
						else if (!Options.bDryRun)
						{
							Record.bWritten = true;
							std::printf("Wrote %s\n", ToUtf8(OutputPath).c_str());
						}
					}
					if (Options.bDryRun)
					{
						PrintWritePlan(Record);
					}
					Recorder.NoteChangedNodes(Level);
					Recorder.BeginStage(TEXT("shut-down"));
					Finish(0);
				}
			}
		}

		GLog->RemoveOutputDevice(&Recorder);
		GLog->RemoveOutputDevice(&LogOutput);
		GWarn = PreviousWarn;
		if (ExitCode == 0)
		{
			std::printf("Done in %.2f s: %d prompt(s), %d warning(s), %d error(s) logged\n", SecondsSince(Start), Prompt.GetNumPrompts(),
				LogOutput.GetNumWarnings(), LogOutput.GetNumErrors());
		}
		return ExitCode;
	}
	}
}
