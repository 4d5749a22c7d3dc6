#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"

class UBodySetup;

// A scene component that has geometry: rendering and collision.
UCLASS()
class UPrimitiveComponent : public USceneComponent
{
	DECLARE_UOBJECT_CLASS(UPrimitiveComponent, USceneComponent)

public:
	ENGINE_API UPrimitiveComponent();

	virtual UBodySetup* GetBodySetup() { return nullptr; }
	virtual bool IsCompiling() const { return false; }
};
