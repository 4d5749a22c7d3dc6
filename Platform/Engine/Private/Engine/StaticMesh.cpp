#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshResources.h"
#include "StaticMeshAttributes.h"
#include "Misc/FeedbackContext.h"

IMPLEMENT_UOBJECT_CLASS(UStaticMesh)

namespace
{
	// How many render vertices a build makes between chances for a delayed dialog to open.
	constexpr int32 VerticesPerUIUpdate = 1 << 16;

	void SerializeSourceModel(FArchive& Ar, FStaticMeshSourceModel& SourceModel)
	{
		Ar << SourceModel.StaticMeshDescriptionBulkData << SourceModel.bImportWithBaseMesh
			<< SourceModel.CacheMeshDescriptionTrianglesCount << SourceModel.CacheMeshDescriptionVerticesCount;
	}

	void BuildLODResources(const FMeshDescription& MeshDescription, FStaticMeshLODResources& OutLOD)
	{
		FStaticMeshConstAttributes Attributes(MeshDescription);
		TVertexAttributesConstRef<FVector3f> Positions = Attributes.GetVertexPositions();
		TVertexInstanceAttributesConstRef<FVector3f> Normals = Attributes.GetVertexInstanceNormals();
		TVertexInstanceAttributesConstRef<FVector3f> Tangents = Attributes.GetVertexInstanceTangents();
		TVertexInstanceAttributesConstRef<float> Signs = Attributes.GetVertexInstanceBinormalSigns();
		TVertexInstanceAttributesConstRef<FVector2f> UVs = Attributes.GetVertexInstanceUVs();

		const int32 NumVertices = MeshDescription.VertexInstances().Num();
		const int32 NumTexCoords = FMath::Max(UVs.GetNumChannels(), 1);
		OutLOD.VertexBuffers.PositionVertexBuffer.Init(static_cast<uint32>(NumVertices));
		OutLOD.VertexBuffers.StaticMeshVertexBuffer.Init(static_cast<uint32>(NumVertices), static_cast<uint32>(NumTexCoords));
		for (const FVertexInstanceID Instance : MeshDescription.VertexInstances().GetElementIDs())
		{
			const uint32 Vertex = static_cast<uint32>(Instance.GetValue());
			OutLOD.VertexBuffers.PositionVertexBuffer.VertexPosition(Vertex) = Positions[MeshDescription.GetVertexInstanceVertex(Instance)];
			const FVector3f Normal = Normals.IsValid() ? Normals[Instance] : FVector3f(0.f, 0.f, 1.f);
			const FVector3f Tangent = Tangents.IsValid() ? Tangents[Instance] : FVector3f(1.f, 0.f, 0.f);
			const float Sign = Signs.IsValid() ? Signs[Instance] : 1.f;
			OutLOD.VertexBuffers.StaticMeshVertexBuffer.SetTangentX(Vertex, FVector4f(Tangent.X, Tangent.Y, Tangent.Z, 0.f));
			OutLOD.VertexBuffers.StaticMeshVertexBuffer.SetTangentZ(Vertex, FVector4f(Normal.X, Normal.Y, Normal.Z, Sign));
			for (int32 Channel = 0; Channel < UVs.GetNumChannels(); ++Channel)
			{
				OutLOD.VertexBuffers.StaticMeshVertexBuffer.SetVertexUV(Vertex, static_cast<uint32>(Channel), UVs.Get(Instance, Channel));
			}
			if ((Instance.GetValue() + 1) % VerticesPerUIUpdate == 0)
			{
				GWarn->RequestUpdateUI();
			}
		}

		// Sections in polygon-group order, each with its triangles in triangle order.
		TArray<uint32> Indices;
		Indices.Reserve(MeshDescription.Triangles().Num() * 3);
		for (const FPolygonGroupID Group : MeshDescription.PolygonGroups().GetElementIDs())
		{
			FStaticMeshSection& Section = OutLOD.Sections.AddDefaulted_GetRef();
			Section.MaterialIndex = Group.GetValue();
			Section.FirstIndex = static_cast<uint32>(Indices.Num());
			uint32 MinIndex = 0xffffffffu;
			uint32 MaxIndex = 0;
			for (const FTriangleID Triangle : MeshDescription.Triangles().GetElementIDs())
			{
				if (MeshDescription.GetTrianglePolygonGroup(Triangle) != Group)
				{
					continue;
				}
				for (const FVertexInstanceID Corner : MeshDescription.GetTriangleVertexInstances(Triangle))
				{
					const uint32 Index = static_cast<uint32>(Corner.GetValue());
					Indices.Add(Index);
					MinIndex = FMath::Min(MinIndex, Index);
					MaxIndex = FMath::Max(MaxIndex, Index);
				}
				++Section.NumTriangles;
			}
			Section.MinVertexIndex = Section.NumTriangles > 0 ? MinIndex : 0;
			Section.MaxVertexIndex = MaxIndex;
		}
		OutLOD.IndexBuffer.SetIndices(MoveTemp(Indices));
	}

	FBoxSphereBounds ComputeBounds(const FStaticMeshLODResources& LOD)
	{
		const FPositionVertexBuffer& Positions = LOD.VertexBuffers.PositionVertexBuffer;
		if (Positions.GetNumVertices() == 0)
		{
			return FBoxSphereBounds(ForceInit);
		}
		FBox Box(ForceInit);
		for (uint32 Vertex = 0; Vertex < Positions.GetNumVertices(); ++Vertex)
		{
			Box += FVector(Positions.VertexPosition(Vertex));
		}
		const FVector Origin = Box.GetCenter();
		double RadiusSquared = 0.0;
		for (uint32 Vertex = 0; Vertex < Positions.GetNumVertices(); ++Vertex)
		{
			RadiusSquared = FMath::Max(RadiusSquared, (FVector(Positions.VertexPosition(Vertex)) - Origin).SizeSquared());
		}
		return FBoxSphereBounds(Origin, Box.GetExtent(), FMath::Sqrt(RadiusSquared));
	}
}

UStaticMesh::UStaticMesh() = default;
UStaticMesh::~UStaticMesh() = default;

void UStaticMesh::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);

	// The geometry itself lives in the bulk-data objects; the mesh keeps references to them.
	int32 NumSourceModels = SourceModels.Num();
	Ar << NumSourceModels;
	if (Ar.IsLoading())
	{
		SourceModels.SetNum(FMath::Max(NumSourceModels, 0));
	}
	for (FStaticMeshSourceModel& SourceModel : SourceModels)
	{
		SerializeSourceModel(Ar, SourceModel);
	}
	SerializeSourceModel(Ar, HiResSourceModel);
	Ar << Sockets << BodySetup;

	// A copy gets render data like its source had; undo leaves the render data alone.
	if (Ar.IsDuplicating())
	{
		bool bHasRenderData = RenderData.IsValid();
		Ar << bHasRenderData;
		if (Ar.IsLoading())
		{
			bRebuildAfterDuplicate = bHasRenderData;
		}
	}
}

void UStaticMesh::PostEditChange()
{
	Build(true);
	Super::PostEditChange();
}

void UStaticMesh::PostEditUndo()
{
	Super::PostEditUndo();
}

void UStaticMesh::PostDuplicate(bool bDuplicateForPIE)
{
	Super::PostDuplicate(bDuplicateForPIE);
	if (bRebuildAfterDuplicate)
	{
		bRebuildAfterDuplicate = false;
		Build(true);
	}
}

void UStaticMesh::SetNumSourceModels(int32 Num)
{
	// Bulk-data objects of dropped LODs stay alive: an undo of the mesh may point at them again.
	SourceModels.SetNum(FMath::Max(Num, 0));
}

FStaticMeshSourceModel& UStaticMesh::AddSourceModel()
{
	return SourceModels.AddDefaulted_GetRef();
}

UStaticMeshDescriptionBulkData* UStaticMesh::GetOrCreateBulkData(FStaticMeshSourceModel& SourceModel)
{
	if (!SourceModel.StaticMeshDescriptionBulkData)
	{
		// Always transactional; whether it records is decided by the mesh's own flag.
		SourceModel.StaticMeshDescriptionBulkData = NewObject<UStaticMeshDescriptionBulkData>(this, NAME_None, RF_Transactional);
	}
	return SourceModel.StaticMeshDescriptionBulkData;
}

FMeshDescription* UStaticMesh::GetMeshDescription(const FStaticMeshSourceModel& SourceModel) const
{
	return SourceModel.GetCachedMeshDescription();
}

bool UStaticMesh::IsMeshDescriptionValid(int32 LodIndex) const
{
	return SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].IsSourceModelInitialized();
}

bool UStaticMesh::IsHiResMeshDescriptionValid() const
{
	return HiResSourceModel.IsSourceModelInitialized();
}

FMeshDescription* UStaticMesh::CreateMeshDescription(int32 LodIndex)
{
	return SourceModels.IsValidIndex(LodIndex) ? GetOrCreateBulkData(SourceModels[LodIndex])->CreateMeshDescription() : nullptr;
}

FMeshDescription* UStaticMesh::CreateMeshDescription(int32 LodIndex, FMeshDescription MeshDescription)
{
	return SourceModels.IsValidIndex(LodIndex) ? GetOrCreateBulkData(SourceModels[LodIndex])->SetMeshDescription(MoveTemp(MeshDescription)) : nullptr;
}

FMeshDescription* UStaticMesh::CreateHiResMeshDescription()
{
	return GetOrCreateBulkData(HiResSourceModel)->CreateMeshDescription();
}

FMeshDescription* UStaticMesh::CreateHiResMeshDescription(FMeshDescription MeshDescription)
{
	return GetOrCreateBulkData(HiResSourceModel)->SetMeshDescription(MoveTemp(MeshDescription));
}

FMeshDescription* UStaticMesh::GetMeshDescription(int32 LodIndex) const
{
	return SourceModels.IsValidIndex(LodIndex) ? GetMeshDescription(SourceModels[LodIndex]) : nullptr;
}

FMeshDescription* UStaticMesh::GetHiResMeshDescription() const
{
	return GetMeshDescription(HiResSourceModel);
}

bool UStaticMesh::CloneMeshDescription(int32 LodIndex, FMeshDescription& OutMeshDescription) const
{
	return SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].CloneMeshDescription(OutMeshDescription);
}

bool UStaticMesh::ModifySourceModel(FStaticMeshSourceModel& SourceModel, bool bAlwaysMarkDirty)
{
	UStaticMeshDescriptionBulkData* BulkData = SourceModel.StaticMeshDescriptionBulkData;
	if (!BulkData)
	{
		return false;
	}
	if (!HasAnyFlags(RF_Transactional))
	{
		if (bAlwaysMarkDirty)
		{
			MarkPackageDirty();
		}
		return false;
	}
	return BulkData->Modify(bAlwaysMarkDirty);
}

bool UStaticMesh::ModifyMeshDescription(int32 LodIndex, bool bAlwaysMarkDirty)
{
	return SourceModels.IsValidIndex(LodIndex) && ModifySourceModel(SourceModels[LodIndex], bAlwaysMarkDirty);
}

bool UStaticMesh::ModifyHiResMeshDescription(bool bAlwaysMarkDirty)
{
	return ModifySourceModel(HiResSourceModel, bAlwaysMarkDirty);
}

void UStaticMesh::CommitSourceModel(FStaticMeshSourceModel& SourceModel, const FCommitMeshDescriptionParams& Params)
{
	UStaticMeshDescriptionBulkData* BulkData = SourceModel.StaticMeshDescriptionBulkData;
	if (!BulkData)
	{
		return;
	}
	BulkData->CommitMeshDescription(Params.bUseHashAsGuid);
	const FMeshDescription* Description = BulkData->GetMeshDescription();
	SourceModel.CacheMeshDescriptionVerticesCount = Description ? static_cast<uint32>(Description->Vertices().Num()) : 0;
	SourceModel.CacheMeshDescriptionTrianglesCount = Description ? static_cast<uint32>(Description->Triangles().Num()) : 0;
	++CommitCount;
	if (Params.bMarkPackageDirty)
	{
		MarkPackageDirty();
	}
}

void UStaticMesh::CommitMeshDescription(int32 LodIndex, const FCommitMeshDescriptionParams& Params)
{
	if (SourceModels.IsValidIndex(LodIndex))
	{
		CommitSourceModel(SourceModels[LodIndex], Params);
	}
}

void UStaticMesh::CommitHiResMeshDescription(const FCommitMeshDescriptionParams& Params)
{
	CommitSourceModel(HiResSourceModel, Params);
}

void UStaticMesh::ClearMeshDescription(int32 LodIndex)
{
	if (SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].StaticMeshDescriptionBulkData)
	{
		SourceModels[LodIndex].StaticMeshDescriptionBulkData->Empty();
	}
}

void UStaticMesh::ClearHiResMeshDescription()
{
	if (HiResSourceModel.StaticMeshDescriptionBulkData)
	{
		HiResSourceModel.StaticMeshDescriptionBulkData->Empty();
	}
}

void UStaticMesh::Build(bool bInSilent, TArray<FText>* OutErrors)
{
	FBuildParameters Parameters;
	Parameters.bInSilent = bInSilent;
	Parameters.OutErrors = OutErrors;
	Build(Parameters);
}

void UStaticMesh::Build(const FBuildParameters& BuildParameters)
{
	++BuildCount;
	TUniquePtr<FStaticMeshRenderData> NewRenderData = MakeUnique<FStaticMeshRenderData>();
	for (int32 LodIndex = 0; LodIndex < SourceModels.Num(); ++LodIndex)
	{
		const FMeshDescription* Description = GetMeshDescription(LodIndex);
		if (!Description)
		{
			// A LOD without source geometry ends the chain, as a build cannot make it.
			if (BuildParameters.OutErrors)
			{
				BuildParameters.OutErrors->Add(FText::FromString(FString::Printf(TEXT("%s: LOD %d has no source geometry"), *GetName(), LodIndex)));
			}
			break;
		}
		BuildLODResources(*Description, NewRenderData->LODResources.AddDefaulted_GetRef());
		GWarn->RequestUpdateUI();
	}
	if (NewRenderData->LODResources.Num() > 0)
	{
		NewRenderData->Bounds = ComputeBounds(NewRenderData->LODResources[0]);
	}
	RenderData = MoveTemp(NewRenderData);

	// The build also refreshes the collision built from the geometry.
	if (BodySetup && !BodySetup->bCreatedPhysicsMeshes)
	{
		BodySetup->CreatePhysicsMeshes();
	}
}

int32 UStaticMesh::GetNumLODs() const
{
	return RenderData ? RenderData->LODResources.Num() : 0;
}

FBoxSphereBounds UStaticMesh::GetBounds() const
{
	return RenderData ? RenderData->Bounds : FBoxSphereBounds(ForceInit);
}

FBox UStaticMesh::GetBoundingBox() const
{
	return GetBounds().GetBox();
}

UStaticMeshSocket* UStaticMesh::FindSocket(FName InSocketName) const
{
	if (InSocketName == NAME_None)
	{
		return nullptr;
	}
	for (UStaticMeshSocket* Socket : Sockets)
	{
		if (Socket && Socket->SocketName == InSocketName)
		{
			return Socket;
		}
	}
	return nullptr;
}

void UStaticMesh::AddSocket(UStaticMeshSocket* Socket)
{
	Sockets.Add(Socket);
}

void UStaticMesh::RemoveSocket(UStaticMeshSocket* Socket)
{
	Sockets.Remove(Socket);
}

void UStaticMesh::CreateBodySetup()
{
	if (!BodySetup)
	{
		BodySetup = NewObject<UBodySetup>(this, NAME_None, RF_Transactional);
	}
}
