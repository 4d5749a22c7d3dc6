/*
 * Writes the combined scale, rotation and translation matrix directly, avoiding two matrix
 * products. The rotation terms match those of TRotationTranslationMatrix, so a change to the angle
 * convention has to be made in both.
 */
#pragma once

#include "Math/Matrix.h"
#include "Math/Rotator.h"

namespace UE::Math
{
	// Scale, then rotation by a rotator, then translation.
	template<typename T>
	struct TScaleRotationTranslationMatrix : public TMatrix<T>
	{
		TScaleRotationTranslationMatrix(const TVector<T>& Scale, const TRotator<T>& Rot, const TVector<T>& Origin)
		{
			T SP, SY, SR;
			T CP, CY, CR;
			FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(Rot.Pitch));
			FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(Rot.Yaw));
			FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(Rot.Roll));

			// Scale comes first, so each axis row takes one factor: yaw 90 with Scale.X = 2 makes
			// row 0 (0, 2, 0). Origin stays unscaled in row 3.
			this->M[0][0] = (CP * CY) * Scale.X;
			this->M[0][1] = (CP * SY) * Scale.X;
			this->M[0][2] = (SP) * Scale.X;
			this->M[0][3] = 0;

			this->M[1][0] = (SR * SP * CY - CR * SY) * Scale.Y;
			this->M[1][1] = (SR * SP * SY + CR * CY) * Scale.Y;
			this->M[1][2] = (-SR * CP) * Scale.Y;
			this->M[1][3] = 0;

			this->M[2][0] = (-(CR * SP * CY + SR * SY)) * Scale.Z;
			this->M[2][1] = (CY * SR - CR * SP * SY) * Scale.Z;
			this->M[2][2] = (CR * CP) * Scale.Z;
			this->M[2][3] = 0;

			this->M[3][0] = Origin.X;
			this->M[3][1] = Origin.Y;
			this->M[3][2] = Origin.Z;
			this->M[3][3] = 1;
		}
	};
}
