#include "Engine/StaticMeshSourceData.h"
#include "Engine/StaticMesh.h"
#include "StaticMeshAttributes.h"
#include "Templates/Casts.h"
#include "UObject/DuplicationInProcess.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMeshDescriptionBulkData)

void UStaticMeshDescriptionBulkData::WaitForOwnerBuild() const
{
	// An undo restores this object by itself, without a word to its mesh.
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (const UStaticMesh* Mesh = Cast<UStaticMesh>(Outer))
		{
			Mesh->WaitForBuild();
			return;
		}
	}
}

void UStaticMeshDescriptionBulkData::BeginDestroy()
{
	WaitForOwnerBuild();
	Super::BeginDestroy();
}

void UStaticMeshDescriptionBulkData::Serialize(FArchive& Ar)
{
	WaitForOwnerBuild();
	Super::Serialize(Ar);
	bool bHasMeshDescription = MeshDescription.IsValid();
	Ar << bHasMeshDescription << Guid;
	// A copy made in this process takes the description from its source in one copy, rather
	// than through the archive's bytes.
	bool bFromSource = false;
	if (Ar.IsDuplicating())
	{
		bFromSource = bHasMeshDescription && Ar.IsSaving() && FDuplicationInProcess::IsWriting(this);
		Ar << bFromSource;
	}
	if (Ar.IsLoading())
	{
		if (!bHasMeshDescription)
		{
			MeshDescription.Reset();
			return;
		}
		if (bFromSource)
		{
			const UStaticMeshDescriptionBulkData* Source = Cast<UStaticMeshDescriptionBulkData>(FDuplicationInProcess::GetSource(this));
			if (!Source || !Source->MeshDescription)
			{
				Ar.SetError();
				MeshDescription.Reset();
				return;
			}
			// The source was written out just before, once its mesh's build was done.
			MeshDescription = MakeUnique<FMeshDescription>(*Source->MeshDescription);
			return;
		}
		if (!MeshDescription.IsValid())
		{
			MeshDescription = MakeUnique<FMeshDescription>();
		}
	}
	if (bHasMeshDescription && !bFromSource)
	{
		MeshDescription->Serialize(Ar);
	}
}

FMeshDescription* UStaticMeshDescriptionBulkData::CreateMeshDescription()
{
	WaitForOwnerBuild();
	MeshDescription = MakeUnique<FMeshDescription>();
	FStaticMeshAttributes(*MeshDescription).Register();
	return MeshDescription.Get();
}

FMeshDescription* UStaticMeshDescriptionBulkData::SetMeshDescription(FMeshDescription&& InMeshDescription)
{
	WaitForOwnerBuild();
	MeshDescription = MakeUnique<FMeshDescription>(MoveTemp(InMeshDescription));
	return MeshDescription.Get();
}

void UStaticMeshDescriptionBulkData::Empty()
{
	WaitForOwnerBuild();
	MeshDescription.Reset();
	Guid.Invalidate();
}

void UStaticMeshDescriptionBulkData::CommitMeshDescription(bool bUseHashAsGuid)
{
	WaitForOwnerBuild();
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
