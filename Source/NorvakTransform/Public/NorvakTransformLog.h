#pragma once

#include "CoreMinimal.h"

// The workflow: skipped components and assets, and one summary line per run.
NORVAKTRANSFORM_API DECLARE_LOG_CATEGORY_EXTERN(LogNorvakAction, Log, All);
// The mesh bake: warnings that begin with the mesh's name, and one line per undo/redo rebuild.
NORVAKTRANSFORM_API DECLARE_LOG_CATEGORY_EXTERN(LogNorvakOp, Log, All);
