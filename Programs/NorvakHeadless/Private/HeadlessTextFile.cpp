/*
 * Puts text output on disk and prepares the folder it goes into, reporting trouble in either step
 * as an OutputUnwritable failure. WriteTextFile creates no folders, so MakeParentFolder has to run
 * first where the folder may be missing.
 */
#include "HeadlessTextFile.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include "Containers/StringConv.h"

namespace NorvakHeadless
{
	FHeadlessResult WriteTextFile(const std::string& Path, const std::string& Text)
	{
		const FString Name = UE::String::FromUtf8(Path.c_str());
		const std::filesystem::path Target = std::filesystem::absolute(Path);
		// Staying in the target's folder keeps the rename within one file system. For process 812,
		// out/page.html is written through out/.page.html.tmp812.
		const std::string TempPath = (Target.parent_path() / ("." + Target.filename().string() + ".tmp" + std::to_string(getpid()))).string();
		// A file of that name left by a killed run is replaced; anything else there is not followed.
		std::remove(TempPath.c_str());
		const int Descriptor = open(TempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
		std::FILE* File = Descriptor >= 0 ? fdopen(Descriptor, "wb") : nullptr;
		if (!File)
		{
			if (Descriptor >= 0)
			{
				close(Descriptor);
				std::remove(TempPath.c_str());
			}
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, Name);
		}
		const bool bWritten = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
		// Closing flushes what is still buffered, so a full disk may show up only here; the result
		// must be known before the rename.
		const bool bClosed = std::fclose(File) == 0;
		std::error_code Error;
		if (bWritten && bClosed)
		{
			std::filesystem::rename(TempPath, Target, Error);
		}
		if (!bWritten || !bClosed || Error)
		{
			std::remove(TempPath.c_str());
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, Name);
		}
		return FHeadlessResult::Ok();
	}

	FHeadlessResult MakeParentFolder(const std::string& Path)
	{
		std::error_code Error;
		const std::filesystem::path Folder = std::filesystem::absolute(Path, Error).parent_path();
		if (!Error && !std::filesystem::is_directory(Folder, Error))
		{
			// This call sets Error afresh, so a missing folder noted by the check above does not
			// count as a failure.
			std::filesystem::create_directories(Folder, Error);
		}
		if (Error || !std::filesystem::is_directory(Folder, Error))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, UE::String::FromUtf8(Path.c_str()) + TEXT(": its folder cannot be made"));
		}
		return FHeadlessResult::Ok();
	}
}
