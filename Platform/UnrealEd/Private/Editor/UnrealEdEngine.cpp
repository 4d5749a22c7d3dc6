/*
 * Counts pivot update requests and remembers the last one's bOnChange flag, without moving a
 * pivot.
 */
#include "Editor/UnrealEdEngine.h"
#include "UnrealEdGlobals.h"

IMPLEMENT_UOBJECT_CLASS(UUnrealEdEngine)

UUnrealEdEngine* GUnrealEd = nullptr;

UUnrealEdEngine::UUnrealEdEngine() = default;

void UUnrealEdEngine::UpdatePivotLocationForSelection(bool bOnChange)
{
	++UpdatePivotLocationCount;
	bLastUpdatePivotOnChange = bOnChange;
}
