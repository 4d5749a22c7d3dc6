/*
 * Stores four components and treats them either as a full 4-D value or as a 3-D one carrying an
 * extra W. Which view applies depends on the method: arithmetic, equality and Size include W,
 * while the methods ending in 3, the cross product and GetSafeNormal ignore it on input. A 3-D
 * vector converts in implicitly with W = 1 and converts back by dropping W. The related headers
 * are included at the end because these types refer to one another.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/AssertionMacros.h"

namespace UE::Math
{
	// The 16-byte alignment carries over to every structure that holds one and can add padding
	// there. The size is 16 bytes for float and 32 for double.
	template<typename T>
	struct alignas(16) TVector4
	{
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		T X;
		T Y;
		T Z;
		T W;

		// The engine's defaults: a point at the origin, W = 1.
		explicit constexpr TVector4(T InX = 0, T InY = 0, T InZ = 0, T InW = 1) : X(InX), Y(InY), Z(InZ), W(InW) {}
		// Implicit, so a 3-D vector passed where a 4-D one is expected becomes a point. For a
		// direction, use the next constructor with W = 0.
		TVector4(const TVector<T>& InVector) : X(InVector.X), Y(InVector.Y), Z(InVector.Z), W(1) {}
		TVector4(const TVector<T>& InVector, T InW) : X(InVector.X), Y(InVector.Y), Z(InVector.Z), W(InW) {}
		// The first pair fills X and Y, the second fills Z and W.
		explicit TVector4(TVector2<T> InXY, TVector2<T> InZW) : X(InXY.X), Y(InXY.Y), Z(InZW.X), W(InZW.Y) {}
		// W is 0 here, unlike the default constructor, which sets it to 1.
		explicit constexpr TVector4(EForceInit) : X(0), Y(0), Z(0), W(0) {}
		explicit TVector4(ENoInit) {}

		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TVector4(const TVector4<FArg>& From) : X((T)From.X), Y((T)From.Y), Z((T)From.Z), W((T)From.W) {}

		T& operator[](int32 Index)
		{
			// Without this check an index of 4 or more, or a negative one, would fall through to
			// W.
			checkSlow(Index >= 0 && Index < 4);
			return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
		}

		T operator[](int32 Index) const
		{
			checkSlow(Index >= 0 && Index < 4);
			return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W));
		}

		T& Component(int32 Index) { return (*this)[Index]; }
		T Component(int32 Index) const { return (*this)[Index]; }

		TVector4<T> operator-() const { return TVector4<T>(-X, -Y, -Z, -W); }
		// W takes part like the rest: adding two points with W = 1 gives W = 2, while subtracting
		// them gives W = 0, as for a direction.
		TVector4<T> operator+(const TVector4<T>& V) const { return TVector4<T>(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
		TVector4<T> operator-(const TVector4<T>& V) const { return TVector4<T>(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
		TVector4<T> operator*(const TVector4<T>& V) const { return TVector4<T>(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
		TVector4<T> operator/(const TVector4<T>& V) const { return TVector4<T>(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
		TVector4<T>& operator+=(const TVector4<T>& V) { X += V.X; Y += V.Y; Z += V.Z; W += V.W; return *this; }
		TVector4<T>& operator-=(const TVector4<T>& V) { X -= V.X; Y -= V.Y; Z -= V.Z; W -= V.W; return *this; }
		TVector4<T>& operator*=(const TVector4<T>& V) { X *= V.X; Y *= V.Y; Z *= V.Z; W *= V.W; return *this; }
		TVector4<T>& operator/=(const TVector4<T>& V) { X /= V.X; Y /= V.Y; Z /= V.Z; W /= V.W; return *this; }

		// Scales W as well, so a point with W = 1 times 2 ends up with W = 2.
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector4<T> operator*(FArg Scale) const { return TVector4<T>(X * (T)Scale, Y * (T)Scale, Z * (T)Scale, W * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector4<T> operator/(FArg Scale) const
		{
			const T RScale = T(1) / (T)Scale;
			return TVector4<T>(X * RScale, Y * RScale, Z * RScale, W * RScale);
		}
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector4<T>& operator*=(FArg S) { X *= (T)S; Y *= (T)S; Z *= (T)S; W *= (T)S; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector4<T>& operator/=(FArg S)
		{
			// Dividing once and multiplying four times is cheaper, but S must not be zero.
			const T OneOverS = T(1) / (T)S;
			X *= OneOverS;
			Y *= OneOverS;
			Z *= OneOverS;
			W *= OneOverS;
			return *this;
		}

		// The cross product of the XYZ parts; W of the result is 0.
		TVector4<T> operator^(const TVector4<T>& V) const
		{
			return TVector4<T>(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0);
		}

		bool operator==(const TVector4<T>& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		// Defined through ==, so the two stay opposites even when a component is NaN.
		bool operator!=(const TVector4<T>& V) const { return !(*this == V); }

		bool Equals(const TVector4<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance
				&& FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
		}

		// Tests only X, Y and Z, and the tolerance applies to the squared length.
		bool IsUnit3(T LengthSquaredTolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs((T)1 - SizeSquared3()) < LengthSquaredTolerance;
		}

		bool IsNearlyZero3(T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}

		void Set(T InX, T InY, T InZ, T InW) { X = InX; Y = InY; Z = InZ; W = InW; }

		// Leaves W out, where Size includes it: (3, 4, 0, 1) gives 5 here and the root of 26
		// there.
		T Size3() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
		T SizeSquared3() const { return X * X + Y * Y + Z * Z; }
		T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
		T SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }

		// Normalises the XYZ part; W of the result is 0.
		TVector4<T> GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
		{
			// The tolerance is compared with the squared XYZ length. A vector at or below it gives
			// all zeros, whatever its W was.
			const T SquareSum = X * X + Y * Y + Z * Z;
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				return TVector4<T>(X * Scale, Y * Scale, Z * Scale, 0);
			}
			return TVector4<T>(0, 0, 0, 0);
		}

		// Does no length test, so X, Y and Z must not all be zero. W of the result is 0.
		TVector4<T> GetUnsafeNormal3() const
		{
			const T Scale = FMath::InvSqrt(X * X + Y * Y + Z * Z);
			return TVector4<T>(X * Scale, Y * Scale, Z * Scale, 0);
		}

		// True for infinities as well as NaN, and a bad W alone is enough.
		bool ContainsNaN() const
		{
			return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
		}

		TRotator<T> ToOrientationRotator() const;
		TRotator<T> Rotation() const;
		TQuat<T> ToOrientationQuat() const;
	};

	// Accepts the number on the left and forwards to the member, so W is scaled too.
	template<typename T, typename FArg> requires std::is_arithmetic_v<FArg>
	inline TVector4<T> operator*(FArg Scale, const TVector4<T>& V)
	{
		return V.operator*(Scale);
	}

	// There is no | operator on this type, so callers choose: Dot3 ignores W, while Dot4 adds the
	// product of the W parts. For two points with W = 1 the results differ by 1.
	template<typename T>
	inline T Dot3(const TVector4<T>& V1, const TVector4<T>& V2)
	{
		return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
	}

	template<typename T>
	inline T Dot4(const TVector4<T>& V1, const TVector4<T>& V2)
	{
		return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
	}
}

using UE::Math::Dot3;
using UE::Math::Dot4;

#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Rotator.h"
#include "Math/Quat.h"
