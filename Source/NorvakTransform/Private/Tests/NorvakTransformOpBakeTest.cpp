/*
 * Bakes transforms into small generated meshes and reads the mesh descriptions back to see what
 * became of positions, normals, tangents, winding and binormal signs. Fixed cases with
 * hand-computed results come first, then further LODs and the hi-res source, the rebuild, and the
 * inputs that must be refused. A seeded random run closes the set, with the engine's own matrix as
 * the reference. The geometry tests share one options helper and one invariant checker, while the
 * refusal test uses default options so that sockets and collision are at stake too.
 */
#include "Misc/AutomationTest.h"
#include "NorvakTestMeshes.h"
#include "NorvakTransformLog.h"
#include "NorvakTransformOp.h"
#include "CoreGlobals.h"
#include "Misc/FeedbackContext.h"
#include "Misc/SlowTask.h"

#include <cmath>
#include <random>

namespace
{
	// Float, as the engine's vector comparisons take it.
	constexpr float Tolerance = 0.01f;

	// Switches off the rebuild and both extras, so a failure points at the geometry step alone.
	// The rebuild test starts from this and turns bRebuildMesh back on.
	FNorvakTransformOptions GeometryOnly()
	{
		FNorvakTransformOptions Options;
		Options.bRebuildMesh = false;
		Options.bBakeSimpleCollision = false;
		Options.bBakeSockets = false;
		return Options;
	}

	// Mesh descriptions store single precision while transforms and expected values are double;
	// widening here keeps the comparisons in one type.
	FVector ToDouble(const FVector3f& V)
	{
		return FVector(V.X, V.Y, V.Z);
	}

	// What every bake must keep true, whatever the transform: counts, unit normals lying
	// perpendicular to their triangle, front faces on the normals' side, and binormal signs
	// that follow the handedness of the matrix.
	void TestGeometryInvariants(FAutomationTestBase& Test, const FString& Label, const FMeshDescription& Mesh, int32 NumVertices, int32 NumTriangles, bool bMirror)
	{
		FStaticMeshConstAttributes Attributes(Mesh);
		TVertexAttributesConstRef<FVector3f> Positions = Attributes.GetVertexPositions();
		TVertexInstanceAttributesConstRef<FVector3f> Normals = Attributes.GetVertexInstanceNormals();
		TVertexInstanceAttributesConstRef<FVector3f> Tangents = Attributes.GetVertexInstanceTangents();
		TVertexInstanceAttributesConstRef<float> Signs = Attributes.GetVertexInstanceBinormalSigns();
		Test.TestEqual(Label + TEXT(": vertex count"), Mesh.Vertices().Num(), NumVertices);
		Test.TestEqual(Label + TEXT(": triangle count"), Mesh.Triangles().Num(), NumTriangles);
		// Three corners per triangle means that no corner is shared between triangles. A bake that
		// welded or split corners would change this count even if vertices and triangles stayed
		// the same.
		Test.TestEqual(Label + TEXT(": vertex instance count"), Mesh.VertexInstances().Num(), NumTriangles * 3);

		// Counts corners, not triangles, and reports once per mesh. A single systematic error in
		// the random test would otherwise produce up to 180 messages per trial.
		int32 NumBad = 0;
		for (const FTriangleID Triangle : Mesh.Triangles().GetElementIDs())
		{
			const auto Corners = Mesh.GetTriangleVertices(Triangle);
			// Derived from the mesh as it is after the bake, so it depends on the current winding.
			// If a mirror left the winding alone, this vector would point away from the stored
			// normal and the dot product below would turn negative.
			const FVector3f Geometric = NorvakTestMeshes::GeometricNormal(Mesh, Triangle);
			for (const FVertexInstanceID Instance : Mesh.GetTriangleVertexInstances(Triangle))
			{
				const FVector3f Normal = Normals[Instance];
				bool bGood = FMath::Abs(Normal.Size() - 1.f) < 1e-4f && (Normal | Geometric) > 0.f;
				// The modulo closes the loop, giving edges 0-1, 1-2 and 2-0. Demanding a right
				// angle to all three is valid for flat shading only; a smooth-shaded mesh would
				// fail here with correct normals.
				for (int32 Edge = 0; Edge < 3; ++Edge)
				{
					// With both vectors at unit length the dot product is the cosine of the angle,
					// so 1e-3 allows about 0.06 degrees whatever the size of the triangle.
					const FVector3f Along = (Positions[Corners[(Edge + 1) % 3]] - Positions[Corners[Edge]]).GetSafeNormal();
					bGood = bGood && FMath::Abs(Normal | Along) < 1e-3f;
				}
				// A non-uniform scale can tilt a tangent against its normal, so the bake has to
				// restore both the right angle and the unit length.
				bGood = bGood && FMath::Abs(Tangents[Instance] | Normal) < 1e-3f && FMath::Abs(Tangents[Instance].Size() - 1.f) < 1e-4f;
				// The expected sign is absolute and not relative to the source, so the meshes
				// handed in must start with +1 on all corners.
				bGood = bGood && Signs[Instance] == (bMirror ? -1.f : 1.f);
				NumBad += bGood ? 0 : 1;
			}
		}
		Test.TestEqual(Label + TEXT(": corners breaking a normal, tangent or sign rule"), NumBad, 0);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeGeometryTest, "NorvakTransform.Bake.Geometry", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeGeometryTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Label;
		FTransform Transform;
		// Where vertex 1, which starts at (100,0,0), must end up.
		FVector ExpectedVertex1;
	};
	// A transform scales first, then rotates, then translates. For yaw 45 with scale (1,2,3) the
	// vertex stays at (100,0,0) after scaling, because only X is non-zero, and the turn spreads it
	// to 100 * 0.7071 = 70.7107 on both X and Y. The pure translation gives 100 - 50 = 50 and 0 -
	// 25 = -25.
	const FCase Cases[] = {
		{ TEXT("uniform scale 10"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(10, 10, 10)), FVector(1000, 0, 0) },
		{ TEXT("yaw 90"), FTransform(FRotator(0, 90, 0), FVector(0, 0, 0)), FVector(0, 100, 0) },
		// An odd number of negative axes must reverse the winding, or every face turns inside out.
		{ TEXT("mirror X"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(-1, 1, 1)), FVector(-100, 0, 0) },
		// Non-uniform scale under rotation: normals need the inverse transpose, not the matrix.
		{ TEXT("yaw 45, scale (1,2,3)"), FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(1, 2, 3)), FVector(70.7107, 70.7107, 0) },
		{ TEXT("pure translation"), FTransform(FVector(-50, -25, 0)), FVector(50, -25, 0) },
	};

	for (const FCase& Case : Cases)
	{
		// The bake edits the mesh in place, so each case starts from a fresh one; otherwise the
		// transforms would pile up.
		UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Geometry"));
		FNorvakTransformStats Stats;
		const bool bBaked = FNorvakTransformOp::BakeIntoMesh(Mesh, Case.Transform, GeometryOnly(), Stats);
		const FString Label = Case.Label;
		TestTrue(Label + TEXT(": baked"), bBaked);
		TestEqual(Label + TEXT(": LODs baked"), Stats.NumLODsBaked, 1);
		const FMeshDescription& Baked = *Mesh->GetMeshDescription(0);
		TestNearlyEqual(Label + TEXT(": vertex (100,0,0)"), ToDouble(Baked.GetVertexPositions()[FVertexID(1)]), Case.ExpectedVertex1, Tolerance);
		// The determinant is the product of the scales: -1 for the mirror case and 6 for (1,2,3),
		// so only an odd number of negative axes asks for flipped signs.
		TestGeometryInvariants(*this, Label, Baked, 4, 3, Case.Transform.GetDeterminant() < 0.0);
	}

	// Rotating normals: the flat triangle keeps +Z, the tilted one turns by exactly 90 degrees.
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Yaw90"));
	FNorvakTransformStats Stats;
	FNorvakTransformOp::BakeIntoMesh(Mesh, FTransform(FRotator(0, 90, 0), FVector(0, 0, 0)), GeometryOnly(), Stats);
	FStaticMeshConstAttributes Attributes(*Mesh->GetMeshDescription(0));
	TestNearlyEqual(TEXT("flat triangle normal"), ToDouble(Attributes.GetVertexInstanceNormals()[FVertexInstanceID(0)]), FVector(0, 0, 1), Tolerance);
	// With three corners per triangle, corner 6 is the first of the third triangle. Yaw 90 sends
	// (x, y) to (-y, x), so the direction (1250, 2500, 5000) from before the bake becomes (-2500,
	// 1250, 5000). The tolerance is tighter than for positions because the vectors have length
	// one.
	TestNearlyEqual(TEXT("tilted triangle normal"), ToDouble(Attributes.GetVertexInstanceNormals()[FVertexInstanceID(6)]), FVector(-2500, 1250, 5000).GetSafeNormal(), 1e-4f);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeSourcesTest, "NorvakTransform.Bake.EveryLODAndHiRes", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeSourcesTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_ThreeLODs"), 3, true);
	FNorvakTransformStats Stats;
	const FTransform Scale10(FQuat::Identity, FVector(0, 0, 0), FVector(10, 10, 10));
	TestTrue(TEXT("baked"), FNorvakTransformOp::BakeIntoMesh(Mesh, Scale10, GeometryOnly(), Stats));
	TestEqual(TEXT("LODs baked"), Stats.NumLODsBaked, 3);
	TestTrue(TEXT("hi-res baked"), Stats.bHiResBaked);
	// Each LOD holds its own geometry, so a bake that stopped after LOD 0 would pass the other
	// geometry tests and fail here.
	for (int32 LodIndex = 0; LodIndex < 3; ++LodIndex)
	{
		TestNearlyEqual(FString::Printf(TEXT("LOD %d vertex"), LodIndex), ToDouble(Mesh->GetMeshDescription(LodIndex)->GetVertexPositions()[FVertexID(1)]), FVector(1000, 0, 0), Tolerance);
	}
	TestNearlyEqual(TEXT("hi-res vertex"), ToDouble(Mesh->GetHiResMeshDescription()->GetVertexPositions()[FVertexID(1)]), FVector(1000, 0, 0), Tolerance);
	TestTrue(TEXT("package dirtied by the commits"), Mesh->GetPackage()->IsDirty());
	// Without a rebuild nothing is built: a mesh that never had render data still has none.
	TestNull(TEXT("no build without bRebuildMesh"), Mesh->GetRenderData());
	return true;
}

// The order of build, notification and progress dialog is watched by a mesh subclass in the
// stand-in's integration tests; here only what any mesh shows.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeRebuildTest, "NorvakTransform.Bake.RebuildFollowsTheGeometry", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeRebuildTest::RunTest(const FString& Parameters)
{
	const FTransform Scale10(FQuat::Identity, FVector(0, 0, 0), FVector(10, 10, 10));
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Rebuilt"));
	FNorvakTransformOptions Options = GeometryOnly();
	Options.bRebuildMesh = true;
	FNorvakTransformStats Stats;
	TestTrue(TEXT("baked"), FNorvakTransformOp::BakeIntoMesh(Mesh, Scale10, Options, Stats));
	TestNotNull(TEXT("built"), Mesh->GetRenderData());
	// The bounds are stored with the mesh and not recomputed from the description on request. A
	// build that ran before the new geometry was committed would still give (100, 50, 25) instead
	// of ten times that.
	TestNearlyEqual(TEXT("render bounds follow the geometry"), Mesh->GetBoundingBox().Max, FVector(1000, 500, 250), Tolerance);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeRefusalTest, "NorvakTransform.Bake.RefusesAndLeavesMeshUntouched", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeRefusalTest::RunTest(const FString& Parameters)
{
	FNorvakTransformStats NullStats;
	{
		// The inner block ends this capture before the cases below open their own. The identity
		// transform is valid, which leaves the null mesh as the sole reason to refuse.
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		TestFalse(TEXT("null mesh"), FNorvakTransformOp::BakeIntoMesh(nullptr, FTransform::Identity, GeometryOnly(), NullStats));
		TestEqual(TEXT("null mesh logs nothing"), Log.Lines.Num(), 0);
	}

	const double NaN = std::nan("");
	const double Infinity = HUGE_VAL;
	struct FCase
	{
		const TCHAR* Label;
		FTransform Transform;
		// The complete warning. The numbers printed are the scale, even when rotation or
		// translation is at fault, which is why those rows show 1.000 three times. A NaN scale is
		// reported as zero scale and an infinite one as non-finite, and -1e-8 is rounded to -0.000
		// by the three decimals.
		const TCHAR* Expected;
	};
	// Each refusal must leave geometry, sockets and collision exactly as they were.
	const FCase Cases[] = {
		{ TEXT("zero Y scale"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(1, 0, 1)), TEXT("SM_Refused: zero scale (X=1.000 Y=0.000 Z=1.000) -- bake cancelled") },
		{ TEXT("scale at the threshold"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(1, 1, -1e-8)), TEXT("SM_Refused: zero scale (X=1.000 Y=1.000 Z=-0.000) -- bake cancelled") },
		{ TEXT("not-a-number scale"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(1, NaN, 1)), TEXT("SM_Refused: zero scale (X=1.000 Y=nan Z=1.000) -- bake cancelled") },
		{ TEXT("infinite scale"), FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(Infinity, 1, 1)), TEXT("SM_Refused: non-finite transform (X=inf Y=1.000 Z=1.000) -- bake cancelled") },
		{ TEXT("not-a-number rotation"), FTransform(FQuat(NaN, 0, 0, 1), FVector(0, 0, 0)), TEXT("SM_Refused: non-finite transform (X=1.000 Y=1.000 Z=1.000) -- bake cancelled") },
		{ TEXT("infinite translation"), FTransform(FVector(0, -Infinity, 0)), TEXT("SM_Refused: non-finite transform (X=1.000 Y=1.000 Z=1.000) -- bake cancelled") },
	};
	// Expected messages have to be announced before they are logged. The count comes from the
	// table, so a new row needs no change here.
	AddExpectedError(TEXT("bake cancelled"), EAutomationExpectedErrorFlags::Contains, static_cast<int32>(UE_ARRAY_COUNT(Cases)));
	// Two, one for each pass of the empty-mesh loop at the end.
	AddExpectedError(TEXT("no source geometry"), EAutomationExpectedErrorFlags::Contains, 2);
	for (const FCase& Case : Cases)
	{
		UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Refused"));
		// Socket and box give the default options something to change, so a bake that handled the
		// extras before validating the transform could be noticed.
		UStaticMeshSocket* Socket = NorvakTestMeshes::AddSocket(Mesh, TEXT("Tip"), FVector(100, 0, 0));
		NorvakTestMeshes::GetOrCreateBodySetup(Mesh)->AggGeom.BoxElems.Add(FKBoxElem(10, 20, 30));
		// Setting up the mesh may have dirtied the package; clearing the flag here ties the later
		// check to the bake alone.
		Mesh->GetPackage()->SetDirtyFlag(false);
		FNorvakTransformStats Stats;
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		const FString Label = Case.Label;
		// Default options on purpose: with GeometryOnly() the socket would stay put because its
		// step is switched off, and the check would prove nothing.
		TestFalse(Label + TEXT(": refused"), FNorvakTransformOp::BakeIntoMesh(Mesh, Case.Transform, FNorvakTransformOptions(), Stats));
		TestEqual(Label + TEXT(": warning"), Log.Count(Case.Expected), 1);
		TestFalse(Label + TEXT(": mesh not modified"), Mesh->GetPackage()->IsDirty());
		TestEqual(Label + TEXT(": vertex"), ToDouble(Mesh->GetMeshDescription(0)->GetVertexPositions()[FVertexID(1)]), FVector(100, 0, 0));
		TestEqual(Label + TEXT(": socket"), Socket->RelativeLocation, FVector(100, 0, 0));
		TestEqual(Label + TEXT(": sockets counted"), Stats.NumSocketsBaked, 0);
	}

	// No source geometry anywhere: neither LODs nor hi-res, and a LOD slot without geometry.
	for (const int32 NumEmptyLODs : { 0, 1 })
	{
		// The count goes into the package name so that the two passes do not create their object
		// in the same package.
		UPackage* Package = CreatePackage(*FString::Printf(TEXT("/Temp/NorvakTests/SM_Empty%d"), NumEmptyLODs));
		UStaticMesh* Mesh = NewObject<UStaticMesh>(Package, TEXT("SM_Empty"), RF_NoFlags);
		Mesh->SetNumSourceModels(NumEmptyLODs);
		UStaticMeshSocket* Socket = NorvakTestMeshes::AddSocket(Mesh, TEXT("Tip"), FVector(100, 0, 0));
		FKBoxElem Box(10, 20, 30);
		// Off the origin, so scaling by 2 would visibly move it to (200,0,0). A centred box would
		// stay at zero even if it had been baked.
		Box.Center = FVector(100, 0, 0);
		NorvakTestMeshes::GetOrCreateBodySetup(Mesh)->AggGeom.BoxElems.Add(Box);
		FNorvakTransformStats Stats;
		NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
		// A valid transform, so the lack of geometry is the only ground for refusal.
		TestFalse(TEXT("no geometry: refused"), FNorvakTransformOp::BakeIntoMesh(Mesh, FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(2, 2, 2)), FNorvakTransformOptions(), Stats));
		TestEqual(TEXT("no geometry: warning"), Log.Count(TEXT("SM_Empty: no source geometry to bake (neither LOD nor HiRes) -- left untouched")), 1);
		TestEqual(TEXT("no geometry: socket"), Socket->RelativeLocation, FVector(100, 0, 0));
		TestEqual(TEXT("no geometry: box"), Mesh->GetBodySetup()->AggGeom.BoxElems[0].Center, FVector(100, 0, 0));
		TestEqual(TEXT("no geometry: sockets counted"), Stats.NumSocketsBaked, 0);
		TestEqual(TEXT("no geometry: elements counted"), Stats.NumCollisionElementsBaked, 0);
	}
	return true;
}

// Random flat-shaded meshes under random rotations, mirrors and non-uniform scales: positions
// must be the matrix applied, and the normals, winding and signs must stay consistent.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakePropertyTest, "NorvakTransform.Bake.RandomTransformsKeepGeometryConsistent", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakePropertyTest::RunTest(const FString& Parameters)
{
	// The fixed seed repeats the same run on a given toolchain. The distributions and the
	// evaluation order of constructor arguments are left to the implementation, so another
	// compiler may draw other meshes.
	std::mt19937 Random(20261218u);
	std::uniform_real_distribution<double> Coordinate(-100.0, 100.0);
	std::uniform_real_distribution<double> Unit(-1.0, 1.0);
	// Starts at 0.2 to stay clear of the zero-scale refusal; the sign is drawn separately with
	// Coin.
	std::uniform_real_distribution<double> Magnitude(0.2, 5.0);
	std::uniform_int_distribution<int32> Coin(0, 1);

	constexpr int32 NumVertices = 40;
	constexpr int32 NumTriangles = 60;
	TArray<FVector3f> Positions;
	for (int32 Index = 0; Index < NumVertices; ++Index)
	{
		Positions.Add(FVector3f(static_cast<float>(Coordinate(Random)), static_cast<float>(Coordinate(Random)), static_cast<float>(Coordinate(Random))));
	}
	// Thin slivers would make the perpendicularity check measure float noise, so keep to
	// triangles with a fair area.
	std::uniform_int_distribution<int32> PickVertex(0, NumVertices - 1);
	TArray<int32> Triangles;
	// Draws until 60 triangles, that is 180 indices, have been accepted. Repeated triangles are
	// allowed, and a vertex may end up in none, yet the checks still expect all 40 vertices after
	// the bake.
	while (Triangles.Num() < NumTriangles * 3)
	{
		const int32 A = PickVertex(Random);
		const int32 B = PickVertex(Random);
		const int32 C = PickVertex(Random);
		// The cross product is twice the area, so this keeps triangles of more than 1000 square
		// units.
		if (A != B && B != C && A != C && ((Positions[B] - Positions[A]) ^ (Positions[C] - Positions[A])).Size() > 2000.f)
		{
			Triangles.Append({ A, B, C });
		}
	}

	for (int32 Trial = 0; Trial < 40; ++Trial)
	{
		FQuat Rotation(Unit(Random), Unit(Random), Unit(Random), Unit(Random));
		// Four random numbers are not a rotation until they have unit length; without this step
		// the matrix would carry an extra distortion.
		Rotation.Normalize();
		const FVector Scale(Magnitude(Random) * (Coin(Random) ? -1 : 1), Magnitude(Random) * (Coin(Random) ? -1 : 1), Magnitude(Random) * (Coin(Random) ? -1 : 1));
		const FTransform Transform(Rotation, FVector(Coordinate(Random), Coordinate(Random), Coordinate(Random)), Scale);
		// The reference result, computed by the engine independently of the bake.
		const FMatrix Matrix = Transform.ToMatrixWithScale();

		// Created without LODs so that the random geometry is the only source. The order matters:
		// the slot must exist before its description is created, and the filled description must
		// be committed before the bake.
		UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Random"), 0);
		Mesh->AddSourceModel();
		NorvakTestMeshes::BuildFlatShadedMesh(*Mesh->CreateMeshDescription(0), Positions, Triangles);
		Mesh->CommitMeshDescription(0);

		FNorvakTransformStats Stats;
		const FString Label = FString::Printf(TEXT("trial %d"), Trial);
		TestTrue(Label + TEXT(": baked"), FNorvakTransformOp::BakeIntoMesh(Mesh, Transform, GeometryOnly(), Stats));
		const FMeshDescription& Baked = *Mesh->GetMeshDescription(0);
		int32 NumMisplaced = 0;
		for (int32 Index = 0; Index < NumVertices; ++Index)
		{
			const FVector Expected(Matrix.TransformPosition(ToDouble(Positions[Index])));
			// Components can reach about 966, from a scaled length of up to 866 plus a shift of
			// 100. Single-precision steps are about 6e-5 there, so 1e-3 absorbs rounding but not a
			// wrong transform. The index doubles as the vertex ID, so the bake must keep IDs
			// stable.
			NumMisplaced += ToDouble(Baked.GetVertexPositions()[FVertexID(Index)]).Equals(Expected, 1e-3) ? 0 : 1;
		}
		TestEqual(Label + TEXT(": vertices not at the matrix applied"), NumMisplaced, 0);
		// One or three negative axes make the determinant negative and two make it positive, so
		// the random signs exercise both windings.
		TestGeometryInvariants(*this, Label, Baked, NumVertices, NumTriangles, Matrix.RotDeterminant() < 0.0);
	}
	return true;
}
