#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshResources.h"
#include "StaticMeshAttributes.h"
#include "UObject/UnrealType.h"
#include "Misc/FeedbackContext.h"
#include "Async/WorkerPool.h"

#include <algorithm>
#include <vector>

IMPLEMENT_UOBJECT_CLASS(UStaticMesh)

namespace
{
	// How many render vertices a build makes between chances for a delayed dialog to open.
	constexpr int32 VerticesPerUIUpdate = 1 << 16;

	// The order of the fields is the stored format, shared by the LOD models and the
	// high-resolution model, so a change here affects both and breaks data written earlier.
	void SerializeSourceModel(FArchive& Ar, FStaticMeshSourceModel& SourceModel)
	{
		Ar << SourceModel.StaticMeshDescriptionBulkData << SourceModel.bImportWithBaseMesh
			<< SourceModel.CacheMeshDescriptionTrianglesCount << SourceModel.CacheMeshDescriptionVerticesCount;
	}

	// A build of this many vertices and triangles or more is split over a few threads; below
	// it, starting them costs more than they save.
	constexpr int32 MinElementsPerThread = 1 << 15;
	constexpr int32 MaxBuildThreads = 4;

	// A smaller build is made at once: waking a thread for it costs more than it does.
	constexpr int32 MinElementsInBackground = 1 << 14;

	int32 GetNumBuildThreads(int32 NumElements)
	{
		static const int32 MaxThreads = FMath::Clamp(UE::StandIn::GetNumWorkerThreads(), 1, MaxBuildThreads);
		return FMath::Clamp(NumElements / MinElementsPerThread, 1, MaxThreads);
	}

	// The part of [0, Num) that thread Index of NumThreads works on.
	void GetChunk(int32 Num, int32 Index, int32 NumThreads, int32& OutBegin, int32& OutEnd)
	{
		// Rounding up makes sure the chunks cover everything, with the last ones short or empty.
		// For Num 10 and 4 threads Size is 3, giving [0,3), [3,6), [6,9) and [9,10); for Num 5 it
		// is 2 and the last chunk is [5,5).
		const int32 Size = (Num + NumThreads - 1) / NumThreads;
		OutBegin = FMath::Min(Index * Size, Num);
		OutEnd = FMath::Min(OutBegin + Size, Num);
	}

	// Every element is computed by the same code whatever the split, so a build comes out the
	// same on any number of threads. Only a build on the game thread gives a dialog its chances.
	void BuildLODResources(const FMeshDescription& MeshDescription, FStaticMeshLODResources& OutLOD, bool bRequestUpdateUI)
	{
		// Straight over the attribute arrays: a build runs over every corner of the mesh.
		FStaticMeshConstAttributes Attributes(MeshDescription);
		TVertexAttributesConstRef<FVector3f> PositionsRef = Attributes.GetVertexPositions();
		TVertexInstanceAttributesConstRef<FVertexID> InstanceVerticesRef = Attributes.GetVertexInstanceVertexIndices();
		TVertexInstanceAttributesConstRef<FVector3f> NormalsRef = Attributes.GetVertexInstanceNormals();
		TVertexInstanceAttributesConstRef<FVector3f> TangentsRef = Attributes.GetVertexInstanceTangents();
		TVertexInstanceAttributesConstRef<float> SignsRef = Attributes.GetVertexInstanceBinormalSigns();
		TVertexInstanceAttributesConstRef<FVector2f> UVsRef = Attributes.GetVertexInstanceUVs();

		// A rebuild writes over the buffers of the last build, so it allocates nothing new.
		OutLOD.Sections.Reset();
		const int32 NumVertices = MeshDescription.VertexInstances().Num();
		const int32 NumChannels = UVsRef.GetNumChannels();
		const int32 NumTexCoords = FMath::Max(NumChannels, 1);
		OutLOD.VertexBuffers.PositionVertexBuffer.Init(static_cast<uint32>(NumVertices));
		OutLOD.VertexBuffers.StaticMeshVertexBuffer.Init(static_cast<uint32>(NumVertices), static_cast<uint32>(NumTexCoords));
		const FVector3f* Positions = MeshDescription.Vertices().Num() > 0 ? PositionsRef.GetRawArray().GetData() : nullptr;
		const FVertexID* InstanceVertices = NumVertices > 0 ? InstanceVerticesRef.GetRawArray().GetData() : nullptr;
		const FVector3f* Normals = NormalsRef.IsValid() && NumVertices > 0 ? NormalsRef.GetRawArray().GetData() : nullptr;
		const FVector3f* Tangents = TangentsRef.IsValid() && NumVertices > 0 ? TangentsRef.GetRawArray().GetData() : nullptr;
		const float* Signs = SignsRef.IsValid() && NumVertices > 0 ? SignsRef.GetRawArray().GetData() : nullptr;
		TArray<const FVector2f*> UVs;
		for (int32 Channel = 0; Channel < NumChannels && NumVertices > 0; ++Channel)
		{
			UVs.Add(UVsRef.GetRawArray(Channel).GetData());
		}
		FPositionVertexBuffer& OutPositions = OutLOD.VertexBuffers.PositionVertexBuffer;
		FStaticMeshVertexBuffer& OutVertices = OutLOD.VertexBuffers.StaticMeshVertexBuffer;

		const int32 NumGroups = MeshDescription.PolygonGroups().Num();
		const int32 NumTriangles = MeshDescription.Triangles().Num();
		const int32 NumThreads = GetNumBuildThreads(NumVertices + NumTriangles);
		// Per thread and group: triangles counted, then the first index slot; the smallest and
		// largest vertex index written.
		std::vector<int32> Slots(static_cast<size_t>(NumThreads) * static_cast<size_t>(NumGroups), 0);
		std::vector<uint32> MinIndices(Slots.size(), 0xffffffffu);
		std::vector<uint32> MaxIndices(Slots.size(), 0u);
		TArray<uint32> Indices;

		// Sections in polygon-group order, each with its triangles in triangle order: counted per
		// thread and group, each thread's triangles of a group follow the earlier threads' ones.
		auto PlaceSections = [&]()
		{
			uint32 First = 0;
			for (int32 Group = 0; Group < NumGroups; ++Group)
			{
				FStaticMeshSection& Section = OutLOD.Sections.AddDefaulted_GetRef();
				Section.MaterialIndex = Group;
				Section.FirstIndex = First;
				for (int32 Thread = 0; Thread < NumThreads; ++Thread)
				{
					int32& Slot = Slots[static_cast<size_t>(Thread * NumGroups + Group)];
					const uint32 Count = static_cast<uint32>(Slot);
					Slot = static_cast<int32>(First);
					First += Count * 3;
					Section.NumTriangles += Count;
				}
			}
			Indices.SetNum(static_cast<int32>(First));
		};
		// Run as a chunk's vertices and, once every chunk is counted, its indices.
		auto ForEachRun = [&MeshDescription, NumTriangles, NumThreads, NumGroups](int32 Thread, auto&& Visit)
		{
			int32 Begin = 0;
			int32 End = 0;
			GetChunk(NumTriangles, Thread, NumThreads, Begin, End);
			// Triangles come in runs of one group; each run is counted and filled at once.
			for (int32 Triangle = Begin; Triangle < End;)
			{
				const int32 Group = MeshDescription.GetTrianglePolygonGroup(FTriangleID(Triangle)).GetValue();
				const int32 RunStart = Triangle;
				while (++Triangle < End && MeshDescription.GetTrianglePolygonGroup(FTriangleID(Triangle)).GetValue() == Group)
				{
				}
				if (Group >= 0 && Group < NumGroups)
				{
					Visit(Group, RunStart, Triangle);
				}
			}
		};
		auto FillVerticesAndCount = [&](int32 Thread)
		{
			int32 Begin = 0;
			int32 End = 0;
			GetChunk(NumVertices, Thread, NumThreads, Begin, End);
			for (int32 Instance = Begin; Instance < End; ++Instance)
			{
				const uint32 Vertex = static_cast<uint32>(Instance);
				OutPositions.VertexPosition(Vertex) = Positions[InstanceVertices[Instance].GetValue()];
				const FVector3f Normal = Normals ? Normals[Instance] : FVector3f(0.f, 0.f, 1.f);
				const FVector3f Tangent = Tangents ? Tangents[Instance] : FVector3f(1.f, 0.f, 0.f);
				const float Sign = Signs ? Signs[Instance] : 1.f;
				OutVertices.SetTangentX(Vertex, FVector4f(Tangent.X, Tangent.Y, Tangent.Z, 0.f));
				OutVertices.SetTangentZ(Vertex, FVector4f(Normal.X, Normal.Y, Normal.Z, Sign));
				for (int32 Channel = 0; Channel < UVs.Num(); ++Channel)
				{
					OutVertices.SetVertexUV(Vertex, static_cast<uint32>(Channel), UVs[Channel][Instance]);
				}
				if (UVs.Num() == 0)
				{
					OutVertices.SetVertexUV(Vertex, 0, FVector2f(0.f, 0.f));
				}
			}

			int32* MySlots = Slots.data() + static_cast<size_t>(Thread * NumGroups);
			ForEachRun(Thread, [MySlots](int32 Group, int32 RunStart, int32 RunEnd) { MySlots[Group] += RunEnd - RunStart; });
		};
		auto FillIndices = [&](int32 Thread)
		{
			int32* MySlots = Slots.data() + static_cast<size_t>(Thread * NumGroups);
			ForEachRun(Thread, [&](int32 Group, int32 RunStart, int32 RunEnd)
			{
				uint32* Out = Indices.GetData() + MySlots[Group];
				MySlots[Group] += 3 * (RunEnd - RunStart);
				uint32 MinIndex = MinIndices[static_cast<size_t>(Thread * NumGroups + Group)];
				uint32 MaxIndex = MaxIndices[static_cast<size_t>(Thread * NumGroups + Group)];
				for (int32 Triangle = RunStart; Triangle < RunEnd; ++Triangle)
				{
					for (const FVertexInstanceID Corner : MeshDescription.GetTriangleVertexInstances(FTriangleID(Triangle)))
					{
						const uint32 Index = static_cast<uint32>(Corner.GetValue());
						*Out++ = Index;
						MinIndex = FMath::Min(MinIndex, Index);
						MaxIndex = FMath::Max(MaxIndex, Index);
					}
				}
				MinIndices[static_cast<size_t>(Thread * NumGroups + Group)] = MinIndex;
				MaxIndices[static_cast<size_t>(Thread * NumGroups + Group)] = MaxIndex;
			});
		};
		UE::StandIn::ParallelFor(NumThreads, FillVerticesAndCount);
		PlaceSections();
		UE::StandIn::ParallelFor(NumThreads, FillIndices);
		// The chances for a delayed dialog to open that the vertices gave before.
		for (int32 Block = 0; bRequestUpdateUI && Block < NumVertices / VerticesPerUIUpdate; ++Block)
		{
			GWarn->RequestUpdateUI();
		}

		for (int32 Group = 0; Group < NumGroups; ++Group)
		{
			FStaticMeshSection& Section = OutLOD.Sections[Group];
			uint32 MinIndex = 0xffffffffu;
			uint32 MaxIndex = 0;
			for (int32 Thread = 0; Thread < NumThreads; ++Thread)
			{
				MinIndex = FMath::Min(MinIndex, MinIndices[static_cast<size_t>(Thread * NumGroups + Group)]);
				MaxIndex = FMath::Max(MaxIndex, MaxIndices[static_cast<size_t>(Thread * NumGroups + Group)]);
			}
			Section.MinVertexIndex = Section.NumTriangles > 0 ? MinIndex : 0;
			Section.MaxVertexIndex = MaxIndex;
		}
		OutLOD.IndexBuffer.SetIndices(MoveTemp(Indices));
	}

	// The sphere is centred on the box but reaches only to the farthest vertex, so it can be
	// tighter than one around the box. For the six points at distance 1 along the axes the extent
	// is (1, 1, 1) and the radius is 1, not 1.73.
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
			// Squared lengths are compared so that one square root at the end is enough.
			RadiusSquared = FMath::Max(RadiusSquared, (FVector(Positions.VertexPosition(Vertex)) - Origin).SizeSquared());
		}
		return FBoxSphereBounds(Origin, Box.GetExtent(), FMath::Sqrt(RadiusSquared));
	}
}

UStaticMesh::UStaticMesh() = default;

UStaticMesh::~UStaticMesh()
{
	// What a build threw has nobody left to hear it.
	try
	{
		WaitForBuild();
	}
	catch (...)
	{
	}
}

void UStaticMesh::BeginDestroy()
{
	WaitForBuild();
	Super::BeginDestroy();
}

void UStaticMesh::PreEditChange(FProperty* PropertyAboutToChange)
{
	WaitForBuild();
	Super::PreEditChange(PropertyAboutToChange);
}

void UStaticMesh::Serialize(FArchive& Ar)
{
	WaitForBuild();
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

void UStaticMesh::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	// Building first means the base class handles the change with render data already up to date.
	Build(true);
	Super::PostEditChangeProperty(PropertyChangedEvent);
}

void UStaticMesh::PostEditUndo()
{
	// Whether the engine's mesh rebuilds itself here is not known; not rebuilding is the stricter
	// reading, so whoever undid the change has to rebuild the meshes it touched.
}

void UStaticMesh::PostDuplicate(bool bDuplicateForPIE)
{
	Super::PostDuplicate(bDuplicateForPIE);
	if (bRebuildAfterDuplicate)
	{
		// Cleared before building, so one duplication leads to one rebuild.
		bRebuildAfterDuplicate = false;
		Build(true);
	}
}

void UStaticMesh::SetNumSourceModels(int32 Num)
{
	WaitForSourceModels();
	// Bulk-data objects of dropped LODs stay alive: an undo of the mesh may point at them again.
	SourceModels.SetNum(FMath::Max(Num, 0));
}

FStaticMeshSourceModel& UStaticMesh::AddSourceModel()
{
	WaitForSourceModels();
	return SourceModels.AddDefaulted_GetRef();
}

UStaticMeshDescriptionBulkData* UStaticMesh::GetOrCreateBulkData(FStaticMeshSourceModel& SourceModel)
{
	WaitForSourceModels();
	if (!SourceModel.StaticMeshDescriptionBulkData)
	{
		// Always transactional, whatever the mesh's own flags.
		SourceModel.StaticMeshDescriptionBulkData = NewObject<UStaticMeshDescriptionBulkData>(this, NAME_None, RF_Transactional);
	}
	return SourceModel.StaticMeshDescriptionBulkData;
}

FMeshDescription* UStaticMesh::GetMeshDescription(const FStaticMeshSourceModel& SourceModel) const
{
	WaitForSourceModels();
	return SourceModel.GetCachedMeshDescription();
}

bool UStaticMesh::IsMeshDescriptionValid(int32 LodIndex) const
{
	WaitForSourceModels();
	return SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].IsSourceModelInitialized();
}

bool UStaticMesh::IsHiResMeshDescriptionValid() const
{
	WaitForSourceModels();
	return HiResSourceModel.IsSourceModelInitialized();
}

// Replaces any geometry the LOD already has, so pointers to the old description become invalid. An
// index outside the source models gives null; AddSourceModel or SetNumSourceModels has to make the
// LOD first.
FMeshDescription* UStaticMesh::CreateMeshDescription(int32 LodIndex)
{
	return SourceModels.IsValidIndex(LodIndex) ? GetOrCreateBulkData(SourceModels[LodIndex])->CreateMeshDescription() : nullptr;
}

// Takes the description by value and moves it into the bulk data, so a caller that passes an
// rvalue avoids a copy.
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
	WaitForSourceModels();
	return SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].CloneMeshDescription(OutMeshDescription);
}

bool UStaticMesh::ModifySourceModel(FStaticMeshSourceModel& SourceModel, bool bAlwaysMarkDirty)
{
	WaitForSourceModels();
	UStaticMeshDescriptionBulkData* BulkData = SourceModel.StaticMeshDescriptionBulkData;
	// The source-geometry object is always transactional, so it records even when the mesh
	// itself is not.
	return BulkData && BulkData->Modify(bAlwaysMarkDirty);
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
	WaitForSourceModels();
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
	WaitForSourceModels();
	if (SourceModels.IsValidIndex(LodIndex) && SourceModels[LodIndex].StaticMeshDescriptionBulkData)
	{
		SourceModels[LodIndex].StaticMeshDescriptionBulkData->Empty();
	}
}

void UStaticMesh::ClearHiResMeshDescription()
{
	WaitForSourceModels();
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
	// The engine keys a build by its source's GUIDs (which a commit renews): a build of
	// unchanged sources is found again rather than made again, also while it is being made.
	const FString Key = MakeDerivedDataKey();
	if (RenderData && !Key.IsEmpty() && Key == RenderData->DerivedDataKey)
	{
		RefreshPhysicsMeshes();
		return;
	}
	WaitForBuild();
	if (!RenderData)
	{
		RenderData = MakeUnique<FStaticMeshRenderData>();
	}
	RenderData->DerivedDataKey = Key;
	RefreshPhysicsMeshes();
	if (BuildParameters.OutErrors || CountSourceElements() < MinElementsInBackground)
	{
		BuildRenderData(BuildParameters.OutErrors, true);
		return;
	}
	PendingBuild = FStaticMeshCompilingManager::Get().Launch([this]() { BuildRenderData(nullptr, false); });
}

int32 UStaticMesh::CountSourceElements() const
{
	int64 Count = 0;
	for (const FStaticMeshSourceModel& SourceModel : SourceModels)
	{
		if (const FMeshDescription* Description = SourceModel.GetCachedMeshDescription())
		{
			Count += Description->VertexInstances().Num() + Description->Triangles().Num();
		}
	}
	return static_cast<int32>(std::min<int64>(Count, INT32_MAX));
}

void UStaticMesh::BuildRenderData(TArray<FText>* OutErrors, bool bRequestUpdateUI)
{
	TArray<FStaticMeshLODResources>& LODResources = RenderData->LODResources;
	int32 NumBuilt = 0;
	for (int32 LodIndex = 0; LodIndex < SourceModels.Num(); ++LodIndex)
	{
		const FMeshDescription* Description = SourceModels[LodIndex].GetCachedMeshDescription();
		if (!Description)
		{
			// A LOD without source geometry ends the chain, as a build cannot make it.
			if (OutErrors)
			{
				OutErrors->Add(FText::FromString(FString::Printf(TEXT("%s: LOD %d has no source geometry"), *GetName(), LodIndex)));
			}
			break;
		}
		if (NumBuilt == LODResources.Num())
		{
			LODResources.AddDefaulted();
		}
		BuildLODResources(*Description, LODResources[NumBuilt++], bRequestUpdateUI);
		if (bRequestUpdateUI)
		{
			GWarn->RequestUpdateUI();
		}
	}
	LODResources.SetNum(NumBuilt);
	RenderData->Bounds = NumBuilt > 0 ? ComputeBounds(LODResources[0]) : FBoxSphereBounds(ForceInit);
}

FString UStaticMesh::MakeDerivedDataKey() const
{
	FString Key;
	Key.Reserve(SourceModels.Num() * 32);
	for (int32 LodIndex = 0; LodIndex < SourceModels.Num(); ++LodIndex)
	{
		const UStaticMeshDescriptionBulkData* BulkData = SourceModels[LodIndex].StaticMeshDescriptionBulkData;
		if (!BulkData || !BulkData->HasMeshDescription())
		{
			break;
		}
		if (!BulkData->GetGuid().IsValid())
		{
			return FString();
		}
		// The GUID's four words in hex, as FGuid::ToString writes them, without a format string.
		const FGuid& Guid = BulkData->GetGuid();
		for (const uint32 Word : {Guid.A, Guid.B, Guid.C, Guid.D})
		{
			for (int32 Shift = 28; Shift >= 0; Shift -= 4)
			{
				Key.AppendChar(TEXT("0123456789ABCDEF")[(Word >> Shift) & 0xF]);
			}
		}
	}
	return Key;
}

void UStaticMesh::RefreshPhysicsMeshes()
{
	// The build also refreshes the collision built from the geometry.
	if (BodySetup && !BodySetup->bCreatedPhysicsMeshes)
	{
		BodySetup->CreatePhysicsMeshes();
	}
}

int32 UStaticMesh::GetNumLODs() const
{
	WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::RenderData);
	return RenderData ? RenderData->LODResources.Num() : 0;
}

FBoxSphereBounds UStaticMesh::GetBounds() const
{
	WaitUntilAsyncPropertyReleased(EStaticMeshAsyncProperties::RenderData);
	return RenderData ? RenderData->Bounds : FBoxSphereBounds(ForceInit);
}

FBox UStaticMesh::GetBoundingBox() const
{
	return GetBounds().GetBox();
}

// The first socket with the name wins if several share it. NAME_None finds nothing, even if a
// socket has no name, and null entries are passed over.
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

// Removes every entry equal to Socket, so one that was added twice is gone after a single call.
void UStaticMesh::RemoveSocket(UStaticMeshSocket* Socket)
{
	Sockets.Remove(Socket);
}

// An existing body setup is kept, so calling this again changes nothing.
void UStaticMesh::CreateBodySetup()
{
	if (!BodySetup)
	{
		BodySetup = NewObject<UBodySetup>(this, NAME_None, RF_Transactional);
	}
}
