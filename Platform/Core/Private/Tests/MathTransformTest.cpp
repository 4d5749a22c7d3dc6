/*
 * Checks FTransform against an independent account of the same map: its matrix, hand-worked
 * points, or two transforms applied one after the other. The order is scale, then rotation, then
 * translation, and A * B means A first. One transform cannot hold the shear that uneven scale
 * after a rotation can produce, so the tests that compare whole products or inverses use pairs
 * without it. The last test fixes equality, the validity rules and how a matrix is split back into
 * parts.
 */
#include <cmath>

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Misc/AutomationTest.h"

namespace
{
	const FVector ProbePoints[] = { FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(37, -12, 5) };

	// Answers whether Actual does the work of A followed by B. It maps points rather than
	// comparing components, because the same map can be stored with another quaternion sign or
	// mirror axis.
	bool MapsPointsLike(const FTransform& Actual, const FTransform& A, const FTransform& B, double Tolerance)
	{
		for (const FVector& P : ProbePoints)
		{
			if (!Actual.TransformPosition(P).Equals(B.TransformPosition(A.TransformPosition(P)), Tolerance))
			{
				return false;
			}
		}
		return true;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathTransformMatrixTest, "Platform.Core.Math.Transform.ToMatrixWithScale",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathTransformMatrixTest::RunTest(const FString& Parameters)
{
	// Yaw 90 turns X into Y and Y into -X; the rows are those axes times their scale.
	const FTransform T(FRotator(0, 90, 0), FVector(10, 20, 30), FVector(2, 3, 4));
	const FMatrix M = T.ToMatrixWithScale();
	// Points multiply as rows: (1, 1, 1) gives the sum of the four rows, (7, 22, 34). That equals
	// scaling to (2, 3, 4), turning to (-3, 2, 4) and adding (10, 20, 30).
	const double Expected[4][4] = {
		{ 0, 2, 0, 0 },
		{ -3, 0, 0, 0 },
		{ 0, 0, 4, 0 },
		{ 10, 20, 30, 1 },
	};
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Col = 0; Col < 4; ++Col)
		{
			TestEqual(FString::Printf(TEXT("M[%d][%d]"), Row, Col), M.M[Row][Col], Expected[Row][Col], 1.e-12);
		}
	}

	const FTransform General(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, -3, 0.5));
	for (const FVector& P : ProbePoints)
	{
		TestTrue(TEXT("the matrix maps points like the transform"), FVector(General.ToMatrixWithScale().TransformPosition(P)).Equals(General.TransformPosition(P), 1.e-9));
		TestTrue(TEXT("without scale it maps like TransformPositionNoScale"), FVector(General.ToMatrixNoScale().TransformPosition(P)).Equals(General.TransformPositionNoScale(P), 1.e-9));
		// A rotated, unevenly scaled transform has an inverse that scales after rotating. A matrix
		// can hold that, a single FTransform in general cannot.
		TestTrue(TEXT("the inverse matrix undoes it"), FVector(General.ToInverseMatrixWithScale().TransformPosition(General.TransformPosition(P))).Equals(P, 1.e-9));
	}
	// (37, -12, 5) scales to (370, -120, 50), turns to (120, 370, 50) and moves to (620, 170, 80).
	TestTrue(TEXT("scale first, then rotation, then translation"),
		FTransform(FRotator(0, 90, 0), FVector(500, -200, 30), FVector(10, 10, 10)).TransformPosition(FVector(37, -12, 5)).Equals(FVector(620, 170, 80), 1.e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathTransformMultiplyTest, "Platform.Core.Math.Transform.MultiplyOrder",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathTransformMultiplyTest::RunTest(const FString& Parameters)
{
	// A socket at (100, 0, 0) baked with yaw 90 and scale 2.
	const FTransform Socket(FQuat::Identity, FVector(100, 0, 0));
	const FTransform Bake(FRotator(0, 90, 0), FVector(0, 0, 10), FVector(2, 2, 2));
	FTransform Out;
	// Socket's (100, 0, 0) is scaled to (200, 0, 0), turned to (0, 200, 0) and lifted by Bake's
	// 10. Multiply takes the output first, then the transform that applies first.
	FTransform::Multiply(&Out, &Socket, &Bake);
	TestTrue(TEXT("translation B.R (B.S A.T) + B.T"), Out.GetTranslation().Equals(FVector(0, 200, 10), 1.e-9));
	TestTrue(TEXT("scale A.S B.S"), Out.GetScale3D().Equals(FVector(2, 2, 2), 0.0));
	// The factors swap places here, because a quaternion product applies its right side first.
	TestTrue(TEXT("rotation B.R A.R"), Out.GetRotation().Equals(FRotator(0, 90, 0).Quaternion(), 1.e-12));
	TestTrue(TEXT("operator* is the same product"), (Socket * Bake).Equals(Out, 0.0));

	// Pairs whose product a rotation, translation and scale can represent, with and without
	// negative scale (the negative ones take the engine's matrix route).
	struct FCase
	{
		const TCHAR* Name;
		FTransform A;
		FTransform B;
	};
	// Uniform scale commutes with rotation, and an unrotated A leaves the two scales next to each
	// other, so these pairs produce no shear. A mirror of equal magnitudes in B also fits, but it
	// reflects A's rotation into a different one, so multiplying the two quaternions is not enough
	// there.
	const FCase Cases[] = {
		{ TEXT("rotated non-uniform A, uniform B"), FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3)), FTransform(FRotator(0, 90, 0), FVector(5, -5, 0), FVector(2, 2, 2)) },
		{ TEXT("unrotated A, rotated non-uniform B"), FTransform(FQuat::Identity, FVector(4, 5, 6), FVector(1, 2, 3)), FTransform(FRotator(30, 0, 0), FVector(0, 1, 0), FVector(3, 1, 2)) },
		{ TEXT("mirrored A, uniform B"), FTransform(FRotator(0, 30, 0), FVector(10, 0, 0), FVector(-1, 1, 1)), FTransform(FRotator(0, 0, 45), FVector(0, 0, 5), FVector(2, 2, 2)) },
		{ TEXT("uniform A, mirrored B"), FTransform(FRotator(0, 30, 0), FVector(1, 2, 3), FVector(1.5, 1.5, 1.5)), FTransform(FRotator(20, 0, 0), FVector(-4, 0, 2), FVector(-1, 1, 1)) },
		{ TEXT("mirrored A, mirrored B"), FTransform(FRotator(15, 30, 45), FVector(1, 0, 0), FVector(-2, 2, 2)), FTransform(FRotator(-20, 60, 0), FVector(0, 3, 0), FVector(1, -1, 1)) },
		{ TEXT("mirror in all axes"), FTransform(FRotator(0, 45, 0), FVector(7, 0, 0), FVector(-1, -1, -1)), FTransform(FRotator(0, 0, 0), FVector(0, 0, 0), FVector(3, 3, 3)) },
	};
	for (const FCase& Case : Cases)
	{
		FTransform Product;
		FTransform::Multiply(&Product, &Case.A, &Case.B);
		TestTrue(FString(Case.Name) + TEXT(": maps points as A, then B"), MapsPointsLike(Product, Case.A, Case.B, 1.e-9));
		TestTrue(FString(Case.Name) + TEXT(": scale is A.S B.S"), Product.GetScale3D().Equals(Case.A.GetScale3D() * Case.B.GetScale3D(), 0.0));
		// IsValid rejects a rotation of another length, so a product has to end with a unit
		// quaternion.
		TestTrue(FString(Case.Name) + TEXT(": rotation is normalised"), Product.IsRotationNormalized());

		FTransform InPlace = Case.A;
		// Multiply must finish reading A before it stores into it; the zero tolerance below shows
		// that sharing the object changes nothing.
		FTransform::Multiply(&InPlace, &InPlace, &Case.B);
		TestTrue(FString(Case.Name) + TEXT(": the output may be an operand"), InPlace.Equals(Product, 0.0));
	}
	// One negative component on either side is enough, and zero does not count as negative.
	TestTrue(TEXT("AnyHasNegativeScale looks at both"), FTransform::AnyHasNegativeScale(FVector(1, 1, 1), FVector(1, -0.5, 1))
		&& !FTransform::AnyHasNegativeScale(FVector(1, 0, 1), FVector(2, 2, 2)));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathTransformInverseTest, "Platform.Core.Math.Transform.InverseTransform",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathTransformInverseTest::RunTest(const FString& Parameters)
{
	const FTransform Component(FQuat::Identity, FVector(200, 0, 0), FVector(2, 2, 2));
	TestTrue(TEXT("the world origin seen from a scaled component"), Component.InverseTransformPosition(FVector(0, 0, 0)).Equals(FVector(-100, 0, 0), 1.e-12));

	const FTransform Flat(FQuat::Identity, FVector(200, 0, 0), FVector(2, 0, 2));
	// Subtracting the translation gives (-200, 50, 0), and the reciprocals (0.5, 0, 0.5) turn that
	// into (-100, 0, 0). A plain division would make the Y value infinite.
	const FVector Local = Flat.InverseTransformPosition(FVector(0, 50, 0));
	TestTrue(TEXT("a zero scale axis gives 0 on that axis"), Local.Equals(FVector(-100, 0, 0), 1.e-12) && !Local.ContainsNaN());
	TestTrue(TEXT("so does InverseTransformVector"), Flat.InverseTransformVector(FVector(0, 50, 0)).Equals(FVector(0, 0, 0), 0.0));

	// The reciprocal cut-off is the float 1e-8: its own value (just below 1e-8) counts as zero, the
	// double 1e-8 does not.
	const FVector Reciprocal = FTransform::GetSafeScaleReciprocal(FVector((double)UE_SMALL_NUMBER, -(double)UE_SMALL_NUMBER, 1.e-8));
	// The cut-off looks at the magnitude, so the negative value is flattened too.
	TestTrue(TEXT("|s| <= UE_SMALL_NUMBER has reciprocal 0"), Reciprocal.X == 0.0 && Reciprocal.Y == 0.0);
	TestEqual(TEXT("1e-8 has reciprocal 1e8"), Reciprocal.Z, 1.e8, 1.e-3);
	// |-0.25| is below 0.3 and becomes 0; the others give 1 / 0.5 and 1 / 4.
	TestTrue(TEXT("a custom tolerance"), FTransform::GetSafeScaleReciprocal(FVector(0.5, 4, -0.25), 0.3).Equals(FVector(2, 0.25, 0), 0.0));

	const FTransform General(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, -3, 0.5));
	// Inverse() returns an FTransform, so it is tried with equal scales, where the order of scale
	// and rotation makes no difference.
	const FTransform Uniform(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(3, 3, 3));
	for (const FVector& P : ProbePoints)
	{
		TestTrue(TEXT("InverseTransformPosition undoes TransformPosition"), General.InverseTransformPosition(General.TransformPosition(P)).Equals(P, 1.e-9));
		TestTrue(TEXT("InverseTransformVector undoes TransformVector"), General.InverseTransformVector(General.TransformVector(P)).Equals(P, 1.e-9));
		TestTrue(TEXT("the NoScale pair undo each other"), General.InverseTransformPositionNoScale(General.TransformPositionNoScale(P)).Equals(P, 1.e-9));
		TestTrue(TEXT("Inverse() undoes a uniform transform"), Uniform.Inverse().TransformPosition(Uniform.TransformPosition(P)).Equals(P, 1.e-9));
	}

	// GetRelativeTransform(Other) is this * Other^-1, so multiplying back by Other restores this.
	const FTransform Parent(FRotator(0, 40, 10), FVector(-5, 8, 1), FVector(2, 2, 2));
	// Child may be unevenly scaled because Parent is uniform; multiplying back then stays free of
	// shear.
	const FTransform Child(FRotator(30, -20, 5), FVector(3, 4, 5), FVector(1, 2, 3));
	const FTransform Relative = Child.GetRelativeTransform(Parent);
	for (const FVector& P : ProbePoints)
	{
		TestTrue(TEXT("relative, then the parent, is the child"), (Relative * Parent).TransformPosition(P).Equals(Child.TransformPosition(P), 1.e-9));
	}
	// With this uneven parent the whole map cannot be rebuilt in general, but the relative
	// translation is a single mapped point and can still be compared.
	const FTransform SquashedParent(FRotator(0, 40, 10), FVector(-5, 8, 1), FVector(2, 0.5, 4));
	TestTrue(TEXT("the relative translation is the child's origin seen from the parent"),
		Child.GetRelativeTransform(SquashedParent).GetTranslation().Equals(SquashedParent.InverseTransformPosition(Child.GetTranslation()), 1.e-12));
	const FTransform MirroredChild(FRotator(30, -20, 5), FVector(3, 4, 5), FVector(-1, 2, 2));
	const FTransform MirroredRelative = MirroredChild.GetRelativeTransform(Parent);
	// Scale divides per axis: (-1, 2, 2) / 2 = (-0.5, 1, 1).
	TestTrue(TEXT("relative with a mirror keeps the scale ratio"), MirroredRelative.GetScale3D().Equals(FVector(-0.5, 1, 1), 1.e-12));
	TestTrue(TEXT("and maps back"), (MirroredRelative * Parent).TransformPosition(FVector(37, -12, 5)).Equals(MirroredChild.TransformPosition(FVector(37, -12, 5)), 1.e-9));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathTransformComparisonTest, "Platform.Core.Math.Transform.EqualsAndDecomposition",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathTransformComparisonTest::RunTest(const FString& Parameters)
{
	const FQuat Q = FRotator(10, 20, 30).Quaternion();
	const FTransform A(Q, FVector(1, 2, 3), FVector(10, 10, 10));
	const FTransform Negated(FQuat(-Q.X, -Q.Y, -Q.Z, -Q.W), FVector(1, 2, 3), FVector(10, 10, 10));
	TestTrue(TEXT("q and -q are the same rotation"), A.RotationEquals(Negated) && A.Equals(Negated));

	const FTransform ScaleOutside(Q, FVector(1, 2, 3), FVector(10, 10, 10) + FVector(0, 2.e-4, 0));
	// The scale starts from 0 so that the difference is exactly the limit; starting from 10,
	// rounding the sum would move it.
	TestTrue(TEXT("scales within the float 1e-4 are equal"), FTransform(Q, FVector(0, 0, 0), FVector(0, 0, 0)).Scale3DEquals(FTransform(Q, FVector(0, 0, 0), FVector(0, 0, 9.999999747378752e-05))));
	TestTrue(TEXT("a scale 2e-4 off is not"), !A.Scale3DEquals(ScaleOutside) && !A.Equals(ScaleOutside));
	TestTrue(TEXT("EqualsNoScale ignores it"), A.EqualsNoScale(ScaleOutside));
	TestTrue(TEXT("translation counts in Equals"), !A.Equals(FTransform(Q, FVector(1, 2, 3.001), FVector(10, 10, 10))));

	TestTrue(TEXT("the default transform is the identity"), FTransform().Equals(FTransform::Identity, 0.0)
		&& FTransform::Identity.GetScale3D() == FVector(1, 1, 1) && FTransform::Identity.GetRotation() == FQuat::Identity);
	TestTrue(TEXT("an unnormalised rotation is not valid"), !FTransform(FQuat(0, 0, 0, 2), FVector(0, 0, 0)).IsValid() && A.IsValid());
	// Comparisons with NaN are false, so a range check alone can let it through.
	TestTrue(TEXT("NaN is not valid"), !FTransform(FQuat::Identity, FVector(std::nan(""), 0, 0)).IsValid());
	// A rotation has determinant 1, so -1 * 2 * 3 is the answer.
	TestEqual(TEXT("GetDeterminant is the scale product"), FTransform(Q, FVector(0, 0, 0), FVector(-1, 2, 3)).GetDeterminant(), -6.0, 0.0);

	// Back from the matrix: the sign of a mirror moves to X, the points map the same.
	const FTransform Mirrored(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, -3, 0.5));
	const FTransform Decomposed(Mirrored.ToMatrixWithScale());
	// A matrix does not record which axis was mirrored. Scale (2, -3, 0.5) equals (-2, 3, 0.5)
	// followed by a half turn about Z, so the rotation changes along with the signs and the
	// product stays -3.
	TestTrue(TEXT("a mirrored matrix decomposes with the sign on X"), Decomposed.GetScale3D().Equals(FVector(-2, 3, 0.5), 1.e-9));
	for (const FVector& P : ProbePoints)
	{
		TestTrue(TEXT("and maps points the same"), Decomposed.TransformPosition(P).Equals(Mirrored.TransformPosition(P), 1.e-9));
	}
	const FTransform Plain(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, 3, 0.5));
	TestTrue(TEXT("a plain matrix gives its transform back"), FTransform(Plain.ToMatrixWithScale()).Equals(Plain, 1.e-9));

	FTransform Edited;
	Edited.SetComponents(Q, FVector(4, 5, 6), FVector(1, 2, 3));
	// Writes translation and scale and must leave the rotation from SetComponents as it was.
	Edited.SetTranslationAndScale3D(FVector(7, 8, 9), FVector(3, 2, 1));
	TestTrue(TEXT("setters"), Edited.GetTranslation() == FVector(7, 8, 9) && Edited.GetScale3D() == FVector(3, 2, 1) && Edited.GetRotation() == Q);
	TestTrue(TEXT("Rotator() is the rotation's rotator"), Edited.Rotator().Equals(FRotator(10, 20, 30), 1.e-9));
	Edited.SetIdentity();
	TestTrue(TEXT("SetIdentity"), Edited.Equals(FTransform::Identity, 0.0));
	return true;
}
