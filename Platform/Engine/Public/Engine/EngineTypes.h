#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"

// How a move treats the physics state of what is moved.
enum class ETeleportType : uint8
{
	// Velocity follows the move.
	None,
	TeleportPhysics,
	ResetPhysics,
};

// What attaching does with each part of the relative transform.
enum class EAttachmentRule : uint8
{
	// The relative part is kept, so the world placement follows the new parent.
	KeepRelative,
	// The relative part is recomputed so the world placement stays.
	KeepWorld,
	// The relative part becomes the identity: the component snaps onto the parent.
	SnapToTarget,
};

struct FAttachmentTransformRules
{
	ENGINE_API static FAttachmentTransformRules KeepRelativeTransform;
	ENGINE_API static FAttachmentTransformRules KeepWorldTransform;
	ENGINE_API static FAttachmentTransformRules SnapToTargetNotIncludingScale;
	ENGINE_API static FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule, EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule), RotationRule(InRotationRule), ScaleRule(InScaleRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

// What detaching does with each part of the transform.
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct FDetachmentTransformRules
{
	ENGINE_API static FDetachmentTransformRules KeepRelativeTransform;
	ENGINE_API static FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}
