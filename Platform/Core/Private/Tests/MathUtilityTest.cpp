/*
 * Checks scalar maths helpers: tolerance constants, angle wrapping, rounding and 16-bit floats.
 * Constant and return types are checked at compile time, values at run time. The 16-bit float test
 * goes from a table of chosen boundaries to a loop over the encodings, so it covers both the
 * rounding rule and the plain storage round trip.
 */
#include <cmath>
#include <limits>
#include <type_traits>

#include "Math/UnrealMathUtility.h"
#include "Math/Float16.h"
#include "Math/Rotator.h"
#include "Misc/AutomationTest.h"

// Tolerances elsewhere are float constants widened to double; compared as decimals they would
// admit differences the engine rejects.
static_assert(std::is_same_v<decltype(UE_SMALL_NUMBER), float>);
static_assert(std::is_same_v<decltype(UE_KINDA_SMALL_NUMBER), float>);
static_assert(std::is_same_v<decltype(UE_DOUBLE_SMALL_NUMBER), double>);
// The result width follows the argument: a double can exceed the range of int32, so it floors to
// int64.
static_assert(std::is_same_v<decltype(FMath::FloorToInt(1.0)), int64>);
static_assert(std::is_same_v<decltype(FMath::FloorToInt(1.0f)), int32>);

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathToleranceConstantsTest, "Platform.Core.Math.Utility.ToleranceConstants",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathToleranceConstantsTest::RunTest(const FString& Parameters)
{
	TestTrue(TEXT("UE_KINDA_SMALL_NUMBER widens to 9.999999747378752e-05"), (double)UE_KINDA_SMALL_NUMBER == 9.999999747378752e-05);
	TestTrue(TEXT("UE_SMALL_NUMBER widens to just below 1e-8"), (double)UE_SMALL_NUMBER < 1.e-8 && (double)UE_SMALL_NUMBER > 0.99999999e-8);
	TestTrue(TEXT("old names keep the values"), SMALL_NUMBER == UE_SMALL_NUMBER && KINDA_SMALL_NUMBER == UE_KINDA_SMALL_NUMBER);
	// The three values are exact in binary, so the difference is precisely 0.5.
	TestTrue(TEXT("IsNearlyEqual includes its tolerance"), FMath::IsNearlyEqual(1.0, 1.5, 0.5));
	TestFalse(TEXT("double IsNearlyEqual defaults to 1e-8"), FMath::IsNearlyEqual(1.0, 1.0 + 2.e-8));
	// Rounding can push a computed sine slightly past 1, where the plain function has no result.
	TestTrue(TEXT("Asin clamps instead of returning NaN"), FMath::Asin(1.0000001) == FMath::Asin(1.0));
	TestTrue(TEXT("Acos clamps instead of returning NaN"), FMath::Acos(-1.0000001) == FMath::Acos(-1.0));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathAngleAxisTest, "Platform.Core.Math.Utility.AngleAxisRanges",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathAngleAxisTest::RunTest(const FString& Parameters)
{
	// ClampAxis gives [0, 360), NormalizeAxis (-180, 180]; -180 and 180 both normalise to 180.
	struct FCase
	{
		double Angle;
		double Clamped;
		double Normalized;
	};
	// Worked through: 190 - 360 = -170; -540 + 720 = 180; 725.5 - 720 = 5.5; -0.25 + 360 = 359.75
	// when clamped, but it stays as it is when normalised.
	const FCase Cases[] = {
		{ 0.0, 0.0, 0.0 },
		{ 180.0, 180.0, 180.0 },
		{ -180.0, 180.0, 180.0 },
		{ 190.0, 190.0, -170.0 },
		{ -190.0, 170.0, 170.0 },
		{ 360.0, 0.0, 0.0 },
		{ 540.0, 180.0, 180.0 },
		{ -540.0, 180.0, 180.0 },
		{ 725.5, 5.5, 5.5 },
		{ -0.25, 359.75, -0.25 },
	};
	for (const FCase& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("ClampAxis(%g)"), Case.Angle), FRotator::ClampAxis(Case.Angle), Case.Clamped, 1.e-12);
		TestEqual(FString::Printf(TEXT("NormalizeAxis(%g)"), Case.Angle), FRotator::NormalizeAxis(Case.Angle), Case.Normalized, 1.e-12);
	}
	TestEqual(TEXT("Fmod keeps the sign of X"), FMath::Fmod(-370.0, 360.0), -10.0, 1.e-12);
	TestEqual(TEXT("Fmod by (nearly) zero gives 0"), FMath::Fmod(5.0, 0.0), 0.0, 0.0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathRoundingTest, "Platform.Core.Math.Utility.Rounding",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathRoundingTest::RunTest(const FString& Parameters)
{
	// Halves round toward +infinity, not away from zero.
	TestEqual(TEXT("RoundToInt(2.5)"), FMath::RoundToInt(2.5), (int64)3);
	// Adding a half and flooring gives this: -2.5 + 0.5 = -2, while -2.6 + 0.5 = -2.1 floors to
	// -3.
	TestEqual(TEXT("RoundToInt(-2.5)"), FMath::RoundToInt(-2.5), (int64)-2);
	TestEqual(TEXT("RoundToInt(-2.6f)"), FMath::RoundToInt(-2.6f), (int32)-3);
	TestEqual(TEXT("FloorToInt(-0.5)"), FMath::FloorToInt(-0.5), (int64)-1);
	TestEqual(TEXT("CeilToInt(-0.5f)"), FMath::CeilToInt(-0.5f), (int32)0);
	TestEqual(TEXT("TruncToInt(-1.7)"), FMath::TruncToInt(-1.7), (int64)-1);
	TestEqual(TEXT("Clamp mixes float and double"), FMath::Clamp(5.0, 0.0f, 2), 2.0, 0.0);
	// -0.0 compares equal to 0, so it is neither positive nor negative.
	TestEqual(TEXT("Sign of -0.0 is 0"), FMath::Sign(-0.0), 0.0, 0.0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathFloat16Test, "Platform.Core.Math.Utility.HalfFloatsRoundToNearestEven",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FMathFloat16Test::RunTest(const FString& Parameters)
{
	const float Infinity = std::numeric_limits<float>::infinity();
	struct FCase { float Value; uint16 Encoded; float Back; };
	// A half has 10 fraction bits, so just above 1 the step is 1/1024. 1 + 3/2048 lies midway
	// between 0x3c01 and 0x3c02 and takes the even one. 65520 lies midway between 65504 and the
	// next step, 65536, and becomes infinity. Half the smallest subnormal is about 2.98e-8, so
	// 3.0e-8 rounds up to it and 2.0e-8 down to zero.
	const FCase Cases[] = {
		{0.f, 0x0000, 0.f},
		{-0.f, 0x8000, -0.f},
		{1.f, 0x3c00, 1.f},
		{-2.f, 0xc000, -2.f},
		{0.333333f, 0x3555, 0.333251953125f},
		// Halfway between 1 and the next half goes to the even one; a little more goes up.
		{1.f + 1.f / 2048.f, 0x3c00, 1.f},
		{1.f + 3.f / 2048.f, 0x3c02, 1.f + 2.f / 1024.f},
		{65504.f, 0x7bff, 65504.f},
		{65520.f, 0x7c00, Infinity},
		{1e6f, 0x7c00, Infinity},
		{-Infinity, 0xfc00, -Infinity},
		// The smallest subnormal, and what rounds to it or to zero.
		{5.9604645e-8f, 0x0001, 5.9604645e-8f},
		{6.1035156e-5f, 0x0400, 6.1035156e-5f},
		{3.0e-8f, 0x0001, 5.9604645e-8f},
		{2.0e-8f, 0x0000, 0.f},
		{1e-20f, 0x0000, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		const FFloat16 Half(Case.Value);
		TestEqual(FString::Printf(TEXT("%g encodes"), Case.Value), static_cast<int32>(Half.Encoded), static_cast<int32>(Case.Encoded));
		const float Back = Half.GetFloat();
		// -0 == 0 holds, so the sign bit is compared on its own.
		TestTrue(FString::Printf(TEXT("%g decodes to %g (%g)"), Case.Value, Case.Back, Back), Back == Case.Back && std::signbit(Back) == std::signbit(Case.Back));
	}
	TestTrue(TEXT("NaN stays NaN"), std::isnan(FFloat16(std::numeric_limits<float>::quiet_NaN()).GetFloat()));
	// Every encoding other than NaN survives a trip through float.
	for (uint32 Encoded = 0; Encoded <= 0xffffu; ++Encoded)
	{
		// The loop counter is 32 bits wide: a uint16 would wrap from 0xffff to 0 and the loop
		// would not end.
		FFloat16 Half;
		Half.Encoded = static_cast<uint16>(Encoded);
		// NaN encodings are skipped, since the fraction bits of a NaN need not survive.
		if (!std::isnan(Half.GetFloat()) && FFloat16(Half.GetFloat()).Encoded != Half.Encoded)
		{
			// Reached on a mismatch, so this check fails and logs the two values; the break keeps
			// a broken conversion from logging thousands of them.
			TestEqual(TEXT("round trip"), static_cast<int32>(FFloat16(Half.GetFloat()).Encoded), static_cast<int32>(Encoded));
			break;
		}
	}
	return true;
}
