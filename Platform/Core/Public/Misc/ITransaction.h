#pragma once

#include "Internationalization/Text.h"
#include "Misc/Change.h"
#include "Misc/Guid.h"

class UObject;

// What an undo or redo event says about the transaction it applied.
struct FTransactionContext
{
	FTransactionContext() = default;
	FTransactionContext(const FGuid& InTransactionId, const FGuid& InOperationId, const FText& InSessionTitle, const TCHAR* InContext, UObject* InPrimaryObject)
		: TransactionId(InTransactionId)
		, OperationId(InOperationId)
		, Title(InSessionTitle)
		, Context(InContext)
		, PrimaryObject(InPrimaryObject)
	{
	}

	bool IsValid() const { return TransactionId.IsValid() && OperationId.IsValid(); }

	FGuid TransactionId;
	FGuid OperationId;
	FText Title;
	FString Context;
	UObject* PrimaryObject = nullptr;
};

// The open transaction that objects record themselves into (GUndo).
class ITransaction
{
public:
	virtual ~ITransaction() = default;
	// Records the object's state once per transaction, before its first change.
	virtual bool SaveObject(UObject* Object) = 0;
	// Records a change that reverts itself; used for state an object keeps outside itself.
	virtual void StoreUndo(UObject* Object, TUniquePtr<FChange> UndoChange) = 0;
	virtual void SetPrimaryObject(UObject* Object) = 0;
	virtual FTransactionContext GetContext() const = 0;
	virtual bool ContainsObject(const UObject* Object) const = 0;
};

extern CORE_API ITransaction* GUndo;
