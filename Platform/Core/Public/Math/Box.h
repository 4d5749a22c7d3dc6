/*
 * Represents an axis-aligned box by two corners and offers growth, distance, overlap, containment
 * and transform operations on it. Building from points starts empty and feeds each point to
 * operator+=, which relies on IsValid to know whether the corners mean anything yet. Most other
 * queries read the corners directly, so callers check IsValid where an empty box is possible. The
 * matrix and transform headers follow the template because its bodies need those types complete
 * only when instantiated.
 */
#pragma once

#include <concepts>
#include <iterator>
#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"

namespace UE::Math
{
	// An axis-aligned box. IsValid is a byte, as in the engine: an empty box (IsValid == 0) becomes
	// the first point added to it.
	template<typename T>
	struct TBox
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		TVector<T> Min;
		TVector<T> Max;
		uint8 IsValid;

		constexpr TBox() : Min(0, 0, 0), Max(0, 0, 0), IsValid(0) {}
		explicit constexpr TBox(EForceInit) : Min(0, 0, 0), Max(0, 0, 0), IsValid(0) {}
		// Leaves IsValid unset along with the corners; assign the box or call Init() before using
		// +=, which reads that flag.
		explicit TBox(ENoInit) {}
		// Marks the box valid without sorting the corners, so the caller must pass InMin no
		// greater than InMax on each axis.
		constexpr TBox(const TVector<T>& InMin, const TVector<T>& InMax) : Min(InMin), Max(InMax), IsValid(1) {}

		TBox(const TVector<T>* Points, int32 Count) : TBox()
		{
			// With a Count of zero the loop does not run and the box stays empty.
			for (int32 i = 0; i < Count; ++i)
			{
				*this += Points[i];
			}
		}

		// From any sequence of points (an array or a set).
		template<typename RangeType>
			requires requires(const RangeType& Range) {
				// Keeps this constructor out of overload resolution for arguments that are not
				// sequences of points.
				std::begin(Range);
				std::end(Range);
				{ *std::begin(Range) } -> std::convertible_to<const TVector<T>&>;
			}
		explicit TBox(const RangeType& Points) : TBox()
		{
			for (const TVector<T>& Point : Points)
			{
				*this += Point;
			}
		}

		// Converts between precisions. The flag is copied too, so an empty box stays empty.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TBox(const TBox<FArg>& From) : Min((TVector<T>)From.Min), Max((TVector<T>)From.Max), IsValid(From.IsValid) {}

		// Compares the corners exactly and leaves IsValid out; Equals allows a tolerance.
		bool operator==(const TBox<T>& Other) const { return Min == Other.Min && Max == Other.Max; }
		bool operator!=(const TBox<T>& Other) const { return !(*this == Other); }

		bool Equals(const TBox<T>& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
		}

		TBox<T>& operator+=(const TVector<T>& Other)
		{
			if (IsValid)
			{
				Min = TVector<T>::Min(Min, Other);
				Max = TVector<T>::Max(Max, Other);
			}
			else
			{
				// Replaces the zero corners instead of merging with them. Adding (5, 5, 5) to an
				// empty box gives 5..5 on each axis, where a merge would give 0..5.
				Min = Max = Other;
				IsValid = 1;
			}
			return *this;
		}

		TBox<T> operator+(const TVector<T>& Other) const { return TBox<T>(*this) += Other; }

		// An invalid operand adds nothing.
		TBox<T>& operator+=(const TBox<T>& Other)
		{
			if (IsValid && Other.IsValid)
			{
				Min = TVector<T>::Min(Min, Other.Min);
				Max = TVector<T>::Max(Max, Other.Max);
			}
			else if (Other.IsValid)
			{
				*this = Other;
			}
			return *this;
		}

		TBox<T> operator+(const TBox<T>& Other) const { return TBox<T>(*this) += Other; }

		TVector<T>& operator[](int32 Index)
		{
			checkSlow(Index >= 0 && Index < 2);
			return Index == 0 ? Min : Max;
		}

		const TVector<T>& operator[](int32 Index) const
		{
			checkSlow(Index >= 0 && Index < 2);
			return Index == 0 ? Min : Max;
		}

		void Init()
		{
			Min = Max = TVector<T>(0, 0, 0);
			IsValid = 0;
		}

		T ComputeSquaredDistanceToPoint(const TVector<T>& Point) const
		{
			// Sums the squared overshoot per axis; an axis on which the point lies within the box
			// adds nothing. For a box 0..1 on each axis and the point (3, 0.5, -1) this is 4 + 0 +
			// 1 = 5.
			T DistSquared = 0;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				if (Point[Axis] < Min[Axis])
				{
					DistSquared += FMath::Square(Point[Axis] - Min[Axis]);
				}
				else if (Point[Axis] > Max[Axis])
				{
					DistSquared += FMath::Square(Point[Axis] - Max[Axis]);
				}
			}
			return DistSquared;
		}

		T ComputeSquaredDistanceToBox(const TBox<T>& Box) const
		{
			// The gap on each axis is the distance between centres minus both half sizes. With X
			// ranges 0..2 and 5..7 it is 5 - 2 = 3.
			const TVector<T> AxisDistances = (GetCenter() - Box.GetCenter()).GetAbs() - (GetExtent() + Box.GetExtent());
			// Overlapping axes have negative gaps, which must become zero before squaring or they
			// would count as distance.
			return TVector<T>::Max(AxisDistances, TVector<T>(0, 0, 0)).SizeSquared();
		}

		// A negative W shrinks the box. The result comes from the two-corner constructor, so it is
		// marked valid.
		TBox<T> ExpandBy(T W) const { return TBox<T>(Min - TVector<T>(W, W, W), Max + TVector<T>(W, W, W)); }
		TBox<T> ExpandBy(const TVector<T>& V) const { return TBox<T>(Min - V, Max + V); }
		TBox<T> ExpandBy(const TVector<T>& Neg, const TVector<T>& Pos) const { return TBox<T>(Min - Neg, Max + Pos); }
		TBox<T> ShiftBy(const TVector<T>& Offset) const { return TBox<T>(Min + Offset, Max + Offset); }

		TBox<T> MoveTo(const TVector<T>& Destination) const
		{
			// Both corners move by the same offset, so the size is kept while the centre lands on
			// Destination.
			const TVector<T> Offset = Destination - GetCenter();
			return TBox<T>(Min + Offset, Max + Offset);
		}

		TVector<T> GetCenter() const { return TVector<T>((Min + Max) * (T)0.5); }
		TVector<T> GetExtent() const { return (Max - Min) * (T)0.5; }
		TVector<T> GetSize() const { return Max - Min; }
		T GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }

		void GetCenterAndExtents(TVector<T>& Center, TVector<T>& Extents) const
		{
			// The extents are half the size, so adding them to Min gives the centre.
			Extents = GetExtent();
			Center = Min + Extents;
		}

		TVector<T> GetClosestPointTo(const TVector<T>& Point) const
		{
			// Starts from the point and clamps each axis to the box, so a point inside or on a
			// face is returned unchanged.
			TVector<T> ClosestPoint = Point;
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				if (Point[Axis] < Min[Axis])
				{
					ClosestPoint[Axis] = Min[Axis];
				}
				else if (Point[Axis] > Max[Axis])
				{
					ClosestPoint[Axis] = Max[Axis];
				}
			}
			return ClosestPoint;
		}

		// Touching boxes intersect.
		bool Intersect(const TBox<T>& Other) const
		{
			// A gap on one axis is enough to separate the boxes. The strict comparison is what
			// lets a shared face count as contact.
			if (Min.X > Other.Max.X || Other.Min.X > Max.X)
			{
				return false;
			}
			if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
			{
				return false;
			}
			if (Min.Z > Other.Max.Z || Other.Min.Z > Max.Z)
			{
				return false;
			}
			return true;
		}

		bool IntersectXY(const TBox<T>& Other) const
		{
			if (Min.X > Other.Max.X || Other.Min.X > Max.X)
			{
				return false;
			}
			if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
			{
				return false;
			}
			return true;
		}

		// The common part; an empty (invalid) box when they do not intersect.
		TBox<T> Overlap(const TBox<T>& Other) const
		{
			if (!Intersect(Other))
			{
				return TBox<T>(ForceInit);
			}
			// The larger of the minimums and the smaller of the maximums bound the common part:
			// 0..4 and 3..9 give 3..4.
			return TBox<T>(TVector<T>::Max(Min, Other.Min), TVector<T>::Min(Max, Other.Max));
		}

		// Strictly inside: a point on a face is not.
		bool IsInside(const TVector<T>& In) const
		{
			return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
		}

		bool IsInsideOrOn(const TVector<T>& In) const
		{
			return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
		}

		// Testing two opposite corners is enough for axis-aligned boxes with ordered corners.
		// Because the test is strict, a box is not inside itself, whereas IsInsideOrOn accepts it.
		bool IsInside(const TBox<T>& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
		bool IsInsideOrOn(const TBox<T>& Other) const { return IsInsideOrOn(Other.Min) && IsInsideOrOn(Other.Max); }

		bool IsInsideXY(const TVector<T>& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }
		bool IsInsideXY(const TBox<T>& Other) const { return IsInsideXY(Other.Min) && IsInsideXY(Other.Max); }

		// The box around the eight transformed corners (taken through centre and extent, which
		// gives the same box for an affine matrix). An invalid box stays invalid.
		TBox<T> TransformBy(const TMatrix<T>& M) const
		{
			if (!IsValid)
			{
				return TBox<T>(ForceInit);
			}
			const TVector<T> Origin = (Max + Min) * (T)0.5;
			const TVector<T> Extent = (Max - Min) * (T)0.5;
			// Points are treated as row vectors: the first three rows carry the axes and the
			// fourth the translation.
			const TVector<T> Row0(M.M[0][0], M.M[0][1], M.M[0][2]);
			const TVector<T> Row1(M.M[1][0], M.M[1][1], M.M[1][2]);
			const TVector<T> Row2(M.M[2][0], M.M[2][1], M.M[2][2]);
			const TVector<T> Row3(M.M[3][0], M.M[3][1], M.M[3][2]);
			const TVector<T> NewOrigin = Row0 * Origin.X + Row1 * Origin.Y + Row2 * Origin.Z + Row3;
			// Absolute values add up the furthest reach of each axis whatever its sign. For a
			// quarter turn with rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), the extent (1, 2, 3)
			// becomes (2, 1, 3).
			const TVector<T> NewExtent = (Row0 * Extent.X).GetAbs() + (Row1 * Extent.Y).GetAbs() + (Row2 * Extent.Z).GetAbs();
			return TBox<T>(NewOrigin - NewExtent, NewOrigin + NewExtent);
		}

		TBox<T> TransformBy(const TTransform<T>& M) const { return TransformBy(M.ToMatrixWithScale()); }

		TBox<T> InverseTransformBy(const TTransform<T>& M) const
		{
			// A rotation can make any corner the extreme one on an axis, so all eight are
			// transformed, not just Min and Max.
			const TVector<T> Vertices[8] = {
				TVector<T>(Min),
				TVector<T>(Min.X, Min.Y, Max.Z),
				TVector<T>(Min.X, Max.Y, Min.Z),
				TVector<T>(Max.X, Min.Y, Min.Z),
				TVector<T>(Max.X, Max.Y, Min.Z),
				TVector<T>(Max.X, Min.Y, Max.Z),
				TVector<T>(Min.X, Max.Y, Max.Z),
				TVector<T>(Max),
			};
			TBox<T> NewBox(ForceInit);
			for (const TVector<T>& Vertex : Vertices)
			{
				NewBox += M.InverseTransformPosition(Vertex);
			}
			return NewBox;
		}

		// Extent is the half size, matching what GetExtent returns.
		static TBox<T> BuildAABB(const TVector<T>& Origin, const TVector<T>& Extent)
		{
			return TBox<T>(Origin - Extent, Origin + Extent);
		}

		bool ContainsNaN() const { return Min.ContainsNaN() || Max.ContainsNaN(); }
	};
}

#include "Math/Matrix.h"
#include "Math/Transform.h"
