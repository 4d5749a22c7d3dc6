#include "NorvakOperation.h"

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

#undef LOCTEXT_NAMESPACE
