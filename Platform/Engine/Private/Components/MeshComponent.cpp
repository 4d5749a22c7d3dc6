/*
 * Registers UMeshComponent with the object system and defaults its constructor.
 */
#include "Components/MeshComponent.h"

IMPLEMENT_UOBJECT_CLASS(UMeshComponent)

UMeshComponent::UMeshComponent() = default;
