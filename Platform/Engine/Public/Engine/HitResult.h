#pragma once

#include "CoreMinimal.h"

// Result of a sweep. Moves in the stand-in never sweep, so it carries only what a caller reads.
struct FHitResult
{
	FHitResult() = default;

	bool bBlockingHit = false;
	float Time = 1.0f;
	FVector Location = FVector::ZeroVector;
};
