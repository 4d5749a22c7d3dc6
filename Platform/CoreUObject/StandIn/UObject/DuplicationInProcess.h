#pragma once

#include "CoreMinimal.h"

class UObject;

// Stand-in only: while StaticDuplicateObject copies an object, the object's Serialize may hand
// large state to its copy directly (one copy in memory) instead of writing it out and reading
// it back (two). Both ends are asked of the duplication itself, never of the archive's bytes,
// so an archive that only says it duplicates cannot point a copy at anything.
struct FDuplicationInProcess
{
	// Whether StaticDuplicateObject is writing Source out on this thread.
	static COREUOBJECT_API bool IsWriting(const UObject* Source);
	// The object StaticDuplicateObject is reading into Copy on this thread, or null.
	static COREUOBJECT_API const UObject* GetSource(const UObject* Copy);
};
