#pragma once

#include <atomic>
#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

// Shows the editor's log lines at Warning and above on stderr, in the engine's own form
// ("LogNorvakOp: Warning: SM_Crate: ..."), and counts them for the closing summary.
class FTerminalOutputDevice : public FOutputDevice
{
public:
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
	// Each line is printed at once, from whichever thread logs it.
	virtual bool CanBeUsedOnMultipleThreads() const override { return true; }

	int32 GetNumWarnings() const { return NumWarnings; }
	int32 GetNumErrors() const { return NumErrors; }

private:
	std::atomic<int32> NumWarnings = 0;
	std::atomic<int32> NumErrors = 0;
};
