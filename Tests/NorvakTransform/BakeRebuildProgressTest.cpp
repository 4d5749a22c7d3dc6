#include "Misc/AutomationTest.h"
#include "CoreGlobals.h"
#include "Misc/FeedbackContext.h"
#include "Misc/SlowTask.h"
#include "NorvakTransformOp.h"
#include "Tests/NorvakTestMeshes.h"
#include "UObject/ClassRegistration.h"

// A mesh subclass watches the bake from inside: the engine would need its header tool for that,
// so this lives with the stand-in's tests rather than in the plug-in's own.
namespace
{
	constexpr float Tolerance = 0.01f;

	FVector ToDouble(const FVector3f& V)
	{
		return FVector(V.X, V.Y, V.Z);
	}

	FNorvakTransformOptions GeometryOnly()
	{
		FNorvakTransformOptions Options;
		Options.bRebuildMesh = false;
		Options.bBakeSimpleCollision = false;
		Options.bBakeSockets = false;
		return Options;
	}

	// Notes the progress task that is open when the bake notifies the mesh, and whether the
	// build ran before that.
	class UNorvakWatchedMesh : public UStaticMesh
	{
		DECLARE_UOBJECT_CLASS(UNorvakWatchedMesh, UStaticMesh)

	public:
		virtual void PostEditChange() override
		{
			++NumNotified;
			bBuiltBeforeNotified = GetRenderData() != nullptr;
			const FSlowTask* Innermost = nullptr;
			for (const FSlowTask* Task : GWarn->GetScopeStack())
			{
				Innermost = Task;
			}
			if (Innermost)
			{
				TaskMessage = Innermost->DefaultMessage.ToString();
				TaskWork = Innermost->TotalAmountOfWork;
				DialogThreshold = Innermost->OpenDialogThreshold.Get(-1.0f);
			}
			Super::PostEditChange();
		}

		int32 NumNotified = 0;
		bool bBuiltBeforeNotified = false;
		FString TaskMessage;
		float TaskWork = 0.0f;
		float DialogThreshold = -1.0f;
	};
}
IMPLEMENT_UOBJECT_CLASS(UNorvakWatchedMesh)

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeRebuildProgressTest, "NorvakTransform.Bake.RebuildRunsUnderADelayedProgressDialog", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeRebuildProgressTest::RunTest(const FString& Parameters)
{
	const FTransform Scale10(FQuat::Identity, FVector(0, 0, 0), FVector(10, 10, 10));
	for (const bool bRebuildMesh : { false, true })
	{
		UNorvakWatchedMesh* Mesh = NewObject<UNorvakWatchedMesh>(CreatePackage(*FString::Printf(TEXT("/Game/NorvakTests/SM_Watched%d"), bRebuildMesh ? 1 : 0)), TEXT("SM_Watched"), RF_Public | RF_Standalone | RF_Transactional);
		Mesh->AddSourceModel();
		NorvakTestMeshes::BuildTetra(*Mesh->CreateMeshDescription(0));
		Mesh->CommitMeshDescription(0);
		FNorvakTransformOptions Options = GeometryOnly();
		Options.bRebuildMesh = bRebuildMesh;
		FNorvakTransformStats Stats;
		const FString Label = bRebuildMesh ? TEXT("rebuild") : TEXT("no rebuild");
		TestTrue(Label + TEXT(": baked"), FNorvakTransformOp::BakeIntoMesh(Mesh, Scale10, Options, Stats));
		TestNearlyEqual(Label + TEXT(": geometry committed"), ToDouble(Mesh->GetMeshDescription(0)->GetVertexPositions()[FVertexID(1)]), FVector(1000, 0, 0), Tolerance);
		if (!bRebuildMesh)
		{
			TestEqual(TEXT("no rebuild: not notified"), Mesh->NumNotified, 0);
			TestNull(TEXT("no rebuild: not built"), Mesh->GetRenderData());
			continue;
		}
		TestEqual(TEXT("notified once"), Mesh->NumNotified, 1);
		TestTrue(TEXT("built before the notification"), Mesh->bBuiltBeforeNotified);
		// The mesh's short name, not its path.
		TestEqual(TEXT("progress text"), Mesh->TaskMessage, FString(TEXT("Norvak: building SM_Watched")));
		TestEqual(TEXT("one unit of work"), Mesh->TaskWork, 1.0f);
		// A quick build must not flash a dialog.
		TestEqual(TEXT("dialog delayed by half a second"), Mesh->DialogThreshold, 0.5f);
		TestNearlyEqual(TEXT("render bounds follow the geometry"), Mesh->GetBoundingBox().Max, FVector(1000, 500, 250), Tolerance);
	}
	return true;
}

