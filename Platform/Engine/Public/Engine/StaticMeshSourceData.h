#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "MeshDescription.h"

// The stored source geometry of one LOD (or of the hi-res source). An inner object of its mesh,
// so that a transaction records one LOD's geometry on its own (the mesh records it through
// ModifyMeshDescription) and a duplicated mesh gets its own copy.
class UStaticMeshDescriptionBulkData : public UObject
{
	DECLARE_UOBJECT_CLASS(UStaticMeshDescriptionBulkData, UObject)

public:
	ENGINE_API virtual void Serialize(FArchive& Ar) override;

	bool HasMeshDescription() const { return MeshDescription.IsValid(); }
	FMeshDescription* GetMeshDescription() const { return MeshDescription.Get(); }
	// A new empty description with the static mesh attributes registered.
	ENGINE_API FMeshDescription* CreateMeshDescription();
	ENGINE_API FMeshDescription* SetMeshDescription(FMeshDescription&& InMeshDescription);
	ENGINE_API void Empty();
	// The working description becomes the stored one: a new GUID says the geometry changed.
	ENGINE_API void CommitMeshDescription(bool bUseHashAsGuid);
	const FGuid& GetGuid() const { return Guid; }

	ENGINE_API virtual void BeginDestroy() override;

private:
	// The mesh this belongs to may be building from the description: changes wait for it.
	void WaitForOwnerBuild() const;

	TUniquePtr<FMeshDescription> MeshDescription;
	FGuid Guid;
};

// One source LOD of a static mesh. Move-only, as in the engine.
struct FStaticMeshSourceModel
{
	FStaticMeshSourceModel() = default;
	FStaticMeshSourceModel(FStaticMeshSourceModel&&) = default;
	FStaticMeshSourceModel& operator=(FStaticMeshSourceModel&&) = default;
	FStaticMeshSourceModel(const FStaticMeshSourceModel&) = delete;
	FStaticMeshSourceModel& operator=(const FStaticMeshSourceModel&) = delete;

	// The LOD has source geometry.
	bool IsSourceModelInitialized() const { return StaticMeshDescriptionBulkData && StaticMeshDescriptionBulkData->HasMeshDescription(); }
	ENGINE_API bool CloneMeshDescription(FMeshDescription& OutMeshDescription) const;
	bool LoadMeshDescription(FMeshDescription& OutMeshDescription) const { return CloneMeshDescription(OutMeshDescription); }
	FMeshDescription* GetCachedMeshDescription() const { return StaticMeshDescriptionBulkData ? StaticMeshDescriptionBulkData->GetMeshDescription() : nullptr; }

	bool bImportWithBaseMesh = false;
	uint32 CacheMeshDescriptionTrianglesCount = 0;
	uint32 CacheMeshDescriptionVerticesCount = 0;
	TObjectPtr<UStaticMeshDescriptionBulkData> StaticMeshDescriptionBulkData;
};
