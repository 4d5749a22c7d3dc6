#pragma once

#include "UObject/Object.h"

// Stand-in only: what the object system counts so tests can see editor notifications.
struct FStandInObjectProbe
{
	static int32 GetPostEditChangeCount(const UObject& Object) { return Object.PostEditChangeCount; }
};
