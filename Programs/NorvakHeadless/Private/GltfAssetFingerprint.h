#pragma once

#include "CoreMinimal.h"

class UStaticMesh;

namespace NorvakHeadless
{
	// A hash of everything the exporter writes of an asset: the geometry of every LOD, the
	// sockets and the simple collision. Undo gives an asset back its recorded state byte for
	// byte but leaves its package dirty, so this, not the dirty flag, tells whether an asset
	// still is what was read.
	uint64 FingerprintAsset(const UStaticMesh& Asset);
}
