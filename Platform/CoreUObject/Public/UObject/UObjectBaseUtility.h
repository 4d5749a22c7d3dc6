/*
 * Answers questions about an object's name, outer chain, class and flags on top of the bare fields
 * of UObjectBase, and adds no data of its own. The flag methods read or rewrite the flag word of
 * the base, and the templated forms pass T's StaticClass to the untemplated ones.
 */
#pragma once

#include "UObject/UObjectBase.h"
#include "UObject/Class.h"

class UObjectBaseUtility : public UObjectBase
{
public:
	FString GetName() const { return GetFName().ToString(); }
	COREUOBJECT_API FString GetPathName(const UObject* StopOuter = nullptr) const;
	COREUOBJECT_API FString GetFullName(const UObject* StopOuter = nullptr) const;
	COREUOBJECT_API UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	COREUOBJECT_API UObject* GetOutermostObject() const;
	COREUOBJECT_API bool IsIn(const UObject* SomeOuter) const;
	COREUOBJECT_API UObject* GetTypedOuter(UClass* Target) const;
	// The cast relies on the search returning an object of T's class or null.
	template<typename T>
	T* GetTypedOuter() const { return static_cast<T*>(GetTypedOuter(T::StaticClass())); }

	COREUOBJECT_API bool IsA(const UClass* SomeBase) const;
	template<class T>
	bool IsA() const { return IsA(T::StaticClass()); }

	// Merges into the present flags, so flags set earlier stay set.
	void SetFlags(EObjectFlags NewFlags) { SetFlagsTo(GetFlags() | NewFlags); }
	void ClearFlags(EObjectFlags NewFlags) { SetFlagsTo(GetFlags() & ~NewFlags); }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (GetFlags() & FlagsToCheck) != 0; }
	// An empty mask gives true here but false in HasAnyFlags.
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (GetFlags() & FlagsToCheck) == FlagsToCheck; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	COREUOBJECT_API bool IsGarbage() const;
	COREUOBJECT_API void MarkAsGarbage();
	COREUOBJECT_API void ClearGarbage();
	bool IsUnreachable() const { return false; }

	// Returns false when there is no package to dirty, as for transient objects.
	COREUOBJECT_API bool MarkPackageDirty() const;

protected:
	UObjectBaseUtility() = default;
};
