/*
 * Checks that the undo buffer drops its oldest transactions once their snapshots exceed the memory
 * budget. One actor is moved in equal steps, each in its own transaction, so the number of entries
 * kept and the position after undoing them can be worked out beforehand.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "ScopedTransaction.h"
#include "StandInEditor.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FTransBufferBudgetTest, "Platform.UnrealEd.TransBuffer.OldestTransactionsGoBeyondTheMemoryBudget", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FTransBufferBudgetTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	UTransBuffer* Buffer = Editor.GetTransBuffer();
	TestEqual(TEXT("the editor's default budget"), uint64(Buffer->MaxMemory), uint64(256) * 1024 * 1024);

	USceneComponent* Root = Editor.GetWorld()->SpawnActor<AStaticMeshActor>(FTransform::Identity)->GetRootComponent();
	auto Move = [Root](int32 Step)
	{
		FScopedTransaction Transaction(TEXT("Tests"), FText::FromString(FString::Printf(TEXT("Move %d"), Step)), nullptr);
		// Has to come before the move, so that the recorded state is the old position.
		Root->Modify();
		Root->SetWorldLocation(FVector(100.0 * Step, 0, 0));
	};
	Move(0);
	// One move is measured to express the budget in moves.
	const SIZE_T StepSize = Buffer->GetTransaction(0)->DataSize();
	TestTrue(TEXT("a move records bytes"), StepSize > 0);

	// Room for three moves: the fourth begins within the budget and is kept; from the fifth on,
	// each new move drops the oldest.
	Buffer->Initialize(3 * StepSize);
	TestEqual(TEXT("initialising empties the history"), Buffer->GetQueueLength(), 0);
	for (int32 Step = 1; Step <= 10; ++Step)
	{
		Move(Step);
		TestTrue(FString::Printf(TEXT("after move %d the history holds at most the budget and the newest move"), Step),
			Buffer->GetUndoSize() <= Buffer->MaxMemory + StepSize);
	}
	// Move 5 begins with four entries held, one over the budget, so one is dropped before it is
	// added. That repeats up to move 10 and leaves 7, 8, 9 and 10.
	TestEqual(TEXT("moves kept"), Buffer->GetQueueLength(), 4);
	TestEqual(TEXT("the oldest kept move"), Buffer->GetTransaction(0)->GetTitle().ToString(), FString(TEXT("Move 7")));
	for (int32 Undo = 0; Undo < 4; ++Undo)
	{
		TestTrue(FString::Printf(TEXT("undo %d"), Undo + 1), GEditor->UndoTransaction());
	}
	// Move 7 recorded the position left by move 6, which is 100 times 6.
	TestEqual(TEXT("the last undo gives back the state before the oldest kept move"), Root->GetComponentLocation(), FVector(600, 0, 0), 1e-9);
	TestFalse(TEXT("nothing is left to undo"), GEditor->UndoTransaction());
	TestEqual(TEXT("and nothing changed"), Root->GetComponentLocation(), FVector(600, 0, 0), 1e-9);

	// Redone transactions count again, and a new one drops the redo branch first.
	TestTrue(TEXT("redo"), GEditor->RedoTransaction());
	// The redo brought back move 7, while 8, 9 and 10 are still undone and are dropped as this
	// move begins.
	Move(11);
	TestEqual(TEXT("after a new move: the redone one and the new one"), Buffer->GetQueueLength(), 2);
	return true;
}
