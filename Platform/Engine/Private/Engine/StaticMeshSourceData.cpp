/*
 * Owns a mesh description on the heap together with a GUID that changes with each commit. Creating
 * or setting a description replaces the old one and leaves the GUID alone, so edits count as a
 * change only after CommitMeshDescription.
 */
#include "Engine/StaticMeshSourceData.h"
#include "StaticMeshAttributes.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMeshDescriptionBulkData)

void UStaticMeshDescriptionBulkData::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	bool bHasMeshDescription = MeshDescription.IsValid();
	Ar << bHasMeshDescription << Guid;
	if (Ar.IsLoading())
	{
		// Loading a state without geometry must also drop what the object holds now, or stale
		// geometry would survive.
		if (!bHasMeshDescription)
		{
			MeshDescription.Reset();
			return;
		}
		if (!MeshDescription.IsValid())
		{
			MeshDescription = MakeUnique<FMeshDescription>();
		}
	}
	if (bHasMeshDescription)
	{
		MeshDescription->Serialize(Ar);
	}
}

FMeshDescription* UStaticMeshDescriptionBulkData::CreateMeshDescription()
{
	MeshDescription = MakeUnique<FMeshDescription>();
	// A new description has no attributes until they are registered.
	FStaticMeshAttributes(*MeshDescription).Register();
	return MeshDescription.Get();
}

FMeshDescription* UStaticMeshDescriptionBulkData::SetMeshDescription(FMeshDescription&& InMeshDescription)
{
	MeshDescription = MakeUnique<FMeshDescription>(MoveTemp(InMeshDescription));
	return MeshDescription.Get();
}

void UStaticMeshDescriptionBulkData::Empty()
{
	MeshDescription.Reset();
	Guid.Invalidate();
}

void UStaticMeshDescriptionBulkData::CommitMeshDescription(bool bUseHashAsGuid)
{
	// Any new GUID says "changed"; the stand-in has no derived-data cache to key with a hash.
	(void)bUseHashAsGuid;
	Guid = FGuid::NewGuid();
}

// Makes a full copy, and leaves the output untouched when it returns false.
bool FStaticMeshSourceModel::CloneMeshDescription(FMeshDescription& OutMeshDescription) const
{
	if (const FMeshDescription* Description = GetCachedMeshDescription())
	{
		OutMeshDescription = *Description;
		return true;
	}
	return false;
}
