#pragma once

#include "UObject/NameTypes.h"

// Stand-in only: a name as its index in the name table, for archives that never leave the
// process (duplication writes names this way, as the engine's duplication archives do, rather
// than spelling each one out and looking it up again).
struct FNameIndexAccess
{
	static int32 GetIndex(const FName Name) { return Name.Index; }

	// An index this process's name table handed out; anything else is no name.
	static FName FromIndex(int32 Index)
	{
		FName Name;
		Name.Index = IsValidIndex(Index) ? Index : 0;
		return Name;
	}

private:
	static bool IsValidIndex(int32 Index);
};
