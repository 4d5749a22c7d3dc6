#pragma once

#include "HeadlessOptions.h"

namespace NorvakHeadless
{
	// The whole job, stage by stage: load the level, start the editor and the plug-in, import,
	// select, run the commands, export, shut down. Returns the process exit code; a failure has
	// printed its one "Error" line by then.
	int32 RunHeadless(const FHeadlessOptions& Options);
}
