#pragma once

#include "Delegates/Delegate.h"

// Engine-wide events of start-up and shut-down.
class FCoreDelegates
{
public:
	// Broadcast once, after the engine (in the editor: GEditor and its transaction buffer) is
	// initialised and before the modules of loading phase PostEngineInit load.
	static CORE_API FSimpleMulticastDelegate OnPostEngineInit;
};
