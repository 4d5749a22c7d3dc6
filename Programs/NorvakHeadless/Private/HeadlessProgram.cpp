#include "HeadlessProgram.h"

#include <cstdio>
#include "Containers/StringConv.h"
#include "GltfDocument.h"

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
	}

	int32 RunHeadless(const FHeadlessOptions& Options)
	{
		FGltfDocument Document;
		if (FHeadlessResult Result = LoadGltfDocument(ToUtf8(Options.InputPath), Document); !Result.IsOk())
		{
			return Fail(Result);
		}
		for (const std::string& Warning : Document.Warnings)
		{
			std::fprintf(stderr, "Warning: %s: %s\n", ToUtf8(Options.InputPath).c_str(), Warning.c_str());
		}

		const FString OutputPath = Options.GetEffectiveOutputPath();
		if (!OutputPath.IsEmpty())
		{
			if (FHeadlessResult Result = SaveGltfDocument(Document, ToUtf8(OutputPath)); !Result.IsOk())
			{
				return Fail(Result);
			}
			std::printf("Wrote %s\n", ToUtf8(OutputPath).c_str());
		}
		return 0;
	}
}
