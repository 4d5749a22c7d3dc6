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

	// Writes the transform as TRS in glTF axes, dropping the matrix and leaving out the parts
	// that are identity.
	void WriteNodeTransform(const FTransform& Transform, tinygltf::Node& Node);
}
