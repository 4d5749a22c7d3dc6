/*
 * Maintains a tree of components, each placed relative to its parent and caching its world
 * transform. A link is held at both ends, in AttachParent and in the parent's AttachChildren, so
 * the two have to change together. The transform setters all end in SetRelativeTransformInternal,
 * which stores the three parts and refreshes this component and everything below it; world setters
 * first convert into the parent's space. Attaching and detaching read the cached world transform
 * before that refresh overwrites it.
 */
#include "Components/SceneComponent.h"

IMPLEMENT_UOBJECT_CLASS(USceneComponent)

FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget, EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);

USceneComponent::USceneComponent() = default;

// The nearest parent comes first and the root last; the array is emptied beforehand and stays
// empty for an unattached component.
void USceneComponent::GetParentComponents(TArray<USceneComponent*>& Parents) const
{
	Parents.Reset();
	for (USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		Parents.Add(Parent);
	}
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Children.Add(Child);
		}
	}
	if (bIncludeAllDescendants)
	{
		// Breadth first: the array grows while it is walked.
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			// This loop walks the component's own list, so growing Children here does not disturb
			// it. If B and C are the direct children and D hangs under B, the result is B, C, D.
			for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
			{
				if (Grandchild)
				{
					Children.Add(Grandchild);
				}
			}
		}
	}
}

// Looks only at ancestors, so a component is not attached to itself. The attach methods use this
// to refuse loops, which the walks up the parent chain depend on to end.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	if (!TestComp)
	{
		return false;
	}
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

void USceneComponent::UpdateComponentToWorld()
{
	const FTransform Relative = GetRelativeTransform();
	// The parent's world transform is taken as it stands, so parents must be updated before
	// children. With a parent at (100,0,0) and scale 2, a relative location of (10,0,0) gives a
	// world location of (120,0,0).
	ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
	for (USceneComponent* Child : AttachChildren)
	{
		if (Child)
		{
			Child->UpdateComponentToWorld();
		}
	}
}

void USceneComponent::SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation, const FVector& Scale)
{
	RelativeLocation = Location;
	RelativeRotationQuat = Rotation;
	RelativeScale3D = Scale;
	UpdateComponentToWorld();
}

// The move is made without any collision test: the sweep and teleport arguments are ignored, and
// OutSweepHitResult is not written.
void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	(void)bSweep;
	(void)OutSweepHitResult;
	(void)Teleport;
	SetRelativeTransformInternal(NewTransform.GetTranslation(), NewTransform.GetRotation(), NewTransform.GetScale3D());
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	(void)bSweep;
	(void)OutSweepHitResult;
	(void)Teleport;
	SetRelativeTransformInternal(NewLocation, RelativeRotationQuat, RelativeScale3D);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	(void)bSweep;
	(void)OutSweepHitResult;
	(void)Teleport;
	SetRelativeTransformInternal(RelativeLocation, NewRotation, RelativeScale3D);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	SetRelativeTransformInternal(RelativeLocation, RelativeRotationQuat, NewScale3D);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (AttachParent)
	{
		// The inverse of the composition in UpdateComponentToWorld: under a parent at (100,0,0)
		// with scale 2, world (120,0,0) becomes relative (10,0,0).
		const FTransform RelativeTM = NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform());
		SetRelativeTransform(RelativeTM, bSweep, OutSweepHitResult, Teleport);
	}
	else
	{
		SetRelativeTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
	}
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Starting from the cached world transform keeps the world rotation and scale while the
	// location changes.
	FTransform World = ComponentToWorld;
	World.SetTranslation(NewLocation);
	SetWorldTransform(World, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform World = ComponentToWorld;
	World.SetRotation(NewRotation);
	SetWorldTransform(World, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	FTransform World = ComponentToWorld;
	World.SetScale3D(NewScale);
	SetWorldTransform(World);
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	// A parent that is this component or one of its descendants would close a loop, and the walks
	// up the chain would never end.
	if (!InParent || InParent == this || InParent->IsAttachedTo(this))
	{
		return false;
	}
	// Already attached there, so the rules are not applied and the transform stays as it is. If
	// the parent's list lacks this component, the link is made again below.
	if (InParent == AttachParent && InSocketName == AttachSocketName && InParent->AttachChildren.Contains(this))
	{
		return true;
	}

	// Modify records the state for undo, so it has to run before the links change. The old parent,
	// the new parent and this component each hold part of the link, so each is recorded.
	Modify();
	InParent->Modify();
	if (AttachParent)
	{
		AttachParent->Modify();
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	InParent->AttachChildren.Add(this);

	// The cached world transform is still the one from before the attachment.
	const FTransform RelativeTM = ComponentToWorld.GetRelativeTransform(InParent->GetComponentTransform());
	FVector Location = RelativeLocation;
	FQuat Rotation = RelativeRotationQuat;
	FVector Scale = RelativeScale3D;
	// Location, rotation and scale each follow their own rule. Take a component at (150,0,0) with
	// no parent, attached to an unrotated, unscaled parent at (100,0,0). KeepRelative leaves 150
	// and moves it to world 250, KeepWorld stores 50 and leaves it at 150, and SnapToTarget stores
	// 0 and puts it at 100.
	switch (AttachmentRules.LocationRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		Location = RelativeTM.GetTranslation();
		break;
	case EAttachmentRule::SnapToTarget:
		Location = FVector::ZeroVector;
		break;
	}
	switch (AttachmentRules.RotationRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		Rotation = RelativeTM.GetRotation();
		break;
	case EAttachmentRule::SnapToTarget:
		Rotation = FQuat::Identity;
		break;
	}
	switch (AttachmentRules.ScaleRule)
	{
	case EAttachmentRule::KeepRelative:
		break;
	case EAttachmentRule::KeepWorld:
		Scale = RelativeTM.GetScale3D();
		break;
	case EAttachmentRule::SnapToTarget:
		Scale = FVector::OneVector;
		break;
	}
	SetRelativeTransformInternal(Location, Rotation, Scale);
	return true;
}

// Links without recording undo state and keeps the relative values, so the component takes up its
// place relative to the new parent. A null parent or one that would form a loop is ignored without
// notice.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (!InParent || InParent == this || InParent->IsAttachedTo(this))
	{
		return;
	}
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	InParent->AttachChildren.AddUnique(this);
	UpdateComponentToWorld();
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// Has to come before the link is cleared, while the parent can still be reached.
	if (DetachmentRules.bCallModify)
	{
		Modify();
		AttachParent->Modify();
	}
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;

	// A copy, because the call below rewrites ComponentToWorld. With no parent left, relative and
	// world are the same: a child at relative 10 under a plain parent at 100 ends at 110 with
	// KeepWorld and at 10 with KeepRelative.
	const FTransform World = ComponentToWorld;
	SetRelativeTransformInternal(
		DetachmentRules.LocationRule == EDetachmentRule::KeepWorld ? World.GetTranslation() : RelativeLocation,
		DetachmentRules.RotationRule == EDetachmentRule::KeepWorld ? World.GetRotation() : RelativeRotationQuat,
		DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld ? World.GetScale3D() : RelativeScale3D);
}

// Both ends of the attachment and the cached world transform are streamed along with the relative
// values. Reading and writing share this one sequence, so a change of order changes the data
// layout.
void USceneComponent::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << AttachParent;
	Ar << AttachSocketName;
	Ar << AttachChildren;
	Ar << RelativeLocation;
	Ar << RelativeRotationQuat;
	Ar << RelativeScale3D;
	Ar << ComponentToWorld;
}

void USceneComponent::PostEditUndo()
{
	Super::PostEditUndo();
	// Restored objects are notified in no particular order, so recompose from the top of the
	// chain: a parent restored after this component is then already taken into account.
	USceneComponent* Top = this;
	while (Top->AttachParent)
	{
		Top = Top->AttachParent;
	}
	// Runs down from the root, so siblings and other branches are recomputed as well.
	Top->UpdateComponentToWorld();
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (IsGarbage())
	{
		return;
	}
	// Works on a copy because every attach or detach below removes an entry from AttachChildren.
	const TArray<TObjectPtr<USceneComponent>> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		if (!Child)
		{
			continue;
		}
		// Promotion needs a parent to promote to; under a root component the children are detached
		// instead. Either way they keep their place in the world.
		if (bPromoteChildren && AttachParent)
		{
			Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
		}
		else
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
		}
	}
	// Comes after the children, which may still need AttachParent as their new parent.
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	Super::DestroyComponent(bPromoteChildren);
}

void USceneComponent::BeginDestroy()
{
	// No attachment may point at this component once it is deleted.
	if (AttachParent)
	{
		// Edits the links directly, with no undo record and no transform update, as the object is
		// about to go.
		AttachParent->AttachChildren.Remove(this);
		AttachParent = nullptr;
	}
	for (USceneComponent* Child : AttachChildren)
	{
		// Clears the link only if the child still names this component, so an attachment to
		// another parent survives.
		if (Child && Child->AttachParent.Get() == this)
		{
			Child->AttachParent = nullptr;
		}
	}
	AttachChildren.Reset();
	Super::BeginDestroy();
}
