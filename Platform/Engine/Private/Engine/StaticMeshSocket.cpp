/*
 * Serializes a socket's name, relative placement, tag, preview mesh and import flag in fixed
 * order.
 */
#include "Engine/StaticMeshSocket.h"
#include "Engine/StaticMesh.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMeshSocket)

void UStaticMeshSocket::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	Ar << SocketName << RelativeLocation << RelativeRotation << RelativeScale << Tag << PreviewStaticMesh << bSocketCreatedAtImport;
}
