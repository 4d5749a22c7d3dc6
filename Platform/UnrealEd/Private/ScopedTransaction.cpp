/*
 * Opens an editor transaction for the length of a scope and ends it in the destructor. Index is -1
 * when none was begun or it was cancelled, and then the destructor and Cancel do nothing.
 */
#include "ScopedTransaction.h"
#include "Editor.h"
#include "Editor/Transactor.h"
#include "CoreGlobals.h"
#include "Misc/AssertionMacros.h"

FScopedTransaction::FScopedTransaction(const FText& SessionName, const bool bShouldActuallyTransact)
{
	Construct(nullptr, SessionName, nullptr, bShouldActuallyTransact);
}

FScopedTransaction::FScopedTransaction(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact)
{
	Construct(TransactionContext, SessionName, PrimaryObject, bShouldActuallyTransact);
}

void FScopedTransaction::Construct(const TCHAR* TransactionContext, const FText& SessionName, UObject* PrimaryObject, const bool bShouldActuallyTransact)
{
	// Nothing may be recorded while an undo or redo restores objects.
	if (bShouldActuallyTransact && GEditor && GEditor->CanTransact() && ensure(!GIsTransacting))
	{
		Index = GEditor->BeginTransaction(TransactionContext, SessionName, PrimaryObject);
	}
	else
	{
		Index = -1;
	}
}

FScopedTransaction::~FScopedTransaction()
{
	if (Index != -1 && GEditor)
	{
		// If a nested scope has cancelled everything, the undo buffer has no open level and this
		// call changes nothing.
		GEditor->EndTransaction();
	}
}

void FScopedTransaction::Cancel()
{
	if (Index != -1 && GEditor)
	{
		// From the outermost level: cancelling a nested transaction cancels the one around it.
		GEditor->CancelTransaction(0);
		// Keeps the destructor from ending a level that the cancel has already closed.
		Index = -1;
	}
}

bool FScopedTransaction::IsOutstanding() const
{
	return Index != -1;
}
