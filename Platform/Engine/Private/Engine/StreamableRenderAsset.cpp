/*
 * Registers UStreamableRenderAsset with the object system and adds no behaviour.
 */
#include "Engine/StreamableRenderAsset.h"

IMPLEMENT_UOBJECT_CLASS(UStreamableRenderAsset)
