#include <clocale>
#include <cstdio>
#include <exception>
#include "Containers/StringConv.h"
#include "ExitHelper.h"
#include "HeadlessOptions.h"
#include "HeadlessProgram.h"

int main(int ArgC, char** ArgV)
{
	// Numbers in the files and on the terminal read the same in every locale.
	std::setlocale(LC_ALL, "C");

	TArray<FString> Arguments;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		Arguments.Add(UE::String::FromUtf8(ArgV[Index]));
	}

	FHeadlessOptions Options;
	const FHeadlessResult Parsed = NorvakHeadless::ParseCommandLine(Arguments, Options);
	if (!Parsed.IsOk())
	{
		std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*NorvakHeadless::FormatFailure(Parsed)));
		return NorvakHeadless::GetExitCode(Parsed.Failure);
	}
	if (Options.bHelp)
	{
		std::fputs(TCHAR_TO_UTF8(*NorvakHeadless::GetHelpText()), stdout);
		return 0;
	}
	// The last line of defence: whatever escapes is still one error line, never an abort.
	try
	{
		const int ExitCode = NorvakHeadless::RunHeadless(Options, NorvakHeadless::EHeadlessEnd::ProcessExits);
		// What the run made is left for the exit; whoever waits for this process need not
		// wait for the kernel to free it.
		NorvakHeadless::LeaveMemoryToExitHelper();
		return ExitCode;
	}
	catch (const std::exception& Error)
	{
		const FHeadlessResult Failure = FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf,
			Options.InputPath + TEXT(": ") + UE::String::FromUtf8(Error.what()));
		std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*NorvakHeadless::FormatFailure(Failure)));
		return NorvakHeadless::GetExitCode(Failure.Failure);
	}
}
