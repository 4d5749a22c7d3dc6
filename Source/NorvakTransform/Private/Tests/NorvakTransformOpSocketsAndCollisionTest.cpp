/*
 * Checks what a bake does to the parts of a mesh that lie outside its geometry: sockets and simple
 * collision shapes. The tests attach such parts to a generated mesh, bake with the rebuild
 * switched off, and compare the changed parts, the counters and the approximation flags with
 * worked values. The dividing line throughout is whether a shape can represent the scaled result
 * exactly; where it cannot, the bake must still act, raise the flag and log a warning. Log
 * captures are opened before the bakes they watch.
 */
#include "Misc/AutomationTest.h"
#include "NorvakTestMeshes.h"
#include "NorvakTransformLog.h"
#include "NorvakTransformOp.h"

namespace
{
	// Float, as the engine's vector comparisons take it.
	constexpr float Tolerance = 0.01f;

	// Sets all three switches explicitly, so the tests do not depend on the defaults. Without a
	// rebuild, a refreshed physics state can come from the bake alone.
	FNorvakTransformOptions ExtrasWithoutRebuild()
	{
		FNorvakTransformOptions Options;
		Options.bRebuildMesh = false;
		Options.bBakeSimpleCollision = true;
		Options.bBakeSockets = true;
		return Options;
	}

	// No rotation or translation, so any change in a result can be put down to the scale.
	FTransform ScaleOnly(const FVector& Scale)
	{
		return FTransform(FQuat::Identity, FVector(0, 0, 0), Scale);
	}

	// Rotations compared by where they send the axes, so equal rotations in different
	// spellings (angle wrap, q and -q) compare equal.
	bool SameRotation(const FRotator& A, const FRotator& B)
	{
		// Two axes are enough: the third is their cross product, so rotations that agree on X and
		// Y agree on Z as well. Yaw 360 and yaw 0 therefore count as the same.
		const FQuat QA = A.Quaternion();
		const FQuat QB = B.Quaternion();
		return QA.RotateVector(FVector(1, 0, 0)).Equals(QB.RotateVector(FVector(1, 0, 0)), 1e-4)
			&& QA.RotateVector(FVector(0, 1, 0)).Equals(QB.RotateVector(FVector(0, 1, 0)), 1e-4);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeSocketsTest, "NorvakTransform.Bake.Sockets", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeSocketsTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Sockets"));
	UStaticMeshSocket* Socket = NorvakTestMeshes::AddSocket(Mesh, TEXT("Tip"), FVector(100, 0, 0));
	// A null entry in the list must be skipped, not counted.
	Mesh->Sockets.Add(nullptr);
	FNorvakTransformStats Stats;
	// The socket at (100,0,0) is first scaled to (200,0,0) and then turned by yaw 90 to (0,200,0).
	TestTrue(TEXT("baked"), FNorvakTransformOp::BakeIntoMesh(Mesh, FTransform(FRotator(0, 90, 0), FVector(0, 0, 0), FVector(2, 2, 2)), ExtrasWithoutRebuild(), Stats));
	TestEqual(TEXT("sockets baked"), Stats.NumSocketsBaked, 1);
	TestNearlyEqual(TEXT("location"), Socket->RelativeLocation, FVector(0, 200, 0), Tolerance);
	TestNearlyEqual(TEXT("scale"), Socket->RelativeScale, FVector(2, 2, 2), Tolerance);
	TestTrue(TEXT("rotation is yaw 90"), SameRotation(Socket->RelativeRotation, FRotator(0, 90, 0)));
	TestFalse(TEXT("uniform scale is exact"), Stats.bSocketsApproximate);

	// Under a non-uniform scale only a rotated socket is approximate, and it is still baked.
	UStaticMesh* Stretched = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_StretchedSockets"));
	NorvakTestMeshes::AddSocket(Stretched, TEXT("Straight"), FVector(100, 0, 0));
	// Stretching along axes that are not the socket's own shears it, and a location, rotation and
	// scale cannot hold a shear. At the origin its location stays zero, so only scale and rotation
	// can show the change.
	UStaticMeshSocket* Turned = NorvakTestMeshes::AddSocket(Stretched, TEXT("Turned"), FVector(0, 0, 0), FRotator(0, 45, 0));
	FNorvakTransformStats StretchedStats;
	// Opened after the first bake, so it records the stretched one and those that follow.
	NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
	AddExpectedError(TEXT("is rotated and the bake scale is non-uniform"), EAutomationExpectedErrorFlags::Contains, 1);
	FNorvakTransformOp::BakeIntoMesh(Stretched, ScaleOnly(FVector(1, 2, 3)), ExtrasWithoutRebuild(), StretchedStats);
	TestTrue(TEXT("rotated socket is approximate"), StretchedStats.bSocketsApproximate);
	// The approximate socket counts as baked: the flag qualifies a result and does not mean that
	// the socket was skipped.
	TestEqual(TEXT("both baked"), StretchedStats.NumSocketsBaked, 2);
	TestEqual(TEXT("warning names the socket"), Log.Count(TEXT("SM_StretchedSockets: socket 'Turned' is rotated and the bake scale is non-uniform -- result is approximate")), 1);
	TestTrue(TEXT("rotated socket was changed"), !Turned->RelativeScale.Equals(FVector(1, 1, 1), Tolerance));

	// A mesh of its own, because the flag covers a whole bake and the turned socket above would
	// hide what the straight one does.
	UStaticMesh* Plain = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_PlainSocket"));
	UStaticMeshSocket* PlainSocket = NorvakTestMeshes::AddSocket(Plain, TEXT("Straight"), FVector(100, 0, 0));
	FNorvakTransformStats PlainStats;
	FNorvakTransformOp::BakeIntoMesh(Plain, ScaleOnly(FVector(1, 2, 3)), ExtrasWithoutRebuild(), PlainStats);
	TestFalse(TEXT("unrotated socket is exact"), PlainStats.bSocketsApproximate);
	TestNearlyEqual(TEXT("unrotated socket scale"), PlainSocket->RelativeScale, FVector(1, 2, 3), Tolerance);

	// Under a mirror the socket must still place its points where the bake puts them.
	UStaticMesh* Mirrored = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_MirroredSocket"));
	UStaticMeshSocket* MirroredSocket = NorvakTestMeshes::AddSocket(Mirrored, TEXT("Tip"), FVector(100, 0, 0), FRotator(0, 30, 0));
	// Copied before the bake, which overwrites the socket in place; the old placement is needed
	// for the comparison afterwards.
	const FTransform SocketBefore(MirroredSocket->RelativeRotation.Quaternion(), MirroredSocket->RelativeLocation, MirroredSocket->RelativeScale);
	const FTransform Mirror(FRotator(0, 90, 0), FVector(0, 0, 0), FVector(-2, 2, 2));
	FNorvakTransformStats MirroredStats;
	FNorvakTransformOp::BakeIntoMesh(Mirrored, Mirror, ExtrasWithoutRebuild(), MirroredStats);
	const FTransform SocketAfter(MirroredSocket->RelativeRotation.Quaternion(), MirroredSocket->RelativeLocation, MirroredSocket->RelativeScale);
	// The origin and one point on each axis determine an affine map completely, so agreement on
	// these four means agreement everywhere.
	for (const FVector& Probe : { FVector(0, 0, 0), FVector(10, 0, 0), FVector(0, 10, 0), FVector(0, 0, 10) })
	{
		// Comparing mapped points leaves the bake free to choose how it splits a mirror between
		// rotation and negative scale. The origin, for example, goes to (100,0,0) by the old
		// socket, to (-200,0,0) by the scale and to (0,-200,0) by the turn, and the new socket
		// must send it there in one step.
		TestNearlyEqual(TEXT("mirrored socket maps points like the bake"), SocketAfter.TransformPosition(Probe), Mirror.TransformPosition(SocketBefore.TransformPosition(Probe)), Tolerance);
	}
	TestFalse(TEXT("a mirror with equal magnitudes is exact"), MirroredStats.bSocketsApproximate);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeUniformCollisionTest, "NorvakTransform.Bake.CollisionUnderUniformScale", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeUniformCollisionTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Collision"));
	UBodySetup* BodySetup = NorvakTestMeshes::GetOrCreateBodySetup(Mesh);
	FKBoxElem Box(10, 20, 30);
	// The centres are off the origin so that the tests see positions scale as well as sizes.
	Box.Center = FVector(100, 0, 0);
	BodySetup->AggGeom.BoxElems.Add(Box);
	FKSphereElem Sphere(5);
	Sphere.Center = FVector(0, 50, 0);
	BodySetup->AggGeom.SphereElems.Add(Sphere);
	FKConvexElem Hull;
	Hull.VertexData = { FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 50, 0) };
	// Filled in so that the check for dropped indices has something to observe.
	Hull.IndexData = { 0, 1, 2 };
	BodySetup->AggGeom.ConvexElems.Add(Hull);
	FKSphylElem Capsule(5, 20);
	Capsule.Center = FVector(0, 0, 40);
	BodySetup->AggGeom.SphylElems.Add(Capsule);
	// Has to be read before the bake. The GUID identifies the cooked physics data, so a different
	// value afterwards means that the old data is no longer used.
	const FGuid GuidBefore = BodySetup->BodySetupGuid;

	FNorvakTransformStats Stats;
	FNorvakTransformOp::BakeIntoMesh(Mesh, ScaleOnly(FVector(2, 2, 2)), ExtrasWithoutRebuild(), Stats);
	const FKAggregateGeom& Geom = BodySetup->AggGeom;
	// One box, one sphere, one hull and one capsule.
	TestEqual(TEXT("elements baked"), Stats.NumCollisionElementsBaked, 4);
	TestNearlyEqual(TEXT("box centre"), Geom.BoxElems[0].Center, FVector(200, 0, 0), Tolerance);
	TestNearlyEqual(TEXT("box X"), Geom.BoxElems[0].X, 20.0f, Tolerance);
	TestNearlyEqual(TEXT("sphere radius"), Geom.SphereElems[0].Radius, 10.0f, Tolerance);
	TestNearlyEqual(TEXT("hull vertex"), Geom.ConvexElems[0].VertexData[1], FVector(200, 0, 0), Tolerance);
	// Indices left in place would belong to the hull as it was before its vertices moved.
	TestEqual(TEXT("hull indices dropped for recooking"), Geom.ConvexElems[0].IndexData.Num(), 0);
	// The hull caches its bounds apart from the vertices, so they must be updated too: the largest
	// corner (100, 50, 0) doubles to (200, 100, 0).
	TestNearlyEqual(TEXT("hull box follows"), Geom.ConvexElems[0].ElemBox.Max, FVector(200, 100, 0), Tolerance);
	TestNearlyEqual(TEXT("capsule centre"), Geom.SphylElems[0].Center, FVector(0, 0, 80), Tolerance);
	TestNearlyEqual(TEXT("capsule radius"), Geom.SphylElems[0].Radius, 10.0f, Tolerance);
	// Length is the straight part without the caps. The whole capsule grows from 20 + 2 * 5 = 30
	// to 40 + 2 * 10 = 60, which is exactly double.
	TestNearlyEqual(TEXT("capsule length"), Geom.SphylElems[0].Length, 40.0f, Tolerance);
	TestFalse(TEXT("exact"), Stats.bCollisionApproximate);
	// No build follows, so the bake itself must refresh the physics representation.
	TestTrue(TEXT("cooked data dropped"), BodySetup->BodySetupGuid != GuidBefore);
	TestTrue(TEXT("physics meshes recreated"), BodySetup->bCreatedPhysicsMeshes);

	// A mirror with equal magnitudes is still uniform.
	UStaticMesh* Mirrored = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_MirroredCollision"));
	// Rotated on purpose: a rotated box is the kind that a non-uniform scale makes approximate, so
	// a check comparing signed scales, where -2 differs from 2, would raise the flag here.
	FKBoxElem TurnedBox(10, 10, 10);
	TurnedBox.Rotation = FRotator(0, 30, 0);
	NorvakTestMeshes::GetOrCreateBodySetup(Mirrored)->AggGeom.BoxElems.Add(TurnedBox);
	NorvakTestMeshes::GetOrCreateBodySetup(Mirrored)->AggGeom.SphereElems.Add(FKSphereElem(5));
	FNorvakTransformStats MirroredStats;
	NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
	FNorvakTransformOp::BakeIntoMesh(Mirrored, ScaleOnly(FVector(-2, 2, 2)), ExtrasWithoutRebuild(), MirroredStats);
	TestFalse(TEXT("mirror: exact"), MirroredStats.bCollisionApproximate);
	TestEqual(TEXT("mirror: no warning"), Log.Lines.Num(), 0);
	// The radius must take the magnitude of the scale; with the sign it would become -10.
	TestNearlyEqual(TEXT("mirror: sphere radius"), Mirrored->GetBodySetup()->AggGeom.SphereElems[0].Radius, 10.0f, Tolerance);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakBakeApproximateCollisionTest, "NorvakTransform.Bake.CollisionUnderNonUniformScale", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakBakeApproximateCollisionTest::RunTest(const FString& Parameters)
{
	UStaticMesh* Mesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Stretched"));
	UBodySetup* BodySetup = NorvakTestMeshes::GetOrCreateBodySetup(Mesh);
	BodySetup->AggGeom.SphereElems.Add(FKSphereElem(5));
	BodySetup->AggGeom.SphylElems.Add(FKSphylElem(5, 20));
	FNorvakTransformStats Stats;
	// Stays open until the end of the test, so later checks search lines from all the bakes. They
	// stay apart because each expected text begins with its mesh name.
	NorvakTestMeshes::FLogCapture Log(LogNorvakOp.GetCategoryName());
	// This bake, the flattened capsule's and the rotated box's below.
	AddExpectedError(TEXT("collision is approximate"), EAutomationExpectedErrorFlags::Contains, 3);
	FNorvakTransformOp::BakeIntoMesh(Mesh, ScaleOnly(FVector(1, 2, 3)), ExtrasWithoutRebuild(), Stats);
	TestTrue(TEXT("approximate"), Stats.bCollisionApproximate);
	// A sphere has one radius for three scales and takes the smallest: 5 * 1 = 5.
	TestNearlyEqual(TEXT("sphere keeps the smallest axis"), BodySetup->AggGeom.SphereElems[0].Radius, 5.0f, Tolerance);
	TestNearlyEqual(TEXT("capsule radius from the wider cross-section"), BodySetup->AggGeom.SphylElems[0].Radius, 10.0f, Tolerance);
	// The capsule stands along Z. Its radius takes the larger of the X and Y scales, 5 * 2 = 10.
	// The full height is (20 + 2 * 5) * 3 = 90, and taking off two caps of 10 leaves a length of
	// 70.
	TestNearlyEqual(TEXT("capsule length keeps the height"), BodySetup->AggGeom.SphylElems[0].Length, 70.0f, Tolerance);
	// Sphere and capsule are both approximate here, yet the mesh gets one warning and not one per
	// element.
	TestEqual(TEXT("warned once"), Log.Count(TEXT("SM_Stretched: non-uniform scale (X=1.000 Y=2.000 Z=3.000) -- sphere / capsule / rotated box collision is approximate")), 1);

	// A flattened capsule keeps the minimum sizes.
	UStaticMesh* Flat = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Flat"));
	NorvakTestMeshes::GetOrCreateBodySetup(Flat)->AggGeom.SphylElems.Add(FKSphylElem(5, 20));
	FNorvakTransformStats FlatStats;
	FNorvakTransformOp::BakeIntoMesh(Flat, ScaleOnly(FVector(1, 1, 0.01)), ExtrasWithoutRebuild(), FlatStats);
	// The height shrinks to 30 * 0.01 = 0.3. A radius of 5 no longer fits, so it is held to half
	// the height, 0.15. That leaves nothing for the straight part, which stops at 0.1 instead of
	// reaching zero.
	TestNearlyEqual(TEXT("flat capsule radius"), Flat->GetBodySetup()->AggGeom.SphylElems[0].Radius, 0.15f, 1e-4f);
	TestNearlyEqual(TEXT("flat capsule length"), Flat->GetBodySetup()->AggGeom.SphylElems[0].Length, 0.1f, 1e-4f);

	// Boxes: only the rotation the box had before the bake decides, a full turn is no rotation,
	// and each extent takes the scale of its own axis whatever the rotation.
	struct FBoxCase
	{
		const TCHAR* What;
		FRotator BoxRotation;
		// The bake may itself rotate, which must not count against a box that was straight before.
		FTransform Bake;
		bool bApproximate;
		FRotator ExpectedRotation;
	};
	// The third row separates the box's own rotation from that of the bake: scaling comes first
	// and meets a straight box, so the result is exact although the box ends up at yaw 45.
	const FBoxCase BoxCases[] = {
		{ TEXT("unrotated box"), FRotator(0, 0, 0), ScaleOnly(FVector(1, 2, 3)), false, FRotator(0, 0, 0) },
		{ TEXT("rotated box"), FRotator(0, 30, 0), ScaleOnly(FVector(1, 2, 3)), true, FRotator(0, 30, 0) },
		{ TEXT("unrotated box under a rotating bake"), FRotator(0, 0, 0), FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(1, 2, 3)), false, FRotator(0, 45, 0) },
		{ TEXT("box turned a full circle"), FRotator(0, 360, 0), ScaleOnly(FVector(1, 2, 3)), false, FRotator(0, 0, 0) },
	};
	for (const FBoxCase& Case : BoxCases)
	{
		UStaticMesh* BoxMesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Box"));
		FKBoxElem Box(10, 20, 30);
		Box.Rotation = Case.BoxRotation;
		NorvakTestMeshes::GetOrCreateBodySetup(BoxMesh)->AggGeom.BoxElems.Add(Box);
		FNorvakTransformStats BoxStats;
		FNorvakTransformOp::BakeIntoMesh(BoxMesh, Case.Bake, ExtrasWithoutRebuild(), BoxStats);
		const FKBoxElem& Baked = BoxMesh->GetBodySetup()->AggGeom.BoxElems[0];
		const FString What = Case.What;
		TestEqual(What + TEXT(": approximate"), BoxStats.bCollisionApproximate, Case.bApproximate);
		TestTrue(What + TEXT(": rotation"), SameRotation(Baked.Rotation, Case.ExpectedRotation));
		// The same for all rows: 10 * 1, 20 * 2 and 30 * 3.
		TestNearlyEqual(What + TEXT(": extents"), FVector(Baked.X, Baked.Y, Baked.Z), FVector(10, 40, 90), Tolerance);
	}

	// A hull's own transform is folded into its vertices; hulls are exact under any scale.
	UStaticMesh* HullMesh = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Hull"));
	FKConvexElem Hull;
	Hull.VertexData = { FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 50, 0) };
	Hull.SetTransform(FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)));
	NorvakTestMeshes::GetOrCreateBodySetup(HullMesh)->AggGeom.ConvexElems.Add(Hull);
	FNorvakTransformStats HullStats;
	FNorvakTransformOp::BakeIntoMesh(HullMesh, ScaleOnly(FVector(2, 1, 1)), ExtrasWithoutRebuild(), HullStats);
	const FKConvexElem& BakedHull = HullMesh->GetBodySetup()->AggGeom.ConvexElems[0];
	// The hull's own transform comes first: (100,0,0) turns to (0,100,0) and shifts to (10,100,0).
	// The bake then doubles X, giving (20,100,0).
	TestNearlyEqual(TEXT("hull vertex"), BakedHull.VertexData[1], FVector(20, 100, 0), Tolerance);
	// Once folded into the vertices the transform has to be reset, or it would be applied a second
	// time.
	TestTrue(TEXT("hull transform is identity"), BakedHull.GetTransform().Equals(FTransform::Identity, 1e-6));
	TestEqual(TEXT("hull counted"), HullStats.NumCollisionElementsBaked, 1);
	TestFalse(TEXT("hull exact"), HullStats.bCollisionApproximate);

	// Kinds the bake cannot transform stay put and are reported.
	UStaticMesh* Tapered = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_Tapered"));
	FKTaperedCapsuleElem TaperedCapsule;
	TaperedCapsule.Radius0 = 5;
	TaperedCapsule.Radius1 = 3;
	TaperedCapsule.Length = 20;
	TaperedCapsule.Center = FVector(100, 0, 0);
	NorvakTestMeshes::GetOrCreateBodySetup(Tapered)->AggGeom.TaperedCapsuleElems.Add(TaperedCapsule);
	FNorvakTransformStats TaperedStats;
	AddExpectedError(TEXT("were not transformed"), EAutomationExpectedErrorFlags::Contains, 1);
	// A uniform scale is exact for the kinds that can be baked, so the flag can come only from the
	// element left behind.
	FNorvakTransformOp::BakeIntoMesh(Tapered, ScaleOnly(FVector(2, 2, 2)), ExtrasWithoutRebuild(), TaperedStats);
	TestTrue(TEXT("untransformed kind flags the result"), TaperedStats.bCollisionApproximate);
	TestEqual(TEXT("untransformed kind warning"), Log.Count(TEXT("SM_Tapered: 1 collision element(s) (tapered capsule / level set / skinned) were not transformed -- they keep their old transform")), 1);
	TestEqual(TEXT("tapered capsule stays"), Tapered->GetBodySetup()->AggGeom.TaperedCapsuleElems[0].Center, FVector(100, 0, 0));
	TestEqual(TEXT("nothing counted"), TaperedStats.NumCollisionElementsBaked, 0);

	// An empty body setup is not touched at all.
	UStaticMesh* Empty = NorvakTestMeshes::CreateStaticMesh(TEXT("SM_EmptyBody"));
	UBodySetup* EmptyBody = NorvakTestMeshes::GetOrCreateBodySetup(Empty);
	// Created beforehand so that the flag is already true. It would also be true after a refresh,
	// so the unchanged GUID is what shows that the body was left alone.
	EmptyBody->CreatePhysicsMeshes();
	const FGuid EmptyGuid = EmptyBody->BodySetupGuid;
	FNorvakTransformStats EmptyStats;
	// Non-uniform, so the flag staying clear shows that it depends on the shapes present and not
	// on the scale alone.
	FNorvakTransformOp::BakeIntoMesh(Empty, ScaleOnly(FVector(1, 2, 3)), ExtrasWithoutRebuild(), EmptyStats);
	TestTrue(TEXT("empty body: cooked data kept"), EmptyBody->BodySetupGuid == EmptyGuid);
	TestTrue(TEXT("empty body: physics meshes kept"), EmptyBody->bCreatedPhysicsMeshes);
	TestFalse(TEXT("empty body: exact"), EmptyStats.bCollisionApproximate);
	return true;
}
