#pragma once

#include "Math/Float16.h"
#include "Math/Vector2D.h"

// Two half floats: a render vertex's texture coordinate at the engine's default precision.
struct FVector2DHalf
{
	FFloat16 X;
	FFloat16 Y;

	FVector2DHalf() = default;
	explicit FVector2DHalf(const FVector2f& Vector) : X(Vector.X), Y(Vector.Y) {}
	operator FVector2f() const { return FVector2f(X.GetFloat(), Y.GetFloat()); }
};
