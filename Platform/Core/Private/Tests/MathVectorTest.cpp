/*
 * Checks the vector types in two stages. The static assertions fix layout, sizes and allowed
 * conversions at compile time, so a violation stops the build before any test runs. The two
 * automation tests then check values at run time: the first covers axes, operators and
 * conversions, the second normalising and tolerances. The tests share no state, and comparisons
 * given a tolerance of 0.0 demand exact results.
 */
#include <cmath>
#include <type_traits>

#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Math/Vector4.h"
#include "Misc/AutomationTest.h"

namespace
{
	// Mesh attributes and transaction snapshots copy arrays of these as bytes.
	template<typename... Types>
	constexpr bool AllBytewiseCopyable = ((std::is_trivially_copyable_v<Types> && std::is_standard_layout_v<Types>) && ...);

	// Both properties must hold for each listed type: trivially copyable permits a byte copy, and
	// standard layout gives the members a predictable arrangement.
	static_assert(AllBytewiseCopyable<FVector, FVector3f, FVector2D, FVector2f, FVector4, FVector4f, FQuat, FQuat4f,
		FRotator, FRotator3f, FMatrix, FMatrix44f, FTransform, FTransform3f, FBox, FBox3f, FBoxSphereBounds, FColor, FLinearColor>);
	// Three 4-byte floats make 12 and three 8-byte doubles make 24, so these sizes also rule out
	// padding and a virtual table.
	static_assert(sizeof(FVector3f) == 12 && sizeof(FVector) == 24 && sizeof(FVector2f) == 8);
	static_assert(sizeof(FColor) == 4 && sizeof(FMatrix) == 128);
	// Pins the flag's exact type, since a bool member would satisfy most uses and go unnoticed.
	static_assert(std::is_same_v<decltype(FBox::IsValid), uint8>);

	// Precision changes are explicit, as in the engine.
	static_assert(!std::is_convertible_v<FVector3f, FVector> && std::is_constructible_v<FVector, FVector3f>);
	static_assert(!std::is_convertible_v<FQuat, FQuat4f> && std::is_constructible_v<FQuat4f, FQuat>);
	static_assert(!std::is_convertible_v<FTransform3f, FTransform> && std::is_constructible_v<FTransform, FTransform3f>);
	// This conversion is implicit and drops W.
	static_assert(std::is_convertible_v<FVector4, FVector>);
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathVectorBasisTest, "Platform.Core.Math.Vector.Basis",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathVectorBasisTest::RunTest(const FString& Parameters)
{
	// Operand order matters: swapping the two axes would give -Z.
	TestEqual(TEXT("X ^ Y is Z"), FVector::XAxisVector ^ FVector::YAxisVector, FVector::ZAxisVector);
	TestEqual(TEXT("Y ^ Z is X"), FVector::CrossProduct(FVector::YAxisVector, FVector::ZAxisVector), FVector::XAxisVector);
	TestEqual(TEXT("forward is +X"), FVector::ForwardVector, FVector(1, 0, 0));
	TestEqual(TEXT("right is +Y"), FVector::RightVector, FVector(0, 1, 0));
	TestEqual(TEXT("up is +Z"), FVector::UpVector, FVector(0, 0, 1));
	// 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12.
	TestEqual(TEXT("| is the dot product"), FVector(1, 2, 3) | FVector(4, -5, 6), 12.0, 0.0);
	TestEqual(TEXT("scalar on the left"), 2.0f * FVector(1, 2, 3), FVector(2, 4, 6));
	TestEqual(TEXT("component-wise product"), FVector(1, 2, 3) * FVector(-1, 0.5, 2), FVector(-1, 1, 6));
	TestEqual(TEXT("index 2 is Z"), FVector(7, 8, 9)[2], 9.0, 0.0);

	const FVector4 Point(FVector(1, 2, 3));
	TestEqual(TEXT("a 4-vector from a point has W 1"), Point.W, 1.0, 0.0);
	const FVector Back = FVector4(4, 5, 6, 0);
	TestEqual(TEXT("a 4-vector assigns its XYZ to a vector"), Back, FVector(4, 5, 6));
	// These values are exactly representable as float, so widening them loses nothing.
	TestEqual(TEXT("float to double keeps the value"), FVector(FVector3f(0.5f, -2.f, 8.f)), FVector(0.5, -2, 8));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathVectorNormalTest, "Platform.Core.Math.Vector.NormalsAndTolerance",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathVectorNormalTest::RunTest(const FString& Parameters)
{
	// The squared length is 1e-10, below the 1e-8 threshold, which applies to the square and not
	// to the length.
	FVector Tiny(1.e-5, 0, 0);
	TestFalse(TEXT("a vector shorter than sqrt(1e-8) does not normalise"), Tiny.Normalize());
	TestEqual(TEXT("and is left unchanged"), Tiny, FVector(1.e-5, 0, 0));
	TestEqual(TEXT("its safe normal is zero"), Tiny.GetSafeNormal(), FVector::ZeroVector);
	TestEqual(TEXT("or the given fallback"), Tiny.GetSafeNormal(UE_SMALL_NUMBER, FVector::UpVector), FVector::UpVector);
	// The length is 5, so the components become 3/5 and 4/5.
	TestTrue(TEXT("a longer one does"), FVector(0, 3, 4).GetSafeNormal().Equals(FVector(0, 0.6, 0.8), 1.e-12));
	// 1.004 squared is 1.008016, within 0.01 of 1, while 1.006 squared is 1.012036, just outside.
	TestTrue(TEXT("IsNormalized allows 1% on the squared length"), FVector(1.004, 0, 0).IsNormalized() && !FVector(1.006, 0, 0).IsNormalized());

	// Equals includes the tolerance, which defaults to the float 1e-4 (9.999999747378752e-05).
	const FVector Base(10, 20, 30);
	// Starting from zero keeps the difference exact; a larger base would add rounding error of its
	// own and blur a test this close to the limit.
	TestTrue(TEXT("9.999999747378752e-05 apart is equal"), FVector(0, 0, 0).Equals(FVector(0, 0, 9.999999747378752e-05)));
	// The double 1e-4 is slightly larger than the float 1e-4 widened to double, so it falls just
	// outside.
	TestFalse(TEXT("the double 1e-4 apart is not"), FVector(0, 0, 0).Equals(FVector(0, 0, 1.e-4)));
	TestFalse(TEXT("2e-4 apart is not"), Base.Equals(Base + FVector(2.e-4, 0, 0)));
	TestTrue(TEXT("IsNearlyZero uses the same tolerance"), FVector(9.999999747378752e-05, 0, 0).IsNearlyZero() && !FVector(0, 2.e-4, 0).IsNearlyZero());
	TestTrue(TEXT("NaN is found"), FVector(0, std::nan(""), 0).ContainsNaN());
	TestEqual(TEXT("zero counts as positive in the sign vector"), FVector(-3, 0, 2).GetSignVector(), FVector(-1, 1, 1));
	TestEqual(TEXT("GetAbsMax"), FVector(-7, 3, 5).GetAbsMax(), 7.0, 0.0);
	return true;
}
