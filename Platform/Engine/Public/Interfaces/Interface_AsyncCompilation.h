#pragma once

#include "CoreMinimal.h"

// An asset whose derived data may be built in the background.
class IInterface_AsyncCompilation
{
public:
	virtual ~IInterface_AsyncCompilation() = default;
	// True while a background build of the asset is in flight.
	virtual bool IsCompiling() const = 0;
};
