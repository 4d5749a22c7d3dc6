#pragma once

#include "Misc/OutputDevice.h"
#include "Misc/SlowTaskStack.h"
#include "Internationalization/Text.h"

struct FSlowTask;

// Where slow tasks report. The default context shows nothing; an editor or a terminal program
// overrides the dialog hooks to show progress.
class FFeedbackContext : public FOutputDevice
{
public:
	CORE_API FFeedbackContext();
	CORE_API virtual ~FFeedbackContext();

	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	using FOutputDevice::Serialize;

	// The progress dialog opens and closes.
	virtual void StartSlowTask(const FText& Task, bool bShowCancelButton = false) { (void)Task; (void)bShowCancelButton; }
	virtual void FinalizeSlowTask() {}
	// Progress of the dialog that is open, as a fraction of whole work.
	virtual void ProgressReported(const float TotalProgressInterp, FText DisplayMessage) { (void)TotalProgressInterp; (void)DisplayMessage; }
	virtual bool ReceivedUserCancel() { return false; }

	// Lets long work give the open slow tasks a chance to show their delayed dialog.
	CORE_API void RequestUpdateUI(bool bForceUpdate = false);
	CORE_API void UpdateUI();

	const FSlowTaskStack& GetScopeStack() const { return ScopeStack; }
	FSlowTaskStack& GetScopeStack() { return ScopeStack; }

private:
	FSlowTaskStack ScopeStack;
};
