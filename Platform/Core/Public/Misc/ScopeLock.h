/*
 * Locks on construction and unlocks on destruction, so early returns and exceptions release the
 * section too.
 */
#pragma once

#include "HAL/CriticalSection.h"

// Holds a critical section for its lifetime.
class FScopeLock
{
public:
	// An unnamed temporary would unlock at the end of its own statement, hence nodiscard.
	[[nodiscard]] explicit FScopeLock(FCriticalSection* InSynchObject)
		: SynchObject(InSynchObject)
	{
		SynchObject->Lock();
	}
	~FScopeLock()
	{
		SynchObject->Unlock();
	}
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;

private:
	FCriticalSection* SynchObject;
};
