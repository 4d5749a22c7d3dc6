/*
 * Keeps selected objects as weak pointers in numbered slots, with a map from object to slot for
 * quick lookup. Deselecting empties a slot without removing it, so the other indices stay valid
 * and readers must expect null.
 */
#include "Selection.h"

IMPLEMENT_UOBJECT_CLASS(USelection)

USelection::USelection() = default;

UObject* USelection::GetSelectedObject(const int32 InIndex) const
{
	return SelectedObjects.IsValidIndex(InIndex) ? SelectedObjects[InIndex].Get() : nullptr;
}

void USelection::Select(UObject* InObject)
{
	check(InObject);
	if (!IsSelected(InObject))
	{
		// An object selected again gets a new slot at the end, and the map then points there.
		SlotOfObject.Add(InObject, SelectedObjects.Add(FWeakObjectPtr(InObject)));
	}
}

void USelection::Select(UObject* InObject, bool bSelect)
{
	if (bSelect)
	{
		Select(InObject);
	}
	else
	{
		Deselect(InObject);
	}
}

void USelection::Deselect(UObject* InObject)
{
	check(InObject);
	if (const int32* Slot = SlotOfObject.Find(InObject); Slot && SelectedObjects[*Slot].Get(true) == InObject)
	{
		SelectedObjects[*Slot].Reset();
	}
}

void USelection::ToggleSelect(UObject* InObject)
{
	Select(InObject, !IsSelected(InObject));
}

void USelection::DeselectAll(UClass* InClass)
{
	if (!InClass)
	{
		SelectedObjects.Reset();
		SlotOfObject.Reset();
		return;
	}
	for (FWeakObjectPtr& Slot : SelectedObjects)
	{
		if (const UObject* Object = Slot.Get(true); Object && Object->IsA(InClass))
		{
			Slot.Reset();
		}
	}
}

bool USelection::IsSelected(const UObject* InObject) const
{
	if (!InObject)
	{
		return false;
	}
	const int32* Slot = SlotOfObject.Find(InObject);
	// The slot is checked too, because Deselect leaves the map entry behind.
	return Slot && SelectedObjects[*Slot].Get(true) == InObject;
}
