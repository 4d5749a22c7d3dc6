/*
 * Shows slow-task progress on stderr. StartSlowTask and FinalizeSlowTask count nesting in Depth,
 * so that just the outermost task sets the title and the time, while reports in between go to
 * Draw.
 */
#include "TerminalFeedbackContext.h"

#include <cstdio>
#include <unistd.h>
#include "Containers/StringConv.h"

FTerminalFeedbackContext::FTerminalFeedbackContext()
	: bInteractive(isatty(STDERR_FILENO) != 0)
{
}

void FTerminalFeedbackContext::StartSlowTask(const FText& InTask, bool bShowCancelButton)
{
	(void)bShowCancelButton;
	if (Depth++ > 0)
	{
		return;
	}
	Task = InTask.ToString();
	++NumDialogsShown;
	// No real percentage is -1, so the first Draw at 0 is not skipped as unchanged.
	LastPercent = -1;
	Started = std::chrono::steady_clock::now();
	std::fflush(stdout);
	if (!bInteractive)
	{
		std::fprintf(stderr, "Progress: %s ...\n", TCHAR_TO_UTF8(*Task));
	}
	Draw(0.f, Task);
}

void FTerminalFeedbackContext::ProgressReported(const float TotalProgressInterp, FText DisplayMessage)
{
	const FString Message = DisplayMessage.IsEmpty() ? Task : DisplayMessage.ToString();
	Draw(TotalProgressInterp, Message);
}

void FTerminalFeedbackContext::FinalizeSlowTask()
{
	// A finish without a start is ignored, which keeps Depth from going negative.
	if (Depth == 0 || --Depth > 0)
	{
		return;
	}
	const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
	LastPercent = -1;
	Draw(1.f, Task);
	if (bInteractive)
	{
		std::fprintf(stderr, " %.1f s\n", Seconds);
	}
	else
	{
		std::fprintf(stderr, "Progress: %s done in %.1f s\n", TCHAR_TO_UTF8(*Task), Seconds);
	}
}

void FTerminalFeedbackContext::Draw(float Fraction, const FString& Message)
{
	if (!bInteractive || Depth == 0)
	{
		return;
	}
	// Rounds to the nearest percent: 0.126 gives 13, which fills 13 * 30 / 100 = 3 marks of the
	// bar.
	const int32 Percent = FMath::Clamp(int32(Fraction * 100.f + 0.5f), 0, 100);
	if (Percent == LastPercent)
	{
		return;
	}
	LastPercent = Percent;
	constexpr int32 Width = 30;
	char Bar[Width + 1];
	for (int32 Index = 0; Index < Width; ++Index)
	{
		Bar[Index] = Index < Percent * Width / 100 ? '#' : '.';
	}
	Bar[Width] = '\0';
	// The return goes back to the line's start, and the closing escape erases what a longer
	// message left behind.
	std::fprintf(stderr, "\r[%s] %3d%% %s\x1b[K", Bar, Percent, TCHAR_TO_UTF8(*Message));
	std::fflush(stderr);
}
