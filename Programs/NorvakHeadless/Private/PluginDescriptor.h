#pragma once

#include <string>
#include "CoreMinimal.h"
#include "HeadlessFailure.h"

// When the editor loads a plug-in module, relative to its own start-up.
enum class EPluginLoadingStage : uint8
{
	// PreDefault, Default and PostDefault (and the earlier phases): during pre-initialisation,
	// before the editor engine and its transaction buffer exist.
	BeforeEngineInit,
	// PostEngineInit: after the engine is initialised and FCoreDelegates::OnPostEngineInit fired.
	AfterEngineInit,
};

namespace NorvakHeadless
{
	// Reads the "LoadingPhase" of the module ModuleName from a plug-in descriptor (.uplugin); a
	// module without one loads in the Default phase, as in the editor.
	FHeadlessResult ReadPluginLoadingStage(const std::string& DescriptorPath, const FString& ModuleName, EPluginLoadingStage& OutStage);
}
