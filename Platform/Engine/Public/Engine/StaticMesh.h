#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "Engine/StreamableRenderAsset.h"
#include "Engine/StaticMeshSourceData.h"
#include "Interfaces/Interface_AsyncCompilation.h"
#include "MeshDescription.h"
#include "StaticMeshCompiler.h"

class UBodySetup;
class UStaticMeshSocket;
class FStaticMeshRenderData;

// Properties an asynchronous build may hold; a caller waits for one before reading it.
enum class EStaticMeshAsyncProperties : uint32
{
	None = 0,
	RenderData = 1 << 0,
	SourceModels = 1 << 2,
	SectionInfoMap = 1 << 3,
	OriginalSectionInfoMap = 1 << 4,
	NavCollision = 1 << 5,
	LightmapUVVersion = 1 << 6,
	BodySetup = 1 << 7,
	LightingGuid = 1 << 8,
	ExtendedBounds = 1 << 9,
	NegativeBoundsExtension = 1 << 10,
	PositiveBoundsExtension = 1 << 11,
	StaticMaterials = 1 << 12,
	LightmapUVDensity = 1 << 13,
	IsBuiltAtRuntime = 1 << 14,
	MinLOD = 1 << 15,
	LightMapCoordinateIndex = 1 << 16,
	LightMapResolution = 1 << 17,
	HiResSourceModel = 1 << 18,
	UseLegacyTangentScaling = 1 << 19,
	All = 0xffffffffu,
};
ENUM_CLASS_FLAGS(EStaticMeshAsyncProperties);

// A static mesh asset: source LODs and a hi-res source (each stored in an inner bulk-data
// object), sockets, a body setup with its simple collision, and render data built from LOD
// source geometry. Undo state is everything but the render data, which is derived: after an
// undo it is stale until the next build (PostEditChange rebuilds it). A build runs in the
// background (FStaticMeshCompilingManager); every reader of the source models, the render data
// or the body setup waits for it first, so callers only ever see a finished build.
class UStaticMesh : public UStreamableRenderAsset, public IInterface_AsyncCompilation
{
	DECLARE_UOBJECT_CLASS(UStaticMesh, UStreamableRenderAsset)

public:
	struct FCommitMeshDescriptionParams
	{
		FCommitMeshDescriptionParams() : bMarkPackageDirty(true), bUseHashAsGuid(false) {}

		// Mark the package dirty during the commit; when false the caller marks it later.
		bool bMarkPackageDirty;
		// Derive the geometry GUID from a content hash.
		bool bUseHashAsGuid;
	};

	struct FBuildParameters
	{
		// Set in a constructor: GCC refuses member initialisers of a nested type that is a default
		// argument inside its own class.
		FBuildParameters() : bInSilent(false), OutErrors(nullptr), bInRebuildUVChannelData(false), bInEnforceLightmapRestrictions(false), bIgnoreBoundsDiff(false) {}

		bool bInSilent;
		TArray<FText>* OutErrors;
		bool bInRebuildUVChannelData;
		bool bInEnforceLightmapRestrictions;
		bool bIgnoreBoundsDiff;
	};

	ENGINE_API UStaticMesh();
	ENGINE_API virtual ~UStaticMesh() override;

	ENGINE_API virtual void Serialize(FArchive& Ar) override;
	// Rebuilds the render data after any edit (PostEditChange arrives here too).
	ENGINE_API virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	// Does not rebuild: whoever undid the change rebuilds the meshes it touched.
	ENGINE_API virtual void PostEditUndo() override;
	ENGINE_API virtual void PostDuplicate(bool bDuplicateForPIE) override;
	ENGINE_API virtual void PreEditChange(FProperty* PropertyAboutToChange) override;
	ENGINE_API virtual void BeginDestroy() override;
	virtual bool IsAsset() const override { return true; }

	// Source models.
	int32 GetNumSourceModels() const { WaitForSourceModels(); return SourceModels.Num(); }
	FStaticMeshSourceModel& GetSourceModel(int32 Index) { WaitForSourceModels(); return SourceModels[Index]; }
	const FStaticMeshSourceModel& GetSourceModel(int32 Index) const { WaitForSourceModels(); return SourceModels[Index]; }
	TArray<FStaticMeshSourceModel>& GetSourceModels() { WaitForSourceModels(); return SourceModels; }
	const TArray<FStaticMeshSourceModel>& GetSourceModels() const { WaitForSourceModels(); return SourceModels; }
	FStaticMeshSourceModel& GetHiResSourceModel() { WaitForSourceModels(); return HiResSourceModel; }
	const FStaticMeshSourceModel& GetHiResSourceModel() const { WaitForSourceModels(); return HiResSourceModel; }
	ENGINE_API void SetNumSourceModels(int32 Num);
	ENGINE_API FStaticMeshSourceModel& AddSourceModel();

	// Source geometry.
	ENGINE_API bool IsMeshDescriptionValid(int32 LodIndex) const;
	ENGINE_API bool IsHiResMeshDescriptionValid() const;
	ENGINE_API FMeshDescription* CreateMeshDescription(int32 LodIndex);
	ENGINE_API FMeshDescription* CreateMeshDescription(int32 LodIndex, FMeshDescription MeshDescription);
	ENGINE_API FMeshDescription* CreateHiResMeshDescription();
	ENGINE_API FMeshDescription* CreateHiResMeshDescription(FMeshDescription MeshDescription);
	ENGINE_API FMeshDescription* GetMeshDescription(int32 LodIndex) const;
	ENGINE_API FMeshDescription* GetHiResMeshDescription() const;
	ENGINE_API bool CloneMeshDescription(int32 LodIndex, FMeshDescription& OutMeshDescription) const;
	// Records that LOD's source geometry in the open transaction (only it, not the mesh), also
	// when the mesh itself is not transactional.
	ENGINE_API bool ModifyMeshDescription(int32 LodIndex, bool bAlwaysMarkDirty = true);
	ENGINE_API bool ModifyHiResMeshDescription(bool bAlwaysMarkDirty = true);
	ENGINE_API void CommitMeshDescription(int32 LodIndex, const FCommitMeshDescriptionParams& Params = FCommitMeshDescriptionParams());
	ENGINE_API void CommitHiResMeshDescription(const FCommitMeshDescriptionParams& Params = FCommitMeshDescriptionParams());
	ENGINE_API void ClearMeshDescription(int32 LodIndex);
	ENGINE_API void ClearHiResMeshDescription();

	// Builds the render data from the LODs' source geometry: in the background, or at once for
	// a small mesh or when an error list is given (a delayed progress dialog may then open
	// during a long build). Sources built before, or being built, are not built again.
	ENGINE_API void Build(bool bInSilent, TArray<FText>* OutErrors = nullptr);
	ENGINE_API void Build(const FBuildParameters& BuildParameters = FBuildParameters());
	FStaticMeshRenderData* GetRenderData() { WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::RenderData); return RenderData.Get(); }
	const FStaticMeshRenderData* GetRenderData() const { WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::RenderData); return RenderData.Get(); }
	ENGINE_API int32 GetNumLODs() const;
	// Bounds of the built render data; zero before the first build.
	ENGINE_API FBoxSphereBounds GetBounds() const;
	ENGINE_API FBox GetBoundingBox() const;
	virtual bool IsCompiling() const override { return PendingBuild && !PendingBuild->IsDone(); }

	// Sockets and collision.
	ENGINE_API UStaticMeshSocket* FindSocket(FName InSocketName) const;
	ENGINE_API void AddSocket(UStaticMeshSocket* Socket);
	ENGINE_API void RemoveSocket(UStaticMeshSocket* Socket);
	// Waits for an asynchronous build to release the body setup first, as every reader must.
	UBodySetup* GetBodySetup() const
	{
		WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::BodySetup);
		return BodySetup;
	}
	void SetBodySetup(UBodySetup* InBodySetup) { BodySetup = InBodySetup; }
	// Makes the body setup when the mesh has none.
	ENGINE_API void CreateBodySetup();

	TArray<TObjectPtr<UStaticMeshSocket>> Sockets;

private:
	// Stand-in only: tests read the counters through FStandInEngineProbe, which the plug-in cannot see.
	friend struct FStandInEngineProbe;
	friend class FStaticMeshCompilingManager;
	// The source geometry objects wait for their mesh's build before they change.
	friend class UStaticMeshDescriptionBulkData;

	// A build holds every property until it ends: any of them waits for all of it.
	void WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties AsyncProperties) const
	{
		(void)AsyncProperties;
		WaitForBuild();
	}
	void WaitForSourceModels() const { WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::SourceModels); }
	// Safe on any thread while the game thread does not start another build of this mesh.
	void WaitForBuild() const
	{
		if (PendingBuild)
		{
			PendingBuild->Wait();
		}
	}
	// Writes the render data from the source models; only the build's own thread touches either.
	void BuildRenderData(TArray<FText>* OutErrors, bool bRequestUpdateUI);
	// Vertex instances and triangles of all source LODs: what a build goes over.
	int32 CountSourceElements() const;

	UStaticMeshDescriptionBulkData* GetOrCreateBulkData(FStaticMeshSourceModel& SourceModel);
	FMeshDescription* GetMeshDescription(const FStaticMeshSourceModel& SourceModel) const;
	bool ModifySourceModel(FStaticMeshSourceModel& SourceModel, bool bAlwaysMarkDirty);
	void CommitSourceModel(FStaticMeshSourceModel& SourceModel, const FCommitMeshDescriptionParams& Params);
	FString MakeDerivedDataKey() const;
	void RefreshPhysicsMeshes();

	TArray<FStaticMeshSourceModel> SourceModels;
	FStaticMeshSourceModel HiResSourceModel;
	TObjectPtr<UBodySetup> BodySetup;
	TUniquePtr<FStaticMeshRenderData> RenderData;
	// The last build launched, finished or not; set on the game thread only.
	std::shared_ptr<FStaticMeshCompilingManager::FBuildTask> PendingBuild;
	bool bRebuildAfterDuplicate = false;
	int32 BuildCount = 0;
	int32 CommitCount = 0;
};
