#include "FileReplacement.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include "Containers/StringConv.h"
#include "HeadlessFailure.h"

namespace NorvakHeadless
{
	namespace
	{
		// What the signal handler finds in a slot. Everything it does with one (unlink, rename)
		// is safe in a handler; the paths are written before the state that makes them count.
		enum ESlotState : int
		{
			Free,
			Taken,
			// The temporary file exists (or is being written).
			Written,
			// The temporary is being or has been renamed over the target; a backup, if any,
			// holds what the target was.
			Replacing,
		};

		struct FSlot
		{
			std::atomic<int> State{Free};
			char Temporary[PATH_MAX] = {};
			char Target[PATH_MAX] = {};
			char Backup[PATH_MAX] = {};
			// A target that existed but could not be backed up is left as it is.
			bool bTargetExisted = false;
		};

		// Two files per level, for as many levels as a batch writes at once.
		constexpr int NumSlots = 64;
		FSlot GSlots[NumSlots];
		std::atomic<unsigned> GNextName{0};

		void RollBackSlot(FSlot& Slot)
		{
			const int State = Slot.State.load();
			if (State == Written || State == Replacing)
			{
				unlink(Slot.Temporary);
			}
			if (State == Replacing)
			{
				if (Slot.Backup[0] != 0)
				{
					rename(Slot.Backup, Slot.Target);
				}
				else if (!Slot.bTargetExisted)
				{
					unlink(Slot.Target);
				}
			}
		}

		bool CopyPath(const std::string& Path, char (&Out)[PATH_MAX])
		{
			if (Path.size() + 1 > sizeof(Out))
			{
				return false;
			}
			std::memcpy(Out, Path.c_str(), Path.size() + 1);
			return true;
		}

		// Removing a replaced file frees every block it had, which for a large level takes
		// longer than writing it. Its name goes at once; the file is kept open and closed on a
		// thread of its own, and the last close is what frees the blocks. The program waits for
		// those threads before it ends (WaitForReplacedFiles, or at exit).
		class FReplacedFileRemover
		{
		public:
			~FReplacedFileRemover()
			{
				Wait();
			}

			void Remove(const char* Path)
			{
				const int File = open(Path, O_RDONLY | O_CLOEXEC);
				unlink(Path);
				if (File < 0)
				{
					return;
				}
				std::lock_guard<std::mutex> Lock(Mutex);
				Closers.emplace_back([File] { close(File); });
			}

			void Wait()
			{
				std::vector<std::thread> Running;
				{
					std::lock_guard<std::mutex> Lock(Mutex);
					Running.swap(Closers);
				}
				for (std::thread& Closer : Running)
				{
					Closer.join();
				}
			}

		private:
			std::mutex Mutex;
			std::vector<std::thread> Closers;
		};

		FReplacedFileRemover& GetReplacedFileRemover()
		{
			static FReplacedFileRemover Remover;
			return Remover;
		}

		const int InterruptSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
		constexpr int NumInterruptSignals = int(sizeof(InterruptSignals) / sizeof(InterruptSignals[0]));
		char GInterruptLines[NumInterruptSignals][256] = {};

		void HandleInterrupt(int Signal)
		{
			// Newest first: the file that names the others goes back before them.
			for (int Index = NumSlots - 1; Index >= 0; --Index)
			{
				RollBackSlot(GSlots[Index]);
			}
			for (int Index = 0; Index < NumInterruptSignals; ++Index)
			{
				if (InterruptSignals[Index] == Signal)
				{
					const ssize_t Ignored = write(STDERR_FILENO, GInterruptLines[Index], std::strlen(GInterruptLines[Index]));
					(void)Ignored;
				}
			}
			signal(Signal, SIG_DFL);
			raise(Signal);
		}
	}

	FFileReplacement::~FFileReplacement()
	{
		if (!bCommitted)
		{
			RollBack();
		}
	}

	std::string FFileReplacement::AddFile(const std::string& Target)
	{
		const std::filesystem::path TargetPath(Target);
		// Short whatever the target's name, so it fits where the target does.
		const std::string Name = ".norvak-" + std::to_string(getpid()) + "-" + std::to_string(GNextName.fetch_add(1));
		const std::string Temporary = (TargetPath.parent_path() / Name).string();
		for (int Index = 0; Index < NumSlots; ++Index)
		{
			int Expected = Free;
			if (!GSlots[Index].State.compare_exchange_strong(Expected, Taken))
			{
				continue;
			}
			FSlot& Slot = GSlots[Index];
			Slot.Backup[0] = 0;
			Slot.bTargetExisted = false;
			if (!CopyPath(Temporary, Slot.Temporary) || !CopyPath(Target, Slot.Target) || Temporary.size() + 5 > sizeof(Slot.Backup))
			{
				Slot.State.store(Free);
				return std::string();
			}
			Slot.State.store(Written);
			Slots.push_back(Index);
			return Temporary;
		}
		return std::string();
	}

	bool FFileReplacement::Commit(std::string& OutError)
	{
		for (const int Index : Slots)
		{
			FSlot& Slot = GSlots[Index];
			// What the target was stays reachable until the last file is in place.
			struct stat Status;
			if (lstat(Slot.Target, &Status) == 0)
			{
				if (S_ISDIR(Status.st_mode))
				{
					OutError = std::string(Slot.Target) + ": is a folder";
					RollBack();
					return false;
				}
				Slot.bTargetExisted = true;
				const std::string Backup = std::string(Slot.Temporary) + ".old";
				unlink(Backup.c_str());
				if (link(Slot.Target, Backup.c_str()) == 0)
				{
					CopyPath(Backup, Slot.Backup);
				}
			}
			Slot.State.store(Replacing);
			if (rename(Slot.Temporary, Slot.Target) != 0)
			{
				OutError = std::string(Slot.Target) + ": " + std::strerror(errno);
				RollBack();
				return false;
			}
		}
		// In place: from here on nothing is put back, and the backups go.
		bCommitted = true;
		for (const int Index : Slots)
		{
			FSlot& Slot = GSlots[Index];
			const std::string Backup = Slot.Backup;
			Slot.State.store(Free);
			if (!Backup.empty())
			{
				GetReplacedFileRemover().Remove(Backup.c_str());
			}
		}
		Slots.clear();
		return true;
	}

	void FFileReplacement::RollBack()
	{
		for (auto Index = Slots.rbegin(); Index != Slots.rend(); ++Index)
		{
			RollBackSlot(GSlots[*Index]);
			GSlots[*Index].State.store(Free);
		}
		Slots.clear();
	}

	void WaitForReplacedFiles()
	{
		GetReplacedFileRemover().Wait();
	}

	bool IsSameFile(const std::string& A, const std::string& B)
	{
		std::error_code Error;
		const std::filesystem::path PathA(A);
		const std::filesystem::path PathB(B);
		if (std::filesystem::exists(PathA, Error) && std::filesystem::exists(PathB, Error))
		{
			return std::filesystem::equivalent(PathA, PathB, Error);
		}
		return std::filesystem::weakly_canonical(std::filesystem::absolute(PathA, Error), Error).lexically_normal()
			== std::filesystem::weakly_canonical(std::filesystem::absolute(PathB, Error), Error).lexically_normal();
	}

	void InstallInterruptHandlers()
	{
		static const char* const Names[] = {"SIGINT", "SIGTERM", "SIGHUP", "SIGXFSZ (the file size limit was reached)"};
		struct sigaction Action;
		std::memset(&Action, 0, sizeof(Action));
		Action.sa_handler = &HandleInterrupt;
		sigemptyset(&Action.sa_mask);
		for (const int Signal : InterruptSignals)
		{
			sigaddset(&Action.sa_mask, Signal);
		}
		for (int Index = 0; Index < NumInterruptSignals; ++Index)
		{
			const std::string Line = UE::String::ToUtf8(*FormatFailure(FHeadlessResult::Fail(EHeadlessFailure::Interrupted, UTF8_TO_TCHAR(Names[Index])))) + "\n";
			std::snprintf(GInterruptLines[Index], sizeof(GInterruptLines[Index]), "%s", Line.c_str());
			sigaction(InterruptSignals[Index], &Action, nullptr);
		}
	}
}
