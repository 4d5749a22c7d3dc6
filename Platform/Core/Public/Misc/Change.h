#pragma once

#include "Containers/UnrealString.h"
#include "Templates/UniquePtr.h"

class UObject;

// A change that knows how to revert itself. Applying a change returns the change that undoes
// it, so undo and redo are the same operation.
class FChange
{
public:
	virtual ~FChange() = default;
	virtual TUniquePtr<FChange> Execute(UObject* Object) = 0;
	virtual FString ToString() const = 0;
	virtual bool HasExpired(UObject* Object) const { (void)Object; return false; }
	virtual SIZE_T GetSize() const { return sizeof(*this); }
};

using FSwapChange = FChange;
