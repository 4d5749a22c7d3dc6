#pragma once

#include "CoreMinimal.h"

// glTF: +Y up, +Z is the front of an asset, right-handed (so an asset's own right is -X).
// Engine: +Z up, +X forward, +Y right, left-handed. Lengths are kept as they are.
//
//   engine (X, Y, Z) = glTF (Z, -X, Y)        glTF (X, Y, Z) = engine (-Y, Z, X)
//
// The map P is a signed permutation with determinant -1, so every conversion is exact (swaps and
// negations, no rounding) and flips handedness. Consequences, for any P with det P = -1:
// - a rotation R becomes P R P^-1; as a quaternion the vector part becomes -(P v), W unchanged;
// - a scale stays positive per axis and is only permuted;
// - cross products change sign: triangle winding is reversed so the geometric normal keeps
//   agreeing with the vertex normals, and a tangent's bitangent sign is negated.
namespace NorvakHeadless::GltfAxes
{
	inline FVector PositionToEngine(double X, double Y, double Z) { return FVector(Z, -X, Y); }
	inline FVector3f PositionToEngine(float X, float Y, float Z) { return FVector3f(Z, -X, Y); }

	template<typename T>
	inline void PositionToGltf(const UE::Math::TVector<T>& V, T Out[3])
	{
		Out[0] = -V.Y;
		Out[1] = V.Z;
		Out[2] = V.X;
	}

	inline FQuat RotationToEngine(double X, double Y, double Z, double W) { return FQuat(-Z, X, -Y, W); }
	inline void RotationToGltf(const FQuat& Q, double Out[4])
	{
		Out[0] = Q.Y;
		Out[1] = -Q.Z;
		Out[2] = -Q.X;
		Out[3] = Q.W;
	}

	inline FVector ScaleToEngine(double X, double Y, double Z) { return FVector(Z, X, Y); }
	inline void ScaleToGltf(const FVector& S, double Out[3])
	{
		Out[0] = S.Y;
		Out[1] = S.Z;
		Out[2] = S.X;
	}

	inline float BinormalSignToEngine(float TangentW) { return -TangentW; }
	inline float BinormalSignToGltf(float BinormalSign) { return -BinormalSign; }
}
