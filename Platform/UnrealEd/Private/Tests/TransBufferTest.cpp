/*
 * Checks the editor's undo buffer from outside: objects are modified inside scoped transactions,
 * undone and redone, then compared with their earlier states. Each test builds its own
 * FStandInEditor, so queue lengths count from an empty history. Changes follow one path: a scope
 * opens the transaction, Modify records the object before the change, and the end of the scope
 * turns the records into a queue entry that Undo and Redo swap with the live state. The last test
 * drives an FTransaction directly, without the buffer. Steps within a test build on each other, so
 * inserting a transaction shifts the counts and positions expected later.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "ScopedTransaction.h"
#include "Serialization/MemoryWriter.h"
#include "StandInEditor.h"

namespace
{
	// Serialises the object into a fresh array through an archive marked as transacting, so two
	// calls can be compared with == to show whether any serialised byte differs.
	TArray<uint8> StateOf(UObject* Object)
	{
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Writer.SetIsTransacting(true);
		Object->Serialize(Writer);
		return Bytes;
	}

	// Turns each undo and redo broadcast into one line of text, in order of arrival. The bound
	// lambdas keep a raw pointer to this log, so it must stay at its address while the buffer can
	// still broadcast.
	struct FEventLog
	{
		TArray<FString> Lines;

		void Bind(UTransBuffer* Buffer)
		{
			Buffer->OnUndo().AddLambda([this](const FTransactionContext& Context, bool bSucceeded)
			{
				// An empty context leaves two adjacent spaces, as in "undo  failed"; the expected
				// strings rely on that.
				Lines.Add(FString::Printf(TEXT("undo %s %s"), *Context.Context, bSucceeded ? TEXT("ok") : TEXT("failed")));
			});
			Buffer->OnRedo().AddLambda([this](const FTransactionContext& Context, bool bSucceeded)
			{
				Lines.Add(FString::Printf(TEXT("redo %s %s"), *Context.Context, bSucceeded ? TEXT("ok") : TEXT("failed")));
			});
		}
	};

	// Makes one queue entry per call, because the scope closes on return. Modify has to come
	// before the move: the snapshot is the state that undo brings back, so taken afterwards it
	// would hold the new location.
	void MoveInTransaction(USceneComponent* Component, const FVector& Location, const TCHAR* Context = TEXT("Tests"))
	{
		FScopedTransaction Transaction(Context, FText::FromString(TEXT("Move")), nullptr);
		Component->Modify();
		Component->SetWorldLocation(Location);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransBufferUndoRedoTest, "Platform.UnrealEd.TransBuffer.UndoAndRedoSwapRecordedStates", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransBufferUndoRedoTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	FEventLog Events;
	Events.Bind(Buffer);

	// The yaw of 90 and the scale of 2 make the child's relative transform differ from its world
	// offset. The offset (-100, 300, 0) becomes (150, 50, 0) in the parent's space, so moving the
	// parent to X = 900 should carry the child to (800, 300, 0).
	AStaticMeshActor* Parent = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2)));
	AStaticMeshActor* Child = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform(FVector(0, 300, 0)));
	Child->AttachToActor(Parent, FAttachmentTransformRules::KeepWorldTransform);
	USceneComponent* Root = Parent->GetRootComponent();
	// Taken after the attachment, which happens outside any transaction, so undo is compared with
	// the attached state.
	const TArray<uint8> Before = StateOf(Root);
	const FVector ChildBefore = Child->GetActorLocation();

	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Two moves")), nullptr);
		TestNotNull(TEXT("GUndo while open"), GUndo);
		Root->Modify();
		Root->SetWorldLocation(FVector(500, 0, 0));
		// A second Modify in the same transaction keeps the first snapshot.
		Root->Modify();
		Root->SetWorldLocation(FVector(900, 0, 0));
	}
	TestNull(TEXT("GUndo after the end"), GUndo);
	const TArray<uint8> After = StateOf(Root);
	const FVector ChildAfter = Child->GetActorLocation();
	TestEqual(TEXT("one entry"), Buffer->GetQueueLength(), 1);
	TestEqual(TEXT("title"), Buffer->GetTransaction(0)->GetTitle().ToString(), FString(TEXT("Two moves")));

	TestTrue(TEXT("undo"), GEditor->UndoTransaction());
	// Had the second Modify replaced the snapshot, undo would stop at X = 500 instead of returning
	// to 100.
	TestTrue(TEXT("state before the transaction, bit for bit"), StateOf(Root) == Before);
	// The child was never recorded; its cached world transform follows the restored parent.
	TestTrue(TEXT("unrecorded child follows"), Child->GetActorLocation().Equals(ChildBefore, 1e-9));
	// The undo left the record holding the state it replaced, so the same record now supplies the
	// state compared with After.
	TestTrue(TEXT("redo"), GEditor->RedoTransaction());
	TestTrue(TEXT("state after the transaction, bit for bit"), StateOf(Root) == After);
	TestTrue(TEXT("child follows on redo"), Child->GetActorLocation().Equals(ChildAfter, 1e-9));

	// The only entry has just been redone, so no undone entry remains. The call must return false,
	// yet it still broadcasts a failed redo.
	TestFalse(TEXT("redo with nothing to redo"), GEditor->RedoTransaction());
	TestTrue(TEXT("undo again"), GEditor->UndoTransaction());
	TestFalse(TEXT("undo with nothing to undo"), GEditor->UndoTransaction());
	TestTrue(TEXT("failed undo changed nothing"), StateOf(Root) == Before);

	// One line for each of the five calls above, failures included. The failed ones carry an empty
	// context, hence the double spaces.
	const TArray<FString> Expected = {TEXT("undo Tests ok"), TEXT("redo Tests ok"), TEXT("redo  failed"), TEXT("undo Tests ok"), TEXT("undo  failed")};
	TestEqual(TEXT("events"), FString::Join(Events.Lines, TEXT("|")), FString::Join(Expected, TEXT("|")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransBufferEntriesTest, "Platform.UnrealEd.TransBuffer.EntriesFollowTheEditorRules", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransBufferEntriesTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	AStaticMeshActor* Actor = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform(FVector(0, 0, 0)));
	USceneComponent* Root = Actor->GetRootComponent();

	// Nothing recorded: no entry.
	{
		// The scope closes without a Modify, so the transaction has no records and counts as
		// transient.
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Empty")), nullptr);
	}
	TestEqual(TEXT("empty transaction leaves no entry"), Buffer->GetQueueLength(), 0);

	// Nested levels make one entry.
	{
		FScopedTransaction Outer(TEXT("Tests"), FText::FromString(TEXT("Outer")), nullptr);
		{
			FScopedTransaction Inner(TEXT("Other"), FText::FromString(TEXT("Inner")), nullptr);
			Root->Modify();
			Root->SetWorldLocation(FVector(1, 0, 0));
			// Read inside both scopes, before the inner destructor closes its level.
			TestEqual(TEXT("nesting depth"), Buffer->ActiveCount, 2);
		}
		TestNotNull(TEXT("still open after the inner end"), GUndo);
	}
	TestEqual(TEXT("nested: one entry"), Buffer->GetQueueLength(), 1);
	TestEqual(TEXT("outer context wins"), Buffer->GetTransaction(0)->GetContextString(), FString(TEXT("Tests")));

	// Cancel drops the record and reverts nothing.
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Cancelled")), nullptr);
		Root->Modify();
		Root->SetWorldLocation(FVector(2, 0, 0));
		Transaction.Cancel();
		// The second call has no level left to drop and must not disturb the buffer; the
		// destructor then also runs on a cancelled scope.
		Transaction.Cancel();
		TestNull(TEXT("no transaction after cancel"), GUndo);
	}
	// The one entry is still the nested transaction from above.
	TestEqual(TEXT("cancel leaves no entry"), Buffer->GetQueueLength(), 1);
	TestEqual(TEXT("cancel reverts nothing"), Actor->GetActorLocation(), FVector(2, 0, 0));

	// Undo after undo walks back; a new transaction drops the redo branch.
	MoveInTransaction(Root, FVector(3, 0, 0));
	MoveInTransaction(Root, FVector(4, 0, 0));
	// The nested entry plus the two moves. The cancelled move to X = 2 has no entry, but it is the
	// state that the move to 3 recorded as its starting point.
	TestEqual(TEXT("three entries"), Buffer->GetQueueLength(), 3);
	// Goes from X = 4 back to 3; the next undo goes from 3 to 2.
	GEditor->UndoTransaction();
	GEditor->UndoTransaction();
	TestEqual(TEXT("two undos"), Actor->GetActorLocation(), FVector(2, 0, 0));
	TestTrue(TEXT("redo possible"), Buffer->CanRedo());
	MoveInTransaction(Root, FVector(5, 0, 0));
	TestFalse(TEXT("redo branch dropped"), Buffer->CanRedo());
	// Three entries, less the two undone ones dropped when the new transaction began, plus the new
	// one, gives two.
	TestEqual(TEXT("entries after the new transaction"), Buffer->GetQueueLength(), 2);
	GEditor->UndoTransaction();
	TestEqual(TEXT("undo of the new transaction"), Actor->GetActorLocation(), FVector(2, 0, 0));
	return true;
}

// One transaction records two actors, and one of them is destroyed before the undo. The dead
// record must neither fail the undo nor keep the other actor from being restored.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransBufferDeadObjectTest, "Platform.UnrealEd.TransBuffer.UndoSkipsObjectsThatAreGone", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransBufferDeadObjectTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	AStaticMeshActor* Kept = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform(FVector(0, 0, 0)));
	AStaticMeshActor* Gone = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform(FVector(0, 0, 0)));
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Move both")), nullptr);
		for (AStaticMeshActor* Actor : {Kept, Gone})
		{
			Actor->GetRootComponent()->Modify();
			Actor->GetRootComponent()->SetWorldLocation(FVector(7, 0, 0));
		}
	}
	// Done outside any transaction, so it adds no entry and the next undo applies to the move.
	// Records hold their objects weakly, so the collection can leave this one without its object.
	Gone->Destroy();
	CollectGarbage();
	TestTrue(TEXT("undo succeeds"), GEditor->UndoTransaction());
	TestEqual(TEXT("the live object is restored"), Kept->GetActorLocation(), FVector(0, 0, 0));
	return true;
}

// Records the undo notifications it gets, with its value and GIsTransacting at that moment.
class UUndoWatchedObject : public UObject
{
	DECLARE_UOBJECT_CLASS(UUndoWatchedObject, UObject)

public:
	virtual void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		// Value must be serialised for a snapshot to carry it. Calls is left out, so an undo does
		// not rewind the log of its own notifications.
		Ar << Value;
	}
	virtual void PreEditChange(FProperty* PropertyAboutToChange) override
	{
		// Runs before the restore, so Value is still the state about to be replaced.
		Calls.Add(FString::Printf(TEXT("pre-edit-change %d%s"), Value, GIsTransacting ? TEXT(" transacting") : TEXT("")));
	}
	virtual void PostEditChange() override
	{
		Super::PostEditChange();
		Calls.Add(FString::Printf(TEXT("post-edit-change %d%s"), Value, GIsTransacting ? TEXT(" transacting") : TEXT("")));
	}

	int32 Value = 0;
	TArray<FString> Calls;
};
IMPLEMENT_UOBJECT_CLASS(UUndoWatchedObject)

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransBufferEngineSemanticsTest, "Platform.UnrealEd.TransBuffer.UndoNotifiesNestedCancelAndPlayWorlds", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransBufferEngineSemanticsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	// RF_Transactional is what lets Modify record the object; without it the transactions below
	// would have nothing to restore.
	UUndoWatchedObject* Watched = NewObject<UUndoWatchedObject>(CreatePackage(TEXT("/Game/StandInTests/Watched")), TEXT("Watched"), RF_Transactional);

	// Undo tells every restored object before (PreEditUndo, by default PreEditChange) and after
	// (PostEditUndo, by default PostEditChange); GIsTransacting holds while the events fire.
	TArray<uint8> TransactingInEvents;
	// The lambdas refer to a local array, so no undo or redo may broadcast on this buffer once the
	// test has returned.
	Buffer->OnUndo().AddLambda([&TransactingInEvents](const FTransactionContext&, bool) { TransactingInEvents.Add(GIsTransacting ? 1 : 0); });
	Buffer->OnRedo().AddLambda([&TransactingInEvents](const FTransactionContext&, bool) { TransactingInEvents.Add(GIsTransacting ? 1 : 0); });
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Set")), nullptr);
		Watched->Modify();
		Watched->Value = 5;
	}
	TestTrue(TEXT("undo"), Buffer->Undo());
	TestEqual(TEXT("restored"), Watched->Value, 0);
	// Undoing 0 to 5 logs 5 before the restore and 0 after it. The check comes before the redo,
	// which would append further calls.
	TestEqual(TEXT("told before and after"), Watched->Calls, TArray<FString>({FString(TEXT("pre-edit-change 5 transacting")), FString(TEXT("post-edit-change 0 transacting"))}));
	TestTrue(TEXT("redo"), Buffer->Redo());
	// One element from the undo and one from the redo, each 1 because the flag was set.
	TestEqual(TEXT("events fire while transacting"), TransactingInEvents, TArray<uint8>({1, 1}));
	TestFalse(TEXT("not transacting afterwards"), GIsTransacting);

	// Cancelling a nested transaction cancels the one around it, reverting nothing.
	const int32 QueueBefore = Buffer->GetQueueLength();
	{
		FScopedTransaction Outer(TEXT("Tests"), FText::FromString(TEXT("Outer")), nullptr);
		Watched->Modify();
		Watched->Value = 7;
		// Opened after the outer level has already recorded Watched, so cancelling it must discard
		// a record made before it began.
		FScopedTransaction Inner(TEXT("Tests"), FText::FromString(TEXT("Inner")), nullptr);
		Inner.Cancel();
		TestFalse(TEXT("the outer transaction is gone too"), Buffer->IsActive());
	}
	TestEqual(TEXT("nothing recorded"), Buffer->GetQueueLength(), QueueBefore);
	TestEqual(TEXT("nothing reverted"), Watched->Value, 7);

	// A cancelled transaction gives back the redo branch it ended.
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Set")), nullptr);
		Watched->Modify();
		Watched->Value = 9;
	}
	TestTrue(TEXT("undo before a cancelled one"), Buffer->Undo());
	{
		FScopedTransaction Cancelled(TEXT("Tests"), FText::FromString(TEXT("Nothing")), nullptr);
		// GetUndoCount gives the number of undone entries, so zero means that nothing can be
		// redone while this scope is open.
		TestFalse(TEXT("a new transaction ends the redo branch"), Buffer->GetUndoCount() > 0);
		Cancelled.Cancel();
	}
	// The conditions run left to right: the branch must be back before Redo is called, and Value
	// is read only after it. The undo had set Value to 7, so 9 shows that the original entry was
	// applied.
	TestTrue(TEXT("redo after the cancelled one"), Buffer->CanRedo() && Buffer->Redo() && Watched->Value == 9);

	// A transaction that records an object of a play world leaves no undo entry.
	UWorld* PlayWorld = UWorld::CreateWorld(EWorldType::PIE, false);
	AStaticMeshActor* Played = PlayWorld->SpawnActor<AStaticMeshActor>(FTransform::Identity);
	const int32 QueueBeforePlay = Buffer->GetQueueLength();
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Move")), nullptr);
		// Watched lies outside the play world, yet its record goes too: a single play-world object
		// makes the whole transaction transient.
		Watched->Modify();
		Played->GetRootComponent()->Modify();
		Played->GetRootComponent()->SetWorldLocation(FVector(100, 0, 0));
	}
	TestEqual(TEXT("play-world transaction dropped"), Buffer->GetQueueLength(), QueueBeforePlay);
	PlayWorld->DestroyWorld(false);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransactionObjectMapTest, "Platform.UnrealEd.TransBuffer.EachObjectIsRecordedOncePerTransaction", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransactionObjectMapTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UPackage* Package = CreatePackage(TEXT("/Game/StandInTests/Recorded"));
	UUndoWatchedObject* First = NewObject<UUndoWatchedObject>(Package, TEXT("First"), RF_Transactional);
	UUndoWatchedObject* Second = NewObject<UUndoWatchedObject>(Package, TEXT("Second"), RF_Transactional);
	// Built directly, so SaveObject can be called without Modify or an open scope.
	FTransaction Transaction(TEXT("Tests"), FText::FromString(TEXT("Record")), true);
	Transaction.SaveObject(First);
	Transaction.SaveObject(First);
	Transaction.SaveObject(Second);
	TestEqual(TEXT("a second save of one object records nothing"), Transaction.GetRecordCount(), 2);
	TestTrue(TEXT("both are in the transaction"), Transaction.ContainsObject(First) && Transaction.ContainsObject(Second));

	// Dropped records no longer hold their object, so saving it records it again.
	Transaction.RemoveRecords(1);
	// RemoveRecords takes the newest record, which is Second's; First was saved earlier and stays.
	TestTrue(TEXT("the dropped object is out, the other in"), !Transaction.ContainsObject(Second) && Transaction.ContainsObject(First));
	Transaction.SaveObject(Second);
	TestEqual(TEXT("saved again after the drop"), Transaction.GetRecordCount(), 2);

	// An object made where a recorded one was destroyed is a different object.
	Second->MarkAsGarbage();
	// Collection frees the object, so a later allocation may reuse its address. The map in the
	// transaction is keyed by address, and the record's weak reference has to tell the two objects
	// apart.
	CollectGarbage();
	UUndoWatchedObject* Successor = NewObject<UUndoWatchedObject>(Package, TEXT("Successor"), RF_Transactional);
	TestFalse(TEXT("a successor is not in the transaction"), Transaction.ContainsObject(Successor));
	Transaction.SaveObject(Successor);
	// First, the record of the destroyed Second, and Successor make three; a record whose object
	// is gone still counts.
	TestEqual(TEXT("and is recorded when saved"), Transaction.GetRecordCount(), 3);
	return true;
}
