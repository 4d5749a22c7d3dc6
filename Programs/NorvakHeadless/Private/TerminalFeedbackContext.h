#pragma once

#include <chrono>
#include "CoreMinimal.h"
#include "Misc/FeedbackContext.h"

// GWarn for a terminal: when a slow task's delayed dialog opens, a progress bar is drawn on
// stderr and redrawn in place as progress comes in (on a terminal), or a line is written at the
// start and the end (when stderr is a file or a pipe).
class FTerminalFeedbackContext : public FFeedbackContext
{
public:
	FTerminalFeedbackContext();

	virtual void StartSlowTask(const FText& Task, bool bShowCancelButton = false) override;
	virtual void FinalizeSlowTask() override;
	virtual void ProgressReported(const float TotalProgressInterp, FText DisplayMessage) override;

	int32 GetNumDialogsShown() const { return NumDialogsShown; }

private:
	void Draw(float Fraction, const FString& Message);

	FString Task;
	int32 Depth = 0;
	int32 NumDialogsShown = 0;
	int32 LastPercent = -1;
	bool bInteractive = false;
	std::chrono::steady_clock::time_point Started;
};
