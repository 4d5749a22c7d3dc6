#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// The physics-module base of a body setup: which bone it belongs to. (The engine keeps it in
// PhysicsCore; the stand-in has no such module and keeps it with the body setup.)
class UBodySetupCore : public UObject
{
	DECLARE_UOBJECT_CLASS(UBodySetupCore, UObject)

public:
	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	FName BoneName;
};
