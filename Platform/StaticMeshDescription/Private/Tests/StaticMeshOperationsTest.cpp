/*
 * Checks two promises of ApplyTransform on random meshes. The first test moves a small mesh by
 * several matrices and compares each corner's normal, tangent and sign with the old frame carried
 * through the same matrix. The second transforms two copies of one large mesh under different
 * worker caps and compares the raw attribute arrays. The cap travels through an environment
 * variable, which the whole process shares, so it is set just before each call and removed
 * afterwards.
 */
#include "Misc/AutomationTest.h"
#include "MeshDescription.h"
#include "StaticMeshAttributes.h"
#include "StaticMeshOperations.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace
{
	// Corners only, no triangles: enough for the per-element rules, cheap at any size.
	FMeshDescription MakeCorners(int32 Num, uint32 Seed)
	{
		FMeshDescription Mesh;
		FStaticMeshAttributes Attributes(Mesh);
		// Must precede the getters below, which look up the attributes that this call adds.
		Attributes.Register();
		Mesh.ReserveNewVertices(Num);
		Mesh.ReserveNewVertexInstances(Num);
		std::mt19937 Random(Seed);
		std::uniform_real_distribution<float> Unit(-1.f, 1.f);
		for (int32 Index = 0; Index < Num; ++Index)
		{
			// One vertex per corner, so the position pass and the corner pass both get Num
			// elements to split.
			const FVertexID Vertex = Mesh.CreateVertex();
			Attributes.GetVertexPositions()[Vertex] = FVector3f(Unit(Random), Unit(Random), Unit(Random)) * 100.f;
			const FVertexInstanceID Instance = Mesh.CreateVertexInstance(Vertex);
			const FVector3f Normal = FVector3f(Unit(Random), Unit(Random), Unit(Random)).GetSafeNormal();
			// The cross product makes the tangent perpendicular to the normal, so the frame is
			// orthogonal before any transform.
			FVector3f Tangent = Normal ^ FVector3f(Unit(Random), Unit(Random), Unit(Random));
			Attributes.GetVertexInstanceNormals()[Instance] = Normal;
			Attributes.GetVertexInstanceTangents()[Instance] = Tangent.GetSafeNormal();
			// Alternating signs cover both handednesses: corner 0 gets -1, corner 1 gets +1.
			Attributes.GetVertexInstanceBinormalSigns()[Instance] = (Index % 2) ? 1.f : -1.f;
		}
		return Mesh;
	}

	// ApplyTransform reads the variable on each call, so a new cap holds from the next call on;
	// null removes it.
	void SetWorkerCap(const char* Value)
	{
		if (Value)
		{
			setenv("NORVAK_APPLY_TRANSFORM_THREADS", Value, 1);
		}
		else
		{
			unsetenv("NORVAK_APPLY_TRANSFORM_THREADS");
		}
	}

	// Stricter than comparing floats: 0.0 and -0.0 count as different. The length test comes first
	// so memcmp cannot run past the shorter array.
	template<typename T>
	bool SameBytes(TArrayView<const T> A, TArrayView<const T> B)
	{
		return A.Num() == B.Num() && std::memcmp(A.GetData(), B.GetData(), sizeof(T) * A.Num()) == 0;
	}
}

// The bitangent a corner implies (sign times normal cross tangent) must follow the matrix like
// any tangent-space vector; a missed sign flip under a mirror points it backwards.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FApplyTransformTangentFrameTest, "Platform.StaticMeshDescription.ApplyTransformKeepsTangentFrames", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FApplyTransformTangentFrameTest::RunTest(const FString& Parameters)
{
	// The scale products are 6, -1 and -1.5, so the first keeps handedness and the other two
	// mirror. All scales are non-uniform, which makes the normal matrix differ from the position
	// matrix.
	const FTransform Transforms[] = {
		FTransform(FRotator(10, 20, 30), FVector(1, 2, 3), FVector(1, 2, 3)),
		FTransform(FRotator(-40, 75, 5), FVector(0, 0, 0), FVector(-1, 0.5, 2)),
		FTransform(FRotator(0, 0, 90), FVector(0, 0, 0), FVector(-2, -3, -0.25)),
	};
	for (const FTransform& Transform : Transforms)
	{
		const FMatrix Matrix = Transform.ToMatrixWithScale();
		const FMeshDescription Before = MakeCorners(64, 7);
		FMeshDescription After = Before;
		FStaticMeshOperations::ApplyTransform(After, Matrix, true);

		FStaticMeshConstAttributes Old(Before);
		FStaticMeshConstAttributes New(After);
		int32 NumBad = 0;
		// After began as a copy of Before, so one ID names the same corner in both.
		for (const FVertexInstanceID Instance : After.VertexInstances().GetElementIDs())
		{
			const FVector OldNormal(Old.GetVertexInstanceNormals()[Instance]);
			const FVector OldTangent(Old.GetVertexInstanceTangents()[Instance]);
			const FVector OldBitangent = (OldNormal ^ OldTangent) * Old.GetVertexInstanceBinormalSigns()[Instance];
			const FVector MovedBitangent(Matrix.TransformVector(OldBitangent));
			const FVector MovedTangent(Matrix.TransformVector(OldTangent));
			const FVector Normal(New.GetVertexInstanceNormals()[Instance]);
			const FVector Tangent(New.GetVertexInstanceTangents()[Instance]);
			const FVector Bitangent = (Normal ^ Tangent) * New.GetVertexInstanceBinormalSigns()[Instance];
			// The normal should stay perpendicular to the moved tangent, so re-orthogonalising
			// barely turns the tangent and 0.999 (under 3 degrees) is enough slack. The bitangent
			// is tested for its side only, because a non-uniform scale can skew the moved one away
			// from a right angle.
			const bool bGood = (Bitangent | MovedBitangent) > 0.0 && (Tangent | MovedTangent.GetSafeNormal()) > 0.999
				&& FMath::Abs(Normal | MovedTangent.GetSafeNormal()) < 1e-4;
			NumBad += bGood ? 0 : 1;
		}
		TestEqual(TEXT("corners whose frame does not follow the matrix"), NumBad, 0);
	}
	return true;
}

// Spreading the work over threads must not change a single bit.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FApplyTransformThreadingTest, "Platform.StaticMeshDescription.ApplyTransformIsBitIdenticalAcrossThreads", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FApplyTransformThreadingTest::RunTest(const FString& Parameters)
{
	// The scale product is -2.25, a mirror, so the sign flips are part of the comparison too.
	const FMatrix Matrix = FTransform(FRotator(12, -34, 56), FVector(7, 8, 9), FVector(-1.5, 2, 0.75)).ToMatrixWithScale();
	// Several workers' worth of elements.
	FMeshDescription Single = MakeCorners(300000, 11);
	FMeshDescription Threaded = Single;
	SetWorkerCap("1");
	FStaticMeshOperations::ApplyTransform(Single, Matrix, true);
	// At 16384 elements per worker, 300000 would allow 18 workers; the cap lowers that to 5, with
	// chunks of 60000. It cannot raise the count above the machine's cores.
	SetWorkerCap("5");
	FStaticMeshOperations::ApplyTransform(Threaded, Matrix, true);
	SetWorkerCap(nullptr);

	const FMeshDescription& ConstSingle = Single;
	const FMeshDescription& ConstThreaded = Threaded;
	FStaticMeshConstAttributes A(ConstSingle);
	FStaticMeshConstAttributes B(ConstThreaded);
	TestTrue(TEXT("positions"), SameBytes(A.GetVertexPositions().GetRawArray(), B.GetVertexPositions().GetRawArray()));
	TestTrue(TEXT("normals"), SameBytes(A.GetVertexInstanceNormals().GetRawArray(), B.GetVertexInstanceNormals().GetRawArray()));
	TestTrue(TEXT("tangents"), SameBytes(A.GetVertexInstanceTangents().GetRawArray(), B.GetVertexInstanceTangents().GetRawArray()));
	TestTrue(TEXT("signs"), SameBytes(A.GetVertexInstanceBinormalSigns().GetRawArray(), B.GetVertexInstanceBinormalSigns().GetRawArray()));
	return true;
}
