/*
 * Checks where each pivot position lies on a mesh, and that moving the pivot leaves the geometry
 * in place in the world. Box positions are derived from the source geometry, while the world
 * origin depends only on the component's transform and so works without a mesh. The second test
 * takes the pivot operation through its split and residual, using the same fixture mesh, whose box
 * runs from (0, 0, 0) to (100, 50, 25).
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "NorvakOperation.h"
#include "NorvakPivot.h"
#include "NorvakTestMeshes.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPivotPointsTest, "NorvakTransform.Pivot.PointsOfTheLocalBoundingBox", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPivotPointsTest::RunTest(const FString& Parameters)
{
	// LOD 0 holds (0,0,0), (100,0,0), (0,50,0), (0,0,25).
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_PivotBox"));
	FBox Bounds(ForceInit);
	TestTrue(TEXT("bounds computed"), NorvakPivot::ComputeLocalBounds(Mesh, Bounds));
	TestTrue(TEXT("min"), Bounds.Min.Equals(FVector(0, 0, 0), 0.01));
	TestTrue(TEXT("max"), Bounds.Max.Equals(FVector(100, 50, 25), 0.01));

	struct FCase
	{
		ENorvakPivotPosition Position;
		FVector Expected;
	};
	// Each side position moves one axis to a face and leaves the other two at the middle. Left and
	// right are the low and high Y faces, front and back the low and high X faces.
	const FCase Cases[] = {
		{ENorvakPivotPosition::Center, FVector(50, 25, 12.5)},
		{ENorvakPivotPosition::Bottom, FVector(50, 25, 0)},
		{ENorvakPivotPosition::Top, FVector(50, 25, 25)},
		{ENorvakPivotPosition::Left, FVector(50, 0, 12.5)},
		{ENorvakPivotPosition::Right, FVector(50, 50, 12.5)},
		{ENorvakPivotPosition::Front, FVector(0, 25, 12.5)},
		{ENorvakPivotPosition::Back, FVector(100, 25, 12.5)},
		// Outside the enumeration (other than the world origin) gives the centre.
		{static_cast<ENorvakPivotPosition>(42), FVector(50, 25, 12.5)},
	};
	for (const FCase& Case : Cases)
	{
		// No case expects (-1, -1, -1), so a call that returned true without writing a point would
		// be caught.
		FVector Point(-1, -1, -1);
		const FString What = NorvakPivot::GetPositionName(Case.Position);
		TestTrue(What + TEXT(": computed"), NorvakPivot::ComputePivotPoint(Mesh, Case.Position, FTransform::Identity, Point));
		TestTrue(What + TEXT(": point"), Point.Equals(Case.Expected, 0.01));
	}

	// The world origin is seen from the component, whatever the mesh.
	FVector Origin;
	// The origin is carried back into the component's space: (0 - 200) / 2 = -100 on X.
	TestTrue(TEXT("world origin without a mesh"), NorvakPivot::ComputePivotPoint(nullptr, ENorvakPivotPosition::WorldOrigin, FTransform(FQuat::Identity, FVector(200, 0, 0), FVector(2, 2, 2)), Origin));
	TestTrue(TEXT("world origin point"), Origin.Equals(FVector(-100, 0, 0), 0.01));
	// Y has scale 0 and cannot be divided back from 300, so 0 is expected there instead of an
	// infinite value; X is still -100.
	TestTrue(TEXT("zero scale axis"), NorvakPivot::ComputePivotPoint(Mesh, ENorvakPivotPosition::WorldOrigin, FTransform(FQuat::Identity, FVector(200, 300, 0), FVector(2, 0, 2)), Origin));
	TestTrue(TEXT("zero scale axis gives 0"), Origin.Equals(FVector(-100, 0, 0), 0.01));

	// Without source geometry only the world origin has a point, and outputs stay untouched.
	UStaticMesh* Empty = NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("SM_PivotEmpty")));
	// One mesh has a source model with no mesh description, and the other has a description that
	// was committed without vertices. Both must count as having no geometry.
	Empty->AddSourceModel();
	UStaticMesh* NoVertices = NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("SM_PivotNoVertices")));
	NoVertices->AddSourceModel();
	NoVertices->CreateMeshDescription(0);
	NoVertices->CommitMeshDescription(0);
	// The cast gives all three entries one type; a bare nullptr would keep the list's type from
	// being deduced.
	for (UStaticMesh* Without : {Empty, NoVertices, static_cast<UStaticMesh*>(nullptr)})
	{
		FBox Untouched(FVector(1, 1, 1), FVector(2, 2, 2));
		TestFalse(TEXT("no bounds"), NorvakPivot::ComputeLocalBounds(Without, Untouched));
		TestTrue(TEXT("bounds untouched"), Untouched.Min.Equals(FVector(1, 1, 1), 0.0) && Untouched.Max.Equals(FVector(2, 2, 2), 0.0));
		FVector Point(7, 7, 7);
		TestFalse(TEXT("no bottom"), NorvakPivot::ComputePivotPoint(Without, ENorvakPivotPosition::Bottom, FTransform::Identity, Point));
		TestTrue(TEXT("point untouched"), Point.Equals(FVector(7, 7, 7), 0.0));
		// This call writes to Point, so it has to come after the check that the failed call left
		// it alone.
		TestTrue(TEXT("world origin still"), NorvakPivot::ComputePivotPoint(Without, ENorvakPivotPosition::WorldOrigin, FTransform::Identity, Point));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakPivotNamesTest, "NorvakTransform.Pivot.PositionNamesAndOperation", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakPivotNamesTest::RunTest(const FString& Parameters)
{
	// Indexed by the enumeration's value. Values 8 and 9 lie past the last named position and must
	// fall back to a name instead of reading out of range.
	const TCHAR* Names[] = {TEXT("center"), TEXT("bottom"), TEXT("top"), TEXT("left"), TEXT("right"), TEXT("front"), TEXT("back"), TEXT("world origin"), TEXT("unknown"), TEXT("unknown")};
	for (int32 Value = 0; Value < 10; ++Value)
	{
		TestEqual(FString::Printf(TEXT("name of %d"), Value), FString(NorvakPivot::GetPositionName(static_cast<ENorvakPivotPosition>(Value))), FString(Names[Value]));
	}

	const FNorvakOperation Op = FNorvakOperation::SetPivot(ENorvakPivotPosition::Bottom);
	TestFalse(TEXT("pivot gathers under any parent"), Op.bSkipUnrepresentableParent);
	TestEqual(TEXT("transaction"), Op.TransactionText.ToString(), FString(TEXT("Set Pivot")));
	TestEqual(TEXT("transaction key"), FTextInspector::GetKey(Op.TransactionText).Get(FString()), FString(TEXT("NorvakPivotTransaction")));
	TestEqual(TEXT("summary"), Op.FormatSummary(2), FString(TEXT("Pivot moved to bottom on 2 mesh(es)")));
	// A copy keeps the captured position.
	const FNorvakOperation Copy = Op;
	// The summary is built from the position given to SetPivot, so a copied operation has to carry
	// that position along.
	TestEqual(TEXT("copied summary"), Copy.FormatSummary(1), FString(TEXT("Pivot moved to bottom on 1 mesh(es)")));

	// Split and residual together map every local point where the world transform did.
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_PivotSplit"));
	FNorvakItem Item;
	Item.Mesh = Mesh;
	Item.WorldTransform = FTransform(FRotator(0, 90, 0), FVector(400, -100, 30), FVector(1, 2, 3));
	FTransform Bake = FTransform::Identity;
	TestTrue(TEXT("split"), Op.SplitTransform(Item, Bake));
	// Zero tolerance, since a pivot bake should not touch rotation or scale at all.
	TestTrue(TEXT("pure translation"), Bake.GetRotation().Equals(FQuat::Identity, 0.0) && Bake.GetScale3D().Equals(FVector::OneVector, 0.0));
	// Moving every vertex by (-50, -25, 0) brings the bottom point (50, 25, 0) to the mesh's
	// origin.
	TestTrue(TEXT("by minus the bottom point"), Bake.GetTranslation().Equals(FVector(-50, -25, 0), 1e-9));
	const FTransform Residual = Op.ResidualTransform(Item, Bake);
	const FVector Local(100, 0, 0);
	// The point (100, 0, 0) is baked to (50, -25, 0). The residual sits at (350, -50, 30), where
	// the old bottom point was in the world, and takes the baked point to (400, 0, 30), the same
	// place as the original transform.
	TestTrue(TEXT("nothing moves"), Residual.TransformPosition(Bake.TransformPosition(Local)).Equals(Item.WorldTransform.TransformPosition(Local), 1e-6));
	TestTrue(TEXT("rotation and scale kept"), Residual.GetRotation().Equals(Item.WorldTransform.GetRotation(), 0.0) && Residual.GetScale3D().Equals(Item.WorldTransform.GetScale3D(), 0.0));
	return true;
}
