#pragma once

#include "CoreMinimal.h"
#include "MeshDescription.h"

enum class EComputeNTBsFlags : uint32
{
	None = 0x00000000,
	Normals = 0x00000001,
	Tangents = 0x00000002,
	UseMikkTSpace = 0x00000004,
	WeightedNTBs = 0x00000008,
	BlendOverlappingNormals = 0x00000010,
	IgnoreDegenerateTriangles = 0x00000020,
};
ENUM_CLASS_FLAGS(EComputeNTBsFlags);

// Operations on static mesh source geometry.
class FStaticMeshOperations
{
public:
	// Moves every vertex by the matrix (row vectors, translation included). With
	// bApplyCorrectNormalTransform, normals follow the inverse transpose of the upper 3x3 part and
	// tangents the 3x3 part, re-orthogonalised against the new normal; both are normalised.
	// Without it, both follow the 3x3 part with its scale removed. A mirroring matrix (negative
	// determinant) reverses the corner order of every triangle and negates every binormal sign,
	// so front faces and bitangents keep their side. Element counts never change.
	STATICMESHDESCRIPTION_API static void ApplyTransform(FMeshDescription& MeshDescription, const FMatrix& Transform, bool bApplyCorrectNormalTransform = false);
	STATICMESHDESCRIPTION_API static void ApplyTransform(FMeshDescription& MeshDescription, const FTransform& Transform, bool bApplyCorrectNormalTransform = false);
};
