#pragma once

#include "CoreMinimal.h"

class UObject;

// Opens an editor transaction for its lifetime: everything modified meanwhile is one undo step.
class FScopedTransaction
{
public:
	[[nodiscard]] UNREALED_API FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact = true);
	[[nodiscard]] UNREALED_API FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact = true);
	UNREALED_API ~FScopedTransaction();
	FScopedTransaction(const FScopedTransaction&) = delete;
	FScopedTransaction& operator=(const FScopedTransaction&) = delete;

	// Drops what was recorded so far without reverting it; calling it again is harmless.
	UNREALED_API void Cancel();
	UNREALED_API bool IsOutstanding() const;

protected:
	// Index of the nesting level this object opened, -1 when it opened none.
	int32 Index = -1;

private:
	void Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact);
};
