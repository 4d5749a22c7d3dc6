/*
 * Keeps the mesh pointer private, so code outside the class reads it through GetStaticMesh and
 * replaces it through the virtual SetStaticMesh.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "Components/MeshComponent.h"

// Pointers to these types need only a declaration; a caller that looks inside the mesh includes
// its header itself.
class UStaticMesh;
class UStaticMeshSocket;

// Shows one static mesh asset.
UCLASS()
class UStaticMeshComponent : public UMeshComponent
{
	DECLARE_UOBJECT_CLASS(UStaticMeshComponent, UMeshComponent)

public:
	ENGINE_API UStaticMeshComponent();

	TObjectPtr<UStaticMesh> GetStaticMesh() const { return StaticMesh; }
	// True when the mesh changed.
	ENGINE_API virtual bool SetStaticMesh(UStaticMesh* NewMesh);

	ENGINE_API virtual UBodySetup* GetBodySetup() override;
	ENGINE_API virtual bool IsCompiling() const override;
	ENGINE_API const UStaticMeshSocket* GetSocketByName(FName InSocketName) const;


	ENGINE_API virtual void Serialize(FArchive& Ar) override;

private:
	TObjectPtr<UStaticMesh> StaticMesh;
};
