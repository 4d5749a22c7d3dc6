/*
 * Copies a static mesh. A source that lies in a package gets its copy in the same folder under a
 * free name; one without a package of its own is copied into the transient package.
 */
#include "NorvakAssetDuplicator.h"
#include "AssetToolsModule.h"
#include "Engine/StaticMesh.h"
#include "IAssetTools.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"

UStaticMesh* FNorvakAssetDuplicator::Duplicate(UStaticMesh* Source)
{
	if (!Source)
	{
		return nullptr;
	}
	UPackage* Package = Source->GetOutermost();
	if (!Package || Package == GetTransientPackage())
	{
		// Not a saved asset: there is no folder to put a named copy in.
		return static_cast<UStaticMesh*>(DuplicateObject_Internal(UStaticMesh::StaticClass(), Source, GetTransientPackage(), NAME_None));
	}

	IAssetTools& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")).Get();
	const FString Folder = FPackageName::GetLongPackagePath(Package->GetName());
	FString Requested = Folder;
	const FString SourceName = Source->GetName();
	// A source named Rock in /Game/Props requests /Game/Props/Rock_Baked, which
	// CreateUniqueAssetName changes if that name is taken.
	Requested.PathAppend(*SourceName, SourceName.Len());
	Requested += TEXT("_Baked");

	FString UniquePackageName;
	FString UniqueAssetName;
	AssetTools.CreateUniqueAssetName(Requested, FString(), UniquePackageName, UniqueAssetName);

	UObject* NewObject = AssetTools.DuplicateAsset(UniqueAssetName, Folder, Source);
	// A failed duplication leaves null here, so the caller has to test the result.
	return Cast<UStaticMesh>(NewObject);
}
