#include "HeadlessTextFile.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include "Containers/StringConv.h"

namespace NorvakHeadless
{
	FHeadlessResult WriteTextFile(const std::string& Path, const std::string& Text)
	{
		const FString Name = UE::String::FromUtf8(Path.c_str());
		const std::filesystem::path Target = std::filesystem::absolute(Path);
		const std::string TempPath = (Target.parent_path() / ("." + Target.filename().string() + ".tmp" + std::to_string(getpid()))).string();
		std::FILE* File = std::fopen(TempPath.c_str(), "wb");
		if (!File)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, Name);
		}
		const bool bWritten = std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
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
}
