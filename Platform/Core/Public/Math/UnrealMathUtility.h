/*
 * Supplies scalar maths constants as macros and a set of static functions for comparing, rounding,
 * interpolating, wrapping angles and drawing random numbers. Most functions are pure and pick
 * float or double through overloads, with constrained templates taking mixed argument types. The
 * larger helpers are built on the small ones: angle clamping runs through Fmod and two private
 * axis helpers, and integer random ranges run through FRand. The random functions are the
 * exception to purity, since they share the hidden state of the C library generator, so seeding
 * has to come before the draws it is to govern.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "HAL/Platform.h"

// The float constants are float literals on purpose: widened to double they are not the decimal
// values (UE_KINDA_SMALL_NUMBER becomes 9.99999974737875e-5), and tolerances built on them must
// compare the same way the engine's do.
#define UE_PI (3.1415926535897932f)
// Default tolerance of the float comparisons below; the double overloads default to
// UE_DOUBLE_SMALL_NUMBER instead.
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_EULERS_NUMBER (2.71828182845904523536f)
#define UE_GOLDEN_RATIO (1.6180339887498948482045868343656381f)
// This is 2 to the power 23. A float has 24 significant bits, so from this magnitude up it can
// hold no fractional part.
#define UE_FLOAT_NON_FRACTIONAL (8388608.f)
#define UE_MAX_FLT (3.402823466e+38F)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_PI_SQUARED (9.86960440108f)
#define UE_SQRT_2 (1.4142135623730950488016887242097f)
#define UE_SQRT_3 (1.7320508075688772935274463415059f)
#define UE_INV_SQRT_2 (0.70710678118654752440084436210485f)
#define UE_HALF_SQRT_2 (0.70710678118654752440084436210485f)
#define UE_DELTA (0.00001f)
#define UE_FLOAT_NORMAL_THRESH (0.0001f)

#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DOUBLE_EULERS_NUMBER (2.7182818284590452353602874713527)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_HALF_PI (1.57079632679489661923)
#define UE_DOUBLE_TWO_PI (6.28318530717958647692)
#define UE_DOUBLE_SQRT_2 (1.4142135623730950488016887242097)
#define UE_DOUBLE_INV_SQRT_2 (0.70710678118654752440084436210485)
#define UE_DOUBLE_DELTA (0.00001)
#define UE_DOUBLE_NORMAL_THRESH (0.0001)

#define UE_THRESH_POINT_ON_PLANE (0.10f)
#define UE_THRESH_POINTS_ARE_SAME (0.00002f)
#define UE_THRESH_POINTS_ARE_NEAR (0.015f)
#define UE_THRESH_NORMALS_ARE_PARALLEL (0.999845f)
#define UE_THRESH_NORMALS_ARE_ORTHOGONAL (0.017455f)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

// Names from before the UE_ prefix, still accepted by engine code.
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define DOUBLE_SMALL_NUMBER UE_DOUBLE_SMALL_NUMBER
#define DOUBLE_KINDA_SMALL_NUMBER UE_DOUBLE_KINDA_SMALL_NUMBER

struct FMath
{
	// A signed integer's lowest value has no positive counterpart, so it must not be passed.
	// Negative zero is not below zero and comes back unchanged.
	template<typename T>
	static constexpr FORCEINLINE T Abs(const T A)
	{
		return (A < (T)0) ? -A : A;
	}

	// Zero of either sign gives 0, and so does NaN, because both comparisons fail.
	template<typename T>
	static constexpr FORCEINLINE T Sign(const T A)
	{
		return (A > (T)0) ? (T)1 : ((A < (T)0) ? (T)-1 : (T)0);
	}

	// On a tie, or when either argument is NaN, the comparison is false and B is returned, so
	// argument order matters for NaN.
	template<typename T>
	static constexpr FORCEINLINE T Max(const T A, const T B)
	{
		return (B < A) ? A : B;
	}

	// As in Max, a tie or a NaN on either side yields B.
	template<typename T>
	static constexpr FORCEINLINE T Min(const T A, const T B)
	{
		return (A < B) ? A : B;
	}

	// Mixed float/double arguments resolve to the wider type, as in the engine.
	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static constexpr FORCEINLINE std::common_type_t<A, B> Max(const A X, const B Y)
	{
		return Max<std::common_type_t<A, B>>(X, Y);
	}

	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static constexpr FORCEINLINE std::common_type_t<A, B> Min(const A X, const B Y)
	{
		return Min<std::common_type_t<A, B>>(X, Y);
	}

	template<typename T>
	static constexpr FORCEINLINE T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}

	template<typename T>
	static constexpr FORCEINLINE T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	// Strict comparisons send ties to the later index: (3, 3, 1) gives 1, (3, 1, 3) gives 2, and
	// three equal values give 2.
	template<typename T>
	static constexpr FORCEINLINE int32 Max3Index(const T A, const T B, const T C)
	{
		return (A > B) ? ((A > C) ? 0 : 2) : ((B > C) ? 1 : 2);
	}

	// Ties also go to the later index here: (1, 1, 3) gives 1.
	template<typename T>
	static constexpr FORCEINLINE int32 Min3Index(const T A, const T B, const T C)
	{
		return (A < B) ? ((A < C) ? 0 : 2) : ((B < C) ? 1 : 2);
	}

	// The lower bound is tested first. With reversed bounds such as 10 and 0, an X of 5 returns 10
	// while an X of 20 returns 0. NaN fails both tests and returns MaxValue.
	template<typename T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return (X < MinValue) ? MinValue : (X < MaxValue) ? X : MaxValue;
	}

	template<typename T, typename U, typename V>
		requires (std::is_arithmetic_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
			&& !(std::is_same_v<T, U> && std::is_same_v<T, V>))
	static constexpr FORCEINLINE std::common_type_t<T, U, V> Clamp(const T X, const U MinValue, const V MaxValue)
	{
		using FCommon = std::common_type_t<T, U, V>;
		// Converting each argument first makes the call land on the single-type overload, as the
		// constraint above rejects three equal types. Clamp(5, 0.0f, 2.0) is worked out in double
		// and gives 2.0.
		return Clamp<FCommon>(FCommon(X), FCommon(MinValue), FCommon(MaxValue));
	}

	template<typename T>
	static constexpr FORCEINLINE T Square(const T A)
	{
		return A * A;
	}

	template<typename T>
	static constexpr FORCEINLINE T Cube(const T A)
	{
		return A * A * A;
	}

	// Subtracting 1 flips the lowest set bit and the bits under it, so the AND is zero when at
	// most one bit was set: 8 & 7 is 0, 6 & 5 is 4. Zero also returns true.
	template<typename T>
	static constexpr FORCEINLINE bool IsPowerOfTwo(T Value)
	{
		return ((Value & (Value - 1)) == (T)0);
	}

	// Half-open range: MinValue is inside, MaxValue is outside, which suits index checks against a
	// count.
	template<typename T>
	static constexpr FORCEINLINE bool IsWithin(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return ((TestValue >= MinValue) && (TestValue < MaxValue));
	}

	template<typename T>
	static constexpr FORCEINLINE bool IsWithinInclusive(const T& TestValue, const T& MinValue, const T& MaxValue)
	{
		return ((TestValue >= MinValue) && (TestValue <= MaxValue));
	}

	// Alpha is not clamped, so values outside 0 to 1 extrapolate. For integer T the final cast
	// truncates: Lerp(0, 10, 0.25f) computes 2.5 and returns 2.
	template<typename T, typename U>
	static constexpr FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return (T)(A + Alpha * (B - A));
	}

	// Both candidates are evaluated before the call. Negative zero selects ValueGEZero, and NaN
	// selects ValueLTZero.
	template<typename T>
	static constexpr FORCEINLINE T FloatSelect(T Comparand, T ValueGEZero, T ValueLTZero)
	{
		return Comparand >= (T)0 ? ValueGEZero : ValueLTZero;
	}

	// Square roots and trigonometry: float in, float out; double in, double out; integers go to double.
	static FORCEINLINE float Sqrt(float Value) { return std::sqrt(Value); }
	static FORCEINLINE double Sqrt(double Value) { return std::sqrt(Value); }
	// There is no guard for zero, which yields infinity under IEEE arithmetic; a negative value
	// yields NaN.
	static FORCEINLINE float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
	static FORCEINLINE double InvSqrt(double Value) { return 1.0 / std::sqrt(Value); }
	// Despite the name there is no approximation: the result is identical to InvSqrt.
	static FORCEINLINE float InvSqrtEst(float Value) { return InvSqrt(Value); }
	static FORCEINLINE double InvSqrtEst(double Value) { return InvSqrt(Value); }
	static FORCEINLINE float Sin(float Value) { return std::sin(Value); }
	static FORCEINLINE double Sin(double Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return std::cos(Value); }
	static FORCEINLINE double Cos(double Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return std::tan(Value); }
	static FORCEINLINE double Tan(double Value) { return std::tan(Value); }
	static FORCEINLINE float Atan(float Value) { return std::atan(Value); }
	static FORCEINLINE double Atan(double Value) { return std::atan(Value); }
	static FORCEINLINE float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static FORCEINLINE double Atan2(double Y, double X) { return std::atan2(Y, X); }
	// Out-of-range arguments are clamped rather than producing NaN.
	static FORCEINLINE float Asin(float Value) { return std::asin((Value < -1.f) ? -1.f : ((Value < 1.f) ? Value : 1.f)); }
	static FORCEINLINE double Asin(double Value) { return std::asin((Value < -1.0) ? -1.0 : ((Value < 1.0) ? Value : 1.0)); }
	// The nested test sends NaN to the upper bound as well, so Acos of NaN returns 0 and Asin of
	// NaN returns half pi.
	static FORCEINLINE float Acos(float Value) { return std::acos((Value < -1.f) ? -1.f : ((Value < 1.f) ? Value : 1.f)); }
	static FORCEINLINE double Acos(double Value) { return std::acos((Value < -1.0) ? -1.0 : ((Value < 1.0) ? Value : 1.0)); }
	static FORCEINLINE float FastAsin(float Value) { return Asin(Value); }
	static FORCEINLINE double FastAsin(double Value) { return Asin(Value); }
	static FORCEINLINE float Exp(float Value) { return std::exp(Value); }
	static FORCEINLINE double Exp(double Value) { return std::exp(Value); }
	static FORCEINLINE float Exp2(float Value) { return std::exp2(Value); }
	static FORCEINLINE double Exp2(double Value) { return std::exp2(Value); }
	static FORCEINLINE float Loge(float Value) { return std::log(Value); }
	static FORCEINLINE double Loge(double Value) { return std::log(Value); }
	static FORCEINLINE float Log2(float Value) { return std::log2(Value); }
	static FORCEINLINE double Log2(double Value) { return std::log2(Value); }
	// Change of base: LogX(2, 8) is ln 8 / ln 2, about 3. Base must not be 1, whose logarithm is
	// the zero divisor.
	static FORCEINLINE float LogX(float Base, float Value) { return Loge(Value) / Loge(Base); }
	static FORCEINLINE double LogX(double Base, double Value) { return Loge(Value) / Loge(Base); }
	static FORCEINLINE float Pow(float A, float B) { return std::pow(A, B); }
	static FORCEINLINE double Pow(double A, double B) { return std::pow(A, B); }

	// Without this template an integer argument would be ambiguous, because converting it to float
	// or to double ranks equally.
	template<typename T> requires std::is_integral_v<T>
	static FORCEINLINE double Sqrt(T Value) { return std::sqrt((double)Value); }
	template<typename T> requires std::is_integral_v<T>
	static FORCEINLINE double InvSqrt(T Value) { return 1.0 / std::sqrt((double)Value); }

	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static FORCEINLINE double Atan2(A Y, B X) { return std::atan2((double)Y, (double)X); }
	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static FORCEINLINE double Pow(A X, B Y) { return std::pow((double)X, (double)Y); }

	// The pointer type selects the overload, so both outputs must have the same type. Both are
	// written without a check and must be valid. Value is in radians.
	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static FORCEINLINE void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	// X minus the whole multiples of Y, with the quotient truncated toward zero, like the engine:
	// callers normalise angles with exactly this rounding.
	static FORCEINLINE float Fmod(float X, float Y)
	{
		const float AbsY = std::fabs(Y);
		// A divisor this close to zero returns 0 instead of dividing, so callers get a finite
		// result rather than NaN.
		if (AbsY <= 1.e-8f)
		{
			return 0.f;
		}
		// Truncation gives the result the sign of X: for X = -370 and Y = 360 the quotient is -1,
		// the whole part is -360 and the result is -10.
		const float Quotient = std::trunc(X / Y);
		float IntPortion = Y * Quotient;
		// Rounding in the division can lift the quotient to the next whole number, making the
		// product larger than X. Using X itself then returns 0 instead of a small remainder of the
		// wrong sign.
		if (std::fabs(IntPortion) > std::fabs(X))
		{
			IntPortion = X;
		}
		return X - IntPortion;
	}

	static FORCEINLINE double Fmod(double X, double Y)
	{
		const double AbsY = std::fabs(Y);
		if (AbsY <= 1.e-8)
		{
			return 0.0;
		}
		const double Quotient = std::trunc(X / Y);
		double IntPortion = Y * Quotient;
		// Same rounding guard as in the float overload; the two must stay in step so that angles
		// fold alike in both precisions.
		if (std::fabs(IntPortion) > std::fabs(X))
		{
			IntPortion = X;
		}
		return X - IntPortion;
	}

	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static FORCEINLINE double Fmod(A X, B Y) { return Fmod((double)X, (double)Y); }

	static FORCEINLINE bool IsNaN(float A) { return std::isnan(A); }
	static FORCEINLINE bool IsNaN(double A) { return std::isnan(A); }
	static FORCEINLINE bool IsFinite(float A) { return std::isfinite(A); }
	static FORCEINLINE bool IsFinite(double A) { return std::isfinite(A); }
	// Reads the sign bit, so -0.0 returns true where a test for less than zero would not.
	static FORCEINLINE bool IsNegativeOrNegativeZero(float A) { return std::signbit(A); }
	static FORCEINLINE bool IsNegativeOrNegativeZero(double A) { return std::signbit(A); }

	// The tolerance is absolute and inclusive. Neighbouring floats around 1 are further apart than
	// the default 1.e-8, so at that size the default accepts just identical values; pass a larger
	// tolerance there. NaN compares false, as do two equal infinities, whose difference is NaN.
	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return std::fabs(A - B) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return std::fabs(A - B) <= ErrorTolerance;
	}

	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static FORCEINLINE bool IsNearlyEqual(A X, B Y)
	{
		// Widening exposes the float's rounding error: 0.1f and 0.1 differ by about 1.5e-9 and
		// pass the double default, while 0.7f and 0.7 differ by about 1.2e-8 and fail.
		return IsNearlyEqual((double)X, (double)Y);
	}

	template<typename A, typename B, typename C>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C>
			&& !(std::is_same_v<A, B> && std::is_same_v<A, C>))
	static FORCEINLINE bool IsNearlyEqual(A X, B Y, C ErrorTolerance)
	{
		return IsNearlyEqual((double)X, (double)Y, (double)ErrorTolerance);
	}

	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return std::fabs(Value) <= ErrorTolerance;
	}

	static FORCEINLINE bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return std::fabs(Value) <= ErrorTolerance;
	}

	template<typename A, typename B>
		requires (std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>)
	static FORCEINLINE bool IsNearlyZero(A Value, B ErrorTolerance)
	{
		// Both arguments become double, so the call resolves to the plain double overload and
		// cannot come back here.
		return IsNearlyZero((double)Value, (double)ErrorTolerance);
	}

	static constexpr FORCEINLINE float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.f); }
	static constexpr FORCEINLINE double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
	static constexpr FORCEINLINE float RadiansToDegrees(float RadVal) { return RadVal * (180.f / UE_PI); }
	static constexpr FORCEINLINE double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }

	// Rounding. The int32 forms take float; double yields int64, as in the engine since doubles
	// became the default scalar.
	static FORCEINLINE float TruncToFloat(float F) { return std::trunc(F); }
	static FORCEINLINE double TruncToDouble(double F) { return std::trunc(F); }
	static FORCEINLINE double TruncToFloat(double F) { return std::trunc(F); }
	static FORCEINLINE float FloorToFloat(float F) { return std::floor(F); }
	static FORCEINLINE double FloorToDouble(double F) { return std::floor(F); }
	// Returns double despite the name, so templates such as GridSnap can call FloorToFloat for
	// either scalar type without losing precision.
	static FORCEINLINE double FloorToFloat(double F) { return std::floor(F); }
	static FORCEINLINE float CeilToFloat(float F) { return std::ceil(F); }
	static FORCEINLINE double CeilToDouble(double F) { return std::ceil(F); }
	static FORCEINLINE double CeilToFloat(double F) { return std::ceil(F); }
	// Halves round up (toward +infinity), not away from zero.
	static FORCEINLINE float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	// For example, 2.5 becomes 3 and -2.5 becomes -2.
	static FORCEINLINE double RoundToDouble(double F) { return std::floor(F + 0.5); }
	static FORCEINLINE double RoundToFloat(double F) { return std::floor(F + 0.5); }

	// The cast drops the fraction, so -2.7 gives -2 where FloorToInt32 gives -3. In this whole
	// integer group the rounded value must fit the result type, since an out-of-range floating
	// conversion is undefined in C++.
	static FORCEINLINE int32 TruncToInt32(float F) { return (int32)F; }
	static FORCEINLINE int32 TruncToInt32(double F) { return (int32)F; }
	static FORCEINLINE int64 TruncToInt64(double F) { return (int64)F; }
	static FORCEINLINE int32 FloorToInt32(float F) { return (int32)std::floor(F); }
	static FORCEINLINE int32 FloorToInt32(double F) { return (int32)std::floor(F); }
	static FORCEINLINE int64 FloorToInt64(double F) { return (int64)std::floor(F); }
	static FORCEINLINE int32 CeilToInt32(float F) { return (int32)std::ceil(F); }
	static FORCEINLINE int32 CeilToInt32(double F) { return (int32)std::ceil(F); }
	static FORCEINLINE int64 CeilToInt64(double F) { return (int64)std::ceil(F); }
	static FORCEINLINE int32 RoundToInt32(float F) { return FloorToInt32(F + 0.5f); }
	static FORCEINLINE int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	static FORCEINLINE int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }

	static FORCEINLINE int32 TruncToInt(float F) { return TruncToInt32(F); }
	static FORCEINLINE int64 TruncToInt(double F) { return TruncToInt64(F); }
	static FORCEINLINE int32 FloorToInt(float F) { return FloorToInt32(F); }
	static FORCEINLINE int64 FloorToInt(double F) { return FloorToInt64(F); }
	static FORCEINLINE int32 CeilToInt(float F) { return CeilToInt32(F); }
	static FORCEINLINE int64 CeilToInt(double F) { return CeilToInt64(F); }
	static FORCEINLINE int32 RoundToInt(float F) { return RoundToInt32(F); }
	static FORCEINLINE int64 RoundToInt(double F) { return RoundToInt64(F); }

	// Measured from the floor, so negative input gives a non-negative result: -1.25 gives 0.75. A
	// tiny negative value can round up to exactly 1.
	static FORCEINLINE float Frac(float Value) { return Value - FloorToFloat(Value); }
	static FORCEINLINE double Frac(double Value) { return Value - FloorToDouble(Value); }
	// Measured from the truncated value, so the sign is kept: -1.25 gives -0.25.
	static FORCEINLINE float Fractional(float Value) { return Value - TruncToFloat(Value); }
	static FORCEINLINE double Fractional(double Value) { return Value - TruncToDouble(Value); }

	template<typename T>
	static FORCEINLINE T GridSnap(T Location, T Grid)
	{
		// Adding half a cell before the floor picks the nearest grid line, with halves going up.
		// On a grid of 5, 7 gives floor(1.9) * 5 = 5 and 8 gives floor(2.1) * 5 = 10. A zero grid
		// means no snapping and avoids the division.
		return (Grid == (T)0) ? Location : (FloorToFloat((Location + (T)0.5 * Grid) / Grid) * Grid);
	}

	template<typename T>
	static FORCEINLINE T Wrap(const T X, const T Min, const T Max)
	{
		const T Size = Max - Min;
		// An empty range has one possible answer, and the loops below would never end with a step
		// of zero.
		if (Size == (T)0)
		{
			return Max;
		}
		T EndVal = X;
		// Both ends are kept as they are, so with 0 and 360 neither is folded onto the other,
		// while 370 becomes 10. Min must not exceed Max, as a negative Size would move the value
		// away from the range. Each pass moves one Size, so cost grows with distance.
		while (EndVal < Min)
		{
			EndVal += Size;
		}
		while (EndVal > Max)
		{
			EndVal -= Size;
		}
		return EndVal;
	}

	// Angles.
	template<typename T>
	static FORCEINLINE T UnwindDegrees(T A)
	{
		// Shifts by whole turns until the angle lies within -180 to 180. Both ends stay as they
		// are: 190 becomes -170, 540 becomes 180, and -180 remains -180.
		while (A > (T)180)
		{
			A -= (T)360;
		}
		while (A < (T)-180)
		{
			A += (T)360;
		}
		return A;
	}

	template<typename T>
	static FORCEINLINE T UnwindRadians(T A)
	{
		// The double constants are cast to T first, so a float angle is compared and shifted in
		// float.
		while (A > (T)UE_DOUBLE_PI)
		{
			A -= (T)UE_DOUBLE_TWO_PI;
		}
		while (A < (T)-UE_DOUBLE_PI)
		{
			A += (T)UE_DOUBLE_TWO_PI;
		}
		return A;
	}

	template<typename T>
	static FORCEINLINE T FindDeltaAngleDegrees(T A1, T A2)
	{
		T Delta = A2 - A1;
		// One correction of a full turn is enough when both angles are already within -180 to 180,
		// as their difference is then at most 360. From 170 to -170 the raw difference is -340,
		// which becomes a turn of +20.
		if (Delta > (T)180)
		{
			Delta = Delta - (T)360;
		}
		else if (Delta < (T)-180)
		{
			Delta = Delta + (T)360;
		}
		return Delta;
	}

	template<typename T>
	static FORCEINLINE T FindDeltaAngleRadians(T A1, T A2)
	{
		T Delta = A2 - A1;
		// Same single correction in radians: from 3.0 to -3.0 the raw -6.0 becomes about 0.283.
		if (Delta > (T)UE_DOUBLE_PI)
		{
			Delta = Delta - (T)UE_DOUBLE_TWO_PI;
		}
		else if (Delta < (T)-UE_DOUBLE_PI)
		{
			Delta = Delta + (T)UE_DOUBLE_TWO_PI;
		}
		return Delta;
	}

	template<typename T>
	static FORCEINLINE T ClampAngle(T AngleDegrees, T MinAngleDegrees, T MaxAngleDegrees)
	{
		// The allowed arc runs upward from Min to Max and may cross zero. For 350 to 10 the
		// difference of -340 folds to 20, giving a half-width of 10. The span must stay below a
		// full turn, because 360 folds to 0 and leaves just the Min angle.
		const T MaxDelta = ClampAxis(MaxAngleDegrees - MinAngleDegrees) * (T)0.5;
		const T RangeCenter = ClampAxis(MinAngleDegrees + MaxDelta);
		// The signed distance from the centre reduces the test to one half-width on either side.
		// In the 350 to 10 case the centre is 0, so an angle of 30 is 30 away and returns 10.
		const T DeltaFromCenter = NormalizeAxis(AngleDegrees - RangeCenter);
		if (DeltaFromCenter > MaxDelta)
		{
			return NormalizeAxis(RangeCenter + MaxDelta);
		}
		if (DeltaFromCenter < -MaxDelta)
		{
			return NormalizeAxis(RangeCenter - MaxDelta);
		}
		return NormalizeAxis(AngleDegrees);
	}

	template<typename T>
	static FORCEINLINE T GetRangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		// A range with almost no width acts as a step, giving 1 from MaxValue upward and 0 below,
		// instead of dividing by nearly zero.
		if (IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? (T)1 : (T)0;
		}
		// Not clamped: 15 in the range 0 to 10 gives 1.5. A reversed range works too, as 2 between
		// 10 and 0 gives 0.8.
		return (Value - MinValue) / Divisor;
	}

	// Pseudo-random numbers from the C library generator; seed with RandInit for repeatable runs.
	static FORCEINLINE int32 Rand() { return std::rand(); }
	// The seed belongs to the whole process, so other users of std::rand advance the same sequence
	// and can change what a repeated run returns.
	static FORCEINLINE void RandInit(int32 Seed) { std::srand((unsigned int)Seed); }
	// The modulo keeps the numerator below RAND_MAX, but with a large RAND_MAX the conversion to
	// float can still round the quotient up to exactly 1.
	static FORCEINLINE float FRand() { return (float)(std::rand() % RAND_MAX) / (float)RAND_MAX; }
	// Returns 0 to A - 1, or 0 when A is not positive. The Min is needed because FRand can reach
	// 1: for A = 6 that would give 6, which is capped to 5.
	static FORCEINLINE int32 RandHelper(int32 A) { return A > 0 ? Min(TruncToInt(FRand() * (float)A), A - 1) : 0; }
	// Both ends are included: 3 and 7 ask RandHelper for 0 to 4. If Max is below Min the result is
	// Min. The count Max - Min + 1 must fit in int32.
	static FORCEINLINE int32 RandRange(int32 Min, int32 Max) { return Min + RandHelper(Max - Min + 1); }
	static FORCEINLINE float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	// The random fraction is still a float, so the double result has no finer steps than FRand
	// provides.
	static FORCEINLINE double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * (double)FRand(); }
	static FORCEINLINE bool RandBool() { return RandRange(0, 1) == 1; }

private:
	template<typename T>
	static FORCEINLINE T ClampAxis(T Angle)
	{
		// Fmod keeps the sign, so a negative remainder needs one more turn: -370 becomes -10 and
		// then 350. A tiny negative remainder can round to 360 itself.
		Angle = Fmod(Angle, (T)360);
		if (Angle < (T)0)
		{
			Angle += (T)360;
		}
		return Angle;
	}

	template<typename T>
	static FORCEINLINE T NormalizeAxis(T Angle)
	{
		// Folding to a positive angle first means one subtraction suffices. Unlike UnwindDegrees,
		// this turns -180 into 180.
		Angle = ClampAxis(Angle);
		if (Angle > (T)180)
		{
			Angle -= (T)360;
		}
		return Angle;
	}
};
