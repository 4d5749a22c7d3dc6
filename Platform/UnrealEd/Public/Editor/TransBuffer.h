#pragma once

#include "CoreMinimal.h"
#include "Editor/Transactor.h"

// The transaction buffer of the editor: a queue of transactions, the newest UndoCount of which
// have been undone and can be redone.
UCLASS(Transient)
class UTransBuffer : public UTransactor
{
	DECLARE_UOBJECT_CLASS(UTransBuffer, UTransactor)

public:
	DECLARE_EVENT_OneParam(UTransBuffer, FOnTransactorBeforeRedoUndo, const FTransactionContext& /*TransactionContext*/)
	DECLARE_EVENT_TwoParams(UTransBuffer, FOnTransactorRedo, const FTransactionContext& /*TransactionContext*/, bool /*Succeeded*/)
	DECLARE_EVENT_TwoParams(UTransBuffer, FOnTransactorUndo, const FTransactionContext& /*TransactionContext*/, bool /*Succeeded*/)
	DECLARE_EVENT(UTransBuffer, FOnTransactorUndoBufferChanged)

	UNREALED_API UTransBuffer();
	UNREALED_API virtual ~UTransBuffer() override;

	// Sets the memory budget of the undo history and empties it. Beyond the budget, the oldest
	// transactions are dropped when the next one begins.
	UNREALED_API void Initialize(SIZE_T InMaxMemory);
	// Bytes held by the transactions that can be undone.
	UNREALED_API SIZE_T GetUndoSize() const;

	UNREALED_API virtual int32 Begin(const TCHAR* SessionContext, const FText& Description) override;
	UNREALED_API virtual int32 End() override;
	UNREALED_API virtual void Cancel(int32 StartIndex = 0) override;
	UNREALED_API virtual void Reset(const FText& Reason) override;
	UNREALED_API virtual bool CanUndo(FText* Text = nullptr) override;
	UNREALED_API virtual bool CanRedo(FText* Text = nullptr) override;
	// Without anything to undo, broadcasts a failed undo with an empty context and changes nothing.
	UNREALED_API virtual bool Undo(bool bCanRedo = true) override;
	UNREALED_API virtual bool Redo() override;
	virtual bool IsActive() override { return ActiveCount > 0; }
	virtual int32 GetQueueLength() const override { return UndoBuffer.Num(); }
	UNREALED_API virtual const FTransaction* GetTransaction(int32 QueueIndex) const override;
	virtual int32 GetUndoCount() const override { return UndoCount; }
	UNREALED_API virtual bool ContainsObject(const UObject* Object) const override;

	// The transaction that the next undo would apply, or an empty context.
	UNREALED_API FTransactionContext GetUndoContext(bool bCheckWhetherUndoPossible = true);
	// The transaction that the next redo would apply, or an empty context.
	UNREALED_API FTransactionContext GetRedoContext();

	FOnTransactorBeforeRedoUndo& OnBeforeRedoUndo() { return BeforeRedoUndoDelegate; }
	FOnTransactorUndo& OnUndo() { return UndoDelegate; }
	FOnTransactorRedo& OnRedo() { return RedoDelegate; }
	FOnTransactorUndoBufferChanged& OnUndoBufferChanged() { return UndoBufferChangedDelegate; }

	// Nesting depth of the open transaction.
	int32 ActiveCount = 0;
	// Number of records the open transaction had when each nesting level began.
	TArray<int32> ActiveRecordCounts;
	SIZE_T MaxMemory = 0;

private:
	TArray<TSharedRef<FTransaction>> UndoBuffer;
	int32 UndoCount = 0;
	// The redo branch that the open transaction ended, restored when it is cancelled.
	TArray<TSharedRef<FTransaction>> RemovedTransactions;
	int32 PreviousUndoCount = 0;
	FOnTransactorBeforeRedoUndo BeforeRedoUndoDelegate;
	FOnTransactorUndo UndoDelegate;
	FOnTransactorRedo RedoDelegate;
	FOnTransactorUndoBufferChanged UndoBufferChangedDelegate;
};
