/*
 * Answers queries for objects by class or by outer from the buckets of FUObjectArray, so no query
 * walks the whole array. Each query gathers candidates, drops the excluded ones, sorts the rest by
 * slot and appends them to the caller's array, whose earlier entries stay in place and in order.
 * ForEachObjectOfClass runs its callback over a list made the same way.
 */
#include "UObject/UObjectHash.h"
#include "UObject/Class.h"
#include "UObjectArray.h"

#include <algorithm>

namespace
{
	bool IsExcluded(UObject* Object, EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
	{
		// Garbage is the one internal flag tested here; passing RootSet or Unreachable alone
		// excludes nothing.
		return Object->HasAnyFlags(ExcludeFlags) || (EnumHasAnyFlags(ExclusionInternalFlags, EInternalObjectFlags::Garbage) && Object->IsGarbage());
	}

	// Hash buckets have no order; handing objects out by slot keeps every caller's order what
	// a walk over the object array gives.
	void SortBySlot(TArray<UObject*>& Objects)
	{
		std::sort(Objects.GetData(), Objects.GetData() + Objects.Num(), [](const UObject* A, const UObject* B)
		{
			return A->GetUniqueID() < B->GetUniqueID();
		});
	}
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, TFunctionRef<void(UObject*)> Operation, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	// The list is complete before the first call, so an Operation that creates objects changes the
	// buckets but not this loop, and the new objects are not visited.
	TArray<UObject*> Objects;
	GetObjectsOfClass(ClassToLookFor, Objects, bIncludeDerivedClasses, ExcludeFlags, ExclusionInternalFlags);
	for (UObject* Object : Objects)
	{
		Operation(Object);
	}
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	TArray<UObject*> Found;
	FUObjectArray::Get().ForEachClassWithObjects([&](const UClass* Class, const std::vector<UObject*>& Objects)
	{
		const bool bClassMatches = Class && (bIncludeDerivedClasses ? Class->IsChildOf(ClassToLookFor) : Class == ClassToLookFor);
		if (!bClassMatches)
		{
			return;
		}
		for (UObject* Object : Objects)
		{
			if (!IsExcluded(Object, ExcludeFlags, ExclusionInternalFlags))
			{
				Found.Add(Object);
			}
		}
	});
	SortBySlot(Found);
	Results.Append(Found);
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	const FUObjectArray& Array = FUObjectArray::Get();
	// Nested objects are reached through every object inside, excluded ones too.
	TArray<UObject*> Inside;
	const auto AddObjectsWithOuter = [&Array, &Inside](const UObject* InOuter)
	{
		if (const std::vector<UObject*>* Objects = Array.FindObjectsWithOuter(InOuter))
		{
			for (UObject* Object : *Objects)
			{
				Inside.Add(Object);
			}
		}
	};
	AddObjectsWithOuter(Outer);
	// Inside grows while it is walked, so Num() is read again at each step. If Outer holds A and A
	// holds B, the first call adds A, index 0 adds B, and index 1 adds nothing and ends the loop.
	for (int32 Index = 0; bIncludeNestedObjects && Index < Inside.Num(); ++Index)
	{
		AddObjectsWithOuter(Inside[Index]);
	}
	TArray<UObject*> Found;
	for (UObject* Object : Inside)
	{
		if (Object != Outer && !IsExcluded(Object, ExclusionFlags, ExclusionInternalFlags))
		{
			Found.Add(Object);
		}
	}
	SortBySlot(Found);
	Results.Append(Found);
}
