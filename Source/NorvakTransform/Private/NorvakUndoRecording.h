#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

namespace NorvakUndo
{
	// Records Object in the open transaction before it changes. The engine's importers and socket
	// tools make meshes and sockets without RF_Transactional, and Modify records nothing for such
	// an object; the asset editors make an asset transactional when they open it, and so does a
	// run, so that one undo restores everything it changed.
	inline void RecordObject(UObject* Object)
	{
		Object->SetFlags(RF_Transactional);
		Object->Modify(true);
	}
}
