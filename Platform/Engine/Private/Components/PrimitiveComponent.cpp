/*
 * Registers UPrimitiveComponent with the object system and defaults its constructor.
 */
#include "Components/PrimitiveComponent.h"

IMPLEMENT_UOBJECT_CLASS(UPrimitiveComponent)

UPrimitiveComponent::UPrimitiveComponent() = default;
