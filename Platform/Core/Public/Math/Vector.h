/*
 * Holds three floating-point components and supplies the arithmetic, length, projection and
 * rotation operations on them. The operators do the base work: the named dot and cross helpers,
 * the projections, the mirroring and the angle tests all go through | and ^, so a change to either
 * reaches them too. Nothing is cached, so a length is worked out again on every call. Normalize
 * changes the vector in place, while the GetSafeNormal family returns a new one. The headers of
 * the related types come in at the bottom, once this template is defined, because they refer back
 * to it.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/AssertionMacros.h"

namespace UE::Math
{
	template<typename T>
	struct TVector
	{
		// An integer T would break the scalar division below, where T(1) / Scale truncates to 0
		// for a scale above 1.
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		T X;
		T Y;
		T Z;

		// The constants fix the axis convention: +X is forward, +Y is right and +Z is up. They are
		// defined after the class, since the type is still incomplete here.
		static const TVector<T> ZeroVector;
		static const TVector<T> OneVector;
		static const TVector<T> UpVector;
		static const TVector<T> DownVector;
		static const TVector<T> ForwardVector;
		static const TVector<T> BackwardVector;
		static const TVector<T> RightVector;
		static const TVector<T> LeftVector;
		static const TVector<T> XAxisVector;
		static const TVector<T> YAxisVector;
		static const TVector<T> ZAxisVector;

		static TVector<T> Zero() { return ZeroVector; }
		static TVector<T> One() { return OneVector; }
		static TVector<T> UnitX() { return XAxisVector; }
		static TVector<T> UnitY() { return YAxisVector; }
		static TVector<T> UnitZ() { return ZAxisVector; }

		// Leaves the components uninitialised, like the engine.
		TVector() = default;
		// Explicit, so a bare number never turns silently into a vector with three equal
		// components.
		explicit constexpr TVector(T InF) : X(InF), Y(InF), Z(InF) {}
		constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		explicit constexpr TVector(EForceInit) : X(0), Y(0), Z(0) {}
		explicit TVector(ENoInit) {}
		explicit constexpr TVector(const TVector2<T> V, T InZ) : X(V.X), Y(V.Y), Z(InZ) {}
		// The XYZ part of a 4-D vector; implicit, so a matrix's 4-D results assign to a 3-D vector.
		TVector(const TVector4<T>& V) : X(V.X), Y(V.Y), Z(V.Z) {}

		// Converts between precisions, such as double to float. It can lose digits, so the caller
		// has to spell it out; the constraint leaves the same-type case to the ordinary copy
		// constructor.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TVector(const TVector<FArg>& From) : X((T)From.X), Y((T)From.Y), Z((T)From.Z) {}

		// Component-wise arithmetic.
		TVector<T> operator+(const TVector<T>& V) const { return TVector<T>(X + V.X, Y + V.Y, Z + V.Z); }
		TVector<T> operator-(const TVector<T>& V) const { return TVector<T>(X - V.X, Y - V.Y, Z - V.Z); }
		TVector<T> operator*(const TVector<T>& V) const { return TVector<T>(X * V.X, Y * V.Y, Z * V.Z); }
		// A zero component in the divisor gives infinity, or NaN for 0 / 0; Reciprocal is the
		// variant that avoids this.
		TVector<T> operator/(const TVector<T>& V) const { return TVector<T>(X / V.X, Y / V.Y, Z / V.Z); }
		TVector<T> operator-() const { return TVector<T>(-X, -Y, -Z); }

		// The scalar operators take any arithmetic type, so an int or double works with either
		// precision. The value is cast to T first, so a double is rounded before it meets a float
		// vector.
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T> operator+(FArg Bias) const { return TVector<T>(X + (T)Bias, Y + (T)Bias, Z + (T)Bias); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T> operator-(FArg Bias) const { return TVector<T>(X - (T)Bias, Y - (T)Bias, Z - (T)Bias); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T> operator*(FArg Scale) const { return TVector<T>(X * (T)Scale, Y * (T)Scale, Z * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T> operator/(FArg Scale) const
		{
			// One division and three multiplications replace three divisions, so the last bit can
			// differ from dividing each component. Scale must not be zero.
			const T RScale = T(1) / (T)Scale;
			return TVector<T>(X * RScale, Y * RScale, Z * RScale);
		}

		TVector<T>& operator+=(const TVector<T>& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
		TVector<T>& operator-=(const TVector<T>& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
		TVector<T>& operator*=(const TVector<T>& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
		TVector<T>& operator/=(const TVector<T>& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T>& operator*=(FArg Scale) { X *= (T)Scale; Y *= (T)Scale; Z *= (T)Scale; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector<T>& operator/=(FArg V)
		{
			const T RV = T(1) / (T)V;
			X *= RV;
			Y *= RV;
			Z *= RV;
			return *this;
		}

		// | is the dot product, ^ the cross product.
		T operator|(const TVector<T>& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
		// Order matters, as A ^ B is the negative of B ^ A. For (1, 0, 0) ^ (0, 1, 0) the last
		// term is 1 * 1 - 0 * 0, giving (0, 0, 1).
		TVector<T> operator^(const TVector<T>& V) const
		{
			return TVector<T>(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
		}

		// Exact comparison, so a vector holding NaN is not even equal to itself. Use Equals for
		// computed values.
		bool operator==(const TVector<T>& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		bool operator!=(const TVector<T>& V) const { return X != V.X || Y != V.Y || Z != V.Z; }

		T& operator[](int32 Index)
		{
			// Without this check the final branch would quietly map an index such as 3 or -1 to Z.
			checkSlow(Index >= 0 && Index < 3);
			return Index == 0 ? X : (Index == 1 ? Y : Z);
		}

		T operator[](int32 Index) const
		{
			checkSlow(Index >= 0 && Index < 3);
			return Index == 0 ? X : (Index == 1 ? Y : Z);
		}

		T& Component(int32 Index) { return (*this)[Index]; }
		T Component(int32 Index) const { return (*this)[Index]; }

		static T DotProduct(const TVector<T>& A, const TVector<T>& B) { return A | B; }
		static TVector<T> CrossProduct(const TVector<T>& A, const TVector<T>& B) { return A ^ B; }
		T Dot(const TVector<T>& V) const { return *this | V; }
		TVector<T> Cross(const TVector<T>& V) const { return *this ^ V; }
		// The parameters hide the members of the same names. The result is the signed volume
		// spanned by the three vectors, and 0 when they lie in one plane.
		static T Triple(const TVector<T>& X, const TVector<T>& Y, const TVector<T>& Z) { return X | (Y ^ Z); }

		// Skips the square root, so compare it with a squared limit: (0, 0, 0) to (3, 4, 0) gives
		// 25 here and 5 from Dist.
		static T DistSquared(const TVector<T>& V1, const TVector<T>& V2)
		{
			return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y) + FMath::Square(V2.Z - V1.Z);
		}
		static T Dist(const TVector<T>& V1, const TVector<T>& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
		static T Distance(const TVector<T>& V1, const TVector<T>& V2) { return Dist(V1, V2); }
		static T DistSquaredXY(const TVector<T>& V1, const TVector<T>& V2)
		{
			return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y);
		}
		static T DistXY(const TVector<T>& V1, const TVector<T>& V2) { return FMath::Sqrt(DistSquaredXY(V1, V2)); }
		static T DistSquared2D(const TVector<T>& V1, const TVector<T>& V2) { return DistSquaredXY(V1, V2); }
		static T Dist2D(const TVector<T>& V1, const TVector<T>& V2) { return DistXY(V1, V2); }

		// Works on each component separately, so the result may be neither input: (1, 5, 0) and
		// (2, 3, 4) give (1, 3, 0).
		static TVector<T> Min(const TVector<T>& A, const TVector<T>& B)
		{
			return TVector<T>(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y), FMath::Min(A.Z, B.Z));
		}
		static TVector<T> Max(const TVector<T>& A, const TVector<T>& B)
		{
			return TVector<T>(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y), FMath::Max(A.Z, B.Z));
		}
		static TVector<T> Min3(const TVector<T>& A, const TVector<T>& B, const TVector<T>& C) { return Min(Min(A, B), C); }
		static TVector<T> Max3(const TVector<T>& A, const TVector<T>& B, const TVector<T>& C) { return Max(Max(A, B), C); }

		static bool PointsAreSame(const TVector<T>& P, const TVector<T>& Q)
		{
			return FMath::Abs(P.X - Q.X) < (T)UE_THRESH_POINTS_ARE_SAME
				&& FMath::Abs(P.Y - Q.Y) < (T)UE_THRESH_POINTS_ARE_SAME
				&& FMath::Abs(P.Z - Q.Z) < (T)UE_THRESH_POINTS_ARE_SAME;
		}
		// Dist limits each axis, not the straight-line distance. With Dist 1, an offset of (0.9,
		// 0.9, 0.9) passes although it is about 1.56 long. The test is strict, so a Dist of 0
		// never passes.
		static bool PointsAreNear(const TVector<T>& Point1, const TVector<T>& Point2, T Dist)
		{
			return FMath::Abs(Point1.X - Point2.X) < Dist
				&& FMath::Abs(Point1.Y - Point2.Y) < Dist
				&& FMath::Abs(Point1.Z - Point2.Z) < Dist;
		}
		// Both inputs must have unit length for the dot product to be a cosine. Abs lets opposite
		// directions count as parallel; Coincident leaves it out and rejects them.
		static bool Parallel(const TVector<T>& Normal1, const TVector<T>& Normal2, T ParallelCosineThreshold = UE_THRESH_NORMALS_ARE_PARALLEL)
		{
			return FMath::Abs(Normal1 | Normal2) >= ParallelCosineThreshold;
		}
		static bool Coincident(const TVector<T>& Normal1, const TVector<T>& Normal2, T ParallelCosineThreshold = UE_THRESH_NORMALS_ARE_PARALLEL)
		{
			return (Normal1 | Normal2) >= ParallelCosineThreshold;
		}
		static bool Orthogonal(const TVector<T>& Normal1, const TVector<T>& Normal2, T OrthogonalCosineThreshold = UE_THRESH_NORMALS_ARE_ORTHOGONAL)
		{
			return FMath::Abs(Normal1 | Normal2) <= OrthogonalCosineThreshold;
		}
		// Removes the part of V along the normal, which must have unit length: (3, 4, 5) with
		// normal (0, 0, 1) gives (3, 4, 0).
		static TVector<T> VectorPlaneProject(const TVector<T>& V, const TVector<T>& PlaneNormal)
		{
			return V - V.ProjectOnToNormal(PlaneNormal);
		}
		static TVector<T> RadiansToDegrees(const TVector<T>& RadVector) { return RadVector * (T)(180.0 / UE_DOUBLE_PI); }
		static TVector<T> DegreesToRadians(const TVector<T>& DegVector) { return DegVector * (T)(UE_DOUBLE_PI / 180.0); }

		void Set(T InX, T InY, T InZ) { X = InX; Y = InY; Z = InZ; }

		T GetMax() const { return FMath::Max(FMath::Max(X, Y), Z); }
		// Ignores signs: (-7, 2, 3) gives 7, where GetMax gives 3.
		T GetAbsMax() const { return FMath::Max(FMath::Max(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
		T GetMin() const { return FMath::Min(FMath::Min(X, Y), Z); }
		T GetAbsMin() const { return FMath::Min(FMath::Min(FMath::Abs(X), FMath::Abs(Y)), FMath::Abs(Z)); }
		TVector<T> GetAbs() const { return TVector<T>(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
		TVector<T> ComponentMin(const TVector<T>& Other) const { return Min(*this, Other); }
		TVector<T> ComponentMax(const TVector<T>& Other) const { return Max(*this, Other); }
		// Zero counts as positive.
		TVector<T> GetSignVector() const
		{
			return TVector<T>(FMath::FloatSelect(X, (T)1, (T)-1), FMath::FloatSelect(Y, (T)1, (T)-1), FMath::FloatSelect(Z, (T)1, (T)-1));
		}

		T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
		T Length() const { return Size(); }
		T SizeSquared() const { return X * X + Y * Y + Z * Z; }
		T SquaredLength() const { return SizeSquared(); }
		T Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
		T SizeSquared2D() const { return X * X + Y * Y; }

		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}
		bool IsZero() const { return X == 0 && Y == 0 && Z == 0; }
		// Tests the squared length to avoid a root, so the tolerance applies to the square: a
		// length of 1.01 is off by 0.0201, not 0.01.
		bool IsUnit(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs((T)1 - SizeSquared()) < LengthSquaredTolerance;
		}
		bool IsNormalized() const { return FMath::Abs((T)1 - SizeSquared()) < (T)UE_THRESH_VECTOR_NORMALIZED; }
		bool IsUniform(T Tolerance = UE_KINDA_SMALL_NUMBER) const { return AllComponentsEqual(Tolerance); }
		bool AllComponentsEqual(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			// All three pairs are needed. With a tolerance of 1, (0, 1, -1) passes the two tests
			// against X but fails between Y and Z.
			return FMath::Abs(X - Y) <= Tolerance && FMath::Abs(X - Z) <= Tolerance && FMath::Abs(Y - Z) <= Tolerance;
		}
		bool Equals(const TVector<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
		}
		// Also true for infinite components, since the test is for finite values.
		bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }

		// Leaves the vector unchanged and returns false when it is too short to normalise.
		bool Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			// Tolerance is compared with the squared length, so 0.0001 rejects vectors of length
			// 0.01 or less. A NaN sum fails the comparison and returns false as well.
			const T SquareSum = X * X + Y * Y + Z * Z;
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				return true;
			}
			return false;
		}

		TVector<T> GetSafeNormal(T Tolerance = UE_SMALL_NUMBER, const TVector<T>& ResultIfZero = ZeroVector) const
		{
			const T SquareSum = X * X + Y * Y + Z * Z;
			// A vector that is already exactly unit length comes back untouched, without the
			// rounding of another scale.
			if (SquareSum == (T)1)
			{
				return *this;
			}
			if (SquareSum < Tolerance)
			{
				return ResultIfZero;
			}
			const T Scale = FMath::InvSqrt(SquareSum);
			return TVector<T>(X * Scale, Y * Scale, Z * Scale);
		}

		TVector<T> GetSafeNormal2D(T Tolerance = UE_SMALL_NUMBER, const TVector<T>& ResultIfZero = ZeroVector) const
		{
			const T SquareSum = X * X + Y * Y;
			if (SquareSum == (T)1)
			{
				// X and Y are already normalised here, so only Z may need clearing.
				return Z == 0 ? *this : TVector<T>(X, Y, 0);
			}
			if (SquareSum < Tolerance)
			{
				// The fallback is returned as given, so its Z is not cleared.
				return ResultIfZero;
			}
			const T Scale = FMath::InvSqrt(SquareSum);
			return TVector<T>(X * Scale, Y * Scale, 0);
		}

		// Has no length test, so the caller must know that the vector is not zero.
		TVector<T> GetUnsafeNormal() const
		{
			const T Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
			return TVector<T>(X * Scale, Y * Scale, Z * Scale);
		}

		void ToDirectionAndLength(TVector<T>& OutDir, T& OutLength) const
		{
			// The true length is reported even when it is too short for a direction and OutDir
			// becomes zero. The limit below applies to the length itself, not to its square as in
			// Normalize.
			OutLength = Size();
			if (OutLength > (T)UE_SMALL_NUMBER)
			{
				const T OneOverLength = (T)1 / OutLength;
				OutDir = TVector<T>(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
			}
			else
			{
				OutDir = ZeroVector;
			}
		}

		// Min and Max are lengths here and hide the static functions. (3, 4, 0) clamped to 0..2
		// has size 5 and direction (0.6, 0.8, 0), giving (1.2, 1.6, 0). A near-zero vector has no
		// direction to stretch, so it stays zero even when Min is positive.
		TVector<T> GetClampedToSize(T Min, T Max) const
		{
			T VecSize = Size();
			const TVector<T> VecDir = (VecSize > (T)UE_SMALL_NUMBER) ? (*this / VecSize) : ZeroVector;
			VecSize = FMath::Clamp(VecSize, Min, Max);
			// With the number on the left this uses the free operator* declared after the class,
			// which is found when the template is instantiated.
			return VecSize * VecDir;
		}

		TVector<T> GetClampedToMaxSize(T MaxSize) const
		{
			// This also catches negative limits, whose square would otherwise pass as a positive
			// limit below.
			if (MaxSize < (T)UE_KINDA_SMALL_NUMBER)
			{
				return ZeroVector;
			}
			const T VSq = SizeSquared();
			// Comparing squares means a vector within the limit needs no root and is returned
			// exactly as it was.
			if (VSq > FMath::Square(MaxSize))
			{
				const T Scale = MaxSize * FMath::InvSqrt(VSq);
				return TVector<T>(X * Scale, Y * Scale, Z * Scale);
			}
			return *this;
		}

		// Clamps each axis alone, so the direction can change: (10, 1, 0) with Radius 2 becomes
		// (2, 1, 0). Radius must not be negative.
		TVector<T> BoundToCube(T Radius) const
		{
			return TVector<T>(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
		}

		// Zero components give a reciprocal of the largest float rather than infinity.
		TVector<T> Reciprocal() const
		{
			return TVector<T>(X != 0 ? (T)1 / X : (T)UE_BIG_NUMBER, Y != 0 ? (T)1 / Y : (T)UE_BIG_NUMBER, Z != 0 ? (T)1 / Z : (T)UE_BIG_NUMBER);
		}

		// Divides by depth, so (4, 2, 2) becomes (2, 1, 1). Z must not be zero.
		TVector<T> Projection() const
		{
			const T RZ = (T)1 / Z;
			return TVector<T>(X * RZ, Y * RZ, 1);
		}

		// Dividing by A | A lets A have any length but zero: (3, 4, 0) onto (2, 0, 0) scales A by
		// 6 / 4 and gives (3, 0, 0). ProjectOnToNormal saves that division by requiring a unit
		// vector.
		TVector<T> ProjectOnTo(const TVector<T>& A) const { return A * ((*this | A) / (A | A)); }
		TVector<T> ProjectOnToNormal(const TVector<T>& Normal) const { return Normal * (*this | Normal); }

		// Reflects across the plane with this unit normal by taking away twice the part along it.
		// (1, -1, 0) with normal (0, 1, 0) has a dot product of -1 and becomes (1, 1, 0).
		TVector<T> MirrorByVector(const TVector<T>& MirrorNormal) const
		{
			return *this - MirrorNormal * ((T)2 * (*this | MirrorNormal));
		}

		// Left-handed about a unit axis, angle in degrees, matching quaternion axis/angle rotation.
		TVector<T> RotateAngleAxis(const T AngleDeg, const TVector<T>& Axis) const
		{
			return RotateAngleAxisRad(FMath::DegreesToRadians(AngleDeg), Axis);
		}

		// Builds the rotation matrix for the axis and angle and multiplies it out in one step.
		// Axis must have unit length, or the result is distorted. For axis (0, 0, 1) and a quarter
		// turn, S is 1 and C is 0, so (1, 0, 0) becomes (0, 1, 0).
		TVector<T> RotateAngleAxisRad(const T AngleRad, const TVector<T>& Axis) const
		{
			T S, C;
			FMath::SinCos(&S, &C, AngleRad);
			const T XX = Axis.X * Axis.X;
			const T YY = Axis.Y * Axis.Y;
			const T ZZ = Axis.Z * Axis.Z;
			const T XY = Axis.X * Axis.Y;
			const T YZ = Axis.Y * Axis.Z;
			const T ZX = Axis.Z * Axis.X;
			const T XS = Axis.X * S;
			const T YS = Axis.Y * S;
			const T ZS = Axis.Z * S;
			const T OMC = (T)1 - C;
			return TVector<T>(
				(OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
				(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z,
				(OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
		}

		// Gives the angle from +X within the XY plane, in radians. Acos covers only 0 to pi, so
		// the sign of Y picks the half: (0, -1, 0) gives -pi/2. A vector with no XY part flattens
		// to zero and yields Acos(0), which is pi/2.
		T HeadingAngle() const
		{
			TVector<T> PlaneDir = *this;
			PlaneDir.Z = 0;
			PlaneDir = PlaneDir.GetSafeNormal();
			T Angle = FMath::Acos(PlaneDir.X);
			if (PlaneDir.Y < 0)
			{
				Angle *= (T)-1;
			}
			return Angle;
		}

		// The rotator that turns +X into this direction (no roll).
		TRotator<T> ToOrientationRotator() const;
		TRotator<T> Rotation() const;
		TQuat<T> ToOrientationQuat() const;
	};

	// Static members of a template may be defined in a header that many sources include without
	// clashing at link time.
	template<typename T> const TVector<T> TVector<T>::ZeroVector(0, 0, 0);
	template<typename T> const TVector<T> TVector<T>::OneVector(1, 1, 1);
	template<typename T> const TVector<T> TVector<T>::UpVector(0, 0, 1);
	template<typename T> const TVector<T> TVector<T>::DownVector(0, 0, -1);
	template<typename T> const TVector<T> TVector<T>::ForwardVector(1, 0, 0);
	template<typename T> const TVector<T> TVector<T>::BackwardVector(-1, 0, 0);
	template<typename T> const TVector<T> TVector<T>::RightVector(0, 1, 0);
	template<typename T> const TVector<T> TVector<T>::LeftVector(0, -1, 0);
	template<typename T> const TVector<T> TVector<T>::XAxisVector(1, 0, 0);
	template<typename T> const TVector<T> TVector<T>::YAxisVector(0, 1, 0);
	template<typename T> const TVector<T> TVector<T>::ZAxisVector(0, 0, 1);

	// Allows the number to come first. It forwards to the member operator, so both orders give the
	// same result.
	template<typename T, typename FArg> requires std::is_arithmetic_v<FArg>
	inline TVector<T> operator*(FArg Scale, const TVector<T>& V)
	{
		return V.operator*(Scale);
	}
}

// Each component has its own bounds, and Min should not exceed Max on any axis.
template<typename T>
inline UE::Math::TVector<T> ClampVector(const UE::Math::TVector<T>& V, const UE::Math::TVector<T>& Min, const UE::Math::TVector<T>& Max)
{
	return UE::Math::TVector<T>(FMath::Clamp(V.X, Min.X, Max.X), FMath::Clamp(V.Y, Min.Y, Max.Y), FMath::Clamp(V.Z, Min.Z, Max.Z));
}

// Types whose member definitions the vector's conversions need.
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
