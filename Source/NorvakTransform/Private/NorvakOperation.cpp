#include "NorvakOperation.h"
#include "NorvakPivot.h"

#define LOCTEXT_NAMESPACE "NorvakTransform"

FNorvakOperation FNorvakOperation::RotationScaleBake()
{
	FNorvakOperation Op;
	// The mesh takes the signed world scale and the world rotation: B = (q, 0, s).
	Op.SplitTransform = [](const FNorvakItem& Item, FTransform& OutBake)
	{
		OutBake = FTransform(Item.WorldTransform.GetRotation(), FVector::ZeroVector, Item.WorldTransform.GetScale3D());
		return true;
	};
	// The component keeps only its world location: R(B(p)) = t + q·(s ⊙ p) = W(p).
	Op.ResidualTransform = [](const FNorvakItem& Item, const FTransform& Bake)
	{
		(void)Bake;
		return FTransform(FQuat::Identity, Item.WorldTransform.GetTranslation(), FVector::OneVector);
	};
	Op.bSkipUnrepresentableParent = true;
	Op.TransactionText = LOCTEXT("NorvakTransaction", "Bake Transform");
	Op.FormatSummary = [](int32 Count)
	{
		return FString::Printf(TEXT("Baked %d mesh(es)"), Count);
	};
	return Op;
}

FNorvakOperation FNorvakOperation::SetPivot(ENorvakPivotPosition Position)
{
	FNorvakOperation Op;
	// The geometry moves by minus the chosen point c, so c becomes the new local origin.
	Op.SplitTransform = [Position](const FNorvakItem& Item, FTransform& OutBake)
	{
		FVector Point = FVector::ZeroVector;
		if (!NorvakPivot::ComputePivotPoint(Item.Mesh, Position, Item.WorldTransform, Point))
		{
			return false;
		}
		OutBake = FTransform(FQuat::Identity, -Point, FVector::OneVector);
		return true;
	};
	// The component moves to where its old transform put the group's point c':
	// R(B(p)) = t + q·(s ⊙ (p − c′)) + q·(s ⊙ c′) = W(p).
	Op.ResidualTransform = [](const FNorvakItem& Item, const FTransform& Bake)
	{
		const FTransform& World = Item.WorldTransform;
		const FVector Shift = -Bake.GetTranslation();
		const FVector Translation = World.GetTranslation() + World.GetRotation().RotateVector(World.GetScale3D() * Shift);
		return FTransform(World.GetRotation(), Translation, World.GetScale3D());
	};
	Op.bSkipUnrepresentableParent = false;
	Op.TransactionText = LOCTEXT("NorvakPivotTransaction", "Set Pivot");
	Op.FormatSummary = [Position](int32 Count)
	{
		return FString::Printf(TEXT("Pivot moved to %s on %d mesh(es)"), NorvakPivot::GetPositionName(Position), Count);
	};
	return Op;
}

#undef LOCTEXT_NAMESPACE
