#pragma once

#include "CoreMinimal.h"

// Where a pivot command puts the mesh origin. Front/back are low/high X, left/right low/high Y,
// bottom/top low/high Z of the mesh's local bounding box.
enum class ENorvakPivotPosition : uint8
{
	Center = 0,
	Bottom = 1,
	Top = 2,
	Left = 3,
	Right = 4,
	Front = 5,
	Back = 6,
	WorldOrigin = 7,
};
