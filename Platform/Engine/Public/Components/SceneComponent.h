#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"

// A component with a transform relative to its attach parent. The component-to-world transform
// is cached and composed the engine's way: relative first, then the parent's world transform.
UCLASS()
class USceneComponent : public UActorComponent
{
	DECLARE_UOBJECT_CLASS(USceneComponent, UActorComponent)

public:
	ENGINE_API USceneComponent();

	USceneComponent* GetAttachParent() const { return AttachParent; }
	AActor* GetAttachParentActor() const { return AttachParent ? AttachParent->GetOwner() : nullptr; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	// Direct children, in the order they were attached.
	const TArray<TObjectPtr<USceneComponent>>& GetAttachChildren() const { return AttachChildren; }
	// Attach parent first, then its parent, up to the root.
	ENGINE_API void GetParentComponents(TArray<USceneComponent*>& Parents) const;
	ENGINE_API void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	ENGINE_API bool IsAttachedTo(const USceneComponent* TestComp) const;

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }

	FTransform GetRelativeTransform() const { return FTransform(RelativeRotationQuat, RelativeLocation, RelativeScale3D); }
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotationQuat.Rotator(); }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }

	ENGINE_API void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetRelativeScale3D(FVector NewScale3D);
	// Stores the transform relative to the attach parent's world transform that gives NewTransform.
	ENGINE_API void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	ENGINE_API void SetWorldScale3D(FVector NewScale);

	// False when the attachment is refused (null parent, itself, or a parent attached below it);
	// true also when already attached there.
	ENGINE_API virtual bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	// Sets the parent without touching the relative transform, as a constructor does.
	ENGINE_API void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	ENGINE_API virtual void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);

	// Recomposes the cached world transform from the relative one and the parent's, then the
	// children's.
	ENGINE_API void UpdateComponentToWorld();

	ENGINE_API virtual void Serialize(FArchive& Ar) override;
	ENGINE_API virtual void PostEditUndo() override;
	ENGINE_API virtual void BeginDestroy() override;
	ENGINE_API virtual void DestroyComponent(bool bPromoteChildren = false) override;

private:
	void SetRelativeTransformInternal(const FVector& Location, const FQuat& Rotation, const FVector& Scale);

	TObjectPtr<USceneComponent> AttachParent;
	FName AttachSocketName;
	TArray<TObjectPtr<USceneComponent>> AttachChildren;
	FVector RelativeLocation = FVector::ZeroVector;
	// The engine keeps a rotator with a cached quaternion; the quaternion is what it composes.
	FQuat RelativeRotationQuat = FQuat::Identity;
	FVector RelativeScale3D = FVector::OneVector;
	FTransform ComponentToWorld = FTransform::Identity;
};
