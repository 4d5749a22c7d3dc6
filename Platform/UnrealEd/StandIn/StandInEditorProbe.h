#pragma once

#include "Editor/EditorEngine.h"
#include "Editor/UnrealEdEngine.h"

// Stand-in only: the editor has no viewports or transform widget here; it counts the requests
// and keeps the last flag of each.
struct FStandInEditorProbe
{
	static int32 GetUpdatePivotLocationCount(const UUnrealEdEngine& Editor) { return Editor.UpdatePivotLocationCount; }
	static bool GetLastUpdatePivotOnChange(const UUnrealEdEngine& Editor) { return Editor.bLastUpdatePivotOnChange; }
	static int32 GetRedrawLevelEditingViewportsCount(const UEditorEngine& Editor) { return Editor.RedrawViewportsCount; }
	static bool GetLastRedrawInvalidatedHitProxies(const UEditorEngine& Editor) { return Editor.bLastRedrawInvalidatedHitProxies; }
};
