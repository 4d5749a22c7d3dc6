#include "Misc/AutomationTest.h"
#include "NorvakTestMeshes.h"
#include "NorvakTransformLog.h"
#include "NorvakTransformOp.h"

// The rebuild list on its own: undo and redo of a run call RebuildMeshesAfterUndo, which must
// rebuild each live mesh of the latest run once and forget meshes that are gone.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakUndoTrackingTest, "NorvakTransform.UndoTracking.RebuildsMeshesOfTheLatestRun", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakUndoTrackingTest::RunTest(const FString& Parameters)
{
	FNorvakTransformOptions Options;
	Options.bRebuildMesh = false;
	Options.bBakeSimpleCollision = true;
	Options.bBakeSockets = true;
	const FTransform Scale2(FQuat::Identity, FVector(0, 0, 0), FVector(2, 2, 2));

	FNorvakTransformOp::BeginUndoTrackedBatch();
	UStaticMesh* Earlier = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_EarlierRun"));
	FNorvakTransformStats Stats;
	FNorvakTransformOp::BakeIntoMesh(Earlier, Scale2, Options, Stats);

	// A new run forgets the earlier one.
	FNorvakTransformOp::BeginUndoTrackedBatch();
	UStaticMesh* First = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_First"));
	UStaticMesh* Second = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Second"));
	FNorvakTransformOp::BakeIntoMesh(First, Scale2, Options, Stats);
	FNorvakTransformOp::BakeIntoMesh(Second, Scale2, Options, Stats);
	FNorvakTransformOp::BakeIntoMesh(First, Scale2, Options, Stats);
	{
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		FNorvakTransformOp::RebuildMeshesAfterUndo();
		TestEqual(TEXT("each mesh once"), Log.Count(TEXT("Undo/redo: rebuilt 2 mesh(es)")), 1);
		TestEqual(TEXT("one line"), Log.Lines.Num(), 1);
		TestTrue(TEXT("at Log verbosity"), Log.Verbosities.Num() == 1 && Log.Verbosities[0] == ELogVerbosity::Log);
	}
	// The rebuild is the post-edit-change notification, which builds render data.
	TestNotNull(TEXT("first rebuilt"), First->GetRenderData());
	TestNotNull(TEXT("second rebuilt"), Second->GetRenderData());
	TestNull(TEXT("earlier run not rebuilt"), Earlier->GetRenderData());

	// The list survives a rebuild; a mesh that is gone is dropped and not counted.
	Second->MarkAsGarbage();
	{
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		FNorvakTransformOp::RebuildMeshesAfterUndo();
		TestEqual(TEXT("dead mesh not counted"), Log.Count(TEXT("Undo/redo: rebuilt 1 mesh(es)")), 1);
	}
	First->MarkAsGarbage();
	{
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		FNorvakTransformOp::RebuildMeshesAfterUndo();
		TestEqual(TEXT("nothing alive, nothing logged"), Log.Lines.Num(), 0);
	}

	// A refused bake never joins the list.
	FNorvakTransformOp::BeginUndoTrackedBatch();
	UStaticMesh* Refused = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_RefusedRun"));
	AddExpectedError(TEXT("bake cancelled"), EAutomationExpectedErrorFlags::Contains, 1);
	FNorvakTransformOp::BakeIntoMesh(Refused, FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(0, 1, 1)), Options, Stats);
	{
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		FNorvakTransformOp::RebuildMeshesAfterUndo();
		TestEqual(TEXT("refused mesh not tracked"), Log.Lines.Num(), 0);
	}
	return true;
}
