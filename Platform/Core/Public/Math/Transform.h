#pragma once

// The engine picks a vectorised or a plain implementation per platform behind this header; both
// have the same interface and results, and the stand-in has only the plain one.
#include "Math/TransformNonVectorized.h"
