/*
 * Stores a plane as a normal in the inherited X, Y, Z plus a distance W along it, and doubles as a
 * four-component row for TMatrix. PlaneDot, GetOrigin and the distances they imply hold only for a
 * unit normal, which most constructors take on trust from the caller; Normalize establishes it.
 * The operators declared here hide the vector's operators of the same name, so they work on four
 * components.
 */
#pragma once

#include <type_traits>

#include "HAL/Platform.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

namespace UE::Math
{
	// The plane of points P with (X, Y, Z) | P == W. Like the engine it extends the vector, so it is
	// trivially copyable but not standard-layout.
	template<typename T>
	struct alignas(16) TPlane : public TVector<T>
	{
		using FReal = T;
		using TVector<T>::X;
		using TVector<T>::Y;
		using TVector<T>::Z;

		T W;

		TPlane() = default;
		constexpr TPlane(const TVector4<T>& V) : TVector<T>(V.X, V.Y, V.Z), W(V.W) {}
		constexpr TPlane(T InX, T InY, T InZ, T InW) : TVector<T>(InX, InY, InZ), W(InW) {}
		constexpr TPlane(TVector<T> InNormal, T InW) : TVector<T>(InNormal), W(InW) {}
		// Example: base (0, 0, 5) with normal (0, 0, 1) gives W = 5, and PlaneDot of (0, 0, 8) is
		// then 3.
		TPlane(TVector<T> InBase, const TVector<T>& InNormal) : TVector<T>(InNormal), W(InBase | InNormal) {}
		// The order of the points decides which way the plane faces: (0,0,0), (1,0,0), (0,1,0)
		// give the normal (0, 0, 1), and swapping two points reverses it. Points on one line have
		// no normal.
		TPlane(TVector<T> A, TVector<T> B, TVector<T> C) : TVector<T>(((B - A) ^ (C - A)).GetSafeNormal())
		{
			W = A | static_cast<const TVector<T>&>(*this);
		}
		explicit constexpr TPlane(EForceInit) : TVector<T>(ForceInit), W(0) {}
		// Leaves W uninitialised too.
		explicit TPlane(ENoInit) : TVector<T>(NoInit) {}

		template<typename FArg> requires (!std::is_same_v<T, FArg>)
		explicit constexpr TPlane(const TPlane<FArg>& From) : TVector<T>((T)From.X, (T)From.Y, (T)From.Z), W((T)From.W) {}

		// Signed distance of P from the plane, for a unit normal.
		T PlaneDot(const TVector<T>& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }

		TVector<T> GetNormal() const { return TVector<T>(X, Y, Z); }
		// The point of the plane closest to the world origin, given a unit normal.
		TVector<T> GetOrigin() const { return GetNormal() * W; }

		// Looks at the normal only; W may have any value.
		bool IsValid() const { return !this->IsNearlyZero(); }

		bool Normalize(T Tolerance = UE_SMALL_NUMBER)
		{
			const T SquareSum = X * X + Y * Y + Z * Z;
			if (SquareSum > Tolerance)
			{
				const T Scale = FMath::InvSqrt(SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				// W has to shrink with the normal to describe the same points: (0, 0, 2, 10)
				// becomes (0, 0, 1, 5). A normal that is too short leaves the plane unchanged and
				// returns false.
				W *= Scale;
				return true;
			}
			return false;
		}

		// Keeps the same set of points but swaps the sides, so PlaneDot changes sign.
		TPlane<T> Flip() const { return TPlane<T>(-X, -Y, -Z, -W); }

		bool operator==(const TPlane<T>& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		bool operator!=(const TPlane<T>& V) const { return !(*this == V); }

		bool Equals(const TPlane<T>& V, T Tolerance = UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance
				&& FMath::Abs(Z - V.Z) <= Tolerance && FMath::Abs(W - V.W) <= Tolerance;
		}

		// The 4-D dot product.
		T operator|(const TPlane<T>& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
		TPlane<T> operator+(const TPlane<T>& V) const { return TPlane<T>(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
		TPlane<T> operator-(const TPlane<T>& V) const { return TPlane<T>(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
		TPlane<T> operator*(const TPlane<T>& V) const { return TPlane<T>(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TPlane<T> operator*(FArg Scale) const { return TPlane<T>(X * (T)Scale, Y * (T)Scale, Z * (T)Scale, W * (T)Scale); }
		template<typename FArg> requires std::is_arithmetic_v<FArg>
		TPlane<T> operator/(FArg Scale) const
		{
			const T RScale = (T)1 / (T)Scale;
			return TPlane<T>(X * RScale, Y * RScale, Z * RScale, W * RScale);
		}
	};
}
