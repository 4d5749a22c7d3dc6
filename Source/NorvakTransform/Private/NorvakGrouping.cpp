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

	// Groups are found through a grid over four numbers that two matching bakes share within
	// the tolerance: |W| of the rotation (alike for q and -q) and the three scales. Cells are
	// twice the tolerance wide, so every match lies in one of the two or three cells a bake's
	// neighbourhood touches on each axis; the margin covers rounding at cell borders.
	constexpr int32 CellAxes = 4;
	constexpr double CellSize = 2.0 * BakeTolerance;
	constexpr double CellMargin = 1.01 * BakeTolerance;
	// Beyond this every value shares the border cell, so the cast cannot overflow.
	constexpr double CellLimit = 4.0e18;

	struct FBakeCell
	{
		const UStaticMesh* Mesh = nullptr;
		int64 Cell[CellAxes] = {};

		bool operator==(const FBakeCell& Other) const
		{
			return Mesh == Other.Mesh && Cell[0] == Other.Cell[0] && Cell[1] == Other.Cell[1] && Cell[2] == Other.Cell[2] && Cell[3] == Other.Cell[3];
		}
		friend uint32 GetTypeHash(const FBakeCell& Key)
		{
			uint32 Hash = GetTypeHash(Key.Mesh);
			for (const int64 Value : Key.Cell)
			{
				Hash = HashCombine(Hash, GetTypeHash(Value));
			}
			return Hash;
		}
	};

	void GetCellCoordinates(const FTransform& Bake, double (&OutValues)[CellAxes])
	{
		const FVector Scale = Bake.GetScale3D();
		OutValues[0] = FMath::Abs(Bake.GetRotation().W);
		OutValues[1] = Scale.X;
		OutValues[2] = Scale.Y;
		OutValues[3] = Scale.Z;
	}

	int64 ToCell(double Value)
	{
		const double Cell = FMath::FloorToDouble(Value / CellSize);
		// NaN fails both tests and lands in the lower border cell; it matches nothing anyway.
		if (!(Cell > -CellLimit))
		{
			return static_cast<int64>(-CellLimit);
		}
		return static_cast<int64>(Cell < CellLimit ? Cell : CellLimit);
	}

	// The groups of every mesh by cell, so an item looks only at groups it could match.
	class FGroupCells
	{
	public:
		// The first group, in group order, whose mesh is Mesh and whose bake matches Bake.
		int32 FindFirstMatch(const TArray<FNorvakGroup>& Groups, const UStaticMesh* Mesh, const FTransform& Bake) const
		{
			double Values[CellAxes];
			GetCellCoordinates(Bake, Values);
			int64 Low[CellAxes];
			int64 High[CellAxes];
			for (int32 Axis = 0; Axis < CellAxes; ++Axis)
			{
				Low[Axis] = ToCell(Values[Axis] - CellMargin);
				High[Axis] = ToCell(Values[Axis] + CellMargin);
			}
			int32 First = INDEX_NONE;
			FBakeCell Key;
			Key.Mesh = Mesh;
			for (Key.Cell[0] = Low[0]; Key.Cell[0] <= High[0]; ++Key.Cell[0])
			{
				for (Key.Cell[1] = Low[1]; Key.Cell[1] <= High[1]; ++Key.Cell[1])
				{
					for (Key.Cell[2] = Low[2]; Key.Cell[2] <= High[2]; ++Key.Cell[2])
					{
						for (Key.Cell[3] = Low[3]; Key.Cell[3] <= High[3]; ++Key.Cell[3])
						{
							const TArray<int32>* Candidates = Cells.Find(Key);
							if (!Candidates)
							{
								continue;
							}
							for (const int32 GroupIndex : *Candidates)
							{
								if ((First == INDEX_NONE || GroupIndex < First) && BakesMatch(Groups[GroupIndex].BakeTransform, Bake))
								{
									First = GroupIndex;
								}
							}
						}
					}
				}
			}
			return First;
		}

		void Add(const FNorvakGroup& Group, int32 GroupIndex)
		{
			double Values[CellAxes];
			GetCellCoordinates(Group.BakeTransform, Values);
			FBakeCell Key;
			Key.Mesh = Group.Mesh;
			for (int32 Axis = 0; Axis < CellAxes; ++Axis)
			{
				Key.Cell[Axis] = ToCell(Values[Axis]);
			}
			Cells.FindOrAdd(Key).Add(GroupIndex);
		}

	private:
		TMap<FBakeCell, TArray<int32>> Cells;
	};
}

TArray<FNorvakGroup> FNorvakGrouping::Build(const TArray<FNorvakItem>& Items)
{
	const FNorvakOperation Bake = FNorvakOperation::RotationScaleBake();
	return Build(Items, [&Bake](const FNorvakItem& Item, FTransform& OutBake) { return Bake.SplitTransform(Item, OutBake); });
}

TArray<FNorvakGroup> FNorvakGrouping::Build(const TArray<FNorvakItem>& Items, TFunctionRef<bool(const FNorvakItem&, FTransform&)> Split)
{
	TArray<FNorvakGroup> Groups;
	FGroupCells GroupCells;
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
		int32 GroupIndex = GroupCells.FindFirstMatch(Groups, Item.Mesh, Bake);
		if (GroupIndex == INDEX_NONE)
		{
			GroupIndex = Groups.Num();
			FNorvakGroup& NewGroup = Groups.AddDefaulted_GetRef();
			NewGroup.Mesh = Item.Mesh;
			NewGroup.BakeTransform = Bake;
			GroupCells.Add(NewGroup, GroupIndex);
		}
		Groups[GroupIndex].ItemIndices.Add(ItemIndex);
	}
	TMap<const UStaticMesh*, int32> GroupsPerMesh;
	for (const FNorvakGroup& Group : Groups)
	{
		++GroupsPerMesh.FindOrAdd(Group.Mesh);
	}
	for (FNorvakGroup& Group : Groups)
	{
		Group.bConflict = GroupsPerMesh.FindChecked(Group.Mesh) > 1;
	}
	return Groups;
}
