#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Misc/ITransaction.h"
#include "Misc/Change.h"

// One undoable step: the states of the objects it recorded, each taken before its first change.
// Applying it swaps every recorded state with the present one, so the same call undoes and,
// the next time, redoes.
class FTransaction : public ITransaction
{
public:
	UNREALED_API FTransaction(const TCHAR* InContext = nullptr, const FText& InTitle = FText(), bool bInFlip = false);
	UNREALED_API virtual ~FTransaction() override;
	FTransaction(const FTransaction&) = delete;
	FTransaction& operator=(const FTransaction&) = delete;

	UNREALED_API virtual bool SaveObject(UObject* Object) override;
	UNREALED_API virtual void StoreUndo(UObject* Object, TUniquePtr<FChange> UndoChange) override;
	UNREALED_API virtual void SetPrimaryObject(UObject* InObject) override;
	UNREALED_API virtual FTransactionContext GetContext() const override;
	UNREALED_API virtual bool ContainsObject(const UObject* Object) const override;

	// Tells each recorded object through PreEditUndo, restores every record (in reverse order
	// of recording for an undo, in order for a redo), then tells each object through PostEditUndo.
	UNREALED_API void Apply();

	const FText& GetTitle() const { return Title; }
	const FString& GetContextString() const { return Context; }
	UObject* GetPrimaryObject() const { return PrimaryObject; }
	int32 GetRecordCount() const { return Records.Num(); }
	// Drops the newest records without restoring them.
	UNREALED_API void RemoveRecords(int32 Count = 1);
	// Whether an object of a play-in-editor world was recorded.
	UNREALED_API bool ContainsPieObjects() const;
	// A transient transaction leaves no undo entry: nothing was recorded, or a play world was
	// touched, whose objects go away when play ends.
	bool IsTransient() const { return Records.Num() == 0 || ContainsPieObjects(); }
	// The objects recorded, in order of recording (null for those that are gone).
	UNREALED_API void GetTransactionObjects(TArray<UObject*>& OutObjects) const;
	// Bytes held by the recorded states.
	UNREALED_API SIZE_T DataSize() const;

private:
	struct FObjectRecord
	{
		FWeakObjectPtr Object;
		TArray<uint8> Data;
		TUniquePtr<FChange> CustomChange;
	};

	TArray<TUniquePtr<FObjectRecord>> Records;
	// The snapshot record of each object by address, as the engine's transaction keeps one, so
	// recording an object does not search every record. The record's weak reference decides
	// whether the address still names the object recorded.
	TMap<const UObject*, int32> ObjectMap;
	FGuid Id;
	FGuid OperationId;
	FText Title;
	FString Context;
	UObject* PrimaryObject = nullptr;
	// -1 while the next Apply undoes, +1 while it redoes.
	int32 Inc = -1;
	bool bFlip = true;
};

// The editor's undo and redo buffer.
UCLASS(Abstract, Transient)
class UTransactor : public UObject
{
	DECLARE_UOBJECT_CLASS(UTransactor, UObject)

public:
	UTransactor() = default;

	// Opens a transaction (or a nested level of the open one); returns the nesting index, 0 for
	// the outermost.
	virtual int32 Begin(const TCHAR* SessionContext, const FText& Description) = 0;
	// Closes one nesting level; returns the levels still open.
	virtual int32 End() = 0;
	// Drops what was recorded from nesting level StartIndex on, without reverting anything.
	virtual void Cancel(int32 StartIndex = 0) = 0;
	virtual void Reset(const FText& Reason) = 0;
	virtual bool CanUndo(FText* Text = nullptr) = 0;
	virtual bool CanRedo(FText* Text = nullptr) = 0;
	virtual bool Undo(bool bCanRedo = true) = 0;
	virtual bool Redo() = 0;
	virtual bool IsActive() = 0;
	virtual int32 GetQueueLength() const = 0;
	virtual const FTransaction* GetTransaction(int32 QueueIndex) const = 0;
	virtual int32 GetUndoCount() const = 0;
	virtual bool ContainsObject(const UObject* Object) const = 0;
};
