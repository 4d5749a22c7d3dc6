#pragma once

#include <string>
#include <vector>
#include "CoreMinimal.h"
#include "HeadlessOptions.h"

// One level of a batch: where it is read from and where its results go.
struct FHeadlessBatchLevel
{
	std::string Input;
	// Its path below the folder it was found in (the file name for a file given directly);
	// the outputs keep it.
	std::string RelativePath;
	std::string Output;
	std::string Html;
};

namespace NorvakHeadless
{
	// The levels the inputs name: files as given, folders searched recursively for .gltf and
	// .glb in name order. A missing input is a level too, so that it is reported as failed.
	std::vector<FHeadlessBatchLevel> FindBatchLevels(const FHeadlessOptions& Options);

	// Runs every level in a norvak process of its own (the editor's globals are per process),
	// several at once, with one progress line, then prints a table of the levels and returns 0
	// when all of them succeeded.
	int32 RunHeadlessBatch(const FHeadlessOptions& Options);
}
