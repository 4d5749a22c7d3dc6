#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UStaticMesh;

// A named attachment point of a static mesh, relative to the mesh. Its outer is the mesh.
class UStaticMeshSocket : public UObject
{
	DECLARE_UOBJECT_CLASS(UStaticMeshSocket, UObject)

public:
	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	FName SocketName;
	FVector RelativeLocation = FVector(0, 0, 0);
	FRotator RelativeRotation = FRotator(0, 0, 0);
	FVector RelativeScale = FVector(1, 1, 1);
	FString Tag;
	TObjectPtr<UStaticMesh> PreviewStaticMesh;
	bool bSocketCreatedAtImport = false;
};
