#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

// The editor engine of the level editor.
UCLASS()
class UUnrealEdEngine : public UEditorEngine
{
	DECLARE_UOBJECT_CLASS(UUnrealEdEngine, UEditorEngine)

public:
	UNREALED_API UUnrealEdEngine();

	// Recomputes the transform widget's pivot from the selection; the stand-in counts the calls
	// and keeps the last flag.
	UNREALED_API void UpdatePivotLocationForSelection(bool bOnChange = false);

private:
	// Stand-in only: tests read the counters through FStandInEditorProbe, which the plug-in cannot see.
	friend struct FStandInEditorProbe;
	int32 UpdatePivotLocationCount = 0;
	bool bLastUpdatePivotOnChange = false;
};
