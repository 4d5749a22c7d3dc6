/*
 * Gives typed views of a mesh description's vertex positions and of the vertex index of each
 * vertex instance, looked up by attribute name. FMeshAttributes wraps a description that may be
 * changed, FMeshConstAttributes one that may only be read. Both keep a plain reference and hold no
 * mesh data themselves, so the description must outlive them.
 */
#pragma once

#include "CoreMinimal.h"
#include "MeshDescription.h"

// Names of the attributes every mesh description has.
namespace MeshAttribute
{
	namespace Vertex
	{
		extern MESHDESCRIPTION_API const FName Position;
	}
	namespace VertexInstance
	{
		extern MESHDESCRIPTION_API const FName VertexIndex;
	}
}

// Typed access to a mesh description's attributes. Derived sets register more attributes.
class FMeshAttributes
{
public:
	explicit FMeshAttributes(FMeshDescription& InMeshDescription) : MeshDescription(InMeshDescription) {}
	virtual ~FMeshAttributes() = default;

	// The mandatory attributes are registered by the description itself.
	virtual void Register(bool bKeepExistingAttribute = false) { (void)bKeepExistingAttribute; }

	TVertexAttributesRef<FVector3f> GetVertexPositions() { return MeshDescription.GetVertexPositions(); }
	// A reference member stays non-const inside a const method, so without the cast this would
	// pick the writable overload of the description.
	TVertexAttributesConstRef<FVector3f> GetVertexPositions() const { return static_cast<const FMeshDescription&>(MeshDescription).GetVertexPositions(); }
	TVertexInstanceAttributesRef<FVertexID> GetVertexInstanceVertexIndices() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex); }
	TVertexInstanceAttributesConstRef<FVertexID> GetVertexInstanceVertexIndices() const { return static_cast<const FMeshDescription&>(MeshDescription).VertexInstanceAttributes().GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex); }

protected:
	FMeshDescription& MeshDescription;
};

// Accepts a const description, which FMeshAttributes can't, and has no Register because adding
// attributes would change the description.
class FMeshConstAttributes
{
public:
	explicit FMeshConstAttributes(const FMeshDescription& InMeshDescription) : MeshDescription(InMeshDescription) {}

	TVertexAttributesConstRef<FVector3f> GetVertexPositions() const { return MeshDescription.GetVertexPositions(); }
	TVertexInstanceAttributesConstRef<FVertexID> GetVertexInstanceVertexIndices() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVertexID>(MeshAttribute::VertexInstance::VertexIndex); }

protected:
	const FMeshDescription& MeshDescription;
};
