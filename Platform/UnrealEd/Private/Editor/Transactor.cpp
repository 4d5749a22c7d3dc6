/*
 * Records objects before they change and puts them back on undo or redo. SaveObject stores an
 * object's serialized state, while StoreUndo stores a change object that knows how to revert
 * itself. Apply walks the records in the direction given by Inc, swaps each stored state with the
 * current one if bFlip is set, and then reverses Inc. The same transaction can therefore serve
 * undo and redo in turn.
 */
#include "Editor/Transactor.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

IMPLEMENT_ABSTRACT_UOBJECT_CLASS(UTransactor)

namespace
{
	// Measures what an object writes, so a snapshot is allocated once at its final size: growing
	// the buffer while writing would briefly hold a large mesh's geometry about twice over.
	class FSnapshotSizeArchive : public FArchive
	{
	public:
		FSnapshotSizeArchive()
		{
			// These flags have to match those of the writer in SnapshotObject, because an object
			// may serialize differently when saving or transacting and the measured size would be
			// off.
			ArIsSaving = true;
			ArIsTransacting = true;
		}
		virtual void Serialize(void*, int64 Length) override { Size += Length; }
		int64 Size = 0;
	};

	void SnapshotObject(UObject* Object, TArray<uint8>& OutData)
	{
		FSnapshotSizeArchive SizeArchive;
		Object->Serialize(SizeArchive);
		// Empties the array and reserves the measured size in one step.
		OutData.Empty(static_cast<int32>(SizeArchive.Size));
		FMemoryWriter Writer(OutData);
		Writer.SetIsTransacting(true);
		Object->Serialize(Writer);
	}

	void RestoreObject(UObject* Object, const TArray<uint8>& Data)
	{
		FMemoryReader Reader(Data);
		Reader.SetIsTransacting(true);
		Object->Serialize(Reader);
	}
}

FTransaction::FTransaction(const TCHAR* InContext, const FText& InTitle, bool bInFlip)
	: Id(FGuid::NewGuid())
	, OperationId(FGuid::NewGuid())
	, Title(InTitle)
	, Context(InContext ? InContext : TEXT(""))
	, bFlip(bInFlip)
{
}

FTransaction::~FTransaction() = default;

bool FTransaction::SaveObject(UObject* Object)
{
	if (!Object)
	{
		return false;
	}
	// Only the first save of an object counts. If it changes three times in one transaction, undo
	// goes back to the state before the first change.
	if (!ContainsObject(Object))
	{
		TUniquePtr<FObjectRecord> Record(new FObjectRecord());
		Record->Object = Object;
		SnapshotObject(Object, Record->Data);
		ObjectMap.Add(Object, Records.Add(MoveTemp(Record)));
	}
	return true;
}

void FTransaction::StoreUndo(UObject* Object, TUniquePtr<FChange> UndoChange)
{
	if (!Object || !UndoChange)
	{
		return;
	}
	TUniquePtr<FObjectRecord> Record(new FObjectRecord());
	Record->Object = Object;
	Record->CustomChange = MoveTemp(UndoChange);
	// The record is not entered in ObjectMap, so a later SaveObject still takes a snapshot of the
	// same object.
	Records.Add(MoveTemp(Record));
}

void FTransaction::SetPrimaryObject(UObject* InObject)
{
	if (!PrimaryObject)
	{
		PrimaryObject = InObject;
	}
}

FTransactionContext FTransaction::GetContext() const
{
	return FTransactionContext(Id, OperationId, Title, *Context, PrimaryObject);
}

bool FTransaction::ContainsObject(const UObject* Object) const
{
	const int32* RecordIndex = Object ? ObjectMap.Find(Object) : nullptr;
	// The record's weak pointer is compared as well, so an entry whose object is gone does not
	// count as a match.
	return RecordIndex && Records[*RecordIndex]->Object.Get(true) == Object;
}

void FTransaction::Apply()
{
	const int32 Num = Records.Num();
	// With three records, Inc of -1 visits 2, 1, 0 and Inc of 1 visits 0, 1, 2. Going backwards
	// undoes the latest change first.
	const int32 Start = Inc == 1 ? 0 : Num - 1;
	const int32 End = Inc == 1 ? Num : -1;
	// An object deleted since it was recorded has nothing left to restore.
	TArray<UObject*> Restored;
	for (int32 Index = Start; Index != End; Index += Inc)
	{
		if (UObject* Object = Records[Index]->Object.Get(true))
		{
			// An object can have several records, yet gets one PreEditUndo and one PostEditUndo.
			Restored.AddUnique(Object);
		}
	}
	for (UObject* Object : Restored)
	{
		Object->PreEditUndo();
	}
	for (int32 Index = Start; Index != End; Index += Inc)
	{
		FObjectRecord& Record = *Records[Index];
		UObject* Object = Record.Object.Get(true);
		if (!Object)
		{
			continue;
		}
		if (Record.CustomChange)
		{
			// Execute returns the opposite change, which takes the record's place for the next
			// Apply.
			Record.CustomChange = Record.CustomChange->Execute(Object);
		}
		else
		{
			TArray<uint8> Current;
			if (bFlip)
			{
				// The current state has to be taken before the restore overwrites it. It becomes
				// the record's data, so the next Apply brings it back.
				SnapshotObject(Object, Current);
			}
			RestoreObject(Object, Record.Data);
			if (bFlip)
			{
				Record.Data = MoveTemp(Current);
			}
		}
	}
	// Only once every record is back, so each object sees the others restored too.
	for (UObject* Object : Restored)
	{
		Object->PostEditUndo();
	}
	Inc = -Inc;
}

bool FTransaction::ContainsPieObjects() const
{
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		const UObject* Object = Record->Object.Get(true);
		const UPackage* Package = Object ? Object->GetOutermost() : nullptr;
		if (Package && Package->HasAnyPackageFlags(PKG_PlayInEditor))
		{
			return true;
		}
	}
	return false;
}

void FTransaction::RemoveRecords(int32 Count)
{
	// A count above the number of records removes them all; zero or less changes nothing.
	const int32 ToRemove = FMath::Min(Count, Records.Num());
	if (ToRemove > 0)
	{
		Records.RemoveAt(Records.Num() - ToRemove, ToRemove);
		// The map may still name removed records, so it is rebuilt from the ones left. Custom
		// changes stay out of it, as in StoreUndo.
		ObjectMap.Reset();
		for (int32 Index = 0; Index < Records.Num(); ++Index)
		{
			const FObjectRecord& Record = *Records[Index];
			if (UObject* Object = Record.CustomChange ? nullptr : Record.Object.Get(true))
			{
				ObjectMap.Add(Object, Index);
			}
		}
	}
}

void FTransaction::GetTransactionObjects(TArray<UObject*>& OutObjects) const
{
	OutObjects.Reset();
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		// The list can hold null for a deleted object, and the same object more than once.
		OutObjects.Add(Record->Object.Get(true));
	}
}

SIZE_T FTransaction::DataSize() const
{
	SIZE_T Size = 0;
	for (const TUniquePtr<FObjectRecord>& Record : Records)
	{
		// Only snapshot bytes are counted, so a custom change adds nothing to the size the undo
		// budget is compared with.
		Size += SIZE_T(Record->Data.Num());
	}
	return Size;
}
