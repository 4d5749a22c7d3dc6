/*
 * Checks the default state of the record types, the rotation-and-scale bake operation, and how a
 * selection is sorted into groups that can share one baked mesh. Each test builds items in memory
 * with its own helpers, hands them to the operation or to the grouping, and compares what comes
 * back; no level or saved asset is involved. Groups refer to items by their index in the array
 * passed in, so the expected indices follow the order in which a test lists its items. The last
 * test runs the grouping against a plain pairwise version on random data.
 */
#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Misc/AutomationTest.h"
#include "NorvakGrouping.h"
#include "NorvakOperation.h"
#include "NorvakRunResult.h"
#include "NorvakTransformOptions.h"

#include <limits>
#include <random>

namespace
{
	constexpr EAutomationTestFlags NorvakTestFlags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The parameter order differs from FTransform's constructor, which takes rotation, location
	// and scale. Rotation comes last here so that most callers can leave it out.
	FNorvakItem MakeItem(UStaticMesh* Mesh, const FVector& Location, const FVector& Scale, const FQuat& Rotation = FQuat::Identity)
	{
		FNorvakItem Item;
		Item.Mesh = Mesh;
		Item.WorldTransform = FTransform(Rotation, Location, Scale);
		return Item;
	}

	// A braced list cannot stand on the right of ==, so this gives the expected indices a type
	// that can be compared with ItemIndices.
	TArray<int32> Indices(std::initializer_list<int32> Values)
	{
		return TArray<int32>(Values);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRecordsTest, "NorvakTransform.Records.FreshRecordsAndDefaultOperation", NorvakTestFlags)

bool FNorvakRecordsTest::RunTest(const FString& Parameters)
{
	// A const object without an initialiser compiles only if the type supplies its own defaults,
	// so these declarations also hold the records to that.
	const FNorvakRunResult Result;
	TestTrue(TEXT("a fresh run result counts nothing"), Result.Baked == 0 && Result.ComponentsUpdated == 0 && Result.SkippedInstanced == 0 && Result.SkippedNoMesh == 0
		&& Result.SkippedBlueprint == 0 && Result.SkippedUnrepresentable == 0 && Result.Duplicated == 0 && Result.NotBaked == 0);
	const FNorvakTransformStats Stats;
	TestTrue(TEXT("fresh stats"), Stats.NumLODsBaked == 0 && !Stats.bHiResBaked && Stats.NumSocketsBaked == 0 && Stats.NumCollisionElementsBaked == 0
		&& !Stats.bCollisionApproximate && !Stats.bSocketsApproximate);
	const FNorvakOperation Default;
	TestTrue(TEXT("a default operation skips unrepresentable parents"), Default.bSkipUnrepresentableParent);
	TestTrue(TEXT("and has no callables"), !Default.SplitTransform && !Default.ResidualTransform && !Default.FormatSummary);
	TestTrue(TEXT("and no transaction text"), Default.TransactionText.IsEmpty());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakRotationScaleBakeTest, "NorvakTransform.Operation.RotationScaleBakeKeepsEveryPointInPlace", NorvakTestFlags)

bool FNorvakRotationScaleBakeTest::RunTest(const FString& Parameters)
{
	const FNorvakOperation Factory = FNorvakOperation::RotationScaleBake();
	// A copy must behave like the factory's own operation.
	const FNorvakOperation Op = Factory;
	FNorvakItem Item;
	// Yaw 90 with scale 10 gives numbers that can be followed by hand: the point (37, -12, 5) used
	// below scales to (370, -120, 50), turns to (120, 370, 50) and lands at (620, 170, 80).
	Item.WorldTransform = FTransform(FRotator(0.0, 90.0, 0.0).Quaternion(), FVector(500.0, -200.0, 30.0), FVector(10.0));

	FTransform Bake = FTransform::Identity;
	TestTrue(TEXT("the split always succeeds"), Op.SplitTransform(Item, Bake));
	TestTrue(TEXT("bake keeps the rotation"), Bake.GetRotation().Equals(Item.WorldTransform.GetRotation(), 1e-4));
	TestTrue(TEXT("bake keeps the scale"), Bake.GetScale3D().Equals(FVector(10.0), 1e-4));
	TestTrue(TEXT("bake has no translation"), Bake.GetTranslation().Equals(FVector::ZeroVector, 1e-4));

	const FTransform Residual = Op.ResidualTransform(Item, Bake);
	TestTrue(TEXT("residual has no rotation"), Residual.GetRotation().Equals(FQuat::Identity, 1e-4));
	TestTrue(TEXT("residual has unit scale"), Residual.GetScale3D().Equals(FVector::OneVector, 1e-4));
	// The location has a much tighter tolerance than rotation and scale, because it should come
	// through the split unchanged rather than be recomputed.
	TestTrue(TEXT("residual keeps the location"), Residual.GetTranslation().Equals(FVector(500.0, -200.0, 30.0), 1e-9));

	const FVector Local(37.0, -12.0, 5.0);
	const FVector Expected = Item.WorldTransform.TransformPosition(Local);
	// The inner call applies the bake to the vertex first, and the outer one then places the baked
	// vertex as the component would. Swapping them would scale and turn the location as well.
	TestTrue(TEXT("B then R maps a point where W did"), Residual.TransformPosition(Bake.TransformPosition(Local)).Equals(Expected, 0.001));

	// Mirrored and non-uniform scales too: the mesh takes the signed scale.
	Item.WorldTransform = FTransform(FRotator(20.0, -35.0, 60.0).Quaternion(), FVector(1.0, 2.0, 3.0), FVector(-2.0, 0.5, 3.0));
	// Bake still holds the first case's value here, so the split has to overwrite it for the next
	// comparison to pass.
	Op.SplitTransform(Item, Bake);
	const FTransform Mirrored = Op.ResidualTransform(Item, Bake);
	TestTrue(TEXT("mirrored scale keeps points"), Mirrored.TransformPosition(Bake.TransformPosition(Local)).Equals(Item.WorldTransform.TransformPosition(Local), 0.001));

	TestEqual(TEXT("summary sentence"), Op.FormatSummary(3), FString(TEXT("Baked 3 mesh(es)")));
	// The condition is negated, so this passes when the flag is true.
	TestFalse(TEXT("the parent test is on"), !Op.bSkipUnrepresentableParent);
	TestEqual(TEXT("transaction text"), Op.TransactionText.ToString(), FString(TEXT("Bake Transform")));
	// The inspector returns an optional. Reading it with a fallback turns a missing namespace or
	// key into a failed comparison instead of an assertion.
	TestEqual(TEXT("its namespace"), FTextInspector::GetNamespace(Op.TransactionText).Get(FString()), FString(TEXT("NorvakTransform")));
	TestEqual(TEXT("its key"), FTextInspector::GetKey(Op.TransactionText).Get(FString()), FString(TEXT("NorvakTransaction")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakGroupingByTransformTest, "NorvakTransform.Grouping.OneGroupPerMeshAndShape", NorvakTestFlags)

bool FNorvakGroupingByTransformTest::RunTest(const FString& Parameters)
{
	// The meshes have no geometry; they serve as two distinct pointers to group by.
	UStaticMesh* MeshA = NewObject<UStaticMesh>(GetTransientPackage());
	UStaticMesh* MeshB = NewObject<UStaticMesh>(GetTransientPackage());
	// Location alone never splits a group; another scale on the same mesh does, and conflicts.
	const TArray<FNorvakItem> Items = {
		MakeItem(MeshA, FVector(100.0, 0.0, 0.0), FVector(10.0)),
		MakeItem(MeshA, FVector(900.0, 5.0, 0.0), FVector(10.0)),
		MakeItem(MeshA, FVector::ZeroVector, FVector(5.0)),
		MakeItem(MeshB, FVector(100.0, 0.0, 0.0), FVector(10.0)),
	};
	// No split is passed, so the grouping uses its default one. Groups are expected in the order
	// in which their first items appear.
	const TArray<FNorvakGroup> Groups = FNorvakGrouping::Build(Items);
	// A failed check does not stop a test, so it returns here before the fixed indices below can
	// run past the array.
	if (!TestEqual(TEXT("three groups"), Groups.Num(), 3))
	{
		return false;
	}
	// Items 0 and 1 differ only in location and share a group. Mesh A also appears at scale 5, so
	// it would need two different bakes, and both of its groups carry the conflict flag.
	TestTrue(TEXT("first group: mesh A at scale 10, items 0 and 1, in conflict"), Groups[0].Mesh == MeshA && Groups[0].ItemIndices == Indices({0, 1}) && Groups[0].bConflict);
	TestTrue(TEXT("second group: mesh A at scale 5, item 2, in conflict"), Groups[1].Mesh == MeshA && Groups[1].ItemIndices == Indices({2}) && Groups[1].bConflict);
	TestTrue(TEXT("third group: mesh B, not in conflict"), Groups[2].Mesh == MeshB && Groups[2].ItemIndices == Indices({3}) && !Groups[2].bConflict);
	// A tolerance of 0.0 accepts only exactly equal components.
	TestTrue(TEXT("a group keeps the bake of its first item"), Groups[0].BakeTransform.GetScale3D().Equals(FVector(10.0), 0.0));
	return true;
}

// A complex test runs once for each entry GetTests adds. The two arrays are parallel: a name and
// its command must be added together, and the command arrives in RunTest as Parameters.
IMPLEMENT_COMPLEX_AUTOMATION_TEST(FNorvakGroupingToleranceTest, "NorvakTransform.Grouping.ToleranceOfBakeTransforms", NorvakTestFlags)

void FNorvakGroupingToleranceTest::GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const
{
	// Name, then the expected number of groups.
	OutBeautifiedNames.Add(TEXT("q and -q are one rotation"));
	OutTestCommands.Add(TEXT("negated 1"));
	OutBeautifiedNames.Add(TEXT("differences of 1e-4 share a group"));
	OutTestCommands.Add(TEXT("within 1"));
	OutBeautifiedNames.Add(TEXT("a 2e-4 scale difference splits"));
	// RunTest has no branch for this word; it lands in the final else.
	OutTestCommands.Add(TEXT("beyond 2"));
	OutBeautifiedNames.Add(TEXT("a rotation-only difference splits"));
	OutTestCommands.Add(TEXT("rotated 2"));
}

// The first word of the command picks how Second departs from First, and the digit at its end
// gives the expected number of groups.
bool FNorvakGroupingToleranceTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	const FQuat Rotation = FRotator(10.0, 30.0, 50.0).Quaternion();
	FNorvakItem First = MakeItem(Mesh, FVector::ZeroVector, FVector(2.0, 3.0, 4.0), Rotation);
	FNorvakItem Second = First;
	// Just inside the engine's tolerance (the single-precision 0.0001 widened to double), with room
	// for the rounding of the additions below.
	const double Tolerance = 0.99 * static_cast<double>(0.0001f);
	if (Parameters.StartsWith(TEXT("negated")))
	{
		// Negating all four components leaves the rotation the same, so a plain comparison by
		// component would wrongly split these two items.
		Second.WorldTransform.SetRotation(FQuat(-Rotation.X, -Rotation.Y, -Rotation.Z, -Rotation.W));
	}
	else if (Parameters.StartsWith(TEXT("within")))
	{
		// Components are shifted directly instead of through an angle, so each difference is known
		// exactly: 0.99 of the tolerance. The scale is shifted as well, to test both limits at
		// once.
		Second.WorldTransform.SetRotation(FQuat(Rotation.X + Tolerance, Rotation.Y - Tolerance, Rotation.Z, Rotation.W));
		Second.WorldTransform.SetScale3D(FVector(2.0 + Tolerance, 3.0 - Tolerance, 4.0 + Tolerance));
	}
	else if (Parameters.StartsWith(TEXT("rotated")))
	{
		// The same scale, turned by one degree more about Z.
		Second.WorldTransform.SetRotation(FRotator(10.0, 31.0, 50.0).Quaternion());
	}
	else
	{
		// Only Y changes, by twice the tolerance, so one axis out of range must be enough to
		// split.
		Second.WorldTransform.SetScale3D(FVector(2.0, 3.0 + 2e-4, 4.0));
	}
	// For the rotated case, one degree moves the quaternion by about 0.0087 in length, so at least
	// one component changes by over 0.004, far more than 1e-4.
	const int32 ExpectedGroups = Parameters.EndsWith(TEXT("2")) ? 2 : 1;
	const TArray<FNorvakGroup> Groups = FNorvakGrouping::Build({First, Second});
	TestEqual(TEXT("groups"), Groups.Num(), ExpectedGroups);
	// The actual count is tested again because a failed TestEqual above lets the test go on, and
	// Groups[0] must exist.
	if (ExpectedGroups == 1 && Groups.Num() == 1)
	{
		TestTrue(TEXT("the group keeps the first item's bake"), Groups[0].BakeTransform.GetScale3D().Equals(FVector(2.0, 3.0, 4.0), 0.0));
		TestFalse(TEXT("no conflict"), Groups[0].bConflict);
	}
	if (ExpectedGroups == 2 && Groups.Num() == 2)
	{
		TestTrue(TEXT("both in conflict"), Groups[0].bConflict && Groups[1].bConflict);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakGroupingSkipsTest, "NorvakTransform.Grouping.SkippedItemsKeepIndicesOfTheOthers", NorvakTestFlags)

bool FNorvakGroupingSkipsTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NewObject<UStaticMesh>(GetTransientPackage());
	const TArray<FNorvakItem> Items = {
		MakeItem(nullptr, FVector::ZeroVector, FVector(1.0)),
		MakeItem(Mesh, FVector(1.0, 0.0, 0.0), FVector(2.0)),
		MakeItem(Mesh, FVector(2.0, 0.0, 0.0), FVector(2.0)),
		MakeItem(Mesh, FVector(3.0, 0.0, 0.0), FVector(2.0)),
	};
	// A split that refuses the item at x = 2.
	const TArray<FNorvakGroup> Groups = FNorvakGrouping::Build(Items, [](const FNorvakItem& Item, FTransform& OutBake)
	{
		OutBake = FTransform(FQuat::Identity, FVector::ZeroVector, Item.WorldTransform.GetScale3D());
		// The exact comparison is sound because 2.0 is stored without rounding. OutBake is already
		// filled in at this point, so only the return value marks the item as refused.
		return Item.WorldTransform.GetTranslation().X != 2.0;
	});
	TestEqual(TEXT("one group"), Groups.Num(), 1);
	// Items 1 and 3 remain. Indices counted after filtering would read {0, 1} and point at the
	// wrong items.
	TestTrue(TEXT("the null-mesh item and the refused one are left out; indices point into the full array"), Groups.Num() == 1 && Groups[0].ItemIndices == Indices({1, 3}));
	return true;
}

namespace
{
	// Grouping as every group compared with every other: what the indexed build must equal.
	TArray<FNorvakGroup> BuildByComparingAllGroups(const TArray<FNorvakItem>& Items)
	{
		// The engine's constant is single precision. Widening it to double keeps the limit the
		// same as the one the comparisons use elsewhere.
		const double Tolerance = UE_KINDA_SMALL_NUMBER;
		TArray<FNorvakGroup> Groups;
		for (int32 ItemIndex = 0; ItemIndex < Items.Num(); ++ItemIndex)
		{
			const FTransform& Bake = Items[ItemIndex].WorldTransform;
			// The search runs in creation order and compares with a group's first bake, not its
			// latest. With scales offset by 0, 0.55e-4 and 1.1e-4, the second joins the first, but
			// the third is too far from that bake and opens its own group. NaN compares false with
			// everything, so such an item always gets a group to itself.
			FNorvakGroup* Match = Groups.FindByPredicate([&](const FNorvakGroup& Group)
			{
				return Group.Mesh == Items[ItemIndex].Mesh && Group.BakeTransform.GetRotation().Equals(Bake.GetRotation(), Tolerance)
					&& Group.BakeTransform.GetScale3D().Equals(Bake.GetScale3D(), Tolerance);
			});
			if (!Match)
			{
				// The pointer into the array is good only until the next group is added, which is
				// why it is looked up afresh for each item.
				Match = &Groups.AddDefaulted_GetRef();
				Match->Mesh = Items[ItemIndex].Mesh;
				Match->BakeTransform = Bake;
			}
			Match->ItemIndices.Add(ItemIndex);
		}
		for (FNorvakGroup& Group : Groups)
		{
			// The filter also finds the group itself, so a count above 1 means that another group
			// has the same mesh. This has to wait until all groups exist.
			Group.bConflict = Groups.FilterByPredicate([&Group](const FNorvakGroup& Other) { return Other.Mesh == Group.Mesh; }).Num() > 1;
		}
		return Groups;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakGroupingAgreesWithPairwiseTest, "NorvakTransform.Grouping.LargeSelectionsGroupAsComparingEveryGroup", NorvakTestFlags)

bool FNorvakGroupingAgreesWithPairwiseTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Meshes[] = {NewObject<UStaticMesh>(GetTransientPackage()), NewObject<UStaticMesh>(GetTransientPackage())};
	const FQuat Rotations[] = {FQuat::Identity, FRotator(10.0, 30.0, 50.0).Quaternion(), FRotator(0.0, 90.0, 0.0).Quaternion()};
	// Offsets of about half the tolerance pile bakes up on both sides of every cell border and
	// of the tolerance itself, where chains of near matches make the first match matter.
	const double Step = 0.55 * UE_KINDA_SMALL_NUMBER;
	// A fixed seed lets a failing round be repeated with the same build. Every draw advances the
	// one generator, so adding or removing a draw changes all the data after it.
	std::mt19937 Random(1234);
	// Yields whole steps from -3 to 3, or about -1.65e-4 to 1.65e-4. Values one step apart are
	// within the tolerance, and values two steps apart (1.1e-4) are outside it.
	const auto Offset = [&Random, Step]() { return Step * static_cast<double>(std::uniform_int_distribution<int32>(-3, 3)(Random)); };
	for (int32 Round = 0; Round < 20; ++Round)
	{
		TArray<FNorvakItem> Items;
		for (int32 Index = 0; Index < 300; ++Index)
		{
			const FQuat& Base = Rotations[std::uniform_int_distribution<int32>(0, 2)(Random)];
			const double Sign = std::uniform_int_distribution<int32>(0, 1)(Random) ? 1.0 : -1.0;
			// The sign multiplies the whole quaternion, so about half the items store the negated
			// form of their rotation and must still group with the others.
			const FQuat Rotation(Sign * (Base.X + Offset()), Sign * (Base.Y + Offset()), Sign * Base.Z, Sign * (Base.W + Offset()));
			FVector Scale(2.0 + Offset(), 1.0 + Offset(), -3.0 + Offset());
			// About one item in fifty gets a NaN scale and another one in fifty a huge one.
			const int32 Odd = std::uniform_int_distribution<int32>(0, 49)(Random);
			if (Odd == 0)
			{
				Scale.X = std::numeric_limits<double>::quiet_NaN();
			}
			else if (Odd == 1)
			{
				// At this size one offset step is about 5.5e295, so two such scales match only
				// when they are equal, and dividing one by the tolerance exceeds any 64-bit
				// integer.
				Scale.Y = 1e300 * (Sign + Offset());
			}
			Items.Add(MakeItem(Meshes[std::uniform_int_distribution<int32>(0, 1)(Random)], FVector(Index, 0.0, 0.0), Scale, Rotation));
		}
		// The identity split hands each item's own transform over as its bake.
		const TArray<FNorvakGroup> Groups = FNorvakGrouping::Build(Items, [](const FNorvakItem& Item, FTransform& OutBake)
		{
			OutBake = Item.WorldTransform;
			return true;
		});
		// The pairwise version takes the world transform as the bake, so it is comparable only
		// with a grouping that uses the identity split above.
		const TArray<FNorvakGroup> Expected = BuildByComparingAllGroups(Items);
		bool bSame = Groups.Num() == Expected.Num();
		// The equal counts established first keep the index valid in both arrays, and the loop
		// ends at the first difference. Group order counts too, since groups are compared by
		// position.
		for (int32 GroupIndex = 0; bSame && GroupIndex < Groups.Num(); ++GroupIndex)
		{
			bSame = Groups[GroupIndex].Mesh == Expected[GroupIndex].Mesh && Groups[GroupIndex].ItemIndices == Expected[GroupIndex].ItemIndices
				&& Groups[GroupIndex].bConflict == Expected[GroupIndex].bConflict;
		}
		TestTrue(FString::Printf(TEXT("round %d: %d groups, each with the items and conflict of comparing every group"), Round, Expected.Num()), bSame);
	}
	return true;
}
