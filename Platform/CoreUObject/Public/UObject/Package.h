#pragma once

#include "UObject/Object.h"

// A top-level object that holds assets; its name is the long package name ("/Game/Props/SM_Chair").
class UPackage : public UObject
{
	DECLARE_UOBJECT_CLASS(UPackage, UObject)

public:
	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }

private:
	bool bDirty = false;
};
