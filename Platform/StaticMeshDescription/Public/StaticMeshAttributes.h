/*
 * Gives typed access to attributes that a mesh description stores under names. Each getter pairs
 * one name with its value type and looks it up in the container of the element it belongs to:
 * corner, edge or polygon group. The data stays in the description, and the accessor objects only
 * refer to it, so the description must outlive them. Register has to run on a new description
 * before the getters are of use. One class reads and writes, the other serves descriptions that
 * are const.
 */
#pragma once

#include "CoreMinimal.h"
#include "MeshAttributes.h"

// Names of the attributes a static mesh adds to a mesh description.
namespace MeshAttribute
{
	namespace VertexInstance
	{
		// These names are defined in a source file, so a static initialiser elsewhere must not
		// rely on them being constructed yet.
		extern STATICMESHDESCRIPTION_API const FName Normal;
		extern STATICMESHDESCRIPTION_API const FName Tangent;
		// Stands in for a stored bitangent, which is sign times normal cross tangent. With normal
		// (0,0,1) and tangent (1,0,0), sign 1 gives (0,1,0) and sign -1 gives (0,-1,0).
		extern STATICMESHDESCRIPTION_API const FName BinormalSign;
		extern STATICMESHDESCRIPTION_API const FName TextureCoordinate;
		extern STATICMESHDESCRIPTION_API const FName Color;
	}
	namespace Edge
	{
		extern STATICMESHDESCRIPTION_API const FName IsHard;
	}
	namespace PolygonGroup
	{
		extern STATICMESHDESCRIPTION_API const FName ImportedMaterialSlotName;
	}
}

// The static mesh attribute set: per-corner normals, tangents, binormal signs, UV channels and
// colours, edge hardness and material slot names. Register() adds them to a description.
class FStaticMeshAttributes : public FMeshAttributes
{
public:
	explicit FStaticMeshAttributes(FMeshDescription& InMeshDescription) : FMeshAttributes(InMeshDescription) {}

	// Virtual, so a call through the base class also adds the static mesh set. The default
	// argument is taken from the static type at the call, so it should agree with the base's.
	STATICMESHDESCRIPTION_API virtual void Register(bool bKeepExistingAttribute = false) override;

	// The type argument has to match the type the attribute was registered with. Where
	// registration is not certain, test IsValid() on the result before touching its data, as
	// ApplyTransform does.
	TVertexInstanceAttributesRef<FVector3f> GetVertexInstanceNormals() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal); }
	// Goes through ConstDescription() so that the lookup picks the container's const overload and
	// yields a read-only reference.
	TVertexInstanceAttributesConstRef<FVector3f> GetVertexInstanceNormals() const { return ConstDescription().VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal); }
	TVertexInstanceAttributesRef<FVector3f> GetVertexInstanceTangents() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Tangent); }
	TVertexInstanceAttributesConstRef<FVector3f> GetVertexInstanceTangents() const { return ConstDescription().VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Tangent); }
	// Kept as a float although it carries only a direction; ApplyTransform negates it in place
	// when the matrix mirrors.
	TVertexInstanceAttributesRef<float> GetVertexInstanceBinormalSigns() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<float>(MeshAttribute::VertexInstance::BinormalSign); }
	TVertexInstanceAttributesConstRef<float> GetVertexInstanceBinormalSigns() const { return ConstDescription().VertexInstanceAttributes().GetAttributesRef<float>(MeshAttribute::VertexInstance::BinormalSign); }
	TVertexInstanceAttributesRef<FVector2f> GetVertexInstanceUVs() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate); }
	TVertexInstanceAttributesConstRef<FVector2f> GetVertexInstanceUVs() const { return ConstDescription().VertexInstanceAttributes().GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate); }
	TVertexInstanceAttributesRef<FVector4f> GetVertexInstanceColors() { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector4f>(MeshAttribute::VertexInstance::Color); }
	TVertexInstanceAttributesConstRef<FVector4f> GetVertexInstanceColors() const { return ConstDescription().VertexInstanceAttributes().GetAttributesRef<FVector4f>(MeshAttribute::VertexInstance::Color); }
	// Looked up among the edges, so it is indexed by edge ID and not by corner; the triangles
	// meeting at an edge share one value.
	TEdgeAttributesRef<bool> GetEdgeHardnesses() { return MeshDescription.EdgeAttributes().GetAttributesRef<bool>(MeshAttribute::Edge::IsHard); }
	TEdgeAttributesConstRef<bool> GetEdgeHardnesses() const { return ConstDescription().EdgeAttributes().GetAttributesRef<bool>(MeshAttribute::Edge::IsHard); }
	// One name per polygon group, so all polygons of a group share a material slot.
	TPolygonGroupAttributesRef<FName> GetPolygonGroupMaterialSlotNames() { return MeshDescription.PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName); }
	TPolygonGroupAttributesConstRef<FName> GetPolygonGroupMaterialSlotNames() const { return ConstDescription().PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName); }

private:
	// The base holds the description by reference, and a const method does not make the referred
	// object const. Without this step the const getters would reach the writable containers.
	const FMeshDescription& ConstDescription() const { return MeshDescription; }
};

// Reads the same attributes from a const description, which the class above cannot accept. It
// declares no Register, so the attributes must already be there. A new attribute needs its name, a
// getter pair above and one getter here.
class FStaticMeshConstAttributes : public FMeshConstAttributes
{
public:
	explicit FStaticMeshConstAttributes(const FMeshDescription& InMeshDescription) : FMeshConstAttributes(InMeshDescription) {}

	// The description is already const here, so the plain member call selects the read-only
	// overload without a helper.
	TVertexInstanceAttributesConstRef<FVector3f> GetVertexInstanceNormals() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Normal); }
	TVertexInstanceAttributesConstRef<FVector3f> GetVertexInstanceTangents() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector3f>(MeshAttribute::VertexInstance::Tangent); }
	TVertexInstanceAttributesConstRef<float> GetVertexInstanceBinormalSigns() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<float>(MeshAttribute::VertexInstance::BinormalSign); }
	TVertexInstanceAttributesConstRef<FVector2f> GetVertexInstanceUVs() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector2f>(MeshAttribute::VertexInstance::TextureCoordinate); }
	TVertexInstanceAttributesConstRef<FVector4f> GetVertexInstanceColors() const { return MeshDescription.VertexInstanceAttributes().GetAttributesRef<FVector4f>(MeshAttribute::VertexInstance::Color); }
	TEdgeAttributesConstRef<bool> GetEdgeHardnesses() const { return MeshDescription.EdgeAttributes().GetAttributesRef<bool>(MeshAttribute::Edge::IsHard); }
	TPolygonGroupAttributesConstRef<FName> GetPolygonGroupMaterialSlotNames() const { return MeshDescription.PolygonGroupAttributes().GetAttributesRef<FName>(MeshAttribute::PolygonGroup::ImportedMaterialSlotName); }
};
