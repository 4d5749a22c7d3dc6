/*
 * Checks boxes, bounds and colour conversions against values worked out by hand or by a more
 * direct calculation. The first test grows boxes point by point and tries points on and beyond the
 * faces. The second compares TransformBy with a box built from transformed corners, and the third
 * sends colours through conversions and back. Both box tests use the mesh vertices, whose box
 * reaches from (0, 0, 0) to (100, 50, 25).
 */
#include "Containers/Array.h"
#include "Math/Box.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Color.h"
#include "Math/Transform.h"
#include "Misc/AutomationTest.h"

namespace
{
	// The vertices of the small test mesh used by the bake and pivot tests.
	const FVector MeshVertices[] = { FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 50, 0), FVector(0, 0, 25) };

	// The plain way to transform a box, used as the reference for TransformBy: move all corners
	// and enclose the results.
	FBox BoxOfTransformedCorners(const FBox& Box, const FTransform& Transform)
	{
		FBox Result(ForceInit);
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			// Each bit of Corner chooses Max or Min for one axis. Corner 5 is binary 101 and gives
			// Max.X, Min.Y, Max.Z.
			const FVector P((Corner & 1) ? Box.Max.X : Box.Min.X, (Corner & 2) ? Box.Max.Y : Box.Min.Y, (Corner & 4) ? Box.Max.Z : Box.Min.Z);
			Result += Transform.TransformPosition(P);
		}
		return Result;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathBoxAccumulateTest, "Platform.Core.Math.Box.Accumulate",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathBoxAccumulateTest::RunTest(const FString& Parameters)
{
	FBox Box(ForceInit);
	TestTrue(TEXT("ForceInit is zero and invalid"), Box.IsValid == 0 && Box.Min == FVector::ZeroVector && Box.Max == FVector::ZeroVector);
	TestTrue(TEXT("so is the default box"), FBox().IsValid == 0 && FBox().Max == FVector::ZeroVector);

	// The first point replaces the zero box rather than joining it (the origin is not included).
	Box += FVector(5, 6, 7);
	TestTrue(TEXT("the first point makes the box"), Box.IsValid == 1 && Box.Min == FVector(5, 6, 7) && Box.Max == FVector(5, 6, 7));
	Box += FVector(-1, 10, 7);
	// X grows downwards to -1, Y upwards to 10, and Z stays at 7 because both points share it.
	TestTrue(TEXT("later points grow it per axis"), Box.Min == FVector(-1, 6, 7) && Box.Max == FVector(5, 10, 7));
	// The corners of an invalid box are zero, so joining them would pull Min.Y and Min.Z down to
	// 0.
	Box += FBox(ForceInit);
	TestTrue(TEXT("an invalid box adds nothing"), Box.Min == FVector(-1, 6, 7) && Box.Max == FVector(5, 10, 7));
	FBox Empty(ForceInit);
	// The other way round, the valid box must be taken over whole, without stretching it to the
	// origin.
	Empty += Box;
	TestTrue(TEXT("an invalid box takes a valid one"), Empty.IsValid == 1 && Empty == Box);
	TestTrue(TEXT("operator+ leaves the operand"), (Box + FVector(100, 0, 0)).Max.X == 100 && Box.Max.X == 5);

	const FBox FromPoints(MeshVertices, 4);
	TestTrue(TEXT("from points"), FromPoints.IsValid == 1 && FromPoints.Min == FVector(0, 0, 0) && FromPoints.Max == FVector(100, 50, 25));
	TArray<FVector> PointArray;
	for (const FVector& P : MeshVertices)
	{
		PointArray.Add(P);
	}
	TestTrue(TEXT("from an array"), FBox(PointArray) == FromPoints);
	// The tolerance of 0.0 asks for exact equality, which works because these halves have exact
	// binary values.
	TestEqual(TEXT("center"), FromPoints.GetCenter(), FVector(50, 25, 12.5), 0.0);
	TestEqual(TEXT("extent"), FromPoints.GetExtent(), FVector(50, 25, 12.5), 0.0);
	TestEqual(TEXT("size"), FromPoints.GetSize(), FVector(100, 50, 25), 0.0);

	// The second point has X = 100 and so lies on a face, which IsInside does not count as inside.
	TestTrue(TEXT("IsInside is strict"), FromPoints.IsInside(FVector(50, 25, 12)) && !FromPoints.IsInside(FVector(100, 25, 12)));
	TestTrue(TEXT("IsInsideOrOn includes the faces"), FromPoints.IsInsideOrOn(FVector(100, 25, 12)));
	// The two boxes share just the corner (100, 50, 25), and that is enough.
	TestTrue(TEXT("touching boxes intersect"), FromPoints.Intersect(FBox(FVector(100, 50, 25), FVector(200, 60, 30))));
	// The gap is on X alone, from 100 to 100.5; one separated axis rules out an intersection.
	TestFalse(TEXT("separate boxes do not"), FromPoints.Intersect(FBox(FVector(100.5, 0, 0), FVector(200, 60, 30))));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathBoxTransformTest, "Platform.Core.Math.Box.TransformBy",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathBoxTransformTest::RunTest(const FString& Parameters)
{
	const FBox Box(MeshVertices, 4);
	const FBox Turned = Box.TransformBy(FTransform(FRotator(0, 90, 0), FVector(10, 0, 0)));
	// The turn takes X from 0..100 to Y 0..100 and Y from 0..50 to X -50..0, which the translation
	// by 10 shifts to -40..10. The tolerance absorbs the rounding of sine and cosine.
	TestTrue(TEXT("yaw 90 puts X on Y and Y on -X"), Turned.Min.Equals(FVector(-40, 0, 0), 1.e-9) && Turned.Max.Equals(FVector(10, 100, 25), 1.e-9));

	// The scales are uneven and partly negative. A negative scale swaps the minimum and maximum
	// corner on its axis, so the result has to be ordered again.
	const FTransform Transforms[] = {
		FTransform(FRotator(25, -70, 40), FVector(15, -30, 8), FVector(2, -3, 0.5)),
		FTransform(FRotator(0, 45, 0), FVector(0, 0, 0), FVector(1, 2, 3)),
		FTransform(FRotator(-10, 0, 170), FVector(-400, 100, 30), FVector(-1, -1, -1)),
	};
	for (const FTransform& Transform : Transforms)
	{
		TestTrue(TEXT("the box of the eight transformed corners"), Box.TransformBy(Transform).Equals(BoxOfTransformedCorners(Box, Transform), 1.e-9));
		TestTrue(TEXT("the same through the matrix"), Box.TransformBy(Transform.ToMatrixWithScale()).Equals(BoxOfTransformedCorners(Box, Transform), 1.e-9));
	}
	// Turning by 45 degrees and back encloses the box twice and makes it larger, so only
	// containment can be asked for. The original is shrunk by 1.e-9 to allow for rounding.
	TestTrue(TEXT("InverseTransformBy takes the box back"),
		Box.TransformBy(Transforms[1]).InverseTransformBy(Transforms[1]).IsInsideOrOn(Box.ExpandBy(-1.e-9)));
	// If the zero corners were transformed like ordinary points, the result would be a valid box
	// at the translation.
	TestTrue(TEXT("an invalid box stays invalid"), FBox(ForceInit).TransformBy(Transforms[0]).IsValid == 0);

	const FBoxSphereBounds Bounds(Box);
	TestEqual(TEXT("bounds origin is the box center"), Bounds.Origin, FVector(50, 25, 12.5), 0.0);
	TestEqual(TEXT("bounds extent"), Bounds.BoxExtent, FVector(50, 25, 12.5), 0.0);
	// The radius is half the box's diagonal: the square root of 2500 + 625 + 156.25, about 57.28.
	TestEqual(TEXT("the sphere holds the box"), Bounds.SphereRadius, FVector(50, 25, 12.5).Size(), 1.e-12);
	TestTrue(TEXT("GetBox gives the box back"), Bounds.GetBox() == Box);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FMathColorTest, "Platform.Core.Math.Color.Conversions",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FMathColorTest::RunTest(const FString& Parameters)
{
	// The constructor takes red, green, blue, alpha, while the packed value has alpha on top:
	// 0x44, then 0x11, 0x22, 0x33.
	TestEqual(TEXT("DWColor is 0xAARRGGBB"), FColor(0x11, 0x22, 0x33, 0x44).DWColor(), (uint32)0x44112233);
	TestTrue(TEXT("white decodes to linear 1"), FLinearColor(FColor::White).Equals(FLinearColor::White));
	// 128 / 255 is 0.50196, and the sRGB curve turns that into ((0.50196 + 0.055) / 1.055) ^ 2.4,
	// about 0.21586.
	TestEqual(TEXT("sRGB mid-grey is about 0.214 linear"), (double)FLinearColor(FColor(128, 128, 128)).R, 0.2158605, 1.e-5);
	// Channel values up to 10 fall on the straight part of the sRGB curve near black, the larger
	// ones on the power part. Alphas such as 4 and 17 would show if alpha were sent through the
	// curve.
	const FColor Colors[] = { FColor(0, 0, 0), FColor(1, 2, 3, 4), FColor(128, 64, 200, 17), FColor(255, 254, 10, 255) };
	for (const FColor& Color : Colors)
	{
		TestTrue(TEXT("sRGB round trip"), FLinearColor(Color).ToFColor(true) == Color);
		// Neither direction applies the curve here. Both flags have to agree with how the linear
		// colour was made, or the bytes would not come back.
		TestTrue(TEXT("linear round trip"), Color.ReinterpretAsLinear().ToFColor(false) == Color);
	}
	return true;
}
