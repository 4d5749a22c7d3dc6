#pragma once

#include "Containers/Array.h"

struct FSlowTask;

// The slow tasks open in a feedback context, the outermost first.
class FSlowTaskStack : public TArray<FSlowTask*>
{
};
