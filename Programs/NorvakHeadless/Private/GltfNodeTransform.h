#pragma once

#include <tiny_gltf.h>
#include "CoreMinimal.h"

namespace NorvakHeadless
{
	// A node's local transform in engine axes. A matrix is decomposed in glTF axes first (a
	// negative determinant goes into the X scale), then converted exactly. Returns false, leaving
	// OutTransform at identity, when the matrix has shear or a zero axis and no transform of
	// translation, rotation and per-axis scale can reproduce it.
	[[nodiscard]] bool ReadNodeTransform(const tinygltf::Node& Node, FTransform& OutTransform);

	// A node's local matrix in glTF axes, column-major as glTF stores it: the matrix as written,
	// or T * R * S.
	void ReadNodeMatrix(const tinygltf::Node& Node, double OutMatrix[16]);

	// A * B of two column-major 4x4 matrices.
	void MultiplyMatrices(const double A[16], const double B[16], double OutMatrix[16]);

	// The inverse of an affine column-major 4x4 matrix; false when it has no inverse.
	[[nodiscard]] bool InvertAffineMatrix(const double Matrix[16], double OutMatrix[16]);

	// Writes the transform as TRS in glTF axes, dropping the matrix and leaving out the parts
	// that are identity.
	void WriteNodeTransform(const FTransform& Transform, tinygltf::Node& Node);
}
