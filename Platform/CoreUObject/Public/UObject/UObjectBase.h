#pragma once

#include "UObject/ObjectMacros.h"

class UClass;
class UObject;
class UPackage;

// The lowest layer of every object: name, outer, class, flags and the slot in the global
// object array that weak references point at.
class UObjectBase
{
public:
	FName GetFName() const { return NamePrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	UClass* GetClass() const { return ClassPrivate; }
	EObjectFlags GetFlags() const { return ObjectFlags; }
	int32 GetUniqueID() const { return InternalIndex; }
	bool IsValidLowLevel() const;

protected:
	COREUOBJECT_API UObjectBase();
	COREUOBJECT_API virtual ~UObjectBase();
	UObjectBase(const UObjectBase&) = delete;
	UObjectBase& operator=(const UObjectBase&) = delete;

	void SetFlagsTo(EObjectFlags NewFlags) { ObjectFlags = NewFlags; }

private:
	friend class UObjectBaseUtility;
	friend struct FObjectConstruction;

	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
};
