#pragma once

#include <string>
#include <nlohmann/json.hpp>
#include "CoreMinimal.h"
#include "HeadlessFailure.h"
#include "HeadlessRunRecord.h"

namespace NorvakHeadless
{
	// The level's report as JSON, in the form Programs/NorvakHeadless/Schema/report.schema.json
	// describes. Version 1; a field is only ever added.
	nlohmann::ordered_json MakeReport(const FHeadlessRunRecord& Record);
	FHeadlessResult WriteReport(const FHeadlessRunRecord& Record, const FString& Path);
	std::string ToUtf8String(const FString& Text);
}
