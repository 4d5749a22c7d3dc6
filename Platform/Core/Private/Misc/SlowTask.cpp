/*
 * Tracks the progress of nested tasks and opens a dialog once a task has lasted past its
 * threshold. Initialize starts a task's clock and puts it on the scope stack of its context,
 * EnterProgressFrame books work and asks for an update, and Destroy takes the task off again. On
 * an update the context first lets the tasks open their dialogs, then folds the whole stack into
 * one fraction and reports it.
 */
#include "Misc/SlowTask.h"
#include "Misc/FeedbackContext.h"

#include <algorithm>

namespace
{
	// The context used when nobody installed another one: it shows nothing.
	FFeedbackContext& GetDefaultFeedbackContext()
	{
		static FFeedbackContext* Context = new FFeedbackContext();
		return *Context;
	}
}

// The function-local static is built during this call, so GWarn points to a usable context from
// its initialization on.
FFeedbackContext* GWarn = &GetDefaultFeedbackContext();

FFeedbackContext::FFeedbackContext() = default;
FFeedbackContext::~FFeedbackContext() = default;

void FFeedbackContext::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	GLog->Serialize(V, Verbosity, Category);
}

void FFeedbackContext::RequestUpdateUI(bool bForceUpdate)
{
	(void)bForceUpdate;
	UpdateUI();
}

void FFeedbackContext::UpdateUI()
{
	if (ScopeStack.IsEmpty())
	{
		return;
	}
	// Ticks a copy, because opening a dialog calls into the context, which may change the stack.
	for (FSlowTask* Task : TArray<FSlowTask*>(ScopeStack))
	{
		Task->TickProgress();
	}
	float Progress = 0.f;
	float Scale = 1.f;
	for (FSlowTask* Task : ScopeStack)
	{
		if (Task->TotalAmountOfWork > 0.f)
		{
			// Each level adds its finished share, scaled to the current frame of the level above.
			// If the outer task has done 1 of 4 units and is in a frame of 2, and the inner one is
			// half done, the result is 0.25 + 0.5 * 0.5 = 0.5. Tasks without work are skipped,
			// which avoids a division by zero.
			Progress += Scale * Task->CompletedWork / Task->TotalAmountOfWork;
			Scale *= Task->CurrentFrameScope / Task->TotalAmountOfWork;
		}
	}
	for (FSlowTask* Task : ScopeStack)
	{
		if (Task->IsDialogShown())
		{
			// One shown dialog is enough for a report, and the break keeps it to one per update.
			// The message comes from the innermost task.
			ProgressReported(std::clamp(Progress, 0.f, 1.f), ScopeStack.Last()->GetCurrentMessage());
			break;
		}
	}
}

FSlowTask::FSlowTask(float InAmountOfWork, const FText& InDefaultMessage, bool bInEnabled, FFeedbackContext& InContext)
	: DefaultMessage(InDefaultMessage)
	, TotalAmountOfWork(InAmountOfWork)
	, bEnabled(bInEnabled)
	, Context(InContext)
{
}

FSlowTask::~FSlowTask()
{
	if (bInitialized)
	{
		Destroy();
	}
}

void FSlowTask::Initialize()
{
	if (bEnabled && !bInitialized)
	{
		bInitialized = true;
		StartTime = std::chrono::steady_clock::now();
		Context.GetScopeStack().Add(this);
	}
}

void FSlowTask::Destroy()
{
	if (!bInitialized)
	{
		return;
	}
	// Cleared first, so that the destructor does nothing after an explicit Destroy.
	bInitialized = false;
	CompletedWork = TotalAmountOfWork;
	Context.GetScopeStack().Remove(this);
	// Only a task whose dialog was opened finalizes it, which keeps StartSlowTask and
	// FinalizeSlowTask paired.
	if (bDialogShown)
	{
		bDialogShown = false;
		Context.FinalizeSlowTask();
	}
}

void FSlowTask::MakeDialogDelayed(float Threshold, bool bInShowCancelButton, bool bAllowInPIE)
{
	(void)bAllowInPIE;
	if (!bEnabled)
	{
		return;
	}
	OpenDialogThreshold = Threshold;
	bShowCancelButton = bInShowCancelButton;
	bCreatedDialog = false;
}

void FSlowTask::MakeDialog(bool bInShowCancelButton, bool bAllowInPIE)
{
	// A threshold of zero has already passed, so TickProgress opens the dialog at once if the task
	// is initialized; otherwise it opens at a later update.
	MakeDialogDelayed(0.f, bInShowCancelButton, bAllowInPIE);
	TickProgress();
}

void FSlowTask::EnterProgressFrame(float ExpectedWorkThisFrame, const FText& Text)
{
	// Entering a frame books the previous one as done, and the new one is cut to the work left.
	// With a total of 10 and three frames of 4, CompletedWork goes 0, 4, 8 and the last frame
	// counts as 2.
	CompletedWork += CurrentFrameScope;
	CurrentFrameScope = std::min(ExpectedWorkThisFrame, std::max(0.f, TotalAmountOfWork - CompletedWork));
	FrameMessage = Text;
	if (bInitialized)
	{
		Context.RequestUpdateUI();
	}
}

void FSlowTask::ForceRefresh()
{
	Context.UpdateUI();
}

bool FSlowTask::ShouldCancel() const
{
	// Without a visible dialog that has a cancel button, the context is not even asked.
	return bDialogShown && bShowCancelButton && Context.ReceivedUserCancel();
}

const FText& FSlowTask::GetCurrentMessage() const
{
	return FrameMessage.IsEmpty() ? DefaultMessage : FrameMessage;
}

double FSlowTask::GetElapsedSeconds() const
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - StartTime).count();
}

void FSlowTask::TickProgress()
{
	// Nothing opens before Initialize, without a threshold, or while the dialog is already up.
	if (!bInitialized || bDialogShown || !OpenDialogThreshold.IsSet())
	{
		return;
	}
	if (GetElapsedSeconds() >= OpenDialogThreshold.GetValue())
	{
		// Set before the call, so an update that comes from within StartSlowTask does not open a
		// second dialog.
		bDialogShown = true;
		bCreatedDialog = true;
		Context.StartSlowTask(GetCurrentMessage(), bShowCancelButton);
	}
}
