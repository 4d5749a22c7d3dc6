#pragma once

#include "CoreMinimal.h"
#include "Editor/UnrealEdEngine.h"

// The same engine object as GEditor, typed as the level editor's engine.
extern UNREALED_API UUnrealEdEngine* GUnrealEd;
