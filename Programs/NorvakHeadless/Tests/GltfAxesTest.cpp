#include <cmath>
#include "Misc/AutomationTest.h"
#include "GltfAxes.h"
#include "GltfNodeTransform.h"

namespace
{
	using namespace NorvakHeadless;

	struct FGltfTrs
	{
		double T[3];
		double Axis[3];
		double Degrees;
		double S[3];
	};

	// The glTF meaning of a TRS: p' = T + R (S p), as a column-major matrix.
	std::vector<double> ToMatrix(const FGltfTrs& Trs)
	{
		const double Length = std::sqrt(Trs.Axis[0] * Trs.Axis[0] + Trs.Axis[1] * Trs.Axis[1] + Trs.Axis[2] * Trs.Axis[2]);
		const double X = Trs.Axis[0] / Length, Y = Trs.Axis[1] / Length, Z = Trs.Axis[2] / Length;
		const double C = std::cos(Trs.Degrees * UE_DOUBLE_PI / 180.0), S = std::sin(Trs.Degrees * UE_DOUBLE_PI / 180.0), K = 1.0 - C;
		const double R[3][3] = {
			{C + X * X * K, X * Y * K - Z * S, X * Z * K + Y * S},
			{Y * X * K + Z * S, C + Y * Y * K, Y * Z * K - X * S},
			{Z * X * K - Y * S, Z * Y * K + X * S, C + Z * Z * K}};
		std::vector<double> M(16, 0.0);
		for (int32 Column = 0; Column < 3; ++Column)
		{
			for (int32 Row = 0; Row < 3; ++Row)
			{
				M[size_t(4 * Column + Row)] = R[Row][Column] * Trs.S[Column];
			}
			M[size_t(12 + Column)] = Trs.T[Column];
		}
		M[15] = 1.0;
		return M;
	}

	FVector Apply(const std::vector<double>& M, const double P[3])
	{
		double Out[3];
		for (int32 Row = 0; Row < 3; ++Row)
		{
			Out[Row] = M[size_t(Row)] * P[0] + M[size_t(4 + Row)] * P[1] + M[size_t(8 + Row)] * P[2] + M[size_t(12 + Row)];
		}
		return GltfAxes::PositionToEngine(Out[0], Out[1], Out[2]);
	}

	// Rotation, non-uniform scale under rotation, and mirrored scale: each one a different way
	// for a wrong sign or a swapped axis to show.
	const FGltfTrs Cases[] = {
		{{0, 0, 0}, {0, 1, 0}, 90, {1, 1, 1}},
		{{2, 0.5, 0}, {0, 1, 0}, 30, {1.5, 1.5, 1.5}},
		{{-2, 0.5, 1}, {1, 1, 0}, 45, {1, 2, 0.5}},
		{{0, 0, -3}, {0, 1, 0}, 20, {-1, 1.5, 1}},
		{{1, 2, 3}, {0.3, -0.5, 0.8}, 137, {0.25, -3, 7}},
	};
	const double Probes[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3, -0.7, 2.5}};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfAxesMapTest, "NorvakHeadless.GltfAxes.MapsUpFrontAndRightExactly",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfAxesMapTest::RunTest(const FString&)
{
	// glTF up (+Y) is engine up (+Z); an asset's front (+Z) is engine forward (+X); the asset's
	// own right (-X in glTF) is engine right (+Y).
	TestEqual(TEXT("up"), GltfAxes::PositionToEngine(0.0, 1.0, 0.0), FVector(0, 0, 1));
	TestEqual(TEXT("front"), GltfAxes::PositionToEngine(0.0, 0.0, 1.0), FVector(1, 0, 0));
	TestEqual(TEXT("right"), GltfAxes::PositionToEngine(-1.0, 0.0, 0.0), FVector(0, 1, 0));

	// Exact both ways: awkward binary fractions come back bit for bit.
	const double Values[3] = {0.1, -1.0 / 3.0, 12345.678};
	const FVector Engine = GltfAxes::PositionToEngine(Values[0], Values[1], Values[2]);
	double Back[3];
	GltfAxes::PositionToGltf(Engine, Back);
	TestTrue(TEXT("position round trip is exact"), Back[0] == Values[0] && Back[1] == Values[1] && Back[2] == Values[2]);
	double Quat[4];
	GltfAxes::RotationToGltf(GltfAxes::RotationToEngine(0.1, -0.2, 0.3, 0.9), Quat);
	TestTrue(TEXT("rotation round trip is exact"), Quat[0] == 0.1 && Quat[1] == -0.2 && Quat[2] == 0.3 && Quat[3] == 0.9);

	// A quarter turn about glTF up turns the front (+Z) to glTF +X, the asset's left: in engine
	// terms forward turns to -Y, a yaw of -90.
	const FQuat Turn = GltfAxes::RotationToEngine(0.0, std::sin(UE_DOUBLE_PI / 4), 0.0, std::cos(UE_DOUBLE_PI / 4));
	TestEqual(TEXT("quarter turn"), Turn.RotateVector(FVector(1, 0, 0)), FVector(0, -1, 0), 1e-12);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfNodeTransformTest, "NorvakHeadless.GltfAxes.NodeTransformsMovePointsLikeTheirMatrices",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfNodeTransformTest::RunTest(const FString&)
{
	for (int32 CaseIndex = 0; CaseIndex < int32(UE_ARRAY_COUNT(Cases)); ++CaseIndex)
	{
		const FGltfTrs& Trs = Cases[CaseIndex];
		const std::vector<double> Matrix = ToMatrix(Trs);

		// The same placement given as TRS and as a matrix.
		tinygltf::Node AsTrs;
		AsTrs.translation.assign(Trs.T, Trs.T + 3);
		const double Length = std::sqrt(Trs.Axis[0] * Trs.Axis[0] + Trs.Axis[1] * Trs.Axis[1] + Trs.Axis[2] * Trs.Axis[2]);
		const double Half = Trs.Degrees * UE_DOUBLE_PI / 360.0;
		AsTrs.rotation = {Trs.Axis[0] / Length * std::sin(Half), Trs.Axis[1] / Length * std::sin(Half), Trs.Axis[2] / Length * std::sin(Half), std::cos(Half)};
		AsTrs.scale.assign(Trs.S, Trs.S + 3);
		tinygltf::Node AsMatrix;
		AsMatrix.matrix = Matrix;

		for (const tinygltf::Node* Node : {&AsTrs, &AsMatrix})
		{
			const FString What = FString::Printf(TEXT("case %d as %s"), CaseIndex, Node == &AsTrs ? TEXT("TRS") : TEXT("matrix"));
			FTransform Engine;
			if (!TestTrue(What + TEXT(" decomposes"), ReadNodeTransform(*Node, Engine)))
			{
				continue;
			}
			for (const double* Probe : Probes)
			{
				const FVector Expected = Apply(Matrix, Probe);
				const FVector Actual = Engine.TransformPosition(GltfAxes::PositionToEngine(Probe[0], Probe[1], Probe[2]));
				TestEqual(What + TEXT(" moves the probe"), Actual, Expected, 1e-9);
			}

			// Written back as TRS and read again, it still moves points the same way.
			tinygltf::Node Written;
			WriteNodeTransform(Engine, Written);
			FTransform Again;
			TestTrue(What + TEXT(" reads back"), ReadNodeTransform(Written, Again));
			for (const double* Probe : Probes)
			{
				TestEqual(What + TEXT(" round trip"), Again.TransformPosition(GltfAxes::PositionToEngine(Probe[0], Probe[1], Probe[2])), Apply(Matrix, Probe), 1e-9);
			}
		}
	}

	// Shear cannot be a relative transform: it is refused, not approximated.
	tinygltf::Node Sheared;
	Sheared.matrix = {1, 0, 0, 0, 0.5, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	FTransform Ignored;
	TestFalse(TEXT("a sheared matrix is refused"), ReadNodeTransform(Sheared, Ignored));
	tinygltf::Node Flat;
	Flat.matrix = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	TestFalse(TEXT("a matrix with a zero axis is refused"), ReadNodeTransform(Flat, Ignored));
	return true;
}
