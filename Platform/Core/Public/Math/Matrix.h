/*
 * Implements the 4x4 matrix: composition, point and direction transforms, inversion, and the split
 * into scale, axes and origin. Points go through TransformFVector4, where W = 1 picks up the
 * translation row and W = 0 drops it. Both inverses share Invert and differ only in what they
 * check before dividing by the determinant. Reading out a rotation goes through Rotator() or
 * ToQuat(), which expect axes without scaling, so RemoveScaling or ExtractScaling comes first on a
 * scaled matrix. The rotator, quaternion and rotation matrix headers are included at the end
 * because they need this type in turn; the template bodies here use them only once instantiated.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/Axis.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Math/Plane.h"
#include "Misc/AssertionMacros.h"

namespace UE::Math
{
	// Row-vector convention: a point p becomes p * M, rows 0-2 are the transformed axes and row 3
	// the translation; A * B applies A first.
	template<typename T>
	struct alignas(16) TMatrix
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		// Indexed [Row][Column]. For an affine matrix column 3 is (0, 0, 0, 1); other values there
		// make the transformed W depend on the point, as in a projection.
		alignas(16) T M[4][4];

		static const TMatrix<T> Identity;

		// Leaves the elements uninitialised, like the engine.
		TMatrix() = default;

		// Gives a matrix of zeros whichever enumerator is passed, not the identity. This differs
		// from TQuat, where ForceInit yields the identity.
		explicit constexpr TMatrix(EForceInit)
			: M{ { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } }
		{
		}

		// The planes become the rows, their W values filling column 3, so this constructor can
		// express projections.
		constexpr TMatrix(const TPlane<T>& InX, const TPlane<T>& InY, const TPlane<T>& InZ, const TPlane<T>& InW)
			: M{ { InX.X, InX.Y, InX.Z, InX.W }, { InY.X, InY.Y, InY.Z, InY.W }, { InZ.X, InZ.Y, InZ.Z, InZ.W }, { InW.X, InW.Y, InW.Z, InW.W } }
		{
		}

		// Vectors have no W, so column 3 is filled with 0, 0, 0, 1 and the result is affine, with
		// InW as its translation.
		constexpr TMatrix(const TVector<T>& InX, const TVector<T>& InY, const TVector<T>& InZ, const TVector<T>& InW)
			: M{ { InX.X, InX.Y, InX.Z, 0 }, { InY.X, InY.Y, InY.Z, 0 }, { InZ.X, InZ.Y, InZ.Z, 0 }, { InW.X, InW.Y, InW.Z, 1 } }
		{
		}

		// Explicit because going from double to float loses precision, which matters most for
		// large translations. The constraint leaves copies of the same precision to the implicit
		// copy constructor.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit TMatrix(const TMatrix<FArg>& From)
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					M[Row][Col] = (T)From.M[Row][Col];
				}
			}
		}

		void SetIdentity() { *this = Identity; }

		// The product that applies this first, then Other.
		TMatrix<T> operator*(const TMatrix<T>& Other) const
		{
			TMatrix<T> Result;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					// Row of this times column of Other. With S a scale by 2 and L a translation
					// by (10, 0, 0), S * L keeps M[3][0] = 10, while L * S gives 10 * 2 = 20
					// because the translation is scaled too.
					Result.M[Row][Col] = M[Row][0] * Other.M[0][Col] + M[Row][1] * Other.M[1][Col]
						+ M[Row][2] * Other.M[2][Col] + M[Row][3] * Other.M[3][Col];
				}
			}
			return Result;
		}

		// The product is completed in a temporary before the assignment, so passing the matrix
		// itself as Other works. Other ends up applied after the current transform.
		void operator*=(const TMatrix<T>& Other) { *this = *this * Other; }

		// Adds element by element, M[3][3] included. Two affine matrices sum to M[3][3] = 2, so a
		// weighted blend stays affine only if the weights add up to 1.
		TMatrix<T> operator+(const TMatrix<T>& Other) const
		{
			TMatrix<T> Result;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Row][Col] + Other.M[Row][Col];
				}
			}
			return Result;
		}

		void operator+=(const TMatrix<T>& Other) { *this = *this + Other; }

		// Scales all sixteen elements, including the translation and M[3][3]. To scale geometry
		// and keep the matrix affine, use ApplyScale.
		TMatrix<T> operator*(T Other) const
		{
			TMatrix<T> Result;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Row][Col] * Other;
				}
			}
			return Result;
		}

		void operator*=(T Other) { *this = *this * Other; }

		// Exact comparison; matrices that went through arithmetic usually need Equals instead.
		bool operator==(const TMatrix<T>& Other) const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (M[Row][Col] != Other.M[Row][Col])
					{
						return false;
					}
				}
			}
			return true;
		}

		bool operator!=(const TMatrix<T>& Other) const { return !(*this == Other); }

		// The tolerance is absolute and applies per element, so axes near length 1 and a
		// translation in the thousands are held to the same difference.
		bool Equals(const TMatrix<T>& Other, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (FMath::Abs(M[Row][Col] - Other.M[Row][Col]) > Tolerance)
					{
						return false;
					}
				}
			}
			return true;
		}

		// Row vector times matrix, so component n of the result is P dotted with column n. There
		// is no division by W here; a caller with a projection matrix has to do it.
		TVector4<T> TransformFVector4(const TVector4<T>& P) const
		{
			return TVector4<T>(
				P.X * M[0][0] + P.Y * M[1][0] + P.Z * M[2][0] + P.W * M[3][0],
				P.X * M[0][1] + P.Y * M[1][1] + P.Z * M[2][1] + P.W * M[3][1],
				P.X * M[0][2] + P.Y * M[1][2] + P.Z * M[2][2] + P.W * M[3][2],
				P.X * M[0][3] + P.Y * M[1][3] + P.Z * M[2][3] + P.W * M[3][3]);
		}

		// With translation; the result is a 4-D vector, as in the engine.
		TVector4<T> TransformPosition(const TVector<T>& V) const { return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, (T)1)); }
		// Without translation.
		TVector4<T> TransformVector(const TVector<T>& V) const { return TransformFVector4(TVector4<T>(V.X, V.Y, V.Z, (T)0)); }

		// Inverts the whole matrix on every call; for many points, invert once and reuse the
		// result. It relies on InverseFast, so the matrix must not be singular.
		TVector<T> InverseTransformPosition(const TVector<T>& V) const
		{
			const TMatrix<T> InvSelf = InverseFast();
			return TVector<T>(InvSelf.TransformPosition(V));
		}

		// TransformVector passes W = 0, so the translation row of the inverse has no effect. Scale
		// is still undone: under a uniform scale of 2, (4, 0, 0) comes back as (2, 0, 0).
		TVector<T> InverseTransformVector(const TVector<T>& V) const
		{
			const TMatrix<T> InvSelf = InverseFast();
			return TVector<T>(InvSelf.TransformVector(V));
		}

		// For a pure rotation without translation this equals the inverse. With a translation it
		// does not: the origin moves into column 3.
		TMatrix<T> GetTransposed() const
		{
			TMatrix<T> Result;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					Result.M[Row][Col] = M[Col][Row];
				}
			}
			return Result;
		}

		// Expands along column 0 with alternating signs. When column 3 is (0, 0, 0, 1) the result
		// equals RotDeterminant, since the translation cancels out.
		T Determinant() const
		{
			return M[0][0] * (
					M[1][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) -
					M[2][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) +
					M[3][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2]))
				- M[1][0] * (
					M[0][1] * (M[2][2] * M[3][3] - M[2][3] * M[3][2]) -
					M[2][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) +
					M[3][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2]))
				+ M[2][0] * (
					M[0][1] * (M[1][2] * M[3][3] - M[1][3] * M[3][2]) -
					M[1][1] * (M[0][2] * M[3][3] - M[0][3] * M[3][2]) +
					M[3][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2]))
				- M[3][0] * (
					M[0][1] * (M[1][2] * M[2][3] - M[1][3] * M[2][2]) -
					M[1][1] * (M[0][2] * M[2][3] - M[0][3] * M[2][2]) +
					M[2][1] * (M[0][2] * M[1][3] - M[0][3] * M[1][2]));
		}

		// The determinant of the upper 3x3 part; negative for a mirroring matrix.
		T RotDeterminant() const
		{
			// Example: axes scaled by 2, 3 and 4 give 24, and negating one of them gives -24.
			return M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1])
				- M[1][0] * (M[0][1] * M[2][2] - M[0][2] * M[2][1])
				+ M[2][0] * (M[0][1] * M[1][2] - M[0][2] * M[1][1]);
		}

		// No check for singular matrices: a zero determinant gives non-finite elements.
		TMatrix<T> InverseFast() const
		{
			TMatrix<T> Result;
			Invert(Result, Determinant());
			return Result;
		}

		// The identity for a singular matrix or one whose axes are all (nearly) zero.
		TMatrix<T> Inverse() const
		{
			// Tests all three axes together, so a matrix with just one flat axis passes on to the
			// determinant check below.
			if (GetScaledAxis(EAxis::X).IsNearlyZero(UE_SMALL_NUMBER)
				&& GetScaledAxis(EAxis::Y).IsNearlyZero(UE_SMALL_NUMBER)
				&& GetScaledAxis(EAxis::Z).IsNearlyZero(UE_SMALL_NUMBER))
			{
				return Identity;
			}
			const T Det = Determinant();
			// Compared with exact zero, because small determinants can belong to valid matrices: a
			// uniform scale of 0.01 has determinant 0.000001 and still has to invert.
			if (Det == (T)0 || !FMath::IsFinite(Det))
			{
				return Identity;
			}
			TMatrix<T> Result;
			Invert(Result, Det);
			return Result;
		}

		// The cofactors of the upper 3x3 part (its inverse transposed, times its determinant): the
		// matrix that carries normals.
		TMatrix<T> TransposeAdjoint() const
		{
			// Each of the first three rows is the cross product of the other two axes. Nothing is
			// divided, so a flat axis is allowed. Example: scales (2, 3, 4) give a diagonal of
			// (12, 8, 6), which is 24 times (1/2, 1/3, 1/4). Transformed normals are therefore not
			// of unit length and need normalising.
			TMatrix<T> TA;
			TA.M[0][0] = M[1][1] * M[2][2] - M[1][2] * M[2][1];
			TA.M[0][1] = M[1][2] * M[2][0] - M[1][0] * M[2][2];
			TA.M[0][2] = M[1][0] * M[2][1] - M[1][1] * M[2][0];
			TA.M[0][3] = 0;
			// This row is Z x X, in that order; X x Z would turn its sign around.
			TA.M[1][0] = M[2][1] * M[0][2] - M[2][2] * M[0][1];
			TA.M[1][1] = M[2][2] * M[0][0] - M[2][0] * M[0][2];
			TA.M[1][2] = M[2][0] * M[0][1] - M[2][1] * M[0][0];
			TA.M[1][3] = 0;
			TA.M[2][0] = M[0][1] * M[1][2] - M[0][2] * M[1][1];
			TA.M[2][1] = M[0][2] * M[1][0] - M[0][0] * M[1][2];
			TA.M[2][2] = M[0][0] * M[1][1] - M[0][1] * M[1][0];
			TA.M[2][3] = 0;
			// The translation is cleared, as normals must not be moved by it.
			TA.M[3][0] = 0;
			TA.M[3][1] = 0;
			TA.M[3][2] = 0;
			TA.M[3][3] = 1;
			return TA;
		}

		// Rows of (nearly) zero length are left as they are.
		void RemoveScaling(T Tolerance = UE_SMALL_NUMBER)
		{
			for (int32 Row = 0; Row < 3; ++Row)
			{
				const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
				// FloatSelect takes its second argument when the first is >= 0. Both are evaluated
				// beforehand, and the unwanted reciprocal is dropped. The tolerance is compared
				// with the squared length. Example: the row (0, 3, 4) has SquareSum 25 and Scale
				// 0.2, giving (0, 0.6, 0.8).
				const T Scale = FMath::FloatSelect(SquareSum - Tolerance, FMath::InvSqrt(SquareSum), (T)1);
				M[Row][0] *= Scale;
				M[Row][1] *= Scale;
				M[Row][2] *= Scale;
			}
		}

		TMatrix<T> GetMatrixWithoutScale(T Tolerance = UE_SMALL_NUMBER) const
		{
			TMatrix<T> Result = *this;
			Result.RemoveScaling(Tolerance);
			return Result;
		}

		// Removes the row lengths from the matrix and returns them; a row too short gives 0.
		TVector<T> ExtractScaling(T Tolerance = UE_SMALL_NUMBER)
		{
			// Starting from zero is what makes a skipped row report 0. That row keeps its old
			// elements, so scaling the axes back by the returned vector does not restore it.
			TVector<T> Scale3D(0, 0, 0);
			for (int32 Row = 0; Row < 3; ++Row)
			{
				const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
				if (SquareSum > Tolerance)
				{
					// A square root is never negative, so a mirroring matrix returns positive
					// scales and keeps the reflection in its axes.
					const T Scale = FMath::Sqrt(SquareSum);
					Scale3D[Row] = Scale;
					const T InvScale = (T)1 / Scale;
					M[Row][0] *= InvScale;
					M[Row][1] *= InvScale;
					M[Row][2] *= InvScale;
				}
			}
			return Scale3D;
		}

		// Measures the same lengths as ExtractScaling without changing the matrix. Signs are lost
		// here too; RotDeterminant tells whether there is a reflection.
		TVector<T> GetScaleVector(T Tolerance = UE_SMALL_NUMBER) const
		{
			TVector<T> Scale3D(1, 1, 1);
			for (int32 Row = 0; Row < 3; ++Row)
			{
				const T SquareSum = M[Row][0] * M[Row][0] + M[Row][1] * M[Row][1] + M[Row][2] * M[Row][2];
				Scale3D[Row] = (SquareSum > Tolerance) ? FMath::Sqrt(SquareSum) : (T)0;
			}
			return Scale3D;
		}

		// Clears only the origin. Column 3 stays, so projection terms survive.
		TMatrix<T> RemoveTranslation() const
		{
			TMatrix<T> Result = *this;
			Result.M[3][0] = 0;
			Result.M[3][1] = 0;
			Result.M[3][2] = 0;
			return Result;
		}

		// Adds the offset to the origin as it is, unrotated and unscaled, as if a translation were
		// applied after this matrix. Example: origin (1, 0, 0) plus (0, 5, 0) gives (1, 5, 0)
		// whatever the axes are.
		TMatrix<T> ConcatTranslation(const TVector<T>& Translation) const
		{
			TMatrix<T> Result = *this;
			Result.M[3][0] += Translation.X;
			Result.M[3][1] += Translation.Y;
			Result.M[3][2] += Translation.Z;
			return Result;
		}

		// Scales the origin only; the axes keep their length and direction.
		void ScaleTranslation(const TVector<T>& Scale3D)
		{
			M[3][0] *= Scale3D.X;
			M[3][1] *= Scale3D.Y;
			M[3][2] *= Scale3D.Z;
		}

		// Tests for finite values, so infinities are reported as well as NaN.
		bool ContainsNaN() const
		{
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					if (!FMath::IsFinite(M[Row][Col]))
					{
						return true;
					}
				}
			}
			return false;
		}

		T GetMinimumAxisScale() const
		{
			// Comparing squared lengths leaves a single square root to take. Axis lengths 1, 2 and
			// 3 compare as 1, 4 and 9, and the result is 1.
			return FMath::Sqrt(FMath::Min3(GetScaledAxis(EAxis::X).SizeSquared(), GetScaledAxis(EAxis::Y).SizeSquared(), GetScaledAxis(EAxis::Z).SizeSquared()));
		}

		T GetMaximumAxisScale() const
		{
			return FMath::Sqrt(FMath::Max3(GetScaledAxis(EAxis::X).SizeSquared(), GetScaledAxis(EAxis::Y).SizeSquared(), GetScaledAxis(EAxis::Z).SizeSquared()));
		}

		// Scales first, then this.
		TMatrix<T> ApplyScale(T Scale) const
		{
			const TMatrix<T> ScaleMatrix(
				TPlane<T>(Scale, 0, 0, 0),
				TPlane<T>(0, Scale, 0, 0),
				TPlane<T>(0, 0, Scale, 0),
				TPlane<T>(0, 0, 0, 1));
			// With the scale on the left, rows 0-2 are multiplied and row 3 is not, so the object
			// grows around its own origin. An origin of (10, 0, 0) stays there for a Scale of 2.
			return ScaleMatrix * (*this);
		}

		TVector<T> GetOrigin() const { return TVector<T>(M[3][0], M[3][1], M[3][2]); }

		void SetOrigin(const TVector<T>& NewOrigin)
		{
			M[3][0] = NewOrigin.X;
			M[3][1] = NewOrigin.Y;
			M[3][2] = NewOrigin.Z;
		}

		// The axis comes back with its scale still in it. A value other than X, Y or Z gives the
		// zero vector.
		TVector<T> GetScaledAxis(EAxis::Type Axis) const
		{
			switch (Axis)
			{
			case EAxis::X:
				return TVector<T>(M[0][0], M[0][1], M[0][2]);
			case EAxis::Y:
				return TVector<T>(M[1][0], M[1][1], M[1][2]);
			case EAxis::Z:
				return TVector<T>(M[2][0], M[2][1], M[2][2]);
			default:
				return TVector<T>(0, 0, 0);
			}
		}

		void GetScaledAxes(TVector<T>& X, TVector<T>& Y, TVector<T>& Z) const
		{
			X = GetScaledAxis(EAxis::X);
			Y = GetScaledAxis(EAxis::Y);
			Z = GetScaledAxis(EAxis::Z);
		}

		TVector<T> GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }

		// The axes are normalised one by one and not made perpendicular, so a sheared matrix gives
		// unit axes that are still skewed.
		void GetUnitAxes(TVector<T>& X, TVector<T>& Y, TVector<T>& Z) const
		{
			GetScaledAxes(X, Y, Z);
			X.Normalize();
			Y.Normalize();
			Z.Normalize();
		}

		// Takes a row index from 0 to 2; the origin in row 3 is set through SetOrigin. Column 3 of
		// the row is left as it was.
		void SetAxis(int32 i, const TVector<T>& Axis)
		{
			checkSlow(i >= 0 && i <= 2);
			M[i][0] = Axis.X;
			M[i][1] = Axis.Y;
			M[i][2] = Axis.Z;
		}

		// A null pointer leaves that row unchanged, so a caller can replace any subset of the axes
		// and origin.
		void SetAxes(const TVector<T>* Axis0 = nullptr, const TVector<T>* Axis1 = nullptr, const TVector<T>* Axis2 = nullptr, const TVector<T>* Origin = nullptr)
		{
			if (Axis0)
			{
				SetAxis(0, *Axis0);
			}
			if (Axis1)
			{
				SetAxis(1, *Axis1);
			}
			if (Axis2)
			{
				SetAxis(2, *Axis2);
			}
			if (Origin)
			{
				SetOrigin(*Origin);
			}
		}

		// Returns the part of a column that lies in rows 0-2; M[3][i] is left out. Index 3 is
		// valid here, unlike in SetAxis, and reads the W terms of the axes.
		TVector<T> GetColumn(int32 i) const
		{
			checkSlow(i >= 0 && i <= 3);
			return TVector<T>(M[0][i], M[1][i], M[2][i]);
		}

		// Leaves M[3][i], the translation or corner element, unchanged.
		void SetColumn(int32 i, TVector<T> Value)
		{
			checkSlow(i >= 0 && i <= 3);
			M[0][i] = Value.X;
			M[1][i] = Value.Y;
			M[2][i] = Value.Z;
		}

		// Negates the MirrorAxis component of every row (translation included), then the FlipAxis row.
		void Mirror(EAxis::Type MirrorAxis, EAxis::Type FlipAxis)
		{
			// An axis other than X, Y or Z maps to -1, which skips this step; FlipAxis below works
			// the same way.
			const int32 MirrorColumn = MirrorAxis == EAxis::X ? 0 : (MirrorAxis == EAxis::Y ? 1 : (MirrorAxis == EAxis::Z ? 2 : -1));
			if (MirrorColumn >= 0)
			{
				for (int32 Row = 0; Row < 4; ++Row)
				{
					M[Row][MirrorColumn] *= (T)-1;
				}
			}
			// The second negation restores the handedness the first one reversed. Example:
			// identity axes with origin (5, 0, 0) and X for both arguments end with the same axes
			// and the origin at (-5, 0, 0).
			const int32 FlipRow = FlipAxis == EAxis::X ? 0 : (FlipAxis == EAxis::Y ? 1 : (FlipAxis == EAxis::Z ? 2 : -1));
			if (FlipRow >= 0)
			{
				M[FlipRow][0] *= (T)-1;
				M[FlipRow][1] *= (T)-1;
				M[FlipRow][2] *= (T)-1;
			}
		}

		TRotator<T> Rotator() const;
		TQuat<T> ToQuat() const;

	private:
		// Cofactor expansion; Det must be this matrix's determinant.
		void Invert(TMatrix<T>& Result, T Det) const
		{
			const T (&A)[4][4] = M;
			// The cofactors are gathered in a local array first, so no element of this matrix is
			// overwritten while it is still needed.
			T Cof[4][4];
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					// The rows and columns left after striking out Row and Col. For Row 1, R
					// becomes {0, 2, 3}; the ascending order is what makes the sign rule below
					// hold.
					int32 R[3];
					int32 C[3];
					for (int32 i = 0, n = 0; i < 4; ++i)
					{
						if (i != Row)
						{
							R[n++] = i;
						}
					}
					for (int32 i = 0, n = 0; i < 4; ++i)
					{
						if (i != Col)
						{
							C[n++] = i;
						}
					}
					const T Minor =
						A[R[0]][C[0]] * (A[R[1]][C[1]] * A[R[2]][C[2]] - A[R[1]][C[2]] * A[R[2]][C[1]])
						- A[R[0]][C[1]] * (A[R[1]][C[0]] * A[R[2]][C[2]] - A[R[1]][C[2]] * A[R[2]][C[0]])
						+ A[R[0]][C[2]] * (A[R[1]][C[0]] * A[R[2]][C[1]] - A[R[1]][C[1]] * A[R[2]][C[0]]);
					// Signs alternate like a chessboard, positive where Row + Col is even.
					Cof[Row][Col] = ((Row + Col) % 2 == 0) ? Minor : -Minor;
				}
			}
			const T InvDet = (T)1 / Det;
			for (int32 Row = 0; Row < 4; ++Row)
			{
				for (int32 Col = 0; Col < 4; ++Col)
				{
					// The swapped indices transpose the cofactors, as the inverse requires.
					// Example: a diagonal of (2, 4, 5, 1) has determinant 40 and Cof[0][0] = 20,
					// so the first element becomes 0.5.
					Result.M[Row][Col] = Cof[Col][Row] * InvDet;
				}
			}
		}
	};

	template<typename T>
	const TMatrix<T> TMatrix<T>::Identity(TPlane<T>(1, 0, 0, 0), TPlane<T>(0, 1, 0, 0), TPlane<T>(0, 0, 1, 0), TPlane<T>(0, 0, 0, 1));

	template<typename T>
	TRotator<T> TMatrix<T>::Rotator() const
	{
		const TVector<T> XAxis = GetScaledAxis(EAxis::X);
		const TVector<T> YAxis = GetScaledAxis(EAxis::Y);
		const TVector<T> ZAxis = GetScaledAxis(EAxis::Z);
		const T RadToDeg = (T)(180.0 / UE_DOUBLE_PI);

		// Pitch and yaw depend on the X axis alone. The square root is not negative, which keeps
		// the pitch within -90 to 90 degrees. Example: X axis (0, 1, 0) gives pitch 0 and yaw 90.
		// Roll has to be 0 at this point, because the next step builds the unrolled frame from it.
		TRotator<T> Rotator(
			FMath::Atan2(XAxis.Z, FMath::Sqrt(FMath::Square(XAxis.X) + FMath::Square(XAxis.Y))) * RadToDeg,
			FMath::Atan2(XAxis.Y, XAxis.X) * RadToDeg,
			(T)0);

		// Roll is whatever turns the yaw/pitch frame's Y axis onto this matrix's.
		const TVector<T> SYAxis = TRotationMatrix<T>(Rotator).GetScaledAxis(EAxis::Y);
		// Both arguments are dot products with the unrolled Y axis. A length shared by the Y and Z
		// axes cancels in Atan2, but unequal scales would distort the angle.
		Rotator.Roll = FMath::Atan2(ZAxis | SYAxis, YAxis | SYAxis) * RadToDeg;
		return Rotator;
	}

	// Uses the quaternion's matrix constructor, which expects unit axes; remove any scaling first.
	template<typename T>
	TQuat<T> TMatrix<T>::ToQuat() const
	{
		return TQuat<T>(*this);
	}

	// T is deduced from both arguments, so Scale must have exactly the matrix's scalar type to
	// match this overload: 2.0 * FMatrix does, 2 * FMatrix does not.
	template<typename T>
	inline TMatrix<T> operator*(T Scale, const TMatrix<T>& M)
	{
		return M * Scale;
	}
}

#include "Math/Rotator.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
