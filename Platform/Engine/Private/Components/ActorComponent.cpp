/*
 * Ties a component to the actor found by searching up its outer chain. It joins the owner's list
 * once its properties are initialized and leaves it when it is destroyed or collected.
 */
#include "Components/ActorComponent.h"
#include "GameFramework/Actor.h"

IMPLEMENT_UOBJECT_CLASS(UActorComponent)

UActorComponent::UActorComponent() = default;

AActor* UActorComponent::GetOwner() const
{
	return GetTypedOuter<AActor>();
}

UWorld* UActorComponent::GetWorld() const
{
	return Super::GetWorld();
}

void UActorComponent::MarkRenderStateDirty()
{
	// Rebuilds nothing; each call is only counted.
	++MarkRenderStateDirtyCount;
}

void UActorComponent::RegisterComponent()
{
	bRegistered = true;
}

void UActorComponent::UnregisterComponent()
{
	bRegistered = false;
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	(void)bPromoteChildren;
	// A second call on a destroyed component does nothing.
	if (IsGarbage())
	{
		return;
	}
	UnregisterComponent();
	if (AActor* Owner = GetOwner())
	{
		Owner->RemoveOwnedComponent(this);
	}
	MarkAsGarbage();
}

void UActorComponent::PostInitProperties()
{
	Super::PostInitProperties();
	// The outer must already be set here; a component with no actor above it joins no list.
	if (AActor* Owner = GetOwner())
	{
		Owner->AddOwnedComponent(this);
	}
}

void UActorComponent::BeginDestroy()
{
	// Everything collected in one pass is still alive here, so the owner can be told.
	if (AActor* Owner = GetOwner())
	{
		// DestroyComponent may have removed this component already, so the owner can receive the
		// same removal twice.
		Owner->RemoveOwnedComponent(this);
	}
	Super::BeginDestroy();
}

void UActorComponent::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << CreationMethod;
}
