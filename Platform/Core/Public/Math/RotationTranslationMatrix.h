/*
 * Builds a rotation and translation matrix straight from the sines and cosines of a rotator's
 * angles, without going through a quaternion. Rows 0 to 2 are the turned X, Y and Z axes and row 3
 * is the origin, so points multiply from the left as row vectors.
 */
#pragma once

#include "Math/Matrix.h"
#include "Math/Rotator.h"

namespace UE::Math
{
	// Rotation by a rotator, then translation by Origin.
	template<typename T>
	struct TRotationTranslationMatrix : public TMatrix<T>
	{
		TRotationTranslationMatrix(const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			T SP, SY, SR;
			T CP, CY, CR;
			FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
			FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

			// Row 0 is the same direction TRotator::Vector() returns. Yaw 90 alone gives row 0 =
			// (0, 1, 0) and row 1 = (-1, 0, 0).
			this->M[0][0] = CP * CY;
			this->M[0][1] = CP * SY;
			this->M[0][2] = SP;
			this->M[0][3] = 0;

			this->M[1][0] = SR * SP * CY - CR * SY;
			this->M[1][1] = SR * SP * SY + CR * CY;
			this->M[1][2] = -SR * CP;
			this->M[1][3] = 0;

			this->M[2][0] = -(CR * SP * CY + SR * SY);
			this->M[2][1] = CY * SR - CR * SP * SY;
			this->M[2][2] = CR * CP;
			this->M[2][3] = 0;

			this->M[3][0] = Origin.X;
			this->M[3][1] = Origin.Y;
			this->M[3][2] = Origin.Z;
			this->M[3][3] = 1;
		}

		static TMatrix<T> Make(const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			return TRotationTranslationMatrix<T>(Rot, Origin);
		}
	};
}
