/*
 * Pins down how rotators, quaternions and rotation matrices turn vectors, and that converting
 * between them keeps the rotation. Fixed cases first settle the signs and the order of roll, pitch
 * and yaw; later tests compose quaternions right to left and convert back to angles. Where one
 * rotation has several spellings, results go through RotationsMatch, which looks at the turned
 * axes instead of at angles or components. Rotators take degrees, the axis/angle constructor
 * radians.
 */
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Misc/AutomationTest.h"

namespace
{
	// Compares rotations by what they do to the three axes, so that angle wrap, gimbal spellings
	// and q versus -q do not matter.
	bool RotationsMatch(const FQuat& A, const FQuat& B, double Tolerance)
	{
		// Three axis images fix a rotation. They are quadratic in the quaternion's components, so
		// negating all four changes nothing.
		return A.GetAxisX().Equals(B.GetAxisX(), Tolerance)
			&& A.GetAxisY().Equals(B.GetAxisY(), Tolerance)
			&& A.GetAxisZ().Equals(B.GetAxisZ(), Tolerance);
	}

	FString Describe(const FRotator& R)
	{
		return FString::Printf(TEXT("(P=%g Y=%g R=%g)"), R.Pitch, R.Yaw, R.Roll);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathRotatorAxesTest, "Platform.Core.Math.Rotation.RotatorAxes",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathRotatorAxesTest::RunTest(const FString& Parameters)
{
	// Each case goes through the three routes a rotator has to a rotation: its quaternion, its
	// rotation matrix and its own RotateVector; a sign slip in any of them shows here.
	struct FCase
	{
		FRotator Rotator;
		FVector Input;
		FVector Expected;
	};
	// The two-angle cases tell the orders apart. For yaw 90 with roll 90, roll sends +Z to +Y and
	// yaw sends that to -X; yaw first would leave +Z in place and end on +Y.
	const FCase Cases[] = {
		{ FRotator(0, 90, 0), FVector(1, 0, 0), FVector(0, 1, 0) },
		{ FRotator(0, -90, 0), FVector(1, 0, 0), FVector(0, -1, 0) },
		{ FRotator(90, 0, 0), FVector(1, 0, 0), FVector(0, 0, 1) },
		{ FRotator(90, 0, 0), FVector(0, 0, 1), FVector(-1, 0, 0) },
		{ FRotator(0, 0, 90), FVector(0, 1, 0), FVector(0, 0, -1) },
		{ FRotator(0, 0, 90), FVector(0, 0, 1), FVector(0, 1, 0) },
		// Roll first, then pitch, then yaw.
		{ FRotator(0, 90, 90), FVector(0, 0, 1), FVector(-1, 0, 0) },
		{ FRotator(90, 90, 0), FVector(1, 0, 0), FVector(0, 0, 1) },
		{ FRotator(90, 90, 0), FVector(0, 1, 0), FVector(-1, 0, 0) },
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Describe(Case.Rotator);
		TestTrue(What + TEXT(" quaternion"), Case.Rotator.Quaternion().RotateVector(Case.Input).Equals(Case.Expected, 1.e-12));
		TestTrue(What + TEXT(" matrix"), FVector(FRotationMatrix(Case.Rotator).TransformVector(Case.Input)).Equals(Case.Expected, 1.e-12));
		TestTrue(What + TEXT(" rotator"), Case.Rotator.RotateVector(Case.Input).Equals(Case.Expected, 1.e-12));
		TestTrue(What + TEXT(" unrotate"), Case.Rotator.UnrotateVector(Case.Expected).Equals(Case.Input, 1.e-12));
	}
	// Roll turns about +X before the other two angles act, so the 45 here has no effect on the
	// result.
	TestTrue(TEXT("Vector() is where +X goes"), FRotator(30, 60, 45).Vector().Equals(FRotator(30, 60, 45).Quaternion().GetAxisX(), 1.e-12));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathQuatConventionsTest, "Platform.Core.Math.Rotation.QuatConventions",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathQuatConventionsTest::RunTest(const FString& Parameters)
{
	// A quaternion stores the sine and cosine of half the angle, and for 90 degrees both are
	// 0.7071.
	const double H = UE_DOUBLE_INV_SQRT_2;
	TestTrue(TEXT("yaw 90 is (0, 0, s, c)"), FRotator(0, 90, 0).Quaternion().Equals(FQuat(0, 0, H, H), 1.e-15));
	// The minus is the pitch convention: a positive turn about +Y in axis/angle form takes +X to
	// -Z, whereas positive pitch lifts it to +Z.
	TestTrue(TEXT("pitch 90 is (0, -s, 0, c)"), FRotator(90, 0, 0).Quaternion().Equals(FQuat(0, -H, 0, H), 1.e-15));
	TestTrue(TEXT("roll 90 is (-s, 0, 0, c)"), FRotator(0, 0, 90).Quaternion().Equals(FQuat(-H, 0, 0, H), 1.e-15));
	TestTrue(TEXT("axis/angle about +Z is yaw"), FQuat(FVector(0, 0, 1), UE_DOUBLE_HALF_PI).Equals(FRotator(0, 90, 0).Quaternion(), 1.e-15));

	// QA * QB applies QB first: pitch 90 lifts +X to +Z, which yaw then leaves alone.
	const FQuat Yaw90 = FRotator(0, 90, 0).Quaternion();
	// Matrices and transforms compose the other way round: there A * B applies A first.
	const FQuat Pitch90 = FRotator(90, 0, 0).Quaternion();
	TestTrue(TEXT("(yaw * pitch) X is +Z"), (Yaw90 * Pitch90).RotateVector(FVector(1, 0, 0)).Equals(FVector(0, 0, 1), 1.e-12));
	TestTrue(TEXT("(pitch * yaw) X is +Y"), (Pitch90 * Yaw90).RotateVector(FVector(1, 0, 0)).Equals(FVector(0, 1, 0), 1.e-12));
	TestTrue(TEXT("operator* on a vector rotates it"), (Yaw90 * FVector(1, 0, 0)).Equals(FVector(0, 1, 0), 1.e-12));

	const FQuat Q = FRotator(20, -130, 75).Quaternion();
	const FVector V(3, -4, 12);
	TestTrue(TEXT("UnrotateVector undoes RotateVector"), Q.UnrotateVector(Q.RotateVector(V)).Equals(V, 1.e-12));
	TestTrue(TEXT("Inverse composes to the identity"), (Q.Inverse() * Q).Equals(FQuat::Identity, 1.e-15));
	// Equals accepts either sign, so ToQuat may return Q or -Q.
	TestTrue(TEXT("matrix to quaternion keeps the rotation"), FQuatRotationMatrix(Q).ToQuat().Equals(Q, 1.e-12));
	TestTrue(TEXT("the rotator matrix and the quaternion matrix agree"),
		FRotationMatrix(FRotator(20, -130, 75)).Equals(FQuatRotationMatrix(Q), 1.e-12));

	FVector Axis;
	double Angle = 0;
	FQuat(FVector(0, 0.6, 0.8), 1.25).ToAxisAndAngle(Axis, Angle);
	TestTrue(TEXT("ToAxisAndAngle gives the axis back"), Axis.Equals(FVector(0, 0.6, 0.8), 1.e-12));
	TestEqual(TEXT("and the angle"), Angle, 1.25, 1.e-12);

	TestTrue(TEXT("FindBetween turns one direction into the other"),
		FQuat::FindBetweenVectors(FVector(1, 0, 0), FVector(0, 0, 5)).RotateVector(FVector(1, 0, 0)).Equals(FVector(0, 0, 1), 1.e-12));
	// Opposite directions have a zero cross product and no single turning axis. A half turn about
	// any perpendicular works, so the check is on the mapped vector and not on the quaternion.
	TestTrue(TEXT("also for opposite directions"),
		FQuat::FindBetweenVectors(FVector(1, 0, 0), FVector(-2, 0, 0)).RotateVector(FVector(1, 0, 0)).Equals(FVector(-1, 0, 0), 1.e-12));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathQuatEqualsTest, "Platform.Core.Math.Rotation.QuatEquals",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathQuatEqualsTest::RunTest(const FString& Parameters)
{
	const FQuat Q = FRotator(10, 20, 30).Quaternion();
	const FQuat MinusQ(-Q.X, -Q.Y, -Q.Z, -Q.W);
	TestTrue(TEXT("-q equals q"), Q.Equals(MinusQ));
	TestTrue(TEXT("and maps like q"), RotationsMatch(Q, MinusQ, 1.e-15));

	// Offsets from the identity, whose components are 0 and 1, stay exact; the default tolerance
	// is the float 1e-4.
	const double Inside = 9.999999747378752e-05;
	// The value is UE_KINDA_SMALL_NUMBER widened to double, so it sits exactly on the limit and
	// shows that the limit is inclusive.
	TestTrue(TEXT("9.999999747378752e-05 on X is equal"), FQuat::Identity.Equals(FQuat(Inside, 0, 0, 1)));
	// Here the component sums have to be small instead of the differences: W gives 1 + -1 = 0.
	TestTrue(TEXT("the same against -identity"), FQuat::Identity.Equals(FQuat(Inside, 0, 0, -1)));
	// The double 1e-4 is slightly above the widened float, so it falls just outside.
	TestFalse(TEXT("the double 1e-4 is not"), FQuat::Identity.Equals(FQuat(0, 1.e-4, 0, 1)));
	TestFalse(TEXT("2e-4 is not"), FQuat::Identity.Equals(FQuat(0, 0, 2.e-4, 1)));
	TestFalse(TEXT("2e-4 against -identity is not"), FQuat::Identity.Equals(FQuat(0, 0, 2.e-4, -1)));
	// The differences are (0, 1, 0, 0) and the sums (1, 0, 1, 1). One of the two sets must be
	// small in full; picking a sign per component would wrongly accept this pair.
	TestFalse(TEXT("a sign mix is neither q nor -q"), FQuat(0.5, 0.5, 0.5, 0.5).Equals(FQuat(0.5, -0.5, 0.5, 0.5)));
	TestTrue(TEXT("an explicit tolerance is used"), FQuat::Identity.Equals(FQuat(0, 0, 2.e-4, 1), 2.5e-4));

	FQuat Short(0, 0, 0, 1.e-5);
	Short.Normalize();
	TestTrue(TEXT("a quaternion too short to normalise becomes the identity"), Short == FQuat::Identity);
	// The identity is a usable default, since four zeros are no rotation. FMatrix differs: its
	// ForceInit gives zeros.
	TestTrue(TEXT("ForceInit is the identity, ForceInitToZero zero"),
		FQuat(ForceInit) == FQuat::Identity && FQuat(ForceInitToZero) == FQuat(0, 0, 0, 0));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathRotatorRoundTripTest, "Platform.Core.Math.Rotation.RotatorRoundTrip",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathRotatorRoundTripTest::RunTest(const FString& Parameters)
{
	// Away from the poles the angles come back themselves (normalised); at and next to the poles
	// (|pitch| = 90) only the rotation does.
	struct FCase
	{
		FRotator Rotator;
		// False at and next to the poles, where yaw and roll turn about the same line and just
		// their combination is determined.
		bool bAnglesComeBack;
		double AxisTolerance;
	};
	// Equality is modulo 360, so 270 may return as -90, 400 as 40 and -200 as 160. Pitch 89.9 must
	// still give its angles back, while 89.99999 is already treated like a pole.
	const FCase Cases[] = {
		{ FRotator(0, 0, 0), true, 1.e-12 },
		{ FRotator(10, 20, 30), true, 1.e-12 },
		{ FRotator(-45, 170, -120), true, 1.e-12 },
		{ FRotator(0, 180, 0), true, 1.e-12 },
		{ FRotator(0, 270, 0), true, 1.e-12 },
		{ FRotator(30, 400, -200), true, 1.e-12 },
		{ FRotator(89.9, 30, 10), true, 1.e-9 },
		{ FRotator(-89.9, -60, 20), true, 1.e-9 },
		{ FRotator(90, 30, 0), false, 1.e-9 },
		{ FRotator(-90, -60, 20), false, 1.e-9 },
		{ FRotator(89.99999, 45, 15), false, 1.e-6 },
		{ FRotator(-89.99999, 120, -35), false, 1.e-6 },
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Describe(Case.Rotator);
		const FRotator Back = Case.Rotator.Quaternion().Rotator();
		TestTrue(What + TEXT(" maps the axes the same"), RotationsMatch(Back.Quaternion(), Case.Rotator.Quaternion(), Case.AxisTolerance));
		// Yaw and roll have half-open ranges, in which 180 is the accepted spelling and -180
		// fails; pitch may reach both of its ends.
		TestTrue(What + TEXT(" gives normalised angles"), Back.Pitch >= -90 && Back.Pitch <= 90
			&& Back.Yaw > -180 && Back.Yaw <= 180 && Back.Roll > -180 && Back.Roll <= 180);
		if (Case.bAnglesComeBack)
		{
			TestTrue(What + TEXT(" comes back as ") + Describe(Back), Back.Equals(Case.Rotator, 1.e-9));
		}
		TestTrue(What + TEXT(" through the matrix"), RotationsMatch(FRotationMatrix(Case.Rotator).Rotator().Quaternion(), Case.Rotator.Quaternion(), Case.AxisTolerance));
	}

	const FRotator Pole = FRotator(90, 30, 0).Quaternion().Rotator();
	TestEqual(TEXT("at the pole the pitch is exactly 90"), Pole.Pitch, 90.0, 0.0);
	TestEqual(TEXT("yaw 270 comes back as -90"), FRotator(0, 270, 0).Quaternion().Rotator().Yaw, -90.0, 1.e-9);

	const FRotator R(30, -100, 60);
	// Negating the three angles would not do in general, because the inverse has to undo yaw first
	// and roll last.
	TestTrue(TEXT("GetInverse undoes the rotation"), RotationsMatch(R.GetInverse().Quaternion() * R.Quaternion(), FQuat::Identity, 1.e-12));
	TestTrue(TEXT("FRotator(FQuat) is Rotator()"), FRotator(R.Quaternion()).Equals(R.Quaternion().Rotator(), 0.0));
	TestTrue(TEXT("Equals compares modulo 360"), FRotator(0, 360, -720).Equals(FRotator::ZeroRotator) && FRotator(0, 360.0001, 0).IsNearlyZero(0.001));
	TestTrue(TEXT("GetNormalized"), FRotator(270, -190, 540).GetNormalized().Equals(FRotator(-90, 170, 180), 0.0));
	TestTrue(TEXT("the equivalent rotator maps the same"), RotationsMatch(R.GetEquivalentRotator().Quaternion(), R.Quaternion(), 1.e-12));
	return true;
}
