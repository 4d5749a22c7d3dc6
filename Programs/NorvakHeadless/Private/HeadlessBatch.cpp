/*
 * Levels are gathered from files and folders, then run as child processes of this same executable,
 * up to a set number at once. Each child writes a log and a JSON report into a temporary work
 * folder. A single thread starts children, waits for whichever ends first and reads its files back
 * into its run entry, so nothing needs a lock. The table, the dry-run output and the batch report
 * are built from those entries and logs once the loop is over, and the work folder is removed
 * last.
 */
#include "HeadlessBatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "Containers/StringConv.h"
#include "GltfDocument.h"
#include "HeadlessReport.h"
#include "HeadlessTextFile.h"

extern char** environ;

namespace NorvakHeadless
{
	namespace
	{
		using FJson = nlohmann::ordered_json;
		namespace fs = std::filesystem;

		bool IsLevelFile(const fs::path& Path)
		{
			return HasExtension(Path.string(), ".gltf") || HasExtension(Path.string(), ".glb");
		}

		// One level's whole course through the batch. ExitCode -1 means no result yet; a value set
		// before the start loop reaches the run keeps its process from being started.
		struct FLevelRun
		{
			FHeadlessBatchLevel Level;
			std::string ReportPath;
			std::string LogPath;
			pid_t Process = -1;
			int ExitCode = -1;
			std::string Error;
			FJson Report;
			double Seconds = 0.0;
			std::chrono::steady_clock::time_point Start;
		};

		// A file that can't be opened reads as empty text, which is how a level without a log or
		// report shows up.
		std::string ReadText(const std::string& Path)
		{
			std::ifstream File(Path, std::ios::binary);
			return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
		}

		// The first "Error" line a level printed, for the table and the summary.
		std::string FindErrorLine(const std::string& Log)
		{
			size_t Start = 0;
			while (Start < Log.size())
			{
				// The min covers a last line without a newline: End is then the log's size, and
				// Start moves past it to end the loop.
				const size_t End = std::min(Log.find('\n', Start), Log.size());
				if (Log.compare(Start, 5, "Error") == 0)
				{
					return Log.substr(Start, End - Start);
				}
				Start = End + 1;
			}
			return std::string();
		}

		// Returns the child's process id, or -1 if it could not be spawned. Argv points into
		// Program and Arguments, so those strings must stay unchanged until posix_spawn returns.
		pid_t StartLevel(const std::string& Program, const std::vector<std::string>& Arguments, const std::string& LogPath)
		{
			std::vector<char*> Argv;
			Argv.push_back(const_cast<char*>(Program.c_str()));
			for (const std::string& Argument : Arguments)
			{
				Argv.push_back(const_cast<char*>(Argument.c_str()));
			}
			Argv.push_back(nullptr);
			posix_spawn_file_actions_t Actions;
			posix_spawn_file_actions_init(&Actions);
			// No prompt can be answered from a batch's terminal: a level without --answer cancels.
			posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
			posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, LogPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			// Actions run in the order added: stdout must already be the log when stderr is copied
			// from it, or errors would miss the log.
			posix_spawn_file_actions_adddup2(&Actions, STDOUT_FILENO, STDERR_FILENO);
			pid_t Process = -1;
			const int Error = posix_spawn(&Process, Program.c_str(), &Actions, nullptr, Argv.data(), environ);
			posix_spawn_file_actions_destroy(&Actions);
			return Error == 0 ? Process : -1;
		}

		// Adds up the lengths of the array named Field over the report's commands: lengths 2 and 3
		// give 5. A missing report or field counts as 0.
		int64 CountOf(const FJson& Report, const char* Field)
		{
			int64 Count = 0;
			if (Report.is_object() && Report.contains("commands"))
			{
				for (const FJson& Command : Report["commands"])
				{
					Count += int64(Command.value(Field, FJson::array()).size());
				}
			}
			return Count;
		}

		int64 Counter(const FJson& Report, const char* Name)
		{
			return Report.is_object() && Report.contains("counters") ? Report["counters"].value(Name, int64(0)) : 0;
		}

		// Log lines of the level's commands at Error (bErrors) or Warning, plus, for warnings, the
		// level's read, import and export warnings.
		int64 CountLogLines(const FJson& Report, bool bErrors)
		{
			int64 Count = 0;
			if (!Report.is_object())
			{
				return Count;
			}
			for (const FJson& Command : Report.value("commands", FJson::array()))
			{
				for (const FJson& Warning : Command.value("warnings", FJson::array()))
				{
					// A code other than "error", or none at all, counts as a warning, so the two
					// calls split the entries without overlap.
					Count += (Warning.value("code", std::string()) == "error") == bErrors ? 1 : 0;
				}
			}
			return Count + (bErrors ? 0 : int64(Report.value("warnings", FJson::array()).size()));
		}

		// On a terminal one line is erased and redrawn; elsewhere each finished level gets its own
		// line, and the first call, with Last empty, prints nothing. It goes to stderr, leaving
		// stdout to the table.
		void PrintProgress(bool bTerminal, size_t Done, size_t Total, size_t Running, size_t Failed, const std::string& Last)
		{
			if (bTerminal)
			{
				std::fprintf(stderr, "\r\033[K[%zu/%zu] %zu running, %zu failed%s%s", Done, Total, Running, Failed, Last.empty() ? "" : " - ", Last.c_str());
			}
			else if (!Last.empty())
			{
				std::fprintf(stderr, "[%zu/%zu] %zu running, %zu failed - %s\n", Done, Total, Running, Failed, Last.c_str());
			}
			std::fflush(stderr);
		}

		void PrintTable(const std::vector<FLevelRun>& Runs)
		{
			// 5 is the length of the heading "Level", the least the column can be.
			size_t Width = 5;
			for (const FLevelRun& Run : Runs)
			{
				Width = std::max(Width, Run.Level.RelativePath.size());
			}
			std::printf("%-*s  %6s  %4s  %7s  %8s  %6s  %8s\n", int(Width), "Level", "Baked", "New", "Skipped", "Warnings", "Errors", "Time");
			for (const FLevelRun& Run : Runs)
			{
				const bool bReport = Run.Report.is_object();
				// A run without a report shows "-" for its counters. A failed exit adds one to the
				// errors, so two logged errors and a nonzero code show 3. The temporary strings
				// behind c_str() live until printf returns.
				std::printf("%-*s  %6s  %4s  %7s  %8lld  %6lld  %6.2f s%s\n", int(Width), Run.Level.RelativePath.c_str(),
					bReport ? std::to_string(Counter(Run.Report, "baked")).c_str() : "-", bReport ? std::to_string(Counter(Run.Report, "duplicated")).c_str() : "-",
					bReport ? std::to_string(CountOf(Run.Report, "skipped")).c_str() : "-", (long long)CountLogLines(Run.Report, false),
					(long long)(CountLogLines(Run.Report, true) + (Run.ExitCode == 0 ? 0 : 1)), Run.Seconds,
					Run.ExitCode == 0 ? "" : "  FAILED");
			}
		}
	}

	std::vector<FHeadlessBatchLevel> FindBatchLevels(const FHeadlessOptions& Options)
	{
		std::vector<FHeadlessBatchLevel> Levels;
		for (const FString& InputName : Options.InputPaths)
		{
			const fs::path Input(ToUtf8String(InputName));
			std::error_code Error;
			if (fs::is_directory(Input, Error))
			{
				std::vector<fs::path> Found;
				for (fs::recursive_directory_iterator It(Input, fs::directory_options::skip_permission_denied, Error), End; !Error && It != End; It.increment(Error))
				{
					if (It->is_regular_file(Error) && IsLevelFile(It->path()))
					{
						Found.push_back(It->path());
					}
				}
				// Folder iteration has no fixed order; sorting keeps the table and report in the
				// same order from run to run.
				std::sort(Found.begin(), Found.end());
				for (const fs::path& File : Found)
				{
					// The path relative to the input folder keeps subfolders, so the output tree
					// can mirror the input: "rooms/a.glb" stays "rooms/a.glb".
					Levels.push_back(FHeadlessBatchLevel{File.string(), File.lexically_relative(Input).string(), std::string(), std::string()});
				}
			}
			else
			{
				// A path that is not a folder is taken as given, whatever its extension and even
				// if it does not exist.
				Levels.push_back(FHeadlessBatchLevel{Input.string(), Input.filename().string(), std::string(), std::string()});
			}
		}
		const std::string OutputFolder = ToUtf8String(Options.OutputPath);
		const std::string HtmlFolder = ToUtf8String(Options.HtmlPath);
		for (FHeadlessBatchLevel& Level : Levels)
		{
			if (!OutputFolder.empty())
			{
				Level.Output = (fs::path(OutputFolder) / Level.RelativePath).string();
			}
			if (!HtmlFolder.empty())
			{
				// With HTML folder "web", "rooms/a.glb" becomes "web/rooms/a.html".
				Level.Html = (fs::path(HtmlFolder) / Level.RelativePath).replace_extension(".html").string();
			}
		}
		return Levels;
	}

	// Returns 0 when no level failed, otherwise the LevelsFailed code; a batch report that can't
	// be written changes the result only if it was still 0.
	int32 RunHeadlessBatch(const FHeadlessOptions& Options)
	{
		const auto Start = std::chrono::steady_clock::now();
		std::vector<FLevelRun> Runs;
		for (FHeadlessBatchLevel& Level : FindBatchLevels(Options))
		{
			FLevelRun Run;
			Run.Level = MoveTemp(Level);
			Runs.push_back(MoveTemp(Run));
		}
		if (Runs.empty())
		{
			std::fprintf(stderr, "Error (NoInput): no .gltf or .glb level found in the folders given\n");
			return GetExitCode(EHeadlessFailure::NoInput);
		}

		std::string WorkFolder = (fs::temp_directory_path() / "norvak-batch-XXXXXX").string();
		// mkdtemp replaces the X's inside WorkFolder itself, so the string holds the real folder
		// name from here on.
		if (!mkdtemp(WorkFolder.data()))
		{
			std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*FormatFailure(FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, TEXT("no temporary folder for the batch")))));
			return GetExitCode(EHeadlessFailure::OutputUnwritable);
		}
		std::error_code Error;
		// Taken from the running process, so the children use this same binary whatever the
		// current folder.
		const std::string Program = fs::read_symlink("/proc/self/exe", Error).string();

		// Two inputs that come to the same relative path would write over each other.
		std::set<std::string> Outputs;
		for (size_t Index = 0; Index < Runs.size(); ++Index)
		{
			FLevelRun& Run = Runs[Index];
			Run.ReportPath = (fs::path(WorkFolder) / ("level-" + std::to_string(Index) + ".json")).string();
			Run.LogPath = (fs::path(WorkFolder) / ("level-" + std::to_string(Index) + ".log")).string();
			// Paths are made absolute and normalized before comparing, so "out/./a.glb" and
			// "out/a.glb" clash. The first level keeps the path; later ones get an exit code now
			// and are never started.
			if (!Run.Level.Output.empty() && !Outputs.insert(fs::absolute(Run.Level.Output).lexically_normal().string()).second)
			{
				Run.ExitCode = GetExitCode(EHeadlessFailure::OutputIsInput);
				Run.Error = "Error (BadValue): another level of the batch is written to " + Run.Level.Output;
			}
		}

		// hardware_concurrency may return 0 when the count is unknown; at least one job is needed
		// for the loop to progress.
		const size_t Cores = std::max(1u, std::thread::hardware_concurrency());
		const size_t Jobs = std::min(Runs.size(), Options.Jobs > 0 ? size_t(Options.Jobs) : Cores);
		const bool bTerminal = isatty(STDERR_FILENO);
		// Maps a live child's process id to its index in Runs, which no longer grows or moves.
		std::map<pid_t, size_t> Running;
		size_t Next = 0;
		size_t Done = 0;
		size_t Failed = 0;
		std::string Last;
		// Closes a run, started or not. It must be called once per run, because Done ends the main
		// loop, and after ExitCode is set and the process has left Running, because both are
		// printed. With bFailedToStart the error already set is kept and the log is not searched.
		auto Finish = [&](FLevelRun& Run, bool bFailedToStart)
		{
			Run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Run.Start).count();
			const std::string Log = ReadText(Run.LogPath);
			if (!bFailedToStart && Run.Error.empty())
			{
				Run.Error = FindErrorLine(Log);
			}
			if (Run.ExitCode != 0 && Run.Error.empty())
			{
				Run.Error = "Error: the level's process ended with code " + std::to_string(Run.ExitCode);
			}
			// Parsing without exceptions gives a discarded value for missing or broken JSON; it is
			// turned into null so that later is_object tests simply fail.
			Run.Report = FJson::parse(ReadText(Run.ReportPath), nullptr, false);
			if (Run.Report.is_discarded())
			{
				Run.Report = FJson();
			}
			++Done;
			Failed += Run.ExitCode == 0 ? 0 : 1;
			Last = Run.Level.RelativePath + (Run.ExitCode == 0 ? " done" : " FAILED");
			if (Run.ExitCode != 0)
			{
				if (bTerminal)
				{
					// Clears the progress line so the error starts on a clean one; PrintProgress
					// then draws it again below.
					std::fprintf(stderr, "\r\033[K");
				}
				std::fprintf(stderr, "%s: %s\n", Run.Level.RelativePath.c_str(), Run.Error.c_str());
			}
			PrintProgress(bTerminal, Done, Runs.size(), Running.size(), Failed, Last);
		};

		PrintProgress(bTerminal, 0, Runs.size(), 0, 0, std::string());
		while (Done < Runs.size())
		{
			while (Running.size() < Jobs && Next < Runs.size())
			{
				FLevelRun& Run = Runs[Next];
				const size_t Index = Next++;
				Run.Start = std::chrono::steady_clock::now();
				// Already failed by the output check: it is finished without a process and takes
				// up no job slot.
				if (Run.ExitCode != -1)
				{
					Finish(Run, true);
					continue;
				}
				// Each level makes the folders it writes into; a dry run makes none for its level.
				std::vector<std::string> Arguments{Run.Level.Input, "--make-folders"};
				if (!Run.Level.Output.empty())
				{
					Arguments.insert(Arguments.end(), {"-o", Run.Level.Output});
				}
				if (!Run.Level.Html.empty())
				{
					Arguments.insert(Arguments.end(), {"--html", Run.Level.Html});
				}
				// The level's report goes to the work folder, where Finish reads it; the path in
				// Options is for the batch's own report.
				Arguments.insert(Arguments.end(), {"--report", Run.ReportPath});
				for (const FString& Argument : Options.LevelArguments)
				{
					Arguments.push_back(ToUtf8String(Argument));
				}
				Run.Process = StartLevel(Program, Arguments, Run.LogPath);
				if (Run.Process < 0)
				{
					Run.ExitCode = GetExitCode(EHeadlessFailure::LevelsFailed);
					Run.Error = "Error: the level's process could not be started";
					Finish(Run, true);
					continue;
				}
				Running[Run.Process] = Index;
			}
			// Reached when the last levels could not be started: there is no child to wait for,
			// and Done now ends the loop.
			if (Running.empty())
			{
				continue;
			}
			int Status = 0;
			// Waits for whichever child ends first, so a slow level does not hold up free slots.
			const pid_t Ended = waitpid(-1, &Status, 0);
			if (Ended < 0)
			{
				break;
			}
			const auto Found = Running.find(Ended);
			if (Found == Running.end())
			{
				continue;
			}
			FLevelRun& Run = Runs[Found->second];
			Running.erase(Found);
			// A child ended by a signal gets 128 plus its number, as in a shell: signal 9 gives
			// 137. This keeps it nonzero and so counted as failed.
			Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + (WIFSIGNALED(Status) ? WTERMSIG(Status) : 0);
			Finish(Run, false);
		}
		if (bTerminal)
		{
			std::fprintf(stderr, "\n");
		}

		if (Options.bDryRun)
		{
			// The children's stdout went to their logs, so it is repeated here, in batch order
			// rather than the order they finished.
			for (const FLevelRun& Run : Runs)
			{
				std::printf("== %s ==\n%s", Run.Level.RelativePath.c_str(), ReadText(Run.LogPath).c_str());
			}
		}
		PrintTable(Runs);
		const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();

		int32 ExitCode = Failed == 0 ? 0 : GetExitCode(EHeadlessFailure::LevelsFailed);
		if (!Options.ReportPath.IsEmpty())
		{
			FJson Levels = FJson::array();
			for (const FLevelRun& Run : Runs)
			{
				Levels.push_back({{"level", Run.Level.RelativePath}, {"input", Run.Level.Input},
					{"output", Run.Level.Output.empty() ? FJson(nullptr) : FJson(Run.Level.Output)}, {"exitCode", Run.ExitCode},
					{"error", Run.Error.empty() ? FJson(nullptr) : FJson(Run.Error)}, {"seconds", Run.Seconds},
					{"report", Run.Report.is_object() ? Run.Report : FJson(nullptr)}});
			}
			const FJson Batch = {{"schemaVersion", 1}, {"tool", "norvak"}, {"batch", true}, {"levels", Levels}, {"failed", Failed},
				{"jobs", Jobs}, {"seconds", Seconds}};
			// The replace handler swaps invalid UTF-8, possible in file names and log lines, for a
			// replacement character; the default would throw.
			if (FHeadlessResult Result = WriteTextFile(ToUtf8String(Options.ReportPath), Batch.dump(2, ' ', false, FJson::error_handler_t::replace) + "\n"); !Result.IsOk())
			{
				std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*FormatFailure(Result)));
				ExitCode = ExitCode == 0 ? GetExitCode(Result.Failure) : ExitCode;
			}
		}
		// Must come after the dry-run output, which still reads the logs; the reports are already
		// held in Runs.
		fs::remove_all(WorkFolder, Error);
		std::printf("%zu level(s) in %.2f s on %zu process(es) at once: %zu succeeded, %zu failed\n", Runs.size(), Seconds, Jobs, Runs.size() - Failed, Failed);
		if (Failed > 0)
		{
			// Flushes the table and summary first, so the failure line on stderr comes after them
			// when both go to the same place.
			std::fflush(stdout);
			std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*FormatFailure(FHeadlessResult::Fail(EHeadlessFailure::LevelsFailed,
				FString::Printf(TEXT("%d of %d"), int32(Failed), int32(Runs.size()))))));
		}
		return ExitCode;
	}
}
