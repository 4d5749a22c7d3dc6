/*
 * Runs a bake or pivot operation on the static meshes selected in the editor. Execute gathers the
 * eligible components with their world transforms, hands them to Run with a callback that asks
 * about shared assets, and reports the outcome in a notification. Run bakes group by group and
 * only queues the new placements; once all groups are done it moves the components, parents before
 * children. A file-wide flag keeps a second run from starting inside the first.
 */
#include "NorvakSelectionAction.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "Framework/Notifications/NotificationManager.h"
#include "GameFramework/Actor.h"
#include "NorvakAssetDuplicator.h"
#include "NorvakGrouping.h"
#include "NorvakOtherUsers.h"
#include "NorvakSharedAssetPrompt.h"
#include "NorvakTransformLog.h"
#include "NorvakTransformOp.h"
#include "NorvakUndoRecording.h"
#include "ScopedTransaction.h"
#include "Selection.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/UObjectHash.h"
#include "UnrealEdGlobals.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/Notifications/SNotificationList.h"

namespace
{
	// One queued world placement of a run.
	struct FPendingPlacement
	{
		USceneComponent* Component = nullptr;
		// Where the component must stand in the world once the run is over.
		FTransform WorldTransform = FTransform::Identity;
		// Attach ancestors above the component.
		int32 Depth = 0;
		// False for an attached child whose world placement is being kept.
		bool bBaked = false;
	};

	// A component with no parent has depth 0, and its direct children have depth 1.
	int32 GetAttachDepth(const USceneComponent* Component)
	{
		int32 Depth = 0;
		for (const USceneComponent* Parent = Component->GetAttachParent(); Parent; Parent = Parent->GetAttachParent())
		{
			++Depth;
		}
		return Depth;
	}

	// Must be called before the component is changed, so that what gets recorded is the old state.
	// The owning actor is recorded along with it.
	void RecordForTransaction(USceneComponent* Component)
	{
		NorvakUndo::RecordObject(Component);
		if (AActor* Owner = Component->GetOwner())
		{
			NorvakUndo::RecordObject(Owner);
		}
	}

	// Set while a run is under way. Key presses still reach the editor while a run's prompt is
	// open, and a second run would start inside the first one's transaction.
	bool bRunInProgress = false;

	// Tells the user why nothing happened, both in the log and in a notification.
	void ShowRefusal(const FNorvakOperation& Op, const TCHAR* Reason)
	{
		const FString Message = FString::Printf(TEXT("%s: %s"), *Op.TransactionText.ToString(), Reason);
		UE_LOG(LogNorvakAction, Warning, TEXT("%s"), *Message);
		FNotificationInfo Info(FText::FromString(Message));
		Info.ExpireDuration = 4.0f;
		FSlateNotificationManager::Get().AddNotification(Info);
	}
}

// ---------------------------------------------------------------------------------------------
// Gathering

TArray<FNorvakItem> FNorvakSelectionAction::GatherFromSelection(FNorvakRunResult& OutCounts, const FNorvakOperation& Op)
{
	TArray<FNorvakItem> Items;
	if (!GEditor)
	{
		return Items;
	}
	USelection* Selection = GEditor->GetSelectedActors();
	if (!Selection)
	{
		return Items;
	}
	for (int32 SelectionIndex = 0; SelectionIndex < Selection->Num(); ++SelectionIndex)
	{
		AActor* Actor = Cast<AActor>(Selection->GetSelectedObject(SelectionIndex));
		if (!Actor)
		{
			continue;
		}
		// The false argument leaves out components that belong to child actors.
		TInlineComponentArray<UStaticMeshComponent*> Components(Actor, false);
		for (UStaticMeshComponent* Component : Components)
		{
			if (!Component)
			{
				continue;
			}
			// Instanced components derive from UStaticMeshComponent, so they have to be sorted out
			// here. The checks run in a fixed order and each skipped component raises one counter:
			// an instanced component made by a blueprint counts as instanced.
			if (Component->IsA<UInstancedStaticMeshComponent>())
			{
				++OutCounts.SkippedInstanced;
				continue;
			}
			// Only components created natively go on; every other creation method ends up in this
			// counter.
			if (Component->CreationMethod != EComponentCreationMethod::Native)
			{
				++OutCounts.SkippedBlueprint;
				continue;
			}
			UStaticMesh* Mesh = Component->GetStaticMesh();
			if (!Mesh)
			{
				++OutCounts.SkippedNoMesh;
				continue;
			}
			if (Op.bSkipUnrepresentableParent && HasUnrepresentableParent(Component))
			{
				++OutCounts.SkippedUnrepresentable;
				UE_LOG(LogNorvakAction, Warning, TEXT("%s: parent combines non-uniform scale with rotation -- the residual cannot be represented as an FTransform, skipped"), *Component->GetPathName());
				continue;
			}
			FNorvakItem Item;
			Item.Component = Component;
			Item.Mesh = Mesh;
			// Taken before anything moves. Run computes the new placements from this copy, so
			// moving a parent cannot distort the result for its child.
			Item.WorldTransform = Component->GetComponentTransform();
			Items.Add(Item);
		}
	}
	return Items;
}

// Tells whether the parent would force a shear on a child that must end up with no world rotation
// and a scale of one. Undoing a scale of (1, 1, 2) under a parent turned by 45 degrees needs a
// shear, which an FTransform cannot hold.
bool FNorvakSelectionAction::HasUnrepresentableParent(const USceneComponent* Component)
{
	if (!Component)
	{
		return false;
	}
	const USceneComponent* Parent = Component->GetAttachParent();
	if (!Parent)
	{
		return false;
	}
	// The parent's world transform already holds every ancestor above it.
	const FTransform& ParentWorld = Parent->GetComponentTransform();
	const FVector Scale = ParentWorld.GetScale3D();
	constexpr double UniformTolerance = 0.001;
	// Magnitudes only: mirroring on some axes is still a uniform scale.
	const double A = FMath::Abs(Scale.X);
	// The tolerance is absolute: (2, -2, 2) and (1, 1, 1.0005) pass as uniform, (1, 1, 1.01) does
	// not.
	const bool bUniform = FMath::Abs(A - FMath::Abs(Scale.Y)) <= UniformTolerance && FMath::Abs(A - FMath::Abs(Scale.Z)) <= UniformTolerance;
	const bool bNoRotation = ParentWorld.GetRotation().Equals(FQuat::Identity, UE_KINDA_SMALL_NUMBER);
	// Either property alone can be undone by a relative rotation, location and scale; only the two
	// together cannot.
	return !bUniform && !bNoRotation;
}

// ---------------------------------------------------------------------------------------------
// Run

int32 FNorvakSelectionAction::CountOtherUsers(UStaticMesh* Mesh, const TSet<UStaticMeshComponent*>& SelectedComponents, UWorld* World)
{
	if (!Mesh || !World)
	{
		return 0;
	}
	TArray<UObject*> Objects;
	GetObjectsOfClass(UStaticMeshComponent::StaticClass(), Objects, true, RF_ClassDefaultObject, EInternalObjectFlags::None);
	int32 Count = 0;
	for (UObject* Object : Objects)
	{
		// Uses the same test as the index that Run builds, so both give the same number for an
		// unchanged level. Each call walks all the loaded components again.
		if (FNorvakOtherUsers::GetCountedMesh(Object, SelectedComponents, World) == Mesh)
		{
			++Count;
		}
	}
	return Count;
}

// Bakes the groups built from Items and places their components. Items must still hold live
// components, and the world transforms in them must be those from before the run. Groups that are
// refused, cancelled or fail are counted in NotBaked and leave their components where they are.
FNorvakRunResult FNorvakSelectionAction::Run(const TArray<FNorvakItem>& Items, UWorld* World, const FNorvakAskDelegate& Ask, const FNorvakOperation& Operation)
{
	FNorvakRunResult Result;
	if (Items.IsEmpty())
	{
		return Result;
	}
	if (bRunInProgress)
	{
		UE_LOG(LogNorvakAction, Warning, TEXT("%s: another run is in progress -- nothing done"), *Operation.TransactionText.ToString());
		return Result;
	}
	// Restores the flag on every way out of the function.
	TGuardValue<bool> RunInProgress(bRunInProgress, true);

	FNorvakTransformOp::BeginUndoTrackedBatch();
	// An operation without both callables cannot place what it bakes, so it bakes nothing.
	const TArray<FNorvakGroup> Groups = FNorvakGrouping::Build(Items, [&Operation](const FNorvakItem& Item, FTransform& OutBake)
	{
		return Operation.SplitTransform && Operation.ResidualTransform && Operation.SplitTransform(Item, OutBake);
	});

	// Built from the items alone: a selected component that gathering skipped, such as an
	// instanced one, therefore counts as another user of its mesh.
	TSet<UStaticMeshComponent*> SelectedComponents;
	for (const FNorvakItem& Item : Items)
	{
		if (Item.Component)
		{
			SelectedComponents.Add(Item.Component);
		}
	}

	// Nothing a run does changes which unselected component shows which mesh, so one count of
	// the level before the first group answers for every group.
	const FNorvakOtherUsers OtherUsersIndex(SelectedComponents, World);

	// Opened before the first asset or component is touched, so the whole run is undone in one
	// step.
	FScopedTransaction Transaction(TEXT("NorvakTransform"), Operation.TransactionText, nullptr, true);

	TArray<FPendingPlacement> Placements;
	for (const FNorvakGroup& Group : Groups)
	{
		UStaticMesh* Mesh = Group.Mesh;
		const int32 OtherUsers = OtherUsersIndex.Count(Mesh);
		UStaticMesh* Duplicate = nullptr;

		// A conflict asks even when nobody else uses the mesh. With the mesh split into two
		// groups, baking it in place for one would also change what the other group shows.
		if (OtherUsers > 0 || Group.bConflict)
		{
			// With nobody to ask, a shared mesh is left alone.
			if (!Ask.IsBound())
			{
				++Result.NotBaked;
				continue;
			}
			const ENorvakSharedAssetChoice Answer = Ask.Execute(Mesh, OtherUsers, !Group.bConflict);
			if (Answer == ENorvakSharedAssetChoice::ApplyToAll && Group.bConflict)
			{
				// Baking both shapes into one asset would leave it with the last one only.
				UE_LOG(LogNorvakAction, Warning, TEXT("%s: takes two shapes in this run and cannot be baked in place -- treated as Cancel"), *Mesh->GetName());
				++Result.NotBaked;
				continue;
			}
			if (Answer == ENorvakSharedAssetChoice::Duplicate)
			{
				Duplicate = FNorvakAssetDuplicator::Duplicate(Mesh);
				if (!Duplicate)
				{
					UE_LOG(LogNorvakAction, Warning, TEXT("%s: duplicate could not be created -- skipped"), *Mesh->GetName());
					++Result.NotBaked;
					continue;
				}
				// From here on the copy stands in for the mesh: it takes the bake and is assigned
				// to the group's components, while the original keeps its shape for its other
				// users. Two groups of one mesh can each get a copy of their own.
				Mesh = Duplicate;
			}
			else if (Answer != ENorvakSharedAssetChoice::ApplyToAll)
			{
				// Cancel, or nothing the prompt can answer.
				++Result.NotBaked;
				continue;
			}
		}

		FNorvakTransformOptions Options;
		Options.bRebuildMesh = true;
		Options.bBakeSimpleCollision = true;
		Options.bBakeSockets = true;
		FNorvakTransformStats Stats;
		// A failed bake queues no placement, so the group's components keep their mesh and
		// transform.
		if (!FNorvakTransformOp::BakeIntoMesh(Mesh, Group.BakeTransform, Options, Stats))
		{
			++Result.NotBaked;
			if (Duplicate)
			{
				UE_LOG(LogNorvakAction, Warning, TEXT("%s: bake failed -- the duplicate that was created is left behind, unused"), *Duplicate->GetPathName());
			}
			continue;
		}
		// Counts groups, not components: five components that share one mesh and one bake add 1
		// here and 5 to ComponentsUpdated.
		++Result.Baked;
		if (Duplicate)
		{
			++Result.Duplicated;
		}

		for (const int32 ItemIndex : Group.ItemIndices)
		{
			const FNorvakItem& Item = Items[ItemIndex];
			UStaticMeshComponent* Component = Item.Component;
			if (!Component)
			{
				continue;
			}
			RecordForTransaction(Component);
			// True only for a duplicate; after a bake in place the component already shows the
			// right mesh.
			if (Component->GetStaticMesh().Get() != Mesh)
			{
				Component->SetStaticMesh(Mesh);
			}
			FPendingPlacement Placement;
			Placement.Component = Component;
			// From the transform saved at gathering, not the component's present one.
			Placement.WorldTransform = Operation.ResidualTransform(Item, Group.BakeTransform);
			Placement.Depth = GetAttachDepth(Component);
			Placement.bBaked = true;
			// Queued rather than applied, because the order of moves depends on the components of
			// all groups.
			Placements.Add(Placement);
			++Result.ComponentsUpdated;
		}
	}

	if (!Placements.IsEmpty())
	{
		TSet<USceneComponent*> PlacedComponents;
		for (const FPendingPlacement& Placement : Placements)
		{
			PlacedComponents.Add(Placement.Component);
		}

		// Every kept world transform is read before anything moves.
		TArray<FPendingPlacement> KeptChildren;
		for (const FPendingPlacement& Placement : Placements)
		{
			// Direct children are enough. A grandchild hangs on a child that is put back where it
			// was, so it stays in place too. Children with a baked placement of their own are left
			// out, or they would be placed twice.
			for (USceneComponent* Child : Placement.Component->GetAttachChildren())
			{
				if (!IsValid(Child) || PlacedComponents.Contains(Child))
				{
					continue;
				}
				FPendingPlacement Kept;
				Kept.Component = Child;
				Kept.WorldTransform = Child->GetComponentTransform();
				Kept.Depth = GetAttachDepth(Child);
				Kept.bBaked = false;
				KeptChildren.Add(Kept);
			}
		}
		Placements.Append(KeptChildren);

		// A placement carries everything below it along, so ancestors go first; equal depths
		// cannot be ancestor and descendant, and keep their order.
		Placements.StableSort([](const FPendingPlacement& A, const FPendingPlacement& B)
		{
			return A.Depth < B.Depth;
		});

		for (const FPendingPlacement& Placement : Placements)
		{
			RecordForTransaction(Placement.Component);
			// The engine turns the world transform into one relative to the parent's current
			// transform, so the parent must already stand in its final place. Were a child at
			// depth 1 placed before its parent at depth 0, the parent's move would carry it off
			// again.
			Placement.Component->SetWorldTransform(Placement.WorldTransform, false, nullptr, ETeleportType::None);
			if (Placement.bBaked)
			{
				Placement.Component->MarkRenderStateDirty();
			}
		}

		// The set gives each actor one PostEditMove, however many of its components moved. That
		// call can rerun construction scripts and destroy objects, so the actors are held weakly
		// and looked up again before use.
		TSet<FWeakObjectPtr> TouchedActors;
		for (const FPendingPlacement& Placement : Placements)
		{
			if (AActor* Owner = Placement.Component->GetOwner())
			{
				TouchedActors.Add(FWeakObjectPtr(Owner));
			}
		}
		for (const FWeakObjectPtr& WeakActor : TouchedActors)
		{
			AActor* Actor = Cast<AActor>(WeakActor.Get());
			if (IsValid(Actor))
			{
				Actor->PostEditMove(true);
			}
		}
	}

	// Without a successful bake no component was changed, so no undo entry is kept.
	if (Result.Baked == 0)
	{
		Transaction.Cancel();
	}
	return Result;
}

ENorvakSharedAssetChoice FNorvakSelectionAction::ResolveRememberedChoice(ENorvakSharedAssetChoice Remembered, bool bInPlaceAllowed)
{
	// A remembered "apply to all" cannot hold for a mesh that takes two shapes in this run, so
	// that mesh gets a duplicate instead. Other answers pass unchanged.
	if (Remembered == ENorvakSharedAssetChoice::ApplyToAll && !bInPlaceAllowed)
	{
		return ENorvakSharedAssetChoice::Duplicate;
	}
	return Remembered;
}

// ---------------------------------------------------------------------------------------------
// Driver

void FNorvakSelectionAction::ExecuteFromEditorSelection()
{
	Execute(FNorvakOperation::RotationScaleBake());
}

void FNorvakSelectionAction::ExecuteSetPivot(ENorvakPivotPosition Position)
{
	Execute(FNorvakOperation::SetPivot(Position));
}

void FNorvakSelectionAction::Execute(const FNorvakOperation& Op)
{
	// Run makes this check as well, but only logs it; here the user also sees a notification, and
	// the selection is not gathered in vain.
	if (bRunInProgress)
	{
		ShowRefusal(Op, TEXT("another run is in progress -- nothing done"));
		return;
	}
	// Play worlds are thrown away when play ends, and the editor keeps no undo for a
	// transaction that touches them.
	if (GEditor && GEditor->PlayWorld)
	{
		ShowRefusal(Op, TEXT("not available while the level is played or simulated -- nothing done"));
		return;
	}

	FNorvakRunResult Gathered;
	const TArray<FNorvakItem> Items = GatherFromSelection(Gathered, Op);
	UWorld* World = GEditor ? GEditor->GetEditorWorldContext(false).World() : nullptr;

	// Answers are remembered for the rest of this run only.
	bool bApplyToRest = false;
	ENorvakSharedAssetChoice Remembered = ENorvakSharedAssetChoice::Cancel;
	// The lambda holds references to the two locals above, so it must not outlive this call. Run
	// uses it only while it is running.
	const FNorvakAskDelegate Ask = FNorvakAskDelegate::CreateLambda([&bApplyToRest, &Remembered](UStaticMesh* Mesh, int32 OtherUsers, bool bInPlaceAllowed)
	{
		if (bApplyToRest)
		{
			return ResolveRememberedChoice(Remembered, bInPlaceAllowed);
		}
		// The prompt sets bApplyToRest through its last argument; once that is true, later groups
		// are answered without a prompt.
		Remembered = ShowSharedAssetPrompt(Mesh, OtherUsers, bInPlaceAllowed, bApplyToRest);
		return Remembered;
	});
	const FNorvakRunResult Result = Run(Items, World, Ask, Op);

	FString Summary;
	const int32 Skipped = Gathered.SkippedInstanced + Gathered.SkippedBlueprint + Gathered.SkippedNoMesh + Gathered.SkippedUnrepresentable;
	// When components were selected but all of them skipped, the other branch reports zero baked
	// meshes along with the reasons.
	if (Items.IsEmpty() && Skipped == 0)
	{
		Summary = TEXT("No static mesh selected");
	}
	else
	{
		Summary = Op.FormatSummary ? Op.FormatSummary(Result.Baked) : FString::Printf(TEXT("Baked %d mesh(es)"), Result.Baked);
		if (Gathered.SkippedInstanced > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d instanced component(s) skipped"), Gathered.SkippedInstanced);
		}
		if (Gathered.SkippedBlueprint > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d blueprint component(s) skipped"), Gathered.SkippedBlueprint);
		}
		if (Gathered.SkippedNoMesh > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d component(s) without a mesh skipped"), Gathered.SkippedNoMesh);
		}
		if (Gathered.SkippedUnrepresentable > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d skipped (rotated, non-uniformly scaled parent)"), Gathered.SkippedUnrepresentable);
		}
		// Duplicates are already part of the baked count: two baked meshes, one of them a copy,
		// read as 2 baked and 1 new asset.
		if (Result.Duplicated > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d new asset(s)"), Result.Duplicated);
		}
		if (Result.NotBaked > 0)
		{
			Summary += FString::Printf(TEXT(" \u00B7 %d asset(s) not baked"), Result.NotBaked);
		}
	}

	// The components may have moved, so the editor's pivot and viewports are brought up to date.
	if (Result.Baked > 0 && GUnrealEd)
	{
		GUnrealEd->UpdatePivotLocationForSelection(true);
		GUnrealEd->RedrawLevelEditingViewports(true);
	}

	UE_LOG(LogNorvakAction, Log, TEXT("%s"), *Summary);

	FNotificationInfo Info(FText::FromString(Summary));
	Info.ExpireDuration = 4.0f;
	FSlateNotificationManager::Get().AddNotification(Info);
}
