/*
 * Declares the concrete asset tools as a UObject that also implements IAssetTools, so the module
 * can create it through the object system while callers see just the interface. It declares no
 * data members of its own.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "IAssetTools.h"

// The object behind IAssetTools.
UCLASS(Transient)
class UAssetToolsImpl : public UObject, public IAssetTools
{
	DECLARE_UOBJECT_CLASS(UAssetToolsImpl, UObject)

public:
	UAssetToolsImpl() = default;

	virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName) override;
	virtual UObject* DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) override;
	virtual UObject* DuplicateAssetWithDialog(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject) override;
};
