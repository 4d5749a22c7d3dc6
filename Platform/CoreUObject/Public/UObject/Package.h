#pragma once

#include "UObject/Object.h"

// A top-level object that holds assets; its name is the long package name ("/Game/Props/SM_Chair").
class UPackage : public UObject
{
	DECLARE_UOBJECT_CLASS(UPackage, UObject)

public:
	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }
	void SetPackageFlags(uint32 NewFlags) { PackageFlags |= NewFlags; }
	void ClearPackageFlags(uint32 NewFlags) { PackageFlags &= ~NewFlags; }
	bool HasAnyPackageFlags(uint32 FlagsToCheck) const { return (PackageFlags & FlagsToCheck) != 0; }
	uint32 GetPackageFlags() const { return PackageFlags; }

private:
	bool bDirty = false;
	uint32 PackageFlags = PKG_None;
};
