#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// The base of assets whose render data can be streamed (meshes and textures).
class UStreamableRenderAsset : public UObject
{
	DECLARE_UOBJECT_CLASS(UStreamableRenderAsset, UObject)
};
