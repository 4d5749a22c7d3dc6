#pragma once

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>
#include "Misc/AutomationTest.h"
#include "GltfAccessor.h"
#include "GltfDocument.h"
#include "GltfNodeTransform.h"

// Small glTF levels made in code: meshes of positions and triangles in one buffer, nodes with
// translation, rotation and scale, and a random hierarchy maker.
struct FLevelBuilder
{
	tinygltf::Model Model;

	FLevelBuilder()
	{
		Model.asset.version = "2.0";
		Model.scenes.emplace_back();
		Model.defaultScene = 0;
		Model.buffers.emplace_back();
	}

	int32 AddAccessor(const void* Data, size_t Size, int32 ComponentType, int32 Type, size_t Count, int32 Target)
	{
		std::vector<unsigned char>& Bytes = Model.buffers[0].data;
		Bytes.resize((Bytes.size() + 3) / 4 * 4);
		tinygltf::BufferView View;
		View.buffer = 0;
		View.byteOffset = Bytes.size();
		View.byteLength = Size;
		View.target = Target;
		Bytes.insert(Bytes.end(), static_cast<const unsigned char*>(Data), static_cast<const unsigned char*>(Data) + Size);
		Model.bufferViews.push_back(View);
		tinygltf::Accessor Accessor;
		Accessor.bufferView = int32(Model.bufferViews.size() - 1);
		Accessor.componentType = ComponentType;
		Accessor.type = Type;
		Accessor.count = Count;
		Model.accessors.push_back(Accessor);
		return int32(Model.accessors.size() - 1);
	}

	// Positions (x, y, z per vertex) and triangles (three indices each).
	int32 AddMesh(const std::string& Name, const std::vector<float>& Positions, const std::vector<uint32>& Triangles)
	{
		const int32 Position = AddAccessor(Positions.data(), Positions.size() * 4, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, Positions.size() / 3,
			TINYGLTF_TARGET_ARRAY_BUFFER);
		std::vector<double>& Min = Model.accessors[size_t(Position)].minValues;
		std::vector<double>& Max = Model.accessors[size_t(Position)].maxValues;
		Min.assign(3, 1e300);
		Max.assign(3, -1e300);
		for (size_t Index = 0; Index < Positions.size(); ++Index)
		{
			Min[Index % 3] = std::min(Min[Index % 3], double(Positions[Index]));
			Max[Index % 3] = std::max(Max[Index % 3], double(Positions[Index]));
		}
		tinygltf::Primitive Primitive;
		Primitive.attributes["POSITION"] = Position;
		Primitive.indices = AddAccessor(Triangles.data(), Triangles.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, Triangles.size(),
			TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
		Primitive.mode = TINYGLTF_MODE_TRIANGLES;
		tinygltf::Mesh Mesh;
		Mesh.name = Name;
		Mesh.primitives.push_back(Primitive);
		Model.meshes.push_back(Mesh);
		return int32(Model.meshes.size() - 1);
	}

	// A box from Min to Max, faces outward in glTF's right-handed sense.
	int32 AddBox(const std::string& Name, const float Min[3], const float Max[3])
	{
		std::vector<float> Positions;
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			Positions.insert(Positions.end(), {Corner & 1 ? Max[0] : Min[0], Corner & 2 ? Max[1] : Min[1], Corner & 4 ? Max[2] : Min[2]});
		}
		const std::vector<uint32> Triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
		return AddMesh(Name, Positions, Triangles);
	}

	// A node under Parent (or in the scene), with the parts of its transform that are given.
	int32 AddNode(const std::string& Name, int32 Mesh, int32 Parent, std::vector<double> Translation = {}, std::vector<double> Rotation = {},
		std::vector<double> Scale = {})
	{
		tinygltf::Node Node;
		Node.name = Name;
		Node.mesh = Mesh;
		Node.translation = std::move(Translation);
		Node.rotation = std::move(Rotation);
		Node.scale = std::move(Scale);
		Model.nodes.push_back(Node);
		const int32 Index = int32(Model.nodes.size() - 1);
		if (Parent >= 0)
		{
			Model.nodes[size_t(Parent)].children.push_back(Index);
		}
		else
		{
			Model.scenes[0].nodes.push_back(Index);
		}
		return Index;
	}

	FGltfDocument MakeDocument(const std::string& SourcePath) const
	{
		FGltfDocument Document;
		Document.Model = Model;
		Document.SourcePath = SourcePath;
		return Document;
	}

	// Trees to the given depth: every node rotated and scaled, one in five of the scale axes
	// mirrored, three meshes shared among the nodes.
	static FLevelBuilder MakeRandomHierarchy(uint32 Seed, int32 Depth)
	{
		FLevelBuilder Builder;
		std::mt19937 Random(Seed);
		std::uniform_real_distribution<double> Unit(-1.0, 1.0);
		const float BoxMin[3][3] = {{-0.5f, -0.5f, -0.5f}, {0.f, 0.f, 0.f}, {-1.f, -0.2f, -0.3f}};
		const float BoxMax[3][3] = {{0.5f, 0.5f, 0.5f}, {1.f, 2.f, 0.5f}, {0.4f, 0.2f, 1.5f}};
		for (int32 Mesh = 0; Mesh < 3; ++Mesh)
		{
			Builder.AddBox("Shape" + std::to_string(Mesh), BoxMin[Mesh], BoxMax[Mesh]);
		}
		int32 NumNodes = 0;
		auto AddTree = [&](auto&& Self, int32 Parent, int32 Level) -> void
		{
			const int32 NumChildren = Level == 0 ? 2 : Level < Depth ? 1 + int32(Random() % 2) : 0;
			for (int32 Child = 0; Child < NumChildren; ++Child)
			{
				double Q[4] = {Unit(Random), Unit(Random), Unit(Random), Unit(Random)};
				const double Length = std::sqrt(Q[0] * Q[0] + Q[1] * Q[1] + Q[2] * Q[2] + Q[3] * Q[3]);
				// Half the nodes scale uniformly, so that their children are not sheared and the
				// commands reach every depth.
				std::vector<double> Scale;
				const bool bUniform = Random() % 2 == 0;
				for (int32 Axis = 0; Axis < 3; ++Axis)
				{
					const double Size = bUniform && Axis > 0 ? std::abs(Scale[0]) : 0.5 + 0.75 * (Unit(Random) + 1.0);
					Scale.push_back(Random() % 5 == 0 ? -Size : Size);
				}
				const int32 Node = Builder.AddNode("Node" + std::to_string(NumNodes++), int32(Random() % 3), Parent,
					{4 * Unit(Random), 4 * Unit(Random), 4 * Unit(Random)}, {Q[0] / Length, Q[1] / Length, Q[2] / Length, Q[3] / Length}, Scale);
				Self(Self, Node, Level + 1);
			}
		};
		AddTree(AddTree, -1, 0);
		return Builder;
	}
};

// Where every vertex of every mesh node of a document's scene is, placed as glTF places it (the
// product of the node matrices), by node name: what a viewer of the file sees.
struct FFilePlaces
{
	std::map<std::string, std::vector<FVector>> Points;

	static FFilePlaces Take(const tinygltf::Model& Model)
	{
		FFilePlaces Places;
		if (Model.scenes.empty())
		{
			return Places;
		}
		auto Visit = [&](auto&& Self, int32 NodeIndex, const double* ParentWorld) -> void
		{
			const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
			double Local[16];
			double World[16];
			NorvakHeadless::ReadNodeMatrix(Node, Local);
			NorvakHeadless::MultiplyMatrices(ParentWorld, Local, World);
			if (Node.mesh >= 0)
			{
				std::vector<FVector>& Points = Places.Points[Node.name];
				for (const tinygltf::Primitive& Primitive : Model.meshes[size_t(Node.mesh)].primitives)
				{
					std::vector<float> Values;
					int32 Components = 0;
					std::string Error;
					if (!NorvakHeadless::ReadAccessorFloats(Model, Primitive.attributes.at("POSITION"), Values, Components, Error))
					{
						continue;
					}
					for (size_t Index = 0; Index + 2 < Values.size(); Index += 3)
					{
						const double P[3] = {Values[Index], Values[Index + 1], Values[Index + 2]};
						Points.push_back(FVector(World[0] * P[0] + World[4] * P[1] + World[8] * P[2] + World[12],
							World[1] * P[0] + World[5] * P[1] + World[9] * P[2] + World[13],
							World[2] * P[0] + World[6] * P[1] + World[10] * P[2] + World[14]));
					}
				}
			}
			for (const int32 Child : Node.children)
			{
				Self(Self, Child, World);
			}
		};
		const double Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		for (const int32 Root : Model.scenes[size_t(std::max(Model.defaultScene, 0))].nodes)
		{
			Visit(Visit, Root, Identity);
		}
		return Places;
	}

	// Every node of Before is in After with the same points (in any order), each within 1e-4 of
	// its distance from the origin (and of 1 near it). Returns the number of nodes that moved.
	static int32 CountMoved(FAutomationTestBase& Test, const FString& What, const FFilePlaces& Before, const FFilePlaces& After)
	{
		auto Near = [](const FVector& A, const FVector& B) { return (A - B).Size() <= 1e-4 * FMath::Max(1.0, FMath::Max(A.Size(), B.Size())); };
		int32 Moved = 0;
		for (const auto& [Name, Points] : Before.Points)
		{
			const auto Found = After.Points.find(Name);
			bool bInPlace = Found != After.Points.end() && Found->second.size() == Points.size();
			for (size_t Index = 0; bInPlace && Index < Points.size(); ++Index)
			{
				bool bFound = false;
				for (const FVector& Point : Found->second)
				{
					bFound = bFound || Near(Points[Index], Point);
				}
				bInPlace = bFound;
			}
			if (!bInPlace)
			{
				Test.AddError(What + TEXT(": node '") + UTF8_TO_TCHAR(Name.c_str()) + TEXT("' moved"));
				++Moved;
			}
		}
		return Moved;
	}
};
