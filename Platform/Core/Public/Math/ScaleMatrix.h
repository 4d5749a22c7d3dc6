/*
 * Builds a matrix with the scale factors on the diagonal and no translation; the single-number
 * form delegates to the per-axis one with three equal factors.
 */
#pragma once

#include "Math/Matrix.h"

namespace UE::Math
{
	template<typename T>
	struct TScaleMatrix : public TMatrix<T>
	{
		explicit TScaleMatrix(T Scale) : TScaleMatrix(TVector<T>(Scale, Scale, Scale)) {}

		explicit TScaleMatrix(const TVector<T>& Scale)
			: TMatrix<T>(TPlane<T>(Scale.X, 0, 0, 0), TPlane<T>(0, Scale.Y, 0, 0), TPlane<T>(0, 0, Scale.Z, 0), TPlane<T>(0, 0, 0, 1))
		{
		}

		static TMatrix<T> Make(T Scale) { return TScaleMatrix<T>(Scale); }
		static TMatrix<T> Make(const TVector<T>& Scale) { return TScaleMatrix<T>(Scale); }
	};
}
