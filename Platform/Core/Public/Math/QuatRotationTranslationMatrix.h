/*
 * Turns a unit quaternion, and optionally an origin, into a matrix for row vectors: rows 0 to 2
 * are the turned X, Y and Z axes, row 3 the translation. The constructors do the work; Make hands
 * back a plain TMatrix, which loses nothing because the derived types add no fields.
 */
#pragma once

#include "Math/Matrix.h"
#include "Math/Quat.h"

namespace UE::Math
{
	// Rotation by a unit quaternion, then translation by Origin.
	template<typename T>
	struct TQuatRotationTranslationMatrix : public TMatrix<T>
	{
		TQuatRotationTranslationMatrix(const TQuat<T>& Q, const TVector<T>& Origin)
		{
			const T X2 = Q.X + Q.X;
			const T Y2 = Q.Y + Q.Y;
			const T Z2 = Q.Z + Q.Z;
			const T XX = Q.X * X2;
			const T XY = Q.X * Y2;
			const T XZ = Q.X * Z2;
			const T YY = Q.Y * Y2;
			const T YZ = Q.Y * Z2;
			const T ZZ = Q.Z * Z2;
			const T WX = Q.W * X2;
			const T WY = Q.W * Y2;
			const T WZ = Q.W * Z2;

			// Q = (0, 0, 0.707, 0.707), 90 degrees about Z, makes ZZ and WZ both 1, so row 0 is
			// (0, 1, 0). Nothing divides by Q's length, so a non-unit Q distorts the axes.
			this->M[0][0] = (T)1 - (YY + ZZ);
			this->M[1][0] = XY - WZ;
			this->M[2][0] = XZ + WY;
			this->M[3][0] = Origin.X;

			this->M[0][1] = XY + WZ;
			this->M[1][1] = (T)1 - (XX + ZZ);
			this->M[2][1] = YZ - WX;
			this->M[3][1] = Origin.Y;

			this->M[0][2] = XZ - WY;
			this->M[1][2] = YZ + WX;
			this->M[2][2] = (T)1 - (XX + YY);
			this->M[3][2] = Origin.Z;

			this->M[0][3] = 0;
			this->M[1][3] = 0;
			this->M[2][3] = 0;
			this->M[3][3] = 1;
		}

		static TMatrix<T> Make(const TQuat<T>& Q, const TVector<T>& Origin)
		{
			return TQuatRotationTranslationMatrix<T>(Q, Origin);
		}
	};

	template<typename T>
	struct TQuatRotationMatrix : public TQuatRotationTranslationMatrix<T>
	{
		explicit TQuatRotationMatrix(const TQuat<T>& Q) : TQuatRotationTranslationMatrix<T>(Q, TVector<T>(0, 0, 0)) {}

		static TMatrix<T> Make(const TQuat<T>& Q) { return TQuatRotationMatrix<T>(Q); }
	};
}
