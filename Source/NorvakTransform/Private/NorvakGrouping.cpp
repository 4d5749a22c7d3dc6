#include "NorvakGrouping.h"
#include "NorvakOperation.h"

namespace
{
	// The single-precision 0.0001 widened to double, as the engine's default tolerance.
	constexpr double BakeTolerance = UE_KINDA_SMALL_NUMBER;

	bool BakesMatch(const FTransform& A, const FTransform& B)
	{
		return A.GetRotation().Equals(B.GetRotation(), BakeTolerance) && A.GetScale3D().Equals(B.GetScale3D(), BakeTolerance);
	}
}

TArray<FNorvakGroup> FNorvakGrouping::Build(const TArray<FNorvakItem>& Items)
{
	const FNorvakOperation Bake = FNorvakOperation::RotationScaleBake();
	return Build(Items, [&Bake](const FNorvakItem& Item, FTransform& OutBake) { return Bake.SplitTransform(Item, OutBake); });
}

TArray<FNorvakGroup> FNorvakGrouping::Build(const TArray<FNorvakItem>& Items, TFunctionRef<bool(const FNorvakItem&, FTransform&)> Split)
{
	TArray<FNorvakGroup> Groups;
	for (int32 ItemIndex = 0; ItemIndex < Items.Num(); ++ItemIndex)
	{
		const FNorvakItem& Item = Items[ItemIndex];
		if (!Item.Mesh)
		{
			continue;
		}
		FTransform Bake = FTransform::Identity;
		if (!Split(Item, Bake))
		{
			continue;
		}
		FNorvakGroup* Match = Groups.FindByPredicate([&](const FNorvakGroup& Group)
		{
			return Group.Mesh == Item.Mesh && BakesMatch(Group.BakeTransform, Bake);
		});
		if (!Match)
		{
			FNorvakGroup& NewGroup = Groups.AddDefaulted_GetRef();
			NewGroup.Mesh = Item.Mesh;
			NewGroup.BakeTransform = Bake;
			Match = &NewGroup;
		}
		Match->ItemIndices.Add(ItemIndex);
	}
	// Selections are small, so every group is compared with every group.
	for (FNorvakGroup& Group : Groups)
	{
		int32 SameMesh = 0;
		for (const FNorvakGroup& Other : Groups)
		{
			SameMesh += Other.Mesh == Group.Mesh ? 1 : 0;
		}
		Group.bConflict = SameMesh > 1;
	}
	return Groups;
}
