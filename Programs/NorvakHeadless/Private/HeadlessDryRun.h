#pragma once

#include <string>
#include "CoreMinimal.h"
#include "HeadlessFailure.h"
#include "HeadlessRunRecord.h"

namespace NorvakHeadless
{
	// What one command did to the level in memory, as the plan of the real run: assets baked in
	// place or duplicated, actors skipped and why, prompts and their answers, approximations.
	void PrintCommandPlan(const FHeadlessCommandRecord& Command);
	// What the real run would write, and that nothing was written.
	void PrintWritePlan(const FHeadlessRunRecord& Record);

	// Fails as writing Path would for want of a folder or of permission, without writing. With
	// bMakeFolders the folder may be missing as long as it could be made.
	FHeadlessResult CheckWritable(const std::string& Path, bool bMakeFolders);
}
