#pragma once

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"

// Shows the editor's log lines at Warning and above on stderr, in the engine's own form
// ("LogNorvakOp: Warning: SM_Crate: ..."), and counts them for the closing summary.
class FTerminalOutputDevice : public FOutputDevice
{
public:
	virtual void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;

	int32 GetNumWarnings() const { return NumWarnings; }
	int32 GetNumErrors() const { return NumErrors; }

private:
	int32 NumWarnings = 0;
	int32 NumErrors = 0;
};
