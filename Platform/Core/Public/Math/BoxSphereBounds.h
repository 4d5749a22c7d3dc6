/*
 * Couples a box with a sphere about the same origin, for tests that can use either shape. Bounds
 * are built from a box or from points, merged with operator+ and moved with TransformBy; each path
 * works out the box first and then a radius. Positions use T while the extents and radius use
 * TExtent, so mixed arithmetic is widened to T and narrowed when stored.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"

namespace UE::Math
{
	// A box and a sphere sharing one origin; the sphere need not be the box's circumsphere.
	template<typename T, typename TExtent>
	struct TBoxSphereBounds
	{
		static_assert(std::is_floating_point_v<T> && std::is_floating_point_v<TExtent>, "T must be floating point");

		using FReal = T;

		TVector<T> Origin;
		TVector<TExtent> BoxExtent;
		TExtent SphereRadius;

		// Leaves the members uninitialised, like the engine.
		TBoxSphereBounds() = default;
		explicit constexpr TBoxSphereBounds(EForceInit) : Origin(0, 0, 0), BoxExtent(0, 0, 0), SphereRadius(0) {}

		constexpr TBoxSphereBounds(const TVector<T>& InOrigin, const TVector<TExtent>& InBoxExtent, TExtent InSphereRadius)
			: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
		{
		}

		// The sphere is the box's circumsphere.
		explicit TBoxSphereBounds(const TBox<T>& Box)
		{
			// A local in T receives the extents because BoxExtent may have another precision; the
			// radius is measured before narrowing.
			TVector<T> LocalExtent;
			Box.GetCenterAndExtents(Origin, LocalExtent);
			BoxExtent = TVector<TExtent>(LocalExtent);
			SphereRadius = (TExtent)LocalExtent.Size();
		}

		// The box around the points, and the smallest sphere about its centre that holds them all.
		TBoxSphereBounds(const TVector<T>* Points, uint32 NumPoints)
		{
			// With no points the box stays empty with zero corners, so the origin, extents and
			// radius all become zero.
			const TBox<T> BoundingBox(Points, (int32)NumPoints);
			TVector<T> LocalExtent;
			BoundingBox.GetCenterAndExtents(Origin, LocalExtent);
			BoxExtent = TVector<TExtent>(LocalExtent);
			T SquaredSphereRadius = 0;
			for (uint32 PointIndex = 0; PointIndex < NumPoints; ++PointIndex)
			{
				// Squared lengths are compared so that a single root after the loop suffices.
				// Points at (±1, 0, 0) and (0, ±1, 0) give radius 1, less than the box's half
				// diagonal of about 1.41.
				SquaredSphereRadius = FMath::Max(SquaredSphereRadius, (Points[PointIndex] - Origin).SizeSquared());
			}
			SphereRadius = (TExtent)FMath::Sqrt(SquaredSphereRadius);
		}

		template<typename FArg, typename FExtentArg> requires (!std::is_same_v<T, FArg> || !std::is_same_v<TExtent, FExtentArg>)
		explicit TBoxSphereBounds(const TBoxSphereBounds<FArg, FExtentArg>& From)
			: Origin((TVector<T>)From.Origin), BoxExtent((TVector<TExtent>)From.BoxExtent), SphereRadius((TExtent)From.SphereRadius)
		{
		}

		bool operator==(const TBoxSphereBounds<T, TExtent>& Other) const
		{
			return Origin == Other.Origin && BoxExtent == Other.BoxExtent && SphereRadius == Other.SphereRadius;
		}

		bool operator!=(const TBoxSphereBounds<T, TExtent>& Other) const { return !(*this == Other); }

		// The union: the box around both boxes, and a sphere about its centre holding both spheres.
		TBoxSphereBounds<T, TExtent> operator+(const TBoxSphereBounds<T, TExtent>& Other) const
		{
			TBox<T> BoundingBox(ForceInit);
			// The minimum and maximum corners of both boxes are enough to span their union.
			BoundingBox += (Origin - TVector<T>(BoxExtent));
			BoundingBox += (Origin + TVector<T>(BoxExtent));
			BoundingBox += (Other.Origin - TVector<T>(Other.BoxExtent));
			BoundingBox += (Other.Origin + TVector<T>(Other.BoxExtent));

			TBoxSphereBounds<T, TExtent> Result(BoundingBox);
			// The distance between centres plus the radius reaches the far side of the old sphere.
			const T Dist0 = TVector<T>::Dist(Origin, Result.Origin) + (T)SphereRadius;
			const T Dist1 = TVector<T>::Dist(Other.Origin, Result.Origin) + (T)Other.SphereRadius;
			// Takes the smaller of two enclosing radii. For bounds at X = 0 and X = 10, each with
			// extents (1, 1, 1) and radius 1, the circumsphere is about 6.16 but the spheres need
			// only 5 + 1 = 6.
			Result.SphereRadius = FMath::Min(Result.SphereRadius, (TExtent)FMath::Max(Dist0, Dist1));
			return Result;
		}

		TBox<T> GetBox() const { return TBox<T>(Origin - TVector<T>(BoxExtent), Origin + TVector<T>(BoxExtent)); }
		// Zero selects the minimum corner and any other value the maximum.
		TVector<T> GetBoxExtrema(uint32 Extrema) const { return Extrema ? Origin + TVector<T>(BoxExtent) : Origin - TVector<T>(BoxExtent); }

		TBoxSphereBounds<T, TExtent> ExpandBy(T ExpandAmount) const
		{
			// The same amount goes to each half size and to the radius; a negative one shrinks
			// both shapes.
			return TBoxSphereBounds<T, TExtent>(Origin, BoxExtent + (TExtent)ExpandAmount, SphereRadius + (TExtent)ExpandAmount);
		}

		// The box of the transformed box, and the sphere scaled by the longest transformed axis.
		TBoxSphereBounds<T, TExtent> TransformBy(const TMatrix<T>& M) const
		{
			const TVector<T> Row0(M.M[0][0], M.M[0][1], M.M[0][2]);
			const TVector<T> Row1(M.M[1][0], M.M[1][1], M.M[1][2]);
			const TVector<T> Row2(M.M[2][0], M.M[2][1], M.M[2][2]);
			const TVector<T> Row3(M.M[3][0], M.M[3][1], M.M[3][2]);
			const TVector<T> Extent(BoxExtent);
			const TVector<T> NewOrigin = Row0 * Origin.X + Row1 * Origin.Y + Row2 * Origin.Z + Row3;
			const TVector<T> NewExtent = (Row0 * Extent.X).GetAbs() + (Row1 * Extent.Y).GetAbs() + (Row2 * Extent.Z).GetAbs();
			// The longest row is used because a sphere has one radius for all directions: a scale
			// of (1, 2, 3) turns radius 2 into 6.
			const T MaxAxisScale = FMath::Sqrt(FMath::Max3(Row0.SizeSquared(), Row1.SizeSquared(), Row2.SizeSquared()));
			return TBoxSphereBounds<T, TExtent>(NewOrigin, TVector<TExtent>(NewExtent), (TExtent)(MaxAxisScale * (T)SphereRadius));
		}

		TBoxSphereBounds<T, TExtent> TransformBy(const TTransform<T>& M) const { return TransformBy(M.ToMatrixWithScale()); }

		bool ContainsNaN() const
		{
			// The radius test is wider than the name says: an infinite radius also returns true.
			return Origin.ContainsNaN() || BoxExtent.ContainsNaN() || !FMath::IsFinite(SphereRadius);
		}
	};
}
