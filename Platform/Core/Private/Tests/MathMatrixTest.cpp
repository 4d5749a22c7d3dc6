/*
 * Checks the row-vector convention of FMatrix with small hand-worked cases and with one mirrored,
 * rotated and translated matrix pushed through a set of probe points. The tests cover product
 * order, then inverses and determinants, then how surface normals are carried. Each test builds
 * its own matrices, so none depends on another having run. Comparisons are exact where the
 * arithmetic is, and have a small tolerance where sines, cosines or inverses round.
 */
#include "Math/Matrix.h"
#include "Math/RotationMatrix.h"
#include "Math/ScaleMatrix.h"
#include "Math/Transform.h"
#include "Math/TranslationMatrix.h"
#include "Misc/AutomationTest.h"

namespace
{
	// Rotated, non-uniformly scaled, mirrored on Y and translated: every part of the matrix matters.
	FMatrix MakeMirroredMatrix()
	{
		return FTransform(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, -3, 0.5)).ToMatrixWithScale();
	}

	// An affine map is fixed by where it sends the origin and the three unit points; the fifth
	// point mixes the axes with unequal values.
	const FVector ProbePoints[] = { FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1), FVector(37, -12, 5) };
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathMatrixProductTest, "Platform.Core.Math.Matrix.RowVectorProduct",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathMatrixProductTest::RunTest(const FString& Parameters)
{
	// Translate by +X, then turn yaw 90: the origin ends on +Y. The other order leaves it on +X.
	const FMatrix Move = FTranslationMatrix(FVector(1, 0, 0));
	const FMatrix Turn = FRotationMatrix(FRotator(0, 90, 0));
	// Move sends the origin to (1, 0, 0), and yaw 90 carries that to (0, 1, 0). The FVector cast
	// drops the W of the returned 4-vector.
	TestTrue(TEXT("Move * Turn moves first"), FVector((Move * Turn).TransformPosition(FVector(0, 0, 0))).Equals(FVector(0, 1, 0), 1.e-12));
	TestTrue(TEXT("Turn * Move turns first"), FVector((Turn * Move).TransformPosition(FVector(0, 0, 0))).Equals(FVector(1, 0, 0), 1.e-12));

	const FVector4 Position = Move.TransformPosition(FVector(2, 3, 4));
	TestTrue(TEXT("TransformPosition gives a 4-vector with W 1"), Position.Equals(FVector4(3, 3, 4, 1), 0.0));
	const FVector4 Direction = Move.TransformVector(FVector(2, 3, 4));
	TestTrue(TEXT("TransformVector leaves out the translation"), Direction.Equals(FVector4(2, 3, 4, 0), 0.0));
	TestTrue(TEXT("the translation is row 3"), Move.GetOrigin() == FVector(1, 0, 0) && Move.M[3][0] == 1.0);

	const FMatrix A = MakeMirroredMatrix();
	const FMatrix B = FScaleMatrix(FVector(1, 4, 2)) * FRotationMatrix(FRotator(-10, 35, 80));
	for (const FVector& P : ProbePoints)
	{
		const FVector Chained = B.TransformPosition(A.TransformPosition(P));
		TestTrue(TEXT("(A * B) p is B (A p)"), FVector((A * B).TransformPosition(P)).Equals(Chained, 1.e-9));
	}
	TestTrue(TEXT("ApplyScale scales before the matrix"), FVector(Turn.ApplyScale(2).TransformPosition(FVector(1, 0, 0))).Equals(FVector(0, 2, 0), 1.e-12));
	// Yaw 90 has 1 at [0][1] and -1 at [1][0], so a transpose that swapped nothing fails. Elements
	// are copied, not computed, hence the exact comparison.
	TestTrue(TEXT("GetTransposed"), Turn.GetTransposed().M[1][0] == Turn.M[0][1] && Turn.GetTransposed().GetTransposed() == Turn);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathMatrixInverseTest, "Platform.Core.Math.Matrix.InverseAndDeterminant",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathMatrixInverseTest::RunTest(const FString& Parameters)
{
	const FMatrix M = MakeMirroredMatrix();
	TestTrue(TEXT("M * M^-1 is the identity"), (M * M.Inverse()).Equals(FMatrix::Identity, 1.e-12));
	TestTrue(TEXT("InverseFast agrees"), M.InverseFast().Equals(M.Inverse(), 1.e-12));
	for (const FVector& P : ProbePoints)
	{
		TestTrue(TEXT("InverseTransformPosition undoes TransformPosition"), M.InverseTransformPosition(M.TransformPosition(P)).Equals(P, 1.e-9));
		TestTrue(TEXT("InverseTransformVector undoes TransformVector"), M.InverseTransformVector(M.TransformVector(P)).Equals(P, 1.e-9));
	}

	// Scale (2, -3, 0.5) mirrors once: both determinants are 2 * -3 * 0.5.
	TestEqual(TEXT("RotDeterminant of the mirror"), M.RotDeterminant(), -3.0, 1.e-12);
	// The last column is (0, 0, 0, 1), so the 4x4 expansion reduces to the upper 3x3 part.
	TestEqual(TEXT("Determinant of an affine matrix is its RotDeterminant"), M.Determinant(), -3.0, 1.e-12);
	TestTrue(TEXT("a rotation keeps a positive determinant"), FMath::IsNearlyEqual(FRotationMatrix(FRotator(25, -70, 40)).RotDeterminant(), 1.0, 1.e-12));
	TestTrue(TEXT("mirroring twice is no mirror"), FScaleMatrix(FVector(-1, -1, 1)).RotDeterminant() > 0);

	FMatrix Flat = FScaleMatrix(FVector(1, 0, 1));
	// With a translation set, the expected identity shows that the fallback drops the translation
	// too.
	Flat.SetOrigin(FVector(5, 5, 5));
	TestTrue(TEXT("a singular matrix inverts to the identity"), Flat.Inverse() == FMatrix::Identity);
	TestTrue(TEXT("so does the zero matrix"), FMatrix(ForceInit).Inverse() == FMatrix::Identity);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathMatrixNormalsTest, "Platform.Core.Math.Matrix.TransposeAdjointNormals",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathMatrixNormalsTest::RunTest(const FString& Parameters)
{
	// A normal carried by the transpose-adjoint stays perpendicular to the transformed surface,
	// also under non-uniform and mirroring scale.
	const FVector Corner0(0, 0, 0);
	const FVector Corner1(100, 0, 0);
	const FVector Corner2(0, 50, 25);
	// The edges (100, 0, 0) and (0, 50, 25) cross to (0, -2500, 5000). A slanted normal is needed
	// because one along an axis would keep its line under plain axis scaling.
	const FVector Normal = ((Corner1 - Corner0) ^ (Corner2 - Corner0)).GetSafeNormal();
	const FMatrix Matrices[] = {
		MakeMirroredMatrix(),
		FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(1, 2, 3)).ToMatrixWithScale(),
		FScaleMatrix(FVector(-1, 1, 1)),
	};
	for (const FMatrix& M : Matrices)
	{
		// Take scale (1, 2, 3) with the rotation left aside: edge 2 becomes (0, 100, 75). Scaling
		// the normal direction (0, -1, 2) directly gives (0, -2, 6), whose dot product with that
		// edge is 250; the transpose-adjoint factors (6, 3, 2) give (0, -3, 4) and 0. The length
		// changes on the way, so the result is normalised again.
		const FVector NewNormal = FVector(M.TransposeAdjoint().TransformVector(Normal)).GetSafeNormal();
		const FVector Edge1 = M.TransformPosition(Corner1) - M.TransformPosition(Corner0);
		const FVector Edge2 = M.TransformPosition(Corner2) - M.TransformPosition(Corner0);
		TestEqual(TEXT("perpendicular to edge 1"), NewNormal | Edge1, 0.0, 1.e-9);
		TestEqual(TEXT("perpendicular to edge 2"), NewNormal | Edge2, 0.0, 1.e-9);
		// GetSafeNormal returns zero for a vector that is too short, and zero would pass both
		// perpendicular checks.
		TestEqual(TEXT("unit length after normalising"), NewNormal.Size(), 1.0, 1.e-12);
	}
	const FMatrix Rotation = FRotationMatrix(FRotator(10, 20, 30));
	TestTrue(TEXT("a rotation is its own transpose-adjoint"), Rotation.TransposeAdjoint().Equals(Rotation, 1.e-12));

	FMatrix Scaled = FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(2, 3, 4)).ToMatrixWithScale();
	TestTrue(TEXT("GetScaleVector gives the row lengths"), Scaled.GetScaleVector().Equals(FVector(2, 3, 4), 1.e-12));
	// ExtractScaling changes Scaled itself, so the GetScaleVector check has to come before it.
	const FVector Extracted = Scaled.ExtractScaling();
	TestTrue(TEXT("ExtractScaling returns them"), Extracted.Equals(FVector(2, 3, 4), 1.e-12));
	TestTrue(TEXT("and leaves the rotation"), Scaled.Equals(FRotationTranslationMatrix(FRotator(10, 20, 30), FVector(1, 2, 3)), 1.e-12));
	return true;
}
