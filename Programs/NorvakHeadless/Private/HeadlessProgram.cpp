#include "HeadlessProgram.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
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
#include "TerminalFeedbackContext.h"
#include "TerminalOutputDevice.h"
#include "TerminalPrompt.h"

namespace NorvakHeadless
{
	namespace
	{
		int32 Fail(const FHeadlessResult& Result)
		{
			std::fflush(stdout);
			std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*FormatFailure(Result)));
			return GetExitCode(Result.Failure);
		}

		std::string ToUtf8(const FString& Text)
		{
			return UE::String::ToUtf8(*Text);
		}

		void PrintWarnings(const TArray<FString>& Warnings)
		{
			std::fflush(stdout);
			for (const FString& Warning : Warnings)
			{
				std::fprintf(stderr, "Warning: %s\n", TCHAR_TO_UTF8(*Warning));
			}
		}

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

		// Levels from this size on have their heap mapped ahead, by this much.
		constexpr size_t PrefaultLevelSize = size_t(16) << 20;
		constexpr size_t PrefaultAhead = size_t(64) << 20;

		double SecondsSince(std::chrono::steady_clock::time_point Start)
		{
			return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
		}
	}

	int32 RunHeadless(const FHeadlessOptions& Options)
	{
		const auto Start = std::chrono::steady_clock::now();
		InstallInterruptHandlers();

		// A large level's editor makes hundreds of megabytes of copies, undo records and render
		// buffers: heap pages are mapped ahead of them. A binary level's geometry is copied out
		// of the file into one block the size of the file.
		std::error_code SizeError;
		const size_t InputSize = size_t(std::filesystem::file_size(ToUtf8(Options.InputPath), SizeError));
		FHeapPrefaulter Prefaulter;
		if (!SizeError && InputSize >= PrefaultLevelSize)
		{
			Prefaulter.Start(PrefaultAhead);
			Prefaulter.MapNext(InputSize);
		}

		// Input: the file is read and checked before the editor starts, so a bad file costs nothing.
		FGltfDocument Document;
		if (FHeadlessResult Result = LoadGltfDocument(ToUtf8(Options.InputPath), Document); !Result.IsOk())
		{
			return Fail(Result);
		}
		for (const std::string& Warning : Document.Warnings)
		{
			std::fprintf(stderr, "Warning: %s: %s\n", ToUtf8(Options.InputPath).c_str(), Warning.c_str());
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
		if (LevelBytes >= PrefaultLevelSize)
		{
			Prefaulter.Start(PrefaultAhead);
		}

		// Editor start-up, with the terminal in place of the editor's windows.
		FTerminalOutputDevice LogOutput;
		GLog->AddOutputDevice(&LogOutput);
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
				Editor.Shutdown();
				return Code;
			};
			if (FHeadlessResult Result = Editor.Start(); !Result.IsOk())
			{
				ExitCode = Finish(Fail(Result));
			}
			else
			{
				NotificationHandle = FSlateNotificationManager::Get().OnNotificationShown().AddLambda([](const FNotificationInfo& Info)
				{
					std::fflush(stderr);
					std::printf("Notification: %s\n", TCHAR_TO_UTF8(*Info.Text.Get().ToString()));
					std::fflush(stdout);
				});

				// Import.
				FGltfLevel Level;
				TArray<FString> Warnings;
				const FHeadlessResult Imported = ImportGltfLevel(Document, Editor.GetWorld(), GetLevelName(Options.InputPath), Level, Warnings);
				PrintWarnings(Warnings);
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
								if (FHeadlessResult Result = SelectActors(Level, Patterns); !Result.IsOk())
								{
									ExitCode = Fail(Result);
									break;
								}
								Patterns.Reset();
							}
							continue;
						}
						if (FHeadlessResult Result = RunCommand(Command); !Result.IsOk())
						{
							ExitCode = Fail(Result);
							break;
						}
					}

					// Export.
					const FString OutputPath = Options.GetEffectiveOutputPath();
					if (ExitCode == 0 && !OutputPath.IsEmpty())
					{
						TArray<FString> ExportWarnings;
						ExportGltfLevel(Level, Document, ExportWarnings);
						PrintWarnings(ExportWarnings);
						if (FHeadlessResult Result = SaveGltfDocument(Document, ToUtf8(OutputPath)); !Result.IsOk())
						{
							ExitCode = Fail(Result);
						}
						else
						{
							std::printf("Wrote %s\n", ToUtf8(OutputPath).c_str());
						}
					}
					Finish(0);
				}
			}
		}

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
