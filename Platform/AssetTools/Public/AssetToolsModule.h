#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleInterface.h"
#include "IAssetTools.h"

// The "AssetTools" module; its interface does the work.
class FAssetToolsModule : public IModuleInterface
{
public:
	ASSETTOOLS_API virtual void StartupModule() override;
	ASSETTOOLS_API virtual void ShutdownModule() override;

	// Loads the module on demand.
	ASSETTOOLS_API static FAssetToolsModule& GetModule();
	ASSETTOOLS_API static bool IsModuleLoaded();

	ASSETTOOLS_API virtual IAssetTools& Get() const;

private:
	IAssetTools* AssetTools = nullptr;
};
