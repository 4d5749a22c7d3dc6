#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Templates/Casts.h"

// A set of selected objects, walked by index. A slot can be empty: deselecting leaves a hole
// until the selection is cleared, and a slot whose object is gone or garbage reads as null.
UCLASS(Transient)
class USelection : public UObject
{
	DECLARE_UOBJECT_CLASS(USelection, UObject)

public:
	UNREALED_API USelection();

	// Number of slots, empty ones included.
	int32 Num() const { return SelectedObjects.Num(); }
	// May return null for an empty slot.
	UNREALED_API UObject* GetSelectedObject(const int32 InIndex) const;

	// The object must not be null.
	UNREALED_API void Select(UObject* InObject);
	UNREALED_API void Select(UObject* InObject, bool bSelect);
	UNREALED_API void Deselect(UObject* InObject);
	UNREALED_API void ToggleSelect(UObject* InObject);
	// Clears every slot, or only the objects of InClass (which leaves holes).
	UNREALED_API void DeselectAll(UClass* InClass = nullptr);
	UNREALED_API bool IsSelected(const UObject* InObject) const;

	template<class T>
	int32 CountSelections(bool bIgnorePendingKill = false) const
	{
		int32 Count = 0;
		for (const FWeakObjectPtr& Slot : SelectedObjects)
		{
			if (const UObject* Object = Slot.Get(!bIgnorePendingKill); Object && Object->IsA(T::StaticClass()))
			{
				++Count;
			}
		}
		return Count;
	}

	template<class T>
	int32 GetSelectedObjects(TArray<T*>& OutSelectedObjects) const
	{
		OutSelectedObjects.Reset();
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (T* Object = Cast<T>(GetSelectedObject(Index)))
			{
				OutSelectedObjects.Add(Object);
			}
		}
		return OutSelectedObjects.Num();
	}

	void BeginBatchSelectOperation() { ++BatchDepth; }
	void EndBatchSelectOperation(bool bNotify = true) { (void)bNotify; BatchDepth = BatchDepth > 0 ? BatchDepth - 1 : 0; }

private:
	TArray<FWeakObjectPtr> SelectedObjects;
	// The slot each object was last selected into, so a test for selection does not walk every
	// slot; the slot's weak reference decides whether the entry still holds.
	TMap<const UObject*, int32> SlotOfObject;
	int32 BatchDepth = 0;
};
