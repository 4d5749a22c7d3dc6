#pragma once

#include "Misc/SlowTask.h"
