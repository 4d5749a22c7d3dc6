/*
 * Builds pure rotation matrices from a rotator, a quaternion, or one or two direction vectors. The
 * vector builders normalise the main axis, get a perpendicular from a cross product and complete
 * the frame with a second cross product, then store the axes as rows 0 to 2 with a zero
 * translation. Cross products are taken in the cyclic order X^Y=Z, Y^Z=X, Z^X=Y; swapping operands
 * would mirror the frame. The two-axis builders share SecondAxis, which replaces a second
 * direction that is parallel to the first.
 */
#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/Rotator.h"
#include "Math/RotationTranslationMatrix.h"

namespace UE::Math
{
	template<typename T>
	struct TRotationMatrix : public TRotationTranslationMatrix<T>
	{
		explicit TRotationMatrix(const TRotator<T>& Rot) : TRotationTranslationMatrix<T>(Rot, TVector<T>(0, 0, 0)) {}

		// Declaring Make here hides the base's two-argument Make, so a rotation with an origin has
		// to be built through TRotationTranslationMatrix itself.
		static TMatrix<T> Make(const TRotator<T>& Rot) { return TRotationMatrix<T>(Rot); }
		static TMatrix<T> Make(const TQuat<T>& Rot) { return TQuatRotationTranslationMatrix<T>(Rot, TVector<T>(0, 0, 0)); }

		// Frames from one or two axes; the first axis is kept exactly (normalised), the second only
		// fixes the plane, and the third follows from the cross product.
		static TMatrix<T> MakeFromX(const TVector<T>& XAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			// World Z is the helper direction unless the axis nearly coincides with it, where the
			// cross product would vanish; world X then takes over. For XAxis (0, 0, 5), NewX is
			// (0, 0, 1), the helper is (1, 0, 0), NewY is (0, -1, 0) and NewZ is (1, 0, 0).
			const TVector<T> UpVector = (FMath::Abs(NewX.Z) < (T)1 - (T)UE_KINDA_SMALL_NUMBER) ? TVector<T>(0, 0, 1) : TVector<T>(1, 0, 0);
			const TVector<T> NewY = (UpVector ^ NewX).GetSafeNormal();
			const TVector<T> NewZ = NewX ^ NewY;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromY(const TVector<T>& YAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> UpVector = (FMath::Abs(NewY.Z) < (T)1 - (T)UE_KINDA_SMALL_NUMBER) ? TVector<T>(0, 0, 1) : TVector<T>(1, 0, 0);
			const TVector<T> NewZ = (UpVector ^ NewY).GetSafeNormal();
			const TVector<T> NewX = NewY ^ NewZ;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromZ(const TVector<T>& ZAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			const TVector<T> UpVector = (FMath::Abs(NewZ.Z) < (T)1 - (T)UE_KINDA_SMALL_NUMBER) ? TVector<T>(0, 0, 1) : TVector<T>(1, 0, 0);
			const TVector<T> NewX = (UpVector ^ NewZ).GetSafeNormal();
			const TVector<T> NewY = NewZ ^ NewX;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromXY(const TVector<T>& XAxis, const TVector<T>& YAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewX, YAxis.GetSafeNormal());
			const TVector<T> NewZ = (NewX ^ Norm).GetSafeNormal();
			// NewZ and NewX are already unit length and perpendicular, so this product needs no
			// normalising. With X (1, 0, 0) and Y (1, 1, 0), NewZ is (0, 0, 1) and NewY
			// straightens to (0, 1, 0).
			const TVector<T> NewY = NewZ ^ NewX;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromXZ(const TVector<T>& XAxis, const TVector<T>& ZAxis)
		{
			const TVector<T> NewX = XAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewX, ZAxis.GetSafeNormal());
			const TVector<T> NewY = (Norm ^ NewX).GetSafeNormal();
			const TVector<T> NewZ = NewX ^ NewY;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromYX(const TVector<T>& YAxis, const TVector<T>& XAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewY, XAxis.GetSafeNormal());
			const TVector<T> NewZ = (Norm ^ NewY).GetSafeNormal();
			const TVector<T> NewX = NewY ^ NewZ;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromYZ(const TVector<T>& YAxis, const TVector<T>& ZAxis)
		{
			const TVector<T> NewY = YAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewY, ZAxis.GetSafeNormal());
			const TVector<T> NewX = (NewY ^ Norm).GetSafeNormal();
			const TVector<T> NewZ = NewX ^ NewY;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromZX(const TVector<T>& ZAxis, const TVector<T>& XAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewZ, XAxis.GetSafeNormal());
			const TVector<T> NewY = (NewZ ^ Norm).GetSafeNormal();
			const TVector<T> NewX = NewY ^ NewZ;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

		static TMatrix<T> MakeFromZY(const TVector<T>& ZAxis, const TVector<T>& YAxis)
		{
			const TVector<T> NewZ = ZAxis.GetSafeNormal();
			const TVector<T> Norm = SecondAxis(NewZ, YAxis.GetSafeNormal());
			const TVector<T> NewX = (Norm ^ NewZ).GetSafeNormal();
			const TVector<T> NewY = NewZ ^ NewX;
			return TMatrix<T>(NewX, NewY, NewZ, TVector<T>(0, 0, 0));
		}

	private:
		// A second axis parallel to the first cannot fix a plane; fall back to one that can.
		static TVector<T> SecondAxis(const TVector<T>& First, const TVector<T>& Norm)
		{
			// The dot product measures the angle only if both arguments are unit length, hence the
			// callers normalise first. Taking its absolute value catches opposite directions as
			// well as equal ones.
			if (FMath::IsNearlyEqual(FMath::Abs(First | Norm), (T)1))
			{
				return (FMath::Abs(First.Z) < (T)1 - (T)UE_KINDA_SMALL_NUMBER) ? TVector<T>(0, 0, 1) : TVector<T>(1, 0, 0);
			}
			return Norm;
		}
	};
}
