/*
 * Ties the lifetime of the asset tools object to the module: startup creates it, shutdown marks it
 * as garbage and clears the pointer, and Get is valid only between the two.
 */
#include "AssetToolsModule.h"
#include "AssetTools.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)

void FAssetToolsModule::StartupModule()
{
	AssetTools = NewObject<UAssetToolsImpl>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UAssetToolsImpl::StaticClass(), FName(TEXT("AssetTools"))));
}

void FAssetToolsModule::ShutdownModule()
{
	// The downcast holds because StartupModule stores nothing but a UAssetToolsImpl here.
	if (UAssetToolsImpl* Impl = static_cast<UAssetToolsImpl*>(AssetTools))
	{
		Impl->MarkAsGarbage();
	}
	AssetTools = nullptr;
}

FAssetToolsModule& FAssetToolsModule::GetModule()
{
	return FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools"));
}

bool FAssetToolsModule::IsModuleLoaded()
{
	return FModuleManager::Get().IsModuleLoaded(TEXT("AssetTools"));
}

IAssetTools& FAssetToolsModule::Get() const
{
	check(AssetTools);
	return *AssetTools;
}
