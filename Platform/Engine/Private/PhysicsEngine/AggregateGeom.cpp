/*
 * Treats nine separately typed shape lists as one collection for counting, lookup, clearing and
 * serializing, and keeps the box and vertices of convex shapes in step. The collection's methods
 * go through one visitor that fixes the order of the lists. Convex vertices are stored in local
 * space with a transform beside them, and their box has to be updated after the vertices change.
 */
#include "PhysicsEngine/AggregateGeom.h"

namespace
{
	// Visits the nine lists in declaration order with their shape type.
	template<typename GeomType, typename VisitorType>
	void ForEachList(GeomType& Geom, VisitorType&& Visitor)
	{
		// This order decides both the overall index of an element and the layout of serialized
		// data, so moving a line changes both.
		Visitor(Geom.SphereElems);
		Visitor(Geom.BoxElems);
		Visitor(Geom.SphylElems);
		Visitor(Geom.ConvexElems);
		Visitor(Geom.TaperedCapsuleElems);
		Visitor(Geom.LevelSetElems);
		Visitor(Geom.SkinnedLevelSetElems);
		Visitor(Geom.MLLevelSetElems);
		Visitor(Geom.SkinnedTriangleMeshElems);
	}

	// With Unknown, Index counts through all lists in turn; with a real type it counts within that
	// type's list. Given 2 spheres and 3 boxes, overall index 3 passes the spheres, becomes 1 and
	// finds the second box. An index that is negative or too large gives null.
	template<typename GeomType, typename ElemType>
	ElemType* FindElement(GeomType& Geom, const EAggCollisionShape::Type Type, int32 Index)
	{
		ElemType* Found = nullptr;
		ForEachList(Geom, [&](auto& List)
		{
			using ListElem = std::remove_reference_t<decltype(List[0])>;
			// The visitor cannot stop early, so Found keeps the later lists from replacing a hit.
			if (!Found && (Type == EAggCollisionShape::Unknown || ListElem::StaticShapeType == Type))
			{
				if (Index >= 0 && Index < List.Num())
				{
					Found = &List[Index];
				}
				else if (Type == EAggCollisionShape::Unknown)
				{
					Index -= List.Num();
				}
			}
		});
		return Found;
	}
}

int32 FKAggregateGeom::GetElementCount() const
{
	int32 Count = 0;
	ForEachList(*this, [&Count](const auto& List) { Count += List.Num(); });
	return Count;
}

int32 FKAggregateGeom::GetElementCount(EAggCollisionShape::Type Type) const
{
	int32 Count = 0;
	ForEachList(*this, [&](const auto& List)
	{
		using ListElem = std::remove_cvref_t<decltype(List[0])>;
		if (ListElem::StaticShapeType == Type)
		{
			Count = List.Num();
		}
	});
	return Count;
}

FKShapeElem* FKAggregateGeom::GetElement(const int32 InIndex)
{
	return FindElement<FKAggregateGeom, FKShapeElem>(*this, EAggCollisionShape::Unknown, InIndex);
}

const FKShapeElem* FKAggregateGeom::GetElement(const int32 InIndex) const
{
	return FindElement<const FKAggregateGeom, const FKShapeElem>(*this, EAggCollisionShape::Unknown, InIndex);
}

FKShapeElem* FKAggregateGeom::GetElement(const EAggCollisionShape::Type Type, const int32 Index)
{
	// Unknown would make FindElement search across all lists, so it is turned away here.
	return Type == EAggCollisionShape::Unknown ? nullptr : FindElement<FKAggregateGeom, FKShapeElem>(*this, Type, Index);
}

const FKShapeElem* FKAggregateGeom::GetElement(const EAggCollisionShape::Type Type, const int32 Index) const
{
	return Type == EAggCollisionShape::Unknown ? nullptr : FindElement<const FKAggregateGeom, const FKShapeElem>(*this, Type, Index);
}

void FKAggregateGeom::EmptyElements()
{
	ForEachList(*this, [](auto& List) { List.Empty(); });
}

FArchive& operator<<(FArchive& Ar, FKAggregateGeom& Geom)
{
	ForEachList(Geom, [&Ar](auto& List) { Ar << List; });
	return Ar;
}

// Starts from an empty box, which stays invalid if there are no vertices. The transform is not
// applied, so the box is in the shape's local space.
void FKConvexElem::UpdateElemBox()
{
	ElemBox = FBox(ForceInit);
	for (const FVector& Vertex : VertexData)
	{
		ElemBox += Vertex;
	}
}

void FKConvexElem::BakeTransformToVerts()
{
	for (FVector& Vertex : VertexData)
	{
		Vertex = Transform.TransformPosition(Vertex);
	}
	// Once the vertices have moved, the transform must become identity or it would be applied
	// twice. A second call therefore leaves the vertices where they are.
	Transform = FTransform::Identity;
	UpdateElemBox();
}

void FKConvexElem::ConvexFromBoxElem(const FKBoxElem& InBox)
{
	Reset();
	// The box stores full side lengths, while its corners lie half a side from the centre.
	const FVector Half(InBox.X * 0.5, InBox.Y * 0.5, InBox.Z * 0.5);
	for (int32 Corner = 0; Corner < 8; ++Corner)
	{
		// Bits 0, 1 and 2 of Corner choose the side on X, Y and Z: corner 5 is binary 101 and
		// gives (+X, -Y, +Z).
		VertexData.Add(FVector((Corner & 1) ? Half.X : -Half.X, (Corner & 2) ? Half.Y : -Half.Y, (Corner & 4) ? Half.Z : -Half.Z));
	}
	// The corners are centred on the origin, so the box's placement is carried over by its
	// transform alone.
	Transform = InBox.GetTransform();
	UpdateElemBox();
}
