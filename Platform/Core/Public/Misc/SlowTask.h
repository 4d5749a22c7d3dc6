#pragma once

#include <chrono>
#include "Internationalization/Text.h"
#include "Misc/Optional.h"
#include "CoreGlobals.h"

class FFeedbackContext;

// Progress of one piece of long work. A dialog is only shown when the work is still running
// after the threshold given to MakeDialogDelayed.
struct FSlowTask
{
	CORE_API FSlowTask(float InAmountOfWork, const FText& InDefaultMessage, bool bInEnabled, FFeedbackContext& InContext);
	CORE_API ~FSlowTask();
	FSlowTask(const FSlowTask&) = delete;
	FSlowTask& operator=(const FSlowTask&) = delete;

	CORE_API void Initialize();
	CORE_API void Destroy();
	CORE_API void MakeDialogDelayed(float Threshold, bool bShowCancelButton = false, bool bAllowInPIE = false);
	CORE_API void MakeDialog(bool bShowCancelButton = false, bool bAllowInPIE = false);
	CORE_API void EnterProgressFrame(float ExpectedWorkThisFrame = 1.f, const FText& Text = FText());
	CORE_API void ForceRefresh();
	CORE_API bool ShouldCancel() const;
	CORE_API float GetCurrentFrameWork() const { return CurrentFrameScope; }

	CORE_API const FText& GetCurrentMessage() const;
	bool IsDialogShown() const { return bDialogShown; }
	// Seconds since the task was initialised.
	CORE_API double GetElapsedSeconds() const;
	// Fraction of the whole task done, counting the frame in progress as not started.
	float GetPercentageComplete() const { return TotalAmountOfWork > 0.f ? CompletedWork / TotalAmountOfWork : 0.f; }
	// Lets the context open the delayed dialog once the threshold has passed.
	CORE_API void TickProgress();

	FText DefaultMessage;
	FText FrameMessage;
	float TotalAmountOfWork;
	float CompletedWork = 0.f;
	float CurrentFrameScope = 0.f;
	TOptional<float> OpenDialogThreshold;

private:
	bool bEnabled;
	bool bCreatedDialog = false;
	FFeedbackContext& Context;
	bool bInitialized = false;
	bool bDialogShown = false;
	bool bShowCancelButton = false;
	std::chrono::steady_clock::time_point StartTime;
};

struct FScopedSlowTask : public FSlowTask
{
	FScopedSlowTask(float InAmountOfWork, const FText& InDefaultMessage = FText(), bool bInEnabled = true, FFeedbackContext& InContext = *GWarn)
		: FSlowTask(InAmountOfWork, InDefaultMessage, bInEnabled, InContext)
	{
		Initialize();
	}
	~FScopedSlowTask() { Destroy(); }
};
