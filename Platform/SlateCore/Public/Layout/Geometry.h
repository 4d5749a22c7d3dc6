#pragma once

#include "CoreMinimal.h"

// Where a widget sits on screen. The stand-in lays nothing out, so the geometry is always the
// same empty one; it exists so event handlers keep the engine's signatures.
struct FGeometry
{
	FGeometry() = default;

	FVector2D GetLocalSize() const { return Size; }

	FVector2D Size = FVector2D(0.0, 0.0);
};
