/*
 * Keeps the undo history as one list, oldest first, whose last UndoCount entries are undone and
 * can be redone. Begin and End nest: the outermost Begin adds a transaction and points GUndo at
 * it, inner levels record into the same one, and the outermost End closes it. Undo and Redo move
 * the boundary by one entry and apply the transaction there, and are refused while a level is
 * open. Changes to the list or the boundary are announced through UndoBufferChangedDelegate.
 */
#include "Editor/TransBuffer.h"
#include "CoreGlobals.h"
#include "Templates/UnrealTemplate.h"

#define LOCTEXT_NAMESPACE "TransactionSystem"

DEFINE_LOG_CATEGORY_STATIC(LogEditorTransaction, Log, All);

IMPLEMENT_UOBJECT_CLASS(UTransBuffer)

UTransBuffer::UTransBuffer() = default;

void UTransBuffer::Initialize(SIZE_T InMaxMemory)
{
	MaxMemory = InMaxMemory;
	Reset(LOCTEXT("Startup", "Startup"));
}

SIZE_T UTransBuffer::GetUndoSize() const
{
	SIZE_T Size = 0;
	// Undone entries at the end of the list are left out, so they do not count towards the budget.
	for (int32 Index = 0; Index < UndoBuffer.Num() - UndoCount; ++Index)
	{
		Size += UndoBuffer[Index]->DataSize();
	}
	return Size;
}

UTransBuffer::~UTransBuffer()
{
	// GUndo is cleared only if it points at this buffer's open transaction, so another buffer's is
	// left alone.
	if (ActiveCount > 0 && !UndoBuffer.IsEmpty() && GUndo == &UndoBuffer.Last().Get())
	{
		GUndo = nullptr;
	}
}

int32 UTransBuffer::Begin(const TCHAR* SessionContext, const FText& Description)
{
	// The depth before this call is the index Cancel expects: 0 for the outermost level, 1 for the
	// first nested one.
	const int32 Result = ActiveCount;
	if (ActiveCount++ == 0)
	{
		// A new transaction ends the redo branch, as in the editor; a cancel brings it back.
		RemovedTransactions.Reset();
		PreviousUndoCount = UndoCount;
		if (UndoCount > 0)
		{
			for (int32 Index = UndoBuffer.Num() - UndoCount; Index < UndoBuffer.Num(); ++Index)
			{
				// The list is kept aside until the outermost End, so that Cancel can append it
				// again.
				RemovedTransactions.Add(UndoBuffer[Index]);
			}
			UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
			UndoCount = 0;
			UndoBufferChangedDelegate.Broadcast();
		}
		// Over the budget, the oldest transactions go; the one beginning may exceed it alone.
		SIZE_T UndoSize = GetUndoSize();
		// With a budget of 300 bytes and four entries of 100, the sum of 400 drops one entry and
		// stops at 300. The check comes before the new entry is added, so the history can end up
		// over the budget.
		while (UndoSize > MaxMemory && !UndoBuffer.IsEmpty())
		{
			UndoSize -= UndoBuffer[0]->DataSize();
			UndoBuffer.RemoveAt(0);
		}
		UndoBuffer.Add(MakeShared<FTransaction>(SessionContext, Description, true));
		GUndo = &UndoBuffer.Last().Get();
	}
	// Notes how many records existed when this level began, so a nested Cancel knows where to cut.
	ActiveRecordCounts.Add(UndoBuffer.Last()->GetRecordCount());
	return Result;
}

int32 UTransBuffer::End()
{
	if (ActiveCount > 0)
	{
		if (--ActiveCount == 0)
		{
			if (UndoBuffer.Last()->IsTransient())
			{
				UndoBuffer.Pop();
			}
			GUndo = nullptr;
			RemovedTransactions.Reset();
			PreviousUndoCount = 0;
			UndoBufferChangedDelegate.Broadcast();
		}
		ActiveRecordCounts.Pop();
	}
	return ActiveCount;
}

void UTransBuffer::Cancel(int32 StartIndex)
{
	if (ActiveCount <= 0)
	{
		return;
	}
	// Zero or a negative index cancels from the outermost level, whatever the depth.
	if (StartIndex <= 0)
	{
		// The whole transaction goes; what it changed stays changed, and the redo branch it
		// ended is back.
		GUndo = nullptr;
		UndoBuffer.Pop();
		UndoBuffer.Append(RemovedTransactions);
		UndoCount = PreviousUndoCount;
		RemovedTransactions.Reset();
		PreviousUndoCount = 0;
		UndoBufferChangedDelegate.Broadcast();
		StartIndex = 0;
	}
	else if (StartIndex < ActiveRecordCounts.Num())
	{
		FTransaction& Transaction = UndoBuffer.Last().Get();
		// Removes what was recorded since that level began: with 5 records now and 2 at its start,
		// the last 3 go.
		Transaction.RemoveRecords(Transaction.GetRecordCount() - ActiveRecordCounts[StartIndex]);
	}
	// The cancelled level and those inside it are closed together: cancelling index 1 at depth 3
	// leaves depth 1.
	ActiveCount = FMath::Min(ActiveCount, StartIndex);
	ActiveRecordCounts.SetNum(ActiveCount);
}

void UTransBuffer::Reset(const FText& Reason)
{
	UE_LOG(LogEditorTransaction, Log, TEXT("Transaction buffer reset: %s"), *Reason.ToString());
	if (ActiveCount > 0)
	{
		// Cancelling first clears GUndo, which would otherwise point at a transaction the next
		// lines release. The redo branch it brings back is emptied with the rest.
		Cancel(0);
	}
	UndoBuffer.Reset();
	UndoCount = 0;
	UndoBufferChangedDelegate.Broadcast();
}

bool UTransBuffer::CanUndo(FText* Text)
{
	if (ActiveCount > 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("ActiveTransaction", "(Can't undo while action is in progress)");
		}
		return false;
	}
	if (UndoBuffer.Num() == UndoCount)
	{
		if (Text)
		{
			*Text = LOCTEXT("NothingToUndo", "(Nothing to undo)");
		}
		return false;
	}
	return true;
}

bool UTransBuffer::CanRedo(FText* Text)
{
	if (ActiveCount > 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("ActiveTransactionRedo", "(Can't redo while action is in progress)");
		}
		return false;
	}
	if (UndoCount == 0)
	{
		if (Text)
		{
			*Text = LOCTEXT("NothingToRedo", "(Nothing to redo)");
		}
		return false;
	}
	return true;
}

bool UTransBuffer::Undo(bool bCanRedo)
{
	if (!CanUndo())
	{
		// A refused undo is announced too, with an empty context and false.
		UndoDelegate.Broadcast(FTransactionContext(), false);
		return false;
	}
	// The count goes up before it is used: with 4 entries and none undone, this takes index 3 and
	// leaves UndoCount at 1.
	FTransaction& Transaction = UndoBuffer[UndoBuffer.Num() - ++UndoCount].Get();
	UE_LOG(LogEditorTransaction, Log, TEXT("Undo %s"), *Transaction.GetTitle().ToString());
	const FTransactionContext TransactionContext = Transaction.GetContext();
	{
		// The flag covers the listeners as well as the restore, so a scoped transaction opened in
		// one of them does not begin.
		TGuardValue<bool> Transacting(GIsTransacting, true);
		BeforeRedoUndoDelegate.Broadcast(TransactionContext);
		Transaction.Apply();
		UndoDelegate.Broadcast(TransactionContext, true);
	}
	if (!bCanRedo)
	{
		// Drops the whole undone tail, including entries undone by earlier calls.
		UndoBuffer.RemoveAt(UndoBuffer.Num() - UndoCount, UndoCount);
		UndoCount = 0;
	}
	UndoBufferChangedDelegate.Broadcast();
	return true;
}

bool UTransBuffer::Redo()
{
	if (!CanRedo())
	{
		RedoDelegate.Broadcast(FTransactionContext(), false);
		return false;
	}
	// The count goes down after it is used, the reverse of Undo: with 4 entries and UndoCount 1,
	// this takes index 3 and leaves 0.
	FTransaction& Transaction = UndoBuffer[UndoBuffer.Num() - UndoCount--].Get();
	UE_LOG(LogEditorTransaction, Log, TEXT("Redo %s"), *Transaction.GetTitle().ToString());
	const FTransactionContext TransactionContext = Transaction.GetContext();
	{
		TGuardValue<bool> Transacting(GIsTransacting, true);
		BeforeRedoUndoDelegate.Broadcast(TransactionContext);
		Transaction.Apply();
		RedoDelegate.Broadcast(TransactionContext, true);
	}
	UndoBufferChangedDelegate.Broadcast();
	return true;
}

const FTransaction* UTransBuffer::GetTransaction(int32 QueueIndex) const
{
	// The index counts from the oldest entry and also reaches undone ones.
	return UndoBuffer.IsValidIndex(QueueIndex) ? &UndoBuffer[QueueIndex].Get() : nullptr;
}

bool UTransBuffer::ContainsObject(const UObject* Object) const
{
	return ActiveCount > 0 && UndoBuffer.Last()->ContainsObject(Object);
}

FTransactionContext UTransBuffer::GetUndoContext(bool bCheckWhetherUndoPossible)
{
	if (bCheckWhetherUndoPossible && !CanUndo())
	{
		return FTransactionContext();
	}
	// The entry just before the undone tail is next: with 4 entries and 1 undone that is index 2.
	// When none is left the index is -1 and the context comes back empty.
	const int32 Index = UndoBuffer.Num() - UndoCount - 1;
	return UndoBuffer.IsValidIndex(Index) ? UndoBuffer[Index]->GetContext() : FTransactionContext();
}

FTransactionContext UTransBuffer::GetRedoContext()
{
	if (!CanRedo())
	{
		return FTransactionContext();
	}
	return UndoBuffer[UndoBuffer.Num() - UndoCount]->GetContext();
}

#undef LOCTEXT_NAMESPACE
