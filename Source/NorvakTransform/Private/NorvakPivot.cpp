/*
 * Finds the point of a mesh, in its local space, that is to become its new origin. Most positions
 * come from the box around the vertices of the LOD 0 mesh description; the world origin comes from
 * the component's transform alone.
 */
#include "NorvakPivot.h"
#include "Engine/StaticMesh.h"
#include "MeshDescription.h"

namespace NorvakPivot
{
	bool ComputeLocalBounds(const UStaticMesh* Mesh, FBox& OutBounds)
	{
		if (!Mesh)
		{
			return false;
		}
		const FMeshDescription* Description = Mesh->GetMeshDescription(0);
		if (!Description || Description->Vertices().Num() == 0)
		{
			// A mesh without vertices has no box, and OutBounds is left as the caller passed it.
			return false;
		}
		OutBounds = FBox(ForceInit);
		const TVertexAttributesRef<const FVector3f> Positions = Description->GetVertexPositions();
		for (const FVertexID VertexID : Description->Vertices().GetElementIDs())
		{
			OutBounds += FVector(Positions[VertexID]);
		}
		return OutBounds.IsValid != 0;
	}

	bool ComputePivotPoint(const UStaticMesh* Mesh, ENorvakPivotPosition Position, const FTransform& ComponentWorldTransform, FVector& OutPoint)
	{
		// This case is settled before the bounds are read, so it works even for a mesh without a
		// description.
		if (Position == ENorvakPivotPosition::WorldOrigin)
		{
			// A zero scale axis has a reciprocal of 0 here, not a division by zero.
			OutPoint = ComponentWorldTransform.InverseTransformPosition(FVector::ZeroVector);
			return true;
		}
		FBox Bounds(ForceInit);
		if (!ComputeLocalBounds(Mesh, Bounds))
		{
			return false;
		}
		// The sides below replace one coordinate of the centre. Bounds from (0, 0, -10) to (100,
		// 40, 30) give (50, 20, 10), and Bottom makes that (50, 20, -10). The axes are the mesh's
		// own, whatever the component's rotation.
		FVector Point((Bounds.Min.X + Bounds.Max.X) * 0.5, (Bounds.Min.Y + Bounds.Max.Y) * 0.5, (Bounds.Min.Z + Bounds.Max.Z) * 0.5);
		switch (Position)
		{
		case ENorvakPivotPosition::Bottom:
			Point.Z = Bounds.Min.Z;
			break;
		case ENorvakPivotPosition::Top:
			Point.Z = Bounds.Max.Z;
			break;
		case ENorvakPivotPosition::Left:
			Point.Y = Bounds.Min.Y;
			break;
		case ENorvakPivotPosition::Right:
			Point.Y = Bounds.Max.Y;
			break;
		case ENorvakPivotPosition::Front:
			Point.X = Bounds.Min.X;
			break;
		case ENorvakPivotPosition::Back:
			Point.X = Bounds.Max.X;
			break;
		// Center keeps the point as computed.
		default:
			break;
		}
		OutPoint = Point;
		return true;
	}

	const wchar_t* GetPositionName(ENorvakPivotPosition Position)
	{
		switch (Position)
		{
		case ENorvakPivotPosition::Center:
			return L"center";
		case ENorvakPivotPosition::Bottom:
			return L"bottom";
		case ENorvakPivotPosition::Top:
			return L"top";
		case ENorvakPivotPosition::Left:
			return L"left";
		case ENorvakPivotPosition::Right:
			return L"right";
		case ENorvakPivotPosition::Front:
			return L"front";
		case ENorvakPivotPosition::Back:
			return L"back";
		case ENorvakPivotPosition::WorldOrigin:
			return L"world origin";
		}
		return L"unknown";
	}
}
