#pragma once

#include <string>
#include <vector>

namespace NorvakHeadless
{
	// Files that are written under short temporary names beside their targets and put in place
	// together. Until Commit has put the last one in place, every way of stopping (a failure,
	// the destructor, SIGINT, SIGTERM, SIGHUP or SIGXFSZ) removes the temporaries and puts back
	// what the targets were, so a reader of the files never sees a mix of old and new.
	class FFileReplacement
	{
	public:
		FFileReplacement() = default;
		~FFileReplacement();
		FFileReplacement(const FFileReplacement&) = delete;
		FFileReplacement& operator=(const FFileReplacement&) = delete;

		// The temporary file to write Target's new content to. Empty when no more files can be
		// followed at once.
		std::string AddFile(const std::string& Target);

		// Puts the files in place in the order they were added: the last one should be the one
		// that names the others. On failure everything is put back and OutError says why. What
		// the targets were is gone by name at once and freed in the background (WaitForReplacedFiles).
		bool Commit(std::string& OutError);

		// Removes the temporaries and puts back every target already replaced.
		void RollBack();

	private:
		std::vector<int> Slots;
		bool bCommitted = false;
	};

	// Returns once the disk space of the files that committed replacements took the place of
	// is free again. The program ends only after that.
	void WaitForReplacedFiles();

	// Whether two paths name the same file: the same file on disk, or the same place for one that
	// does not exist yet.
	bool IsSameFile(const std::string& A, const std::string& B);

	// Installs the handlers that roll back unfinished replacements and end the program with an
	// error line, by the signal that stopped it (so the exit status is the usual one).
	void InstallInterruptHandlers();
}
