#pragma once

#include "HeadlessOptions.h"

namespace NorvakHeadless
{
	// How a run ends. A large level leaves hundreds of thousands of objects, glTF records and
	// buffers behind; a process that exits straight after the run leaves them to the exit,
	// which frees them at once, rather than taking them apart one by one first. A caller that
	// goes on after the run tears down.
	enum class EHeadlessEnd : uint8
	{
		TearDown,
		ProcessExits,
	};

	// The whole job, stage by stage: load the level, start the editor and the plug-in, import,
	// select, run the commands, export, shut down. Returns the process exit code; a failure has
	// printed its one "Error" line by then.
	int32 RunHeadless(const FHeadlessOptions& Options, EHeadlessEnd End);
}
