/*
 * Builds a matrix that is identity except for its last row, which holds Delta, so row vectors are
 * shifted by it.
 */
#pragma once

#include "Math/Matrix.h"

namespace UE::Math
{
	template<typename T>
	struct TTranslationMatrix : public TMatrix<T>
	{
		explicit TTranslationMatrix(const TVector<T>& Delta)
			: TMatrix<T>(TPlane<T>(1, 0, 0, 0), TPlane<T>(0, 1, 0, 0), TPlane<T>(0, 0, 1, 0), TPlane<T>(Delta.X, Delta.Y, Delta.Z, 1))
		{
		}

		static TMatrix<T> Make(const TVector<T>& Delta) { return TTranslationMatrix<T>(Delta); }
	};
}
