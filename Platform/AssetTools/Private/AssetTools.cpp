/*
 * Picks free asset names and copies assets into new packages. Both jobs rest on DoesAssetExist, so
 * a name that CreateUniqueAssetName returns is one that DuplicateAsset will accept, as long as
 * nothing takes it in between. Choosing a name reserves nothing, since no package is created until
 * DuplicateAsset runs. Callers reach the implementation through IAssetTools::Get, which goes
 * through the module.
 */
#include "AssetTools.h"
#include <cwchar>
#include "AssetToolsModule.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogAssetTools, Log, All);

IMPLEMENT_UOBJECT_CLASS(UAssetToolsImpl)

namespace
{
	// An asset name is taken when its package or the object inside it exists.
	bool DoesAssetExist(const FString& PackageName, const FString& AssetName)
	{
		UPackage* Package = FindPackage(nullptr, *PackageName);
		return Package != nullptr || StaticFindObject(nullptr, nullptr, *(PackageName + TEXT(".") + AssetName)) != nullptr;
	}
}

IAssetTools& IAssetTools::Get()
{
	return FAssetToolsModule::GetModule().Get();
}

void UAssetToolsImpl::CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix, FString& OutPackageName, FString& OutAssetName)
{
	const FString PackagePath = FPackageName::GetLongPackagePath(InBasePackageName);
	const FString BaseAssetName = FPackageName::GetShortName(InBasePackageName) + InSuffix;

	// A trailing number is raised rather than another appended; an all-digit name gets "_2".
	int32 CharIndex = BaseAssetName.Len() - 1;
	// The scan leaves CharIndex on the last non-digit, or at -1 when the name is all digits or
	// empty.
	while (CharIndex >= 0 && BaseAssetName[CharIndex] >= L'0' && BaseAssetName[CharIndex] <= L'9')
	{
		--CharIndex;
	}
	FString TrailingInteger;
	FString TrimmedBaseAssetName = BaseAssetName;
	// Zero means that the unchanged name is tried before a number is added.
	int32 IntSuffix = 0;
	if (BaseAssetName.Len() > 0 && CharIndex == -1)
	{
		TrimmedBaseAssetName += TEXT("_");
		IntSuffix = 2;
	}
	else if (CharIndex >= 0 && CharIndex < BaseAssetName.Len() - 1)
	{
		TrailingInteger = BaseAssetName.RightChop(CharIndex + 1);
		TrimmedBaseAssetName = BaseAssetName.Left(CharIndex + 1);
		// For "Rock07" the parts are "Rock", "07" and 7, so the first candidate is "Rock07"
		// itself.
		IntSuffix = static_cast<int32>(std::wcstol(*TrailingInteger, nullptr, 10));
	}

	bool bObjectExists = false;
	do
	{
		if (IntSuffix < 1)
		{
			OutAssetName = BaseAssetName;
		}
		else
		{
			FString Suffix = FString::Printf(TEXT("%d"), IntSuffix);
			// Zeros restore the original width: 8 becomes "08" after "07", while 100 after "99"
			// simply grows.
			while (Suffix.Len() < TrailingInteger.Len())
			{
				Suffix = FString(TEXT("0")) + Suffix;
			}
			OutAssetName = TrimmedBaseAssetName + Suffix;
		}
		OutPackageName = PackagePath + TEXT("/") + OutAssetName;
		bObjectExists = DoesAssetExist(OutPackageName, OutAssetName);
		++IntSuffix;
	}
	while (bObjectExists);
}

UObject* UAssetToolsImpl::DuplicateAsset(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject)
{
	if (!OriginalObject)
	{
		UE_LOG(LogAssetTools, Warning, TEXT("DuplicateAsset: no object to duplicate"));
		return nullptr;
	}
	const FString PackageName = PackagePath + TEXT("/") + AssetName;
	// Checking before CreatePackage means that a refused name leaves no empty package behind.
	if (DoesAssetExist(PackageName, AssetName))
	{
		UE_LOG(LogAssetTools, Warning, TEXT("DuplicateAsset: %s already exists"), *PackageName);
		return nullptr;
	}
	UPackage* Package = CreatePackage(*PackageName);
	// RF_AllFlags as the mask lets the copy keep the source's flags, such as RF_Public and
	// RF_Standalone.
	UObject* NewObject = StaticDuplicateObject(OriginalObject, Package, FName(*AssetName), RF_AllFlags);
	if (NewObject)
	{
		NewObject->MarkPackageDirty();
	}
	return NewObject;
}

UObject* UAssetToolsImpl::DuplicateAssetWithDialog(const FString& AssetName, const FString& PackagePath, UObject* OriginalObject)
{
	return DuplicateAsset(AssetName, PackagePath, OriginalObject);
}
