/*
 * Provides the two-component counterpart of the 3-D vector, for planar positions, directions and
 * sizes. The scalar and named helpers rest on the operators, and the length-based methods share
 * one pattern: sum the squares, test against a tolerance, then scale by the inverse root. Here the
 * cross product is a single number, and the ordering operators need both components to agree. The
 * 3-D and 4-D headers are included at the end because each refers to the others; the include guard
 * stops the cycle.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	template<typename T>
	struct TVector2
	{
		// The scalar divisions multiply by T(1) / Scale, which would truncate to 0 in an integer
		// type.
		static_assert(std::is_floating_point_v<T>, "T must be floating point");

		using FReal = T;

		T X;
		T Y;

		static const TVector2<T> ZeroVector;
		// Both components are 1, so its length is the square root of 2, not 1. Unit45Deg is the
		// one with unit length.
		static const TVector2<T> UnitVector;
		static const TVector2<T> Unit45Deg;

		// Leaves X and Y unset, so write them before reading; pass EForceInit to get zeros.
		TVector2() = default;
		constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
		explicit constexpr TVector2(T InF) : X(InF), Y(InF) {}
		explicit constexpr TVector2(EForceInit) : X(0), Y(0) {}
		explicit TVector2(ENoInit) {}

		// The XY part of a 3-D or 4-D vector.
		explicit constexpr TVector2(const TVector<T>& V) : X(V.X), Y(V.Y) {}
		// Explicit because Z and W are dropped. The vector types may still be incomplete here,
		// which is fine since the members are looked up only when the template is instantiated.
		explicit constexpr TVector2(const TVector4<T>& V) : X(V.X), Y(V.Y) {}

		// Changes precision and may round, so it has to be requested by name.
		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TVector2(const TVector2<FArg>& From) : X((T)From.X), Y((T)From.Y) {}

		TVector2<T> operator+(const TVector2<T>& V) const { return TVector2<T>(X + V.X, Y + V.Y); }
		TVector2<T> operator-(const TVector2<T>& V) const { return TVector2<T>(X - V.X, Y - V.Y); }
		TVector2<T> operator*(const TVector2<T>& V) const { return TVector2<T>(X * V.X, Y * V.Y); }
		TVector2<T> operator/(const TVector2<T>& V) const { return TVector2<T>(X / V.X, Y / V.Y); }
		TVector2<T> operator-() const { return TVector2<T>(-X, -Y); }

		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T> operator+(FArg A) const { return TVector2<T>(X + (T)A, Y + (T)A); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T> operator-(FArg A) const { return TVector2<T>(X - (T)A, Y - (T)A); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T> operator*(FArg Scale) const { return TVector2<T>(X * (T)Scale, Y * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T> operator/(FArg Scale) const
		{
			// The reciprocal is taken once and shared, so Scale must not be zero and the last bit
			// may differ from a direct division.
			const T RScale = T(1) / (T)Scale;
			return TVector2<T>(X * RScale, Y * RScale);
		}

		TVector2<T>& operator+=(const TVector2<T>& V) { X += V.X; Y += V.Y; return *this; }
		TVector2<T>& operator-=(const TVector2<T>& V) { X -= V.X; Y -= V.Y; return *this; }
		TVector2<T>& operator*=(const TVector2<T>& V) { X *= V.X; Y *= V.Y; return *this; }
		TVector2<T>& operator/=(const TVector2<T>& V) { X /= V.X; Y /= V.Y; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T>& operator*=(FArg Scale) { X *= (T)Scale; Y *= (T)Scale; return *this; }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TVector2<T>& operator/=(FArg V)
		{
			const T RV = T(1) / (T)V;
			X *= RV;
			Y *= RV;
			return *this;
		}

		T operator|(const TVector2<T>& V) const { return X * V.X + Y * V.Y; }
		// This is the Z part of the 3-D cross product. It is positive when V lies
		// counter-clockwise from this vector with +Y up: (1, 0) ^ (0, 1) gives 1.
		T operator^(const TVector2<T>& V) const { return X * V.Y - Y * V.X; }

		bool operator==(const TVector2<T>& V) const { return X == V.X && Y == V.Y; }
		bool operator!=(const TVector2<T>& V) const { return X != V.X || Y != V.Y; }
		// Both components must pass, so some pairs have no order: for (1, 5) and (2, 3) both < and
		// > are false. Do not use it as a sort order, and do not swap !(A > B) for A <= B.
		bool operator<(const TVector2<T>& Other) const { return X < Other.X && Y < Other.Y; }
		bool operator>(const TVector2<T>& Other) const { return X > Other.X && Y > Other.Y; }
		bool operator<=(const TVector2<T>& Other) const { return X <= Other.X && Y <= Other.Y; }
		bool operator>=(const TVector2<T>& Other) const { return X >= Other.X && Y >= Other.Y; }

		T& operator[](int32 Index) { return Index == 0 ? X : Y; }
		T operator[](int32 Index) const { return Index == 0 ? X : Y; }
		T& Component(int32 Index) { return (*this)[Index]; }
		T Component(int32 Index) const { return (*this)[Index]; }

		static T DotProduct(const TVector2<T>& A, const TVector2<T>& B) { return A | B; }
		static T CrossProduct(const TVector2<T>& A, const TVector2<T>& B) { return A ^ B; }
		// Squared, so compare it with a squared limit; Distance takes the root.
		static T DistSquared(const TVector2<T>& V1, const TVector2<T>& V2) { return FMath::Square(V2.X - V1.X) + FMath::Square(V2.Y - V1.Y); }
		static T Distance(const TVector2<T>& V1, const TVector2<T>& V2) { return FMath::Sqrt(DistSquared(V1, V2)); }
		static TVector2<T> Max(const TVector2<T>& A, const TVector2<T>& B) { return TVector2<T>(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)); }
		static TVector2<T> Min(const TVector2<T>& A, const TVector2<T>& B) { return TVector2<T>(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)); }
		// Each axis has its own range, where ClampAxes applies one range to both.
		static TVector2<T> Clamp(const TVector2<T>& V, const TVector2<T>& MinValue, const TVector2<T>& MaxValue)
		{
			return TVector2<T>(FMath::Clamp(V.X, MinValue.X, MaxValue.X), FMath::Clamp(V.Y, MinValue.Y, MaxValue.Y));
		}

		T Dot(const TVector2<T>& V) const { return *this | V; }
		T Cross(const TVector2<T>& V) const { return *this ^ V; }
		void Set(T InX, T InY) { X = InX; Y = InY; }
		T GetMax() const { return FMath::Max(X, Y); }
		T GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
		T GetMin() const { return FMath::Min(X, Y); }
		T GetAbsMin() const { return FMath::Min(FMath::Abs(X), FMath::Abs(Y)); }
		T Size() const { return FMath::Sqrt(X * X + Y * Y); }
		T Length() const { return Size(); }
		T SizeSquared() const { return X * X + Y * Y; }
		T SquaredLength() const { return SizeSquared(); }
		TVector2<T> GetAbs() const { return TVector2<T>(FMath::Abs(X), FMath::Abs(Y)); }
		// Gives 1 or -1 per component, with zero counting as positive, so the result never holds a
		// 0.
		TVector2<T> GetSignVector() const { return TVector2<T>(FMath::FloatSelect(X, (T)1, (T)-1), FMath::FloatSelect(Y, (T)1, (T)-1)); }
		TVector2<T> ComponentMin(const TVector2<T>& Other) const { return Min(*this, Other); }
		TVector2<T> ComponentMax(const TVector2<T>& Other) const { return Max(*this, Other); }
		TVector2<T> ClampAxes(T MinAxisVal, T MaxAxisVal) const
		{
			return TVector2<T>(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
		}
		TVector2<T> RoundToVector() const { return TVector2<T>((T)FMath::RoundToFloat(X), (T)FMath::RoundToFloat(Y)); }

		// Counter-clockwise for a positive angle in degrees, seen with +Y up.
		TVector2<T> GetRotated(T AngleDeg) const
		{
			T S, C;
			FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
			// At 90 degrees S is 1 and C is 0, so (1, 0) becomes (0, 1).
			return TVector2<T>(C * X - S * Y, S * X + C * Y);
		}

		TVector2<T> GetSafeNormal(T Tolerance = UE_SMALL_NUMBER) const
		{
			// Tolerance is held against the squared length: 0.0001 turns vectors of length 0.01 or
			// less into zero.
			const T SquareSum = X * X + Y * Y;
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				return TVector2<T>(X * Scale, Y * Scale);
			}
			return TVector2<T>(0, 0);
		}

		// Sets the vector to zero when it is too short to normalise.
		void Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			// The 3-D version keeps a short vector and returns false; this one reports nothing, so
			// a caller that must know has to test for zero afterwards.
			const T SquareSum = X * X + Y * Y;
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				return;
			}
			X = 0;
			Y = 0;
		}

		void ToDirectionAndLength(TVector2<T>& OutDir, T& OutLength) const
		{
			// The length is written before the test, so a tiny vector still reports its real size
			// along with a zero direction.
			OutLength = Size();
			if (OutLength > (T)UE_SMALL_NUMBER)
			{
				const T OneOverLength = T(1) / OutLength;
				OutDir = TVector2<T>(X * OneOverLength, Y * OneOverLength);
			}
			else
			{
				OutDir = TVector2<T>(0, 0);
			}
		}

		// Each component is tested alone, so the accepted area is a square rather than a circle,
		// with its edge included.
		bool IsNearlyZero(T Tolerance = UE_KINDA_SMALL_NUMBER) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
		bool IsZero() const { return X == 0 && Y == 0; }
		bool Equals(const TVector2<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
		}
		// Infinity counts too, not only NaN.
		bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
	};

	template<typename T> const TVector2<T> TVector2<T>::ZeroVector(0, 0);
	template<typename T> const TVector2<T> TVector2<T>::UnitVector(1, 1);
	template<typename T> const TVector2<T> TVector2<T>::Unit45Deg((T)UE_DOUBLE_INV_SQRT_2, (T)UE_DOUBLE_INV_SQRT_2);

	// Lets the scale stand on the left, with the same result as the member operator it calls.
	template<typename T, typename FArg> requires std::is_arithmetic_v<FArg>
	inline TVector2<T> operator*(FArg Scale, const TVector2<T>& V)
	{
		return V.operator*(Scale);
	}
}

// The XY constructors need the 3-D and 4-D vectors.
#include "Math/Vector.h"
#include "Math/Vector4.h"
