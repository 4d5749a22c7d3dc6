#include "NorvakTransformOp.h"
#include "NorvakTransformLog.h"
#include "NorvakUndoRecording.h"

#include "CoreGlobals.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "MeshDescription.h"
#include "Misc/FeedbackContext.h"
#include "Misc/ITransaction.h"
#include "Misc/SlowTask.h"
#include "PhysicsEngine/AggregateGeom.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshOperations.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
	// A scale component counts as zero at this magnitude or below. UE_SMALL_NUMBER is a float
	// literal, slightly below 1e-8 as a double, so the guard has its own constant.
	constexpr double ZeroScaleThreshold = 1e-8;
	// Scale magnitudes that agree this closely count as uniform.
	constexpr double UniformScaleTolerance = 0.001;
	// A normalised angle above this many degrees counts as a rotation (the float 0.0001).
	constexpr double RotatedAngleTolerance = static_cast<double>(0.0001f);
	// Capsule sizes never shrink below this.
	constexpr float MinCapsuleSize = 0.1f;

	FString FormatScale(const FVector& Scale)
	{
		return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), Scale.X, Scale.Y, Scale.Z);
	}

	// Signs do not count: a mirror with equal magnitudes is uniform.
	bool IsUniformScale(const FVector& Scale)
	{
		const double X = FMath::Abs(Scale.X);
		const double Y = FMath::Abs(Scale.Y);
		const double Z = FMath::Abs(Scale.Z);
		return FMath::Abs(X - Y) <= UniformScaleTolerance && FMath::Abs(X - Z) <= UniformScaleTolerance;
	}

	// Into (-180, 180].
	double NormalizeAngle(double Angle)
	{
		double Result = Angle - 360.0 * FMath::TruncToDouble(Angle / 360.0);
		if (Result < 0.0)
		{
			Result += 360.0;
		}
		if (Result > 180.0)
		{
			Result -= 360.0;
		}
		return Result;
	}

	bool IsRotated(const FRotator& Rotation)
	{
		return FMath::Abs(NormalizeAngle(Rotation.Pitch)) > RotatedAngleTolerance
			|| FMath::Abs(NormalizeAngle(Rotation.Yaw)) > RotatedAngleTolerance
			|| FMath::Abs(NormalizeAngle(Rotation.Roll)) > RotatedAngleTolerance;
	}

	// The meshes one run baked, and the transaction that undoes them.
	struct FUndoTrackedRun
	{
		FGuid TransactionId;
		TArray<FWeakObjectPtr> Meshes;
		// The same entries as a set: a run bakes one mesh per group, and a search of the list
		// for each would make a large run quadratic.
		TSet<FWeakObjectPtr> MeshSet;
	};

	// One entry per run whose meshes may still be undone, the most recent last. An undo or redo
	// can reach any run's transaction, not only the latest.
	TArray<FUndoTrackedRun>& GetUndoTrackedRuns()
	{
		static TArray<FUndoTrackedRun> UndoTrackedRuns;
		return UndoTrackedRuns;
	}

	void AddUndoTrackedMesh(UStaticMesh* Mesh)
	{
		TArray<FUndoTrackedRun>& Runs = GetUndoTrackedRuns();
		if (Runs.IsEmpty())
		{
			Runs.AddDefaulted();
		}
		FUndoTrackedRun& Run = Runs.Last();
		// The run's transaction is the one open while it bakes.
		if (!Run.TransactionId.IsValid() && GUndo)
		{
			Run.TransactionId = GUndo->GetContext().TransactionId;
		}
		const FWeakObjectPtr Entry(Mesh);
		bool bAlreadyTracked = false;
		Run.MeshSet.Add(Entry, &bAlreadyTracked);
		if (!bAlreadyTracked)
		{
			Run.Meshes.Add(Entry);
		}
	}

	// Sends every live mesh of the run the post-edit-change notification, drops the dead ones and
	// logs how many were rebuilt.
	void RebuildRun(FUndoTrackedRun& Run)
	{
		TArray<FWeakObjectPtr>& TrackedMeshes = Run.Meshes;
		int32 NumRebuilt = 0;
		// Backwards, so the entry moved into a dead one's place has been visited already.
		for (int32 Index = TrackedMeshes.Num() - 1; Index >= 0; --Index)
		{
			if (UObject* Mesh = TrackedMeshes[Index].Get())
			{
				Mesh->PostEditChange();
				++NumRebuilt;
			}
			else
			{
				Run.MeshSet.Remove(TrackedMeshes[Index]);
				TrackedMeshes.RemoveAtSwap(Index, EAllowShrinking::Yes);
			}
		}
		if (NumRebuilt >= 1)
		{
			UE_LOG(LogNorvakOp, Log, TEXT("Undo/redo: rebuilt %d mesh(es)"), NumRebuilt);
		}
	}

	bool HasLiveMesh(const FUndoTrackedRun& Run)
	{
		for (const FWeakObjectPtr& Mesh : Run.Meshes)
		{
			if (Mesh.IsValid())
			{
				return true;
			}
		}
		return false;
	}
}

// Re-expresses every socket so that it keeps its place relative to the transformed geometry.
static void BakeSockets(UStaticMesh* Mesh, const FTransform& Bake, FNorvakTransformStats& Stats)
{
	const bool bUniformScale = IsUniformScale(Bake.GetScale3D());
	for (UStaticMeshSocket* Socket : Mesh->Sockets)
	{
		if (!Socket)
		{
			continue;
		}
		NorvakUndo::RecordObject(Socket);
		// A rotated frame under a non-uniform scale would need shear, which a transform lacks.
		if (!bUniformScale && IsRotated(Socket->RelativeRotation))
		{
			Stats.bSocketsApproximate = true;
			UE_LOG(LogNorvakOp, Warning, TEXT("%s: socket '%s' is rotated and the bake scale is non-uniform -- result is approximate"), *Mesh->GetName(), *Socket->SocketName.ToString());
		}
		const FTransform SocketTransform(Socket->RelativeRotation.Quaternion(), Socket->RelativeLocation, Socket->RelativeScale);
		FTransform Baked;
		FTransform::Multiply(&Baked, &SocketTransform, &Bake);
		Socket->RelativeLocation = Baked.GetTranslation();
		Socket->RelativeRotation = Baked.GetRotation().Rotator();
		Socket->RelativeScale = Baked.GetScale3D();
		++Stats.NumSocketsBaked;
	}
}

// Transforms the spheres, boxes, capsules and convex hulls of the mesh's body setup. Shapes that
// cannot follow a non-uniform scale exactly get the nearest fit and are reported.
static void BakeSimpleCollision(UStaticMesh* Mesh, const FTransform& Bake, bool bRecreatePhysicsNow, FNorvakTransformStats& Stats)
{
	// GetBodySetup waits for an asynchronous build to release the body setup.
	UBodySetup* BodySetup = Mesh->GetBodySetup();
	if (!BodySetup)
	{
		return;
	}
	FKAggregateGeom& Geom = BodySetup->AggGeom;
	const int32 NumUntransformed = Geom.TaperedCapsuleElems.Num() + Geom.LevelSetElems.Num() + Geom.SkinnedLevelSetElems.Num()
		+ Geom.MLLevelSetElems.Num() + Geom.SkinnedTriangleMeshElems.Num();
	const int32 NumTransformable = Geom.SphereElems.Num() + Geom.BoxElems.Num() + Geom.SphylElems.Num() + Geom.ConvexElems.Num();
	if (NumTransformable + NumUntransformed == 0)
	{
		return;
	}
	NorvakUndo::RecordObject(BodySetup);

	const FVector BakeScale = Bake.GetScale3D();
	const double Sx = FMath::Abs(BakeScale.X);
	const double Sy = FMath::Abs(BakeScale.Y);
	const double Sz = FMath::Abs(BakeScale.Z);
	const bool bUniformScale = IsUniformScale(BakeScale);
	const float MinScale = static_cast<float>(FMath::Min3(Sx, Sy, Sz));

	for (FKSphereElem& Sphere : Geom.SphereElems)
	{
		Sphere.Center = Bake.TransformPosition(Sphere.Center);
		// The largest sphere that fits inside the scaled one.
		Sphere.Radius = Sphere.Radius * MinScale;
		if (!bUniformScale)
		{
			Stats.bCollisionApproximate = true;
		}
		++Stats.NumCollisionElementsBaked;
	}

	for (FKBoxElem& Box : Geom.BoxElems)
	{
		const FTransform ElemTransform(Box.Rotation.Quaternion(), Box.Center, FVector::OneVector);
		FTransform Baked;
		FTransform::Multiply(&Baked, &ElemTransform, &Bake);
		Box.Center = Baked.GetTranslation();
		if (!bUniformScale && IsRotated(Box.Rotation))
		{
			Stats.bCollisionApproximate = true;
		}
		Box.Rotation = Baked.GetRotation().Rotator();
		Box.X = Box.X * static_cast<float>(Sx);
		Box.Y = Box.Y * static_cast<float>(Sy);
		Box.Z = Box.Z * static_cast<float>(Sz);
		++Stats.NumCollisionElementsBaked;
	}

	for (FKSphylElem& Capsule : Geom.SphylElems)
	{
		const FTransform ElemTransform(Capsule.Rotation.Quaternion(), Capsule.Center, FVector::OneVector);
		FTransform Baked;
		FTransform::Multiply(&Baked, &ElemTransform, &Bake);
		Capsule.Center = Baked.GetTranslation();
		Capsule.Rotation = Baked.GetRotation().Rotator();
		// Keep the tip-to-tip height along the capsule's axis; the radius follows the wider
		// cross-section scale but never exceeds half that height.
		const float Radius = Capsule.Radius;
		const float Length = Capsule.Length;
		const float HalfHeight = FMath::Max(((Radius + Radius) + Length) * static_cast<float>(Sz) * 0.5f, MinCapsuleSize);
		const float NewRadius = FMath::Max(FMath::Min(static_cast<float>(FMath::Max(Sx, Sy)) * Radius, HalfHeight), MinCapsuleSize);
		const float NewLength = FMath::Max((HalfHeight - NewRadius) * 2.0f, MinCapsuleSize);
		Capsule.Radius = NewRadius;
		Capsule.Length = NewLength;
		if (!bUniformScale)
		{
			Stats.bCollisionApproximate = true;
		}
		++Stats.NumCollisionElementsBaked;
	}

	for (FKConvexElem& Convex : Geom.ConvexElems)
	{
		// Folding the element's own transform into its vertices keeps hulls exact under any scale.
		const FTransform ElemTransform = Convex.GetTransform();
		for (FVector& Vertex : Convex.VertexData)
		{
			Vertex = Bake.TransformPosition(ElemTransform.TransformPosition(Vertex));
		}
		Convex.SetTransform(FTransform::Identity);
		Convex.IndexData.Reset();
		Convex.UpdateElemBox();
		++Stats.NumCollisionElementsBaked;
	}

	const bool bShapesApproximate = Stats.bCollisionApproximate;
	if (NumUntransformed >= 1)
	{
		Stats.bCollisionApproximate = true;
		UE_LOG(LogNorvakOp, Warning, TEXT("%s: %d collision element(s) (tapered capsule / level set / skinned) were not transformed -- they keep their old transform"), *Mesh->GetName(), NumUntransformed);
	}
	if (bShapesApproximate)
	{
		UE_LOG(LogNorvakOp, Warning, TEXT("%s: non-uniform scale (%s) -- sphere / capsule / rotated box collision is approximate"), *Mesh->GetName(), *FormatScale(BakeScale));
	}

	BodySetup->InvalidatePhysicsData();
	if (bRecreatePhysicsNow)
	{
		BodySetup->CreatePhysicsMeshes();
	}
}

bool FNorvakTransformOp::BakeIntoMesh(UStaticMesh* Mesh, const FTransform& Transform, const FNorvakTransformOptions& Options, FNorvakTransformStats& Stats)
{
	if (!Mesh)
	{
		return false;
	}

	// A not-a-number scale fails these comparisons too and takes the zero-scale message.
	const FVector Scale = Transform.GetScale3D();
	if (!(FMath::Abs(Scale.X) > ZeroScaleThreshold) || !(FMath::Abs(Scale.Y) > ZeroScaleThreshold) || !(FMath::Abs(Scale.Z) > ZeroScaleThreshold))
	{
		UE_LOG(LogNorvakOp, Warning, TEXT("%s: zero scale (%s) -- bake cancelled"), *Mesh->GetName(), *FormatScale(Scale));
		return false;
	}
	// Any other non-finite component would write NaN or infinity into the geometry.
	if (Transform.ContainsNaN())
	{
		UE_LOG(LogNorvakOp, Warning, TEXT("%s: non-finite transform (%s) -- bake cancelled"), *Mesh->GetName(), *FormatScale(Scale));
		return false;
	}

	if (!Mesh->IsHiResMeshDescriptionValid())
	{
		bool bHasSourceGeometry = false;
		for (int32 LodIndex = 0; LodIndex < Mesh->GetNumSourceModels() && !bHasSourceGeometry; ++LodIndex)
		{
			bHasSourceGeometry = Mesh->IsMeshDescriptionValid(LodIndex);
		}
		if (!bHasSourceGeometry)
		{
			UE_LOG(LogNorvakOp, Warning, TEXT("%s: no source geometry to bake (neither LOD nor HiRes) -- left untouched"), *Mesh->GetName());
			return false;
		}
	}

	const FMatrix BakeMatrix = Transform.ToMatrixWithScale();
	UStaticMesh::FCommitMeshDescriptionParams CommitParams;
	CommitParams.bMarkPackageDirty = true;
	CommitParams.bUseHashAsGuid = false;

	NorvakUndo::RecordObject(Mesh);

	bool bCommittedAny = false;
	for (int32 LodIndex = 0; LodIndex < Mesh->GetNumSourceModels(); ++LodIndex)
	{
		if (!Mesh->IsMeshDescriptionValid(LodIndex))
		{
			continue;
		}
		Mesh->ModifyMeshDescription(LodIndex, true);
		if (FMeshDescription* MeshDescription = Mesh->GetMeshDescription(LodIndex))
		{
			FStaticMeshOperations::ApplyTransform(*MeshDescription, BakeMatrix, true);
			Mesh->CommitMeshDescription(LodIndex, CommitParams);
			++Stats.NumLODsBaked;
			bCommittedAny = true;
		}
	}

	if (Mesh->IsHiResMeshDescriptionValid())
	{
		Mesh->ModifyHiResMeshDescription(true);
		if (FMeshDescription* MeshDescription = Mesh->GetHiResMeshDescription())
		{
			FStaticMeshOperations::ApplyTransform(*MeshDescription, BakeMatrix, true);
			Mesh->CommitHiResMeshDescription(CommitParams);
			Stats.bHiResBaked = true;
			bCommittedAny = true;
		}
	}

	// Sockets and collision moved without their geometry would no longer fit it, and the caller
	// leaves the components of a failed bake alone.
	if (!bCommittedAny)
	{
		return false;
	}

	if (Options.bBakeSockets)
	{
		BakeSockets(Mesh, Transform, Stats);
	}
	if (Options.bBakeSimpleCollision)
	{
		// A build recreates the physics meshes itself.
		BakeSimpleCollision(Mesh, Transform, !Options.bRebuildMesh, Stats);
	}
	AddUndoTrackedMesh(Mesh);

	if (Options.bRebuildMesh)
	{
		const FText BuildingText = FText::Format(NSLOCTEXT("NorvakTransform", "NorvakBuilding", "Norvak: building {0}"), FText::FromString(Mesh->GetName()));
		FSlowTask SlowTask(1.0f, BuildingText, true, *GWarn);
		SlowTask.Initialize();
		SlowTask.MakeDialogDelayed(0.5f, false, false);
		SlowTask.EnterProgressFrame(1.0f, FText());
		Mesh->Build(true, nullptr);
		Mesh->PostEditChange();
		Mesh->MarkPackageDirty();
		SlowTask.Destroy();
	}

	return Stats.NumLODsBaked > 0 || Stats.bHiResBaked;
}

void FNorvakTransformOp::BeginUndoTrackedBatch()
{
	// Runs that left nothing to rebuild are forgotten; the others stay reachable by their
	// transaction.
	TArray<FUndoTrackedRun>& Runs = GetUndoTrackedRuns();
	Runs.RemoveAll([](const FUndoTrackedRun& Run)
	{
		return !Run.TransactionId.IsValid() || !HasLiveMesh(Run);
	});
	Runs.AddDefaulted();
}

void FNorvakTransformOp::RebuildMeshesAfterUndo()
{
	TArray<FUndoTrackedRun>& Runs = GetUndoTrackedRuns();
	if (!Runs.IsEmpty())
	{
		RebuildRun(Runs.Last());
	}
}

void FNorvakTransformOp::RebuildMeshesAfterUndo(const FGuid& TransactionId)
{
	if (!TransactionId.IsValid())
	{
		return;
	}
	for (FUndoTrackedRun& Run : GetUndoTrackedRuns())
	{
		if (Run.TransactionId == TransactionId)
		{
			RebuildRun(Run);
			return;
		}
	}
}
