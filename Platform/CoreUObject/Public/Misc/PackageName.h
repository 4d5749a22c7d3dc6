#pragma once

#include "CoreMinimal.h"

class FPackageName
{
public:
	// The folder of a long package name without a trailing slash: "/Game/Maps/MyMap" gives "/Game/Maps".
	COREUOBJECT_API static FString GetLongPackagePath(const FString& InLongPackageName);
	COREUOBJECT_API static FString GetShortName(const FString& LongName);
	COREUOBJECT_API static bool IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots = false, FText* OutReason = nullptr);
	// True when a package of that name is loaded (the stand-in keeps no packages on disk).
	COREUOBJECT_API static bool DoesPackageExist(const FString& LongPackageName);
	COREUOBJECT_API static FString ObjectPathToPackageName(const FString& InObjectPath);
};
