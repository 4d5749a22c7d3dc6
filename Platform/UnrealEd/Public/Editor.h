#pragma once

#include "CoreMinimal.h"
#include "Editor/EditorEngine.h"

// The editor engine object; null outside the editor.
extern UNREALED_API UEditorEngine* GEditor;
