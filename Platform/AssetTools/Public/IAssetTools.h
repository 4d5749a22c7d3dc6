#pragma once

#include "CoreMinimal.h"

class UObject;

// The editor's asset operations: unique names, creation and duplication of assets.
class IAssetTools
{
public:
	virtual ~IAssetTools() = default;

	// Package and asset names of the form base+suffix that no asset uses yet. A taken name gets
	// a number appended, or its trailing number raised (SM_Chair_Baked, SM_Chair_Baked1, ...).
	virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName) = 0;
	// A new asset AssetName in the folder PackagePath, copied from OriginalObject with everything
	// inside it; null when the original is null or the name is taken.
	virtual UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) = 0;
	// Same, after a dialog in which the user may change the name; unattended it keeps the name.
	virtual UObject* DuplicateAssetWithDialog(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) = 0;

	ASSETTOOLS_API static IAssetTools& Get();
};
