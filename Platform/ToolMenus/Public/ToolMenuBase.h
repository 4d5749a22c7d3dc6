/*
 * Gives menu objects an abstract base whose IsEditing defaults to false.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

UCLASS(Abstract)
class UToolMenuBase : public UObject
{
	DECLARE_UOBJECT_CLASS(UToolMenuBase, UObject)

public:
	virtual bool IsEditing() const { return false; }
};
