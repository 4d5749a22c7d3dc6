/*
 * Turns a parsed glTF document into static mesh assets and actors in a world, and fills an
 * FGltfLevel with per-node arrays that tell what became of the nodes. ImportGltfLevel clears that
 * record and hands it to an FImporter, whose Run makes the passes in a fixed order: parent table
 * and index checks, a parents-first walk that reads transforms and freezes nodes, the shear check,
 * mesh assets with their fingerprints, then actors. Later passes index the arrays of the earlier
 * ones without checking again, so the order must hold. Mesh geometry is built on worker threads
 * and picked up by the single-threaded asset pass. The first failure that reaches Run ends the
 * import and is returned with the file name in front.
 */
#include "GltfLevelImporter.h"

#include <algorithm>
#include <array>
#include <new>
#include <stdexcept>
#include <cmath>
#include <map>
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/Level.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/StaticMeshSocket.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "MeshDescription.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "GltfAccessor.h"
#include "GltfAssetFingerprint.h"
#include "GltfAxes.h"
#include "GltfNodeTransform.h"
#include "HeadlessParallel.h"

namespace NorvakHeadless
{
	namespace
	{
		// The length is passed along, so the conversion does not depend on a terminating zero.
		FString ToFString(const std::string& Utf8)
		{
			return UE::String::FromUtf8(Utf8.c_str(), static_cast<int32>(Utf8.size()));
		}

		// Only the name is upper-cased, so Prefix must be given in capitals. "ubx_Wall" matches
		// "UBX_", but "UBX_" alone does not: something has to follow the prefix, and callers rely
		// on that remainder.
		bool HasPrefix(const std::string& Name, const char* Prefix)
		{
			const size_t Length = std::char_traits<char>::length(Prefix);
			if (Name.size() <= Length)
			{
				return false;
			}
			for (size_t Index = 0; Index < Length; ++Index)
			{
				// The cast matters: toupper is undefined for negative values, and a plain char
				// holding a UTF-8 byte above 127 can be negative.
				if (toupper(static_cast<unsigned char>(Name[Index])) != Prefix[Index])
				{
					return false;
				}
			}
			return true;
		}

		// Object and package names allow letters, digits, '_' and '-'.
		FString MakeObjectName(const std::string& Name, const TCHAR* Fallback, int32 Index)
		{
			// Works byte by byte, so a letter of two UTF-8 bytes becomes two underscores: "Tür 1"
			// gives "T__r_1". Different names can come out equal; ImportMesh and SpawnNamedActor
			// look for a free name afterwards. Fallback and Index serve only an empty name.
			FString Out;
			for (const char Char : Name)
			{
				const bool bKeep = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '_' || Char == '-';
				Out.AppendChar(bKeep ? TCHAR(Char) : TCHAR('_'));
			}
			return Out.IsEmpty() ? FString::Printf(TEXT("%s_%d"), Fallback, Index) : Out;
		}

		// Gives "mesh 3 'Wall'", or just "mesh 3" when the mesh has no name. MeshIndex must be
		// valid.
		FString MeshLabel(const tinygltf::Model& Model, int32 MeshIndex)
		{
			const std::string& Name = Model.meshes[size_t(MeshIndex)].name;
			return FString::Printf(TEXT("mesh %d"), MeshIndex) + (Name.empty() ? FString() : FString(TEXT(" '")) + ToFString(Name) + TEXT("'"));
		}

		// What makes a node untouchable: the program would have to understand more than it does.
		const TCHAR* GetFreezeReason(const tinygltf::Model& Model, int32 NodeIndex, const std::vector<bool>& Animated, bool bDecomposable)
		{
			// The first reason that applies wins, and null means the node may be edited. The texts
			// are literals, so the pointers can be stored in FreezeReasons and handed down to
			// children without copying.
			const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
			if (Node.skin >= 0)
			{
				return TEXT("skinned");
			}
			if (Animated[size_t(NodeIndex)])
			{
				return TEXT("animated");
			}
			if (!bDecomposable)
			{
				return TEXT("sheared");
			}
			if (Node.mesh >= 0 && size_t(Node.mesh) < Model.meshes.size())
			{
				// One unfit primitive is enough to freeze the node, since a mesh becomes an asset
				// as a whole.
				for (const tinygltf::Primitive& Primitive : Model.meshes[size_t(Node.mesh)].primitives)
				{
					if (!Primitive.targets.empty())
					{
						return TEXT("morphed");
					}
					if (Primitive.mode != TINYGLTF_MODE_TRIANGLES || Primitive.attributes.count("POSITION") == 0)
					{
						return TEXT("not made of triangles");
					}
					if (Primitive.attributes.count("JOINTS_0") != 0)
					{
						return TEXT("skinned");
					}
					// An extension on a primitive may keep the geometry somewhere other than its
					// accessors, so its mere presence freezes the node, whatever it does.
					if (!Primitive.extensions.empty())
					{
						return TEXT("compressed or extended");
					}
				}
			}
			return nullptr;
		}

		// The state of one import. The first four members are filled by position in
		// ImportGltfLevel, so their order matters; the document, level and warnings are references
		// and must outlive the importer.
		struct FImporter
		{
			const tinygltf::Model& Model;
			FGltfLevel& Level;
			TArray<FString>& Warnings;
			FString FileName;
			// By node: the parent's index, or INDEX_NONE for a node that is nobody's child.
			std::vector<int32> Parents = {};
			// By node: the transform relative to the parent, in engine axes. Nodes the scene walk
			// does not reach keep the identity.
			std::vector<FTransform> Locals = {};
			std::vector<bool> InScene = {};
			// By glTF mesh: its index in Level.Meshes, or INDEX_NONE as long as no asset was made
			// of it. This is what keeps a mesh used by many nodes down to one asset.
			std::vector<int32> MeshRecordOfGltfMesh = {};
			// Filled before the geometry is built and only read by the workers. A primitive
			// without a material has index -1, which is not in the map, and gets the slot "None".
			std::map<int32, FName> SlotOfMaterial = {};

			// LODs built ahead of the walk that makes the assets, by glTF mesh; each is taken once.
			struct FPrebuiltLod
			{
				// True between the build and the one take. False also covers meshes that were not
				// built ahead.
				bool bReady = false;
				FHeadlessResult Result;
				FMeshDescription Description;
				std::vector<FGltfPrimitiveRecord> Primitives;
			};
			// Sized in full before the workers start, so that none of them can move an element
			// another one is writing.
			std::vector<FPrebuiltLod> PrebuiltLods = {};

			FHeadlessResult Fail(const FString& What) const
			{
				return FHeadlessResult::Fail(EHeadlessFailure::InputNotGltf, FileName + TEXT(": ") + What);
			}

			// One glTF mesh as the source geometry of one LOD. Reads only the document, so the
			// meshes of a level are built side by side.
			FHeadlessResult BuildLod(int32 MeshIndex, FMeshDescription& OutDescription, std::vector<FGltfPrimitiveRecord>& OutPrimitives) const
			{
				// Writes to nothing but its two out parameters. It also reads SlotOfMaterial,
				// which is why Run fills that map before PrebuildLods. OutDescription has to come
				// in empty, because element numbers are worked out from zero.
				const tinygltf::Mesh& Mesh = Model.meshes[size_t(MeshIndex)];
				FStaticMeshAttributes Attributes(OutDescription);
				Attributes.Register();

				// Starts at 1 so that a mesh without texture coordinates still has channel 0. The
				// count carries over between primitives and ends at the widest one: TEXCOORD_0 to
				// TEXCOORD_2 raise it from 1 to 3, and a later primitive with fewer sets leaves it
				// at 3.
				int32 NumUVs = 1;
				for (const tinygltf::Primitive& Primitive : Mesh.primitives)
				{
					while (Primitive.attributes.count("TEXCOORD_" + std::to_string(NumUVs)) != 0)
					{
						++NumUVs;
					}
				}
				Attributes.GetVertexInstanceUVs().SetNumChannels(NumUVs);

				// Primitives naming the same vertex data share their vertices, as they do in the file.
				std::map<std::map<std::string, int>, int32> FirstVertexOfAttributes;
				std::string Error;
				for (size_t PrimitiveIndex = 0; PrimitiveIndex < Mesh.primitives.size(); ++PrimitiveIndex)
				{
					const tinygltf::Primitive& Primitive = Mesh.primitives[PrimitiveIndex];
					const FString Where = MeshLabel(Model, MeshIndex) + FString::Printf(TEXT(" primitive %d"), int32(PrimitiveIndex));
					FGltfPrimitiveRecord Record;
					Record.Primitive = int32(PrimitiveIndex);
					Record.Material = Primitive.material;
					Record.bNormals = Primitive.attributes.count("NORMAL") != 0;
					Record.bTangents = Primitive.attributes.count("TANGENT") != 0;
					Record.bColors = Primitive.attributes.count("COLOR_0") != 0;
					// Counts up to the first missing set, so a set behind a gap in the numbering
					// is not counted. The count is the primitive's own and may be smaller than the
					// mesh's channel count.
					while (Primitive.attributes.count("TEXCOORD_" + std::to_string(Record.NumUVs)) != 0)
					{
						++Record.NumUVs;
					}

					int32 VertexCount = 0;
					int32 FirstVertex = 0;
					// The key is the whole map from attribute name to accessor. Two primitives
					// with the same POSITION but different NORMAL accessors therefore get vertices
					// of their own.
					const auto Shared = FirstVertexOfAttributes.find(Primitive.attributes);
					FGltfFloatView Positions;
					const auto Position = Primitive.attributes.find("POSITION");
					if (Position == Primitive.attributes.end())
					{
						return Fail(Where + FString::Printf(TEXT(": /meshes/%d/primitives/%d/attributes: no POSITION"), MeshIndex, int32(PrimitiveIndex)));
					}
					// Positions are read even when the vertices are shared, because the vertex
					// count is needed below for the index check and for primitives without
					// indices.
					if (!Positions.Read(Model, Position->second, Error) || Positions.GetComponents() != 3)
					{
						return Fail(Where + TEXT(" POSITION: ") + (Error.empty() ? FString(TEXT("not VEC3")) : ToFString(Error)));
					}
					VertexCount = int32(Positions.Num());
					if (Shared != FirstVertexOfAttributes.end())
					{
						FirstVertex = Shared->second;
					}
					else
					{
						// Vertices are only added here, so the present count is the first new
						// number: after a primitive of 24 vertices the next one starts at 24.
						FirstVertex = OutDescription.Vertices().Num();
						FirstVertexOfAttributes[Primitive.attributes] = FirstVertex;
						OutDescription.ReserveNewVertices(VertexCount);
						OutDescription.ReserveNewVertexInstances(VertexCount);
						for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
						{
							// One instance per vertex, made in step, so a vertex and its instance
							// have the same number. The attribute writes and the triangle corners
							// below use one number for both; creating either alone would break
							// that.
							OutDescription.CreateVertexInstance(OutDescription.CreateVertex());
						}
						// Taken after the vertices are created: an earlier view would not cover
						// them. The same goes for the instance views below.
						TArrayView<FVector3f> PositionData = Attributes.GetVertexPositions().GetRawArray();
						for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
						{
							float P[3];
							Positions.Get(size_t(Vertex), P);
							PositionData[FirstVertex + Vertex] = GltfAxes::PositionToEngine(P[0], P[1], P[2]);
						}
						// Reads one optional attribute and passes it to Store vertex by vertex. A
						// missing attribute is no error and leaves the default values in place.
						// Wanted is the exact component count; 0 accepts 3 or 4, which colours
						// need.
						auto ReadInto = [&](const char* Name, int32 Wanted, auto&& Store) -> FHeadlessResult
						{
							const auto Found = Primitive.attributes.find(Name);
							if (Found == Primitive.attributes.end())
							{
								return FHeadlessResult::Ok();
							}
							FGltfFloatView Values;
							const int32 Components = Values.Read(Model, Found->second, Error) ? Values.GetComponents() : 0;
							const bool bRightType = Wanted > 0 ? Components == Wanted : Components == 3 || Components == 4;
							// The count must equal that of POSITION, since the loop below runs
							// over VertexCount and reads a value for each vertex.
							if (!bRightType || Values.Num() != size_t(VertexCount))
							{
								return Fail(Where + TEXT(" ") + ToFString(Name) + TEXT(": ") + (Error.empty() ? FString(TEXT("wrong type or count")) : ToFString(Error)));
							}
							const int32 Count = Values.GetComponents();
							for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
							{
								// Room for the widest case. With three components V[3] is not
								// filled, so Store is given Count to tell the cases apart.
								float V[4];
								Values.Get(size_t(Vertex), V);
								Store(FirstVertex + Vertex, V, Count);
							}
							return FHeadlessResult::Ok();
						};
						TArrayView<FVector3f> Normals = Attributes.GetVertexInstanceNormals().GetRawArray();
						TArrayView<FVector3f> Tangents = Attributes.GetVertexInstanceTangents().GetRawArray();
						TArrayView<float> Signs = Attributes.GetVertexInstanceBinormalSigns().GetRawArray();
						TArrayView<FVector4f> Colors = Attributes.GetVertexInstanceColors().GetRawArray();
						FHeadlessResult Result = ReadInto("NORMAL", 3, [&](int32 Id, const float* V, int32) { Normals[Id] = GltfAxes::PositionToEngine(V[0], V[1], V[2]); });
						if (Result.IsOk())
						{
							Result = ReadInto("TANGENT", 4, [&](int32 Id, const float* V, int32)
							{
								Tangents[Id] = GltfAxes::PositionToEngine(V[0], V[1], V[2]);
								Signs[Id] = GltfAxes::BinormalSignToEngine(V[3]);
							});
						}
						if (Result.IsOk())
						{
							Result = ReadInto("COLOR_0", 0, [&](int32 Id, const float* V, int32 Count)
							{
								// A colour without alpha becomes opaque.
								Colors[Id] = FVector4f(V[0], V[1], V[2], Count >= 4 ? V[3] : 1.f);
							});
						}
						for (int32 Channel = 0; Result.IsOk() && Channel < Record.NumUVs; ++Channel)
						{
							TArrayView<FVector2f> UVs = Attributes.GetVertexInstanceUVs().GetRawArray(Channel);
							const std::string Name = "TEXCOORD_" + std::to_string(Channel);
							// The coordinates are taken over unflipped: glTF and the engine both
							// put V = 0 at the top of the image.
							Result = ReadInto(Name.c_str(), 2, [&](int32 Id, const float* V, int32) { UVs[Id] = FVector2f(V[0], V[1]); });
						}
						if (!Result.IsOk())
						{
							return Result;
						}
					}

					std::vector<uint32> Indices;
					if (Primitive.indices >= 0)
					{
						if (!ReadAccessorIndices(Model, Primitive.indices, Indices, Error))
						{
							return Fail(Where + TEXT(" indices: ") + ToFString(Error));
						}
					}
					else
					{
						// Without indices the vertices are used in the order they are stored, so 6
						// vertices give 0 to 5 and thus two triangles.
						Indices.resize(size_t(VertexCount));
						for (int32 Vertex = 0; Vertex < VertexCount; ++Vertex)
						{
							Indices[size_t(Vertex)] = uint32(Vertex);
						}
					}
					// Must come before the loop, which reads three indices at a step.
					if (Indices.size() % 3 != 0)
					{
						return Fail(Where + TEXT(": the index count is not a multiple of 3"));
					}

					// Each primitive gets a group of its own, even if two share a material, so the
					// groups stay in the same order as the records in OutPrimitives.
					const FPolygonGroupID Group = OutDescription.CreatePolygonGroup();
					const auto Slot = SlotOfMaterial.find(Primitive.material);
					Attributes.GetPolygonGroupMaterialSlotNames()[Group] = Slot != SlotOfMaterial.end() ? Slot->second : FName(TEXT("None"));
					// A triangle mesh has about as many edges as vertices and triangles together.
					OutDescription.ReserveNewTriangles(int32(Indices.size() / 3));
					// A closed cube of 8 vertices has 12 triangles and 18 edges, and this reserves
					// 20. The number affects allocation only, not the result.
					OutDescription.ReserveNewEdges(int32(Indices.size() / 3) + VertexCount);
					for (size_t Corner = 0; Corner < Indices.size(); Corner += 3)
					{
						const uint32 A = Indices[Corner];
						const uint32 B = Indices[Corner + 1];
						const uint32 C = Indices[Corner + 2];
						// Checked while the indices are still unsigned and before FirstVertex is
						// added. With the offset added, an index too high for this primitive could
						// land on a vertex of another. The message names the largest of the three.
						if (A >= uint32(VertexCount) || B >= uint32(VertexCount) || C >= uint32(VertexCount))
						{
							return Fail(Where + FString::Printf(TEXT(": index %u is past its %d vertices"), FMath::Max(A, FMath::Max(B, C)), VertexCount));
						}
						// Such a triangle would have an edge that starts and ends at one vertex,
						// so it is dropped and the description may hold fewer triangles than the
						// file. The test compares indices, not positions: different vertices at
						// the same place still pass.
						if (A == B || B == C || A == C)
						{
							continue;
						}
						// The axis map mirrors, so the winding is reversed to keep faces facing out.
						const FVertexInstanceID Corners[3] = {FirstVertex + int32(A), FirstVertex + int32(C), FirstVertex + int32(B)};
						// With FirstVertex 24, the file's triangle 0, 1, 2 is created as 24, 26,
						// 25.
						OutDescription.CreateTriangle(Group, TArrayView<const FVertexInstanceID>(Corners, 3));
					}
					OutPrimitives.push_back(Record);
				}
				return FHeadlessResult::Ok();
			}

			// Hands over a prebuilt LOD by moving it out, or builds it on the spot. The flag is
			// cleared first, so a mesh wanted again, say as its own asset and as another's LOD, is
			// built anew from the document instead of being read from emptied members.
			FHeadlessResult TakeLod(int32 MeshIndex, FMeshDescription& OutDescription, std::vector<FGltfPrimitiveRecord>& OutPrimitives)
			{
				if (size_t(MeshIndex) < PrebuiltLods.size() && PrebuiltLods[size_t(MeshIndex)].bReady)
				{
					FPrebuiltLod& Prebuilt = PrebuiltLods[size_t(MeshIndex)];
					Prebuilt.bReady = false;
					OutDescription = MoveTemp(Prebuilt.Description);
					OutPrimitives = std::move(Prebuilt.Primitives);
					// A failed build is reported here, not by the worker, so errors surface in the
					// order of the walk whatever order the workers finished in. A failure in a
					// mesh nobody takes goes unreported.
					return MoveTemp(Prebuilt.Result);
				}
				return BuildLod(MeshIndex, OutDescription, OutPrimitives);
			}

			// Builds, side by side, the meshes the walk below will make assets of: those of the
			// nodes it visits and of their MSFT_lod levels. A guess too many costs only time.
			void PrebuildLods(const std::vector<int32>& Order)
			{
				// A flag per mesh, so a mesh used by several nodes goes to one worker and no two
				// of them write the same element.
				std::vector<bool> Wanted(Model.meshes.size(), false);
				for (const int32 NodeIndex : Order)
				{
					const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
					if (Level.FrozenNodes[size_t(NodeIndex)] || Node.mesh < 0 || IsCollisionNode(NodeIndex))
					{
						continue;
					}
					Wanted[size_t(Node.mesh)] = true;
					if (const auto Lod = Node.extensions.find("MSFT_lod"); Lod != Node.extensions.end() && Lod->second.Has("ids"))
					{
						const tinygltf::Value& Ids = Lod->second.Get("ids");
						for (size_t Index = 0; Index < Ids.ArrayLen(); ++Index)
						{
							const int32 LodNode = Ids.Get(int(Index)).GetNumberAsInt();
							// Ends the list at the first unusable level, as ImportMesh does. If
							// the two ever differ, the result stays the same, because TakeLod
							// builds what is absent.
							if (LodNode < 0 || size_t(LodNode) >= Model.nodes.size() || Model.nodes[size_t(LodNode)].mesh < 0)
							{
								break;
							}
							Wanted[size_t(Model.nodes[size_t(LodNode)].mesh)] = true;
						}
					}
				}
				std::vector<int32> Meshes;
				for (size_t Mesh = 0; Mesh < Wanted.size(); ++Mesh)
				{
					if (Wanted[Mesh])
					{
						Meshes.push_back(int32(Mesh));
					}
				}
				PrebuiltLods.clear();
				PrebuiltLods.resize(Model.meshes.size());
				// Each worker writes the one element that belongs to its mesh, and BuildLod is
				// const, so no locking is needed.
				ParallelFor(int32(Meshes.size()), [this, &Meshes](int32 Index)
				{
					FPrebuiltLod& Prebuilt = PrebuiltLods[size_t(Meshes[size_t(Index)])];
					Prebuilt.Result = BuildLod(Meshes[size_t(Index)], Prebuilt.Description, Prebuilt.Primitives);
					Prebuilt.bReady = true;
				});
			}

			// A collision node under a mesh node is part of that mesh's asset, not an asset itself.
			bool IsCollisionNode(int32 NodeIndex) const
			{
				// Needs Parents to be complete. The name alone is not enough: a root node called
				// "UBX_Crate", or one below a node without a mesh, is an ordinary node.
				const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
				const int32 Parent = Parents[size_t(NodeIndex)];
				return Parent != INDEX_NONE && Model.nodes[size_t(Parent)].mesh >= 0
					&& (HasPrefix(Node.name, "UBX_") || HasPrefix(Node.name, "USP_") || HasPrefix(Node.name, "UCP_") || HasPrefix(Node.name, "UCX_"));
			}

			// All vertex positions of a glTF mesh in the engine axes of its own node.
			// OutBadIndex: set when an index names no point, which no mesh may have.
			bool ReadMeshPoints(int32 MeshIndex, std::vector<FVector>& OutPoints, std::vector<int32>& OutTriangles, FString& OutBadIndex)
			{
				// Appends the points of the primitives to one list, with triangles that index the
				// joined list. False with OutBadIndex set means a broken file; false with it empty
				// means there is nothing usable to read. AddCollision treats the first as a
				// failure and the second as a warning.
				std::string Error;
				for (const tinygltf::Primitive& Primitive : Model.meshes[size_t(MeshIndex)].primitives)
				{
					const auto Found = Primitive.attributes.find("POSITION");
					std::vector<float> Values;
					int32 Components = 0;
					if (Found == Primitive.attributes.end() || !ReadAccessorFloats(Model, Found->second, Values, Components, Error) || Components != 3)
					{
						return false;
					}
					// Indices in the file count from the start of their own primitive; this offset
					// moves them into the joined list.
					const int32 First = int32(OutPoints.size());
					for (size_t Index = 0; Index + 2 < Values.size(); Index += 3)
					{
						OutPoints.push_back(GltfAxes::PositionToEngine(double(Values[Index]), double(Values[Index + 1]), double(Values[Index + 2])));
					}
					std::vector<uint32> Indices;
					// A primitive that is not an indexed triangle list still gives its points,
					// which is all that boxes, spheres and capsules are fitted to.
					if (Primitive.mode == TINYGLTF_MODE_TRIANGLES && Primitive.indices >= 0 && ReadAccessorIndices(Model, Primitive.indices, Indices, Error))
					{
						const size_t NumPoints = OutPoints.size() - size_t(First);
						for (size_t Corner = 0; Corner + 2 < Indices.size(); Corner += 3)
						{
							// Compared with this primitive's own points, before the offset is
							// added. If 8 points follow 24 earlier ones, index 8 is refused
							// although the list holds 32.
							if (Indices[Corner] >= NumPoints || Indices[Corner + 1] >= NumPoints || Indices[Corner + 2] >= NumPoints)
							{
								OutBadIndex = FString::Printf(TEXT("/accessors/%d: index %u is past the %d points of mesh %d"), Primitive.indices,
									FMath::Max(Indices[Corner], FMath::Max(Indices[Corner + 1], Indices[Corner + 2])), int32(NumPoints), MeshIndex);
								return false;
							}
							// The second and third corners change places for the same reason as in
							// BuildLod: the axis map mirrors.
							OutTriangles.insert(OutTriangles.end(), {First + int32(Indices[Corner]), First + int32(Indices[Corner + 2]), First + int32(Indices[Corner + 1])});
						}
					}
				}
				return !OutPoints.empty();
			}

			// Fits the shape named by the node's prefix to the points of its mesh, in the host's
			// space, and adds it to the asset's body. It also returns Ok when it adds nothing, so
			// the caller has to look at Record.Collision to learn whether a shape was made.
			FHeadlessResult AddCollision(UStaticMesh* Asset, FGltfMeshRecord& Record, int32 NodeIndex)
			{
				const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
				std::vector<FVector> Points;
				std::vector<int32> Triangles;
				FString BadIndex;
				if (Node.mesh < 0 || !ReadMeshPoints(Node.mesh, Points, Triangles, BadIndex))
				{
					if (!BadIndex.IsEmpty())
					{
						return Fail(BadIndex);
					}
					Warnings.Add(FString::Printf(TEXT("collision node '%s' has no readable positions; it is kept as a plain node"), *ToFString(Node.name)));
					return FHeadlessResult::Ok();
				}
				Asset->CreateBodySetup();
				FKAggregateGeom& Geometry = Asset->GetBodySetup()->AggGeom;
				const FTransform& Local = Locals[size_t(NodeIndex)];
				// Bounds in the node's own axes, before scale and rotation. That way a rotated box
				// keeps its tight sides and the rotation goes into the element.
				FBox Box(ForceInit);
				for (const FVector& Point : Points)
				{
					Box += Point;
				}
				// Absolute, because a mirrored node has a negative scale and lengths must stay
				// positive: points from -50 to 50 under a scale of -2 give a side of 200.
				const FVector Scale = Local.GetScale3D().GetAbs();
				const FVector Size = (Box.Max - Box.Min) * Scale;
				// The points need not lie around the node's origin, so the middle of the box goes
				// through the whole transform; the node's location alone would be off.
				const FVector Center = Local.TransformPosition(Box.GetCenter());
				FGltfCollisionRecord Collision;
				Collision.Node = NodeIndex;
				// UBX, USP, UCP and UCX give B, S, C and X, in either case. Reading the second and
				// third characters is fine because the caller has matched a four-character prefix.
				Collision.Kind = Node.name[1] == 'B' || Node.name[1] == 'b' ? 'B' : Node.name[1] == 'S' || Node.name[1] == 's' ? 'S' : Node.name[2] == 'P' || Node.name[2] == 'p' ? 'C' : 'X';
				switch (Collision.Kind)
				{
				case 'B':
				{
					FKBoxElem Elem(float(Size.X), float(Size.Y), float(Size.Z));
					Elem.Center = Center;
					Elem.Rotation = Local.GetRotation().Rotator();
					Collision.ElementIndex = Geometry.BoxElems.Add(Elem);
					break;
				}
				case 'S':
				{
					// Half the longest side, so sides of 100, 100 and 80 give a radius of 50. A
					// sphere needs no rotation.
					FKSphereElem Elem(float(0.5 * Size.GetMax()));
					Elem.Center = Center;
					Collision.ElementIndex = Geometry.SphereElems.Add(Elem);
					break;
				}
				case 'C':
				{
					// The longest side of the box is the capsule's axis (its local Z).
					const int32 Axis = Size.X >= Size.Y && Size.X >= Size.Z ? 0 : Size.Y >= Size.Z ? 1 : 2;
					// Half the larger of the two sides across the axis, so the capsule is wide
					// enough for both.
					const double Radius = 0.5 * (Axis == 0 ? FMath::Max(Size.Y, Size.Z) : Axis == 1 ? FMath::Max(Size.X, Size.Z) : FMath::Max(Size.X, Size.Y));
					// The element's length is the straight part without the round caps. Sides of
					// 40, 40 and 100 give radius 20 and length 60; equal sides give length 0,
					// which is a sphere. The axis is the longest side, so the clamp only catches
					// rounding.
					FKSphylElem Elem(float(Radius), float(FMath::Max(0.0, Size[Axis] - 2.0 * Radius)));
					// Turns the capsule's local Z onto the chosen side: +90 degrees about Y takes
					// Z to X, and -90 degrees about X takes Z to Y.
					const FQuat ToAxis = Axis == 0 ? FQuat(FVector(0, 1, 0), UE_DOUBLE_PI / 2) : Axis == 1 ? FQuat(FVector(1, 0, 0), -UE_DOUBLE_PI / 2) : FQuat::Identity;
					Elem.Center = Center;
					// The right-hand factor acts first: the capsule is laid along its side, then
					// turned with the node.
					Elem.Rotation = (Local.GetRotation() * ToAxis).Rotator();
					Collision.ElementIndex = Geometry.SphylElems.Add(Elem);
					break;
				}
				default:
				{
					// The points are stored fully transformed, so this element gets no centre or
					// rotation of its own. They keep their order, which keeps the triangle indices
					// valid.
					FKConvexElem Elem;
					for (const FVector& Point : Points)
					{
						Elem.VertexData.Add(Local.TransformPosition(Point));
					}
					// A mirroring transform turns the triangles inside out, so two corners are
					// swapped back: 0, 2, 1 is stored as 0, 1, 2.
					const bool bMirrored = Local.GetDeterminant() < 0.0;
					for (size_t Corner = 0; Corner + 2 < Triangles.size(); Corner += 3)
					{
						Elem.IndexData.Add(Triangles[Corner]);
						Elem.IndexData.Add(Triangles[Corner + (bMirrored ? 2 : 1)]);
						Elem.IndexData.Add(Triangles[Corner + (bMirrored ? 1 : 2)]);
					}
					// The element's box is computed from VertexData, so this has to follow the
					// points.
					Elem.UpdateElemBox();
					Collision.ElementIndex = Geometry.ConvexElems.Add(Elem);
					break;
				}
				}
				// ElementIndex counts within the array for its Kind, so the two have to be read
				// together.
				Record.Collision.push_back(Collision);
				return FHeadlessResult::Ok();
			}

			// Makes one asset of a glTF mesh, with LODs, sockets and collision taken from
			// HostNode, and marks the nodes it used up in ConventionNodes. Called once per mesh,
			// for the first eligible node that uses it.
			FHeadlessResult ImportMesh(int32 MeshIndex, int32 HostNode)
			{
				const tinygltf::Mesh& GltfMesh = Model.meshes[size_t(MeshIndex)];
				FGltfMeshRecord Record;
				Record.HostNode = HostNode;

				// The host's MSFT_lod levels are the asset's LOD 1, 2, ...
				Record.LodMeshes.push_back(MeshIndex);
				const tinygltf::Node& Host = Model.nodes[size_t(HostNode)];
				if (const auto Lod = Host.extensions.find("MSFT_lod"); Lod != Host.extensions.end() && Lod->second.Has("ids"))
				{
					const tinygltf::Value& Ids = Lod->second.Get("ids");
					for (size_t Index = 0; Index < Ids.ArrayLen(); ++Index)
					{
						const int32 LodNode = Ids.Get(int(Index)).GetNumberAsInt();
						// LOD numbers must have no gaps, so the first entry without a usable mesh
						// ends the list and later ones are left out.
						if (LodNode < 0 || size_t(LodNode) >= Model.nodes.size() || Model.nodes[size_t(LodNode)].mesh < 0)
						{
							break;
						}
						Record.LodMeshes.push_back(Model.nodes[size_t(LodNode)].mesh);
						// The level belongs to the asset now, and the mark keeps the node from
						// getting an actor of its own.
						Level.ConventionNodes[size_t(LodNode)] = true;
					}
				}

				const FString Name = MakeObjectName(GltfMesh.name, TEXT("Mesh"), MeshIndex);
				FString PackagePath = FString::Printf(TEXT("/Game/%s/%s"), *Level.LevelName, *Name);
				FString AssetName = Name;
				// Looks for a package name not yet in memory: Crate, then Crate_1, then Crate_2.
				// The asset is renamed along with its package so that the last part of the path
				// and the object name stay equal.
				for (int32 Suffix = 1; FindPackage(nullptr, *PackagePath); ++Suffix)
				{
					AssetName = FString::Printf(TEXT("%s_%d"), *Name, Suffix);
					PackagePath = FString::Printf(TEXT("/Game/%s/%s"), *Level.LevelName, *AssetName);
				}
				UPackage* Package = CreatePackage(*PackagePath);
				// RF_Standalone keeps the asset from being garbage collected while nothing refers
				// to it, as is the case until actors are spawned.
				UStaticMesh* Asset = NewObject<UStaticMesh>(Package, FName(*AssetName), RF_Public | RF_Standalone);
				for (size_t Lod = 0; Lod < Record.LodMeshes.size(); ++Lod)
				{
					FMeshDescription Description;
					// Added before the build so that LodPrimitives and LodMeshes stay parallel:
					// entry N of both describes LOD N.
					Record.LodPrimitives.emplace_back();
					if (FHeadlessResult Result = TakeLod(Record.LodMeshes[Lod], Description, Record.LodPrimitives.back()); !Result.IsOk())
					{
						return Result;
					}
					// Adds a source model only where the new asset does not have one for this LOD
					// already.
					if (int32(Lod) >= Asset->GetNumSourceModels())
					{
						Asset->AddSourceModel();
					}
					Asset->CreateMeshDescription(int32(Lod), MoveTemp(Description));
					UStaticMesh::FCommitMeshDescriptionParams Params;
					Params.bMarkPackageDirty = false;
					Asset->CommitMeshDescription(int32(Lod), Params);
				}

				// Sockets and collision are the host's children that follow the naming conventions.
				for (const int32 Child : Host.children)
				{
					const tinygltf::Node& ChildNode = Model.nodes[size_t(Child)];
					// A frozen child, such as an animated socket, is left out of the asset and
					// stays as the file has it.
					if (Level.FrozenNodes[size_t(Child)])
					{
						continue;
					}
					if (HasPrefix(ChildNode.name, "SOCKET_"))
					{
						const FTransform& Local = Locals[size_t(Child)];
						UStaticMeshSocket* Socket = NewObject<UStaticMeshSocket>(Asset, NAME_None);
						// "SOCKET_" is 7 characters long, so "SOCKET_Hand" names the socket
						// "Hand". HasPrefix made sure the rest is not empty.
						Socket->SocketName = FName(*ToFString(ChildNode.name.substr(7)));
						// The child's transform is relative to the host node, whose space is the
						// asset's own, so it can be copied without conversion.
						Socket->RelativeLocation = Local.GetLocation();
						Socket->RelativeRotation = Local.GetRotation().Rotator();
						Socket->RelativeScale = Local.GetScale3D();
						Socket->bSocketCreatedAtImport = true;
						Asset->AddSocket(Socket);
						Record.SocketNodes.push_back(Child);
						Level.ConventionNodes[size_t(Child)] = true;
					}
					else if ((HasPrefix(ChildNode.name, "UBX_") || HasPrefix(ChildNode.name, "USP_") || HasPrefix(ChildNode.name, "UCP_") || HasPrefix(ChildNode.name, "UCX_"))
						&& ChildNode.mesh >= 0 && ChildNode.children.empty())
					{
						// The number of shapes before and after tells whether the node was used.
						// One with unreadable positions is not marked and later gets an actor like
						// a plain node.
						const size_t Before = Record.Collision.size();
						if (FHeadlessResult Result = AddCollision(Asset, Record, Child); !Result.IsOk())
						{
							return Result;
						}
						if (Record.Collision.size() > Before)
						{
							Level.ConventionNodes[size_t(Child)] = true;
						}
					}
				}

				// No render data: nothing here draws, and a command that changes the mesh builds it.
				Package->SetDirtyFlag(false);
				Record.Asset = Asset;
				// Both lookups take the size before push_back, which is the index the record is
				// about to get. The record is moved away last, after its final use.
				Level.MeshOfAsset[Asset] = int32(Level.Meshes.size());
				MeshRecordOfGltfMesh[size_t(MeshIndex)] = int32(Level.Meshes.size());
				Level.Meshes.push_back(MoveTemp(Record));
				return FHeadlessResult::Ok();
			}

			// Spawns at the origin under the node's name, or a numbered variant if the level
			// already has an object of that name; by default the engine does not accept a taken
			// name. The caller sets the transform once the actor is attached.
			AActor* SpawnNamedActor(UClass* Class, const std::string& NodeName, int32 NodeIndex)
			{
				ULevel* PersistentLevel = Level.World->GetCurrentLevel();
				const FName BaseName(*MakeObjectName(NodeName, TEXT("Node"), NodeIndex));
				FActorSpawnParameters Parameters;
				Parameters.Name = StaticFindObjectFast(nullptr, PersistentLevel, BaseName) ? MakeUniqueObjectName(PersistentLevel, Class, BaseName) : BaseName;
				Parameters.ObjectFlags = RF_Transactional;
				return Level.World->SpawnActor(Class, static_cast<const FTransform*>(nullptr), Parameters);
			}

			// Places one node. With an asset and no instancing it becomes a static mesh actor;
			// with both, a plain actor whose root is an instanced component; without an asset, a
			// plain actor with an empty root. Its parent has to be placed before it.
			FHeadlessResult SpawnActorForNode(int32 NodeIndex)
			{
				const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
				const int32 Record = Node.mesh >= 0 ? MeshRecordOfGltfMesh[size_t(Node.mesh)] : INDEX_NONE;
				// Null for a group node, and also for a mesh that no eligible node turned into an
				// asset, for example one used only by collision nodes.
				UStaticMesh* Asset = Record != INDEX_NONE ? Level.Meshes[size_t(Record)].Asset : nullptr;
				const auto Instancing = Node.extensions.find("EXT_mesh_gpu_instancing");
				AActor* Actor = nullptr;
				if (Asset && Instancing == Node.extensions.end())
				{
					AStaticMeshActor* MeshActor = Cast<AStaticMeshActor>(SpawnNamedActor(AStaticMeshActor::StaticClass(), Node.name, NodeIndex));
					if (MeshActor)
					{
						MeshActor->GetStaticMeshComponent()->SetStaticMesh(Asset);
					}
					Actor = MeshActor;
				}
				else
				{
					Actor = SpawnNamedActor(AActor::StaticClass(), Node.name, NodeIndex);
					if (Actor)
					{
						USceneComponent* Root = nullptr;
						if (Asset)
						{
							UInstancedStaticMeshComponent* Instanced = NewObject<UInstancedStaticMeshComponent>(Actor, TEXT("InstancedStaticMeshComponent0"), RF_Transactional);
							Instanced->SetStaticMesh(Asset);
							// The instances are added before the component is registered, so
							// registration sees the finished component.
							if (FHeadlessResult Result = AddInstances(Node, Instancing->second, Instanced); !Result.IsOk())
							{
								return Result;
							}
							Root = Instanced;
						}
						else
						{
							// A plain AActor comes without a root component, and both attachment
							// and the transform below need one.
							Root = NewObject<USceneComponent>(Actor, TEXT("DefaultSceneRoot"), RF_Transactional);
						}
						Actor->AddOwnedComponent(Root);
						Actor->SetRootComponent(Root);
						Root->RegisterComponent();
					}
				}
				if (!Actor)
				{
					return Fail(FString::Printf(TEXT("node %d '%s' could not be placed in the world"), NodeIndex, *ToFString(Node.name)));
				}
				const int32 Parent = Parents[size_t(NodeIndex)];
				if (Parent != INDEX_NONE && Level.NodeActors[size_t(Parent)])
				{
					// Parents come first in the walk, so the parent's actor is there already. The
					// rule leaves the relative transform alone, and the next call sets it to the
					// file's local one, so nothing is converted through world space.
					Actor->AttachToActor(Level.NodeActors[size_t(Parent)], FAttachmentTransformRules::KeepRelativeTransform);
				}
				Actor->GetRootComponent()->SetRelativeTransform(Locals[size_t(NodeIndex)]);
				Level.NodeActors[size_t(NodeIndex)] = Actor;
				// Read back from the component instead of copied from Locals. The component stores
				// its rotation as a rotator, so a quaternion can come back slightly changed, and
				// an unmoved actor should compare equal to this value.
				Level.ImportedTransforms[size_t(NodeIndex)] = Actor->GetRootComponent()->GetRelativeTransform();
				return FHeadlessResult::Ok();
			}

			// Adds one instance per entry of the extension's accessors, placed relative to the
			// component. Translation, rotation and scale are each optional; an absent one means no
			// offset, no turn or a scale of one.
			FHeadlessResult AddInstances(const tinygltf::Node& Node, const tinygltf::Value& Extension, UInstancedStaticMeshComponent* Component)
			{
				if (!Extension.Has("attributes"))
				{
					return FHeadlessResult::Ok();
				}
				const tinygltf::Value& Attributes = Extension.Get("attributes");
				std::vector<float> Values[3];
				const char* Names[3] = {"TRANSLATION", "ROTATION", "SCALE"};
				const int32 Wanted[3] = {3, 4, 3};
				// Stands for "no accessor read yet". If it is still there after the loop, no
				// instance is added; without the test in the loop below, the count would be taken
				// literally.
				size_t Count = SIZE_MAX;
				std::string Error;
				for (int32 Index = 0; Index < 3; ++Index)
				{
					if (!Attributes.Has(Names[Index]))
					{
						continue;
					}
					int32 Components = 0;
					if (!ReadAccessorFloats(Model, Attributes.Get(Names[Index]).GetNumberAsInt(), Values[Index], Components, Error) || Components != Wanted[Index])
					{
						return Fail(FString::Printf(TEXT("node '%s' EXT_mesh_gpu_instancing %s: "), *ToFString(Node.name), UTF8_TO_TCHAR(Names[Index])) + ToFString(Error));
					}
					// The shortest accessor decides: 10 translations with 8 rotations give 8
					// instances, so no read goes past the end.
					Count = FMath::Min(Count, Values[Index].size() / size_t(Components));
				}
				for (size_t Instance = 0; Count != SIZE_MAX && Instance < Count; ++Instance)
				{
					const float* T = Values[0].empty() ? nullptr : &Values[0][Instance * 3];
					const float* R = Values[1].empty() ? nullptr : &Values[1][Instance * 4];
					const float* S = Values[2].empty() ? nullptr : &Values[2][Instance * 3];
					Component->AddInstance(FTransform(
						R ? GltfAxes::RotationToEngine(R[0], R[1], R[2], R[3]) : FQuat::Identity,
						T ? GltfAxes::PositionToEngine(double(T[0]), double(T[1]), double(T[2])) : FVector::ZeroVector,
						S ? GltfAxes::ScaleToEngine(S[0], S[1], S[2]) : FVector::OneVector));
				}
				return FHeadlessResult::Ok();
			}

			// Nodes the walk will make part of an asset: MSFT_lod levels, and the sockets and
			// collision under a mesh node. They are placed in their host's space, not the world's.
			std::vector<bool> FindConventionNodes() const
			{
				// Worked out separately because Level.ConventionNodes is filled by ImportMesh,
				// which runs only after the shear check that needs this answer.
				std::vector<bool> Convention(Model.nodes.size(), false);
				for (size_t NodeIndex = 0; NodeIndex < Model.nodes.size(); ++NodeIndex)
				{
					const tinygltf::Node& Node = Model.nodes[NodeIndex];
					if (const auto Lod = Node.extensions.find("MSFT_lod"); Lod != Node.extensions.end() && Lod->second.Has("ids"))
					{
						const tinygltf::Value& Ids = Lod->second.Get("ids");
						for (size_t Index = 0; Index < Ids.ArrayLen(); ++Index)
						{
							const int32 LodNode = Ids.Get(int(Index)).GetNumberAsInt();
							if (LodNode >= 0 && size_t(LodNode) < Convention.size())
							{
								Convention[size_t(LodNode)] = true;
							}
						}
					}
					const int32 Parent = Parents[NodeIndex];
					const bool bUnderMesh = Parent != INDEX_NONE && Model.nodes[size_t(Parent)].mesh >= 0;
					// The former value is kept in the expression because a node earlier in the
					// list may have marked this one as its LOD.
					Convention[NodeIndex] = Convention[NodeIndex] || IsCollisionNode(int32(NodeIndex)) || (bUnderMesh && HasPrefix(Node.name, "SOCKET_"));
				}
				return Convention;
			}

			// The engine composes a child with its parent by rotation, scale and translation apart,
			// so a child rotated under a non-uniformly scaled parent loses the shear that the file's
			// matrix product gives it, and is placed elsewhere than the file places it. Written anew
			// from the engine's world, such a node would move; it is kept as it is, with its children.
			void FreezeShearedNodes(const std::vector<int32>& Order)
			{
				// Carries two world placements down the tree, the file's matrix product and the
				// engine's composed transform, and freezes nodes where they part. Order must list
				// parents before children.
				const std::vector<bool> Convention = FindConventionNodes();
				std::vector<std::array<double, 16>> FileWorld(Model.nodes.size());
				std::vector<FTransform> EngineWorld(Model.nodes.size(), FTransform::Identity);
				for (const int32 NodeIndex : Order)
				{
					const size_t Node = size_t(NodeIndex);
					const int32 Parent = Parents[Node];
					double Local[16];
					ReadNodeMatrix(Model.nodes[Node], Local);
					if (Parent == INDEX_NONE)
					{
						std::copy(Local, Local + 16, FileWorld[Node].begin());
						EngineWorld[Node] = Locals[Node];
					}
					else
					{
						MultiplyMatrices(FileWorld[size_t(Parent)].data(), Local, FileWorld[Node].data());
						// The engine multiplies the child on the left, the file's matrices put the
						// parent there. Take a parent scaled 2, 1, 1 and a child turned 90 degrees
						// about Z: in the file the child's X axis ends up with length 1, in the
						// engine with length 2.
						EngineWorld[Node] = Locals[Node] * EngineWorld[size_t(Parent)];
						// Passes on a freeze set earlier in this loop. Because children come after
						// their parents, one pass covers the whole subtree, and they share the
						// parent's root and reason.
						if (!Level.FrozenNodes[Node] && Level.FrozenNodes[size_t(Parent)])
						{
							Level.FrozenNodes[Node] = true;
							Level.FreezeRoots[Node] = Level.FreezeRoots[size_t(Parent)];
							Level.FreezeReasons[Node] = Level.FreezeReasons[size_t(Parent)];
						}
					}
					// Comes after both placements are stored, since the children of skipped nodes
					// still need them.
					if (Level.FrozenNodes[Node] || Convention[Node] || IsPlacedAlike(FileWorld[Node].data(), EngineWorld[Node]))
					{
						continue;
					}
					Level.FrozenNodes[Node] = true;
					Level.FreezeRoots[Node] = NodeIndex;
					Level.FreezeReasons[Node] = TEXT("sheared");
					Warnings.Add(FString::Printf(TEXT("node '%s' is rotated under a non-uniform scale, which shears it in a way the engine's transforms cannot hold; it and its children are kept as they are and not offered to the commands"),
						*ToFString(Model.nodes[Node].name)));
				}
			}

			// The origin and the three axis ends of a node, placed by the file and by the engine.
			static bool IsPlacedAlike(const double FileWorld[16], const FTransform& EngineWorld)
			{
				// Relative to the longest of the three axes and the distance from the origin, so
				// rounding in a large or distant node does not count as shear: a Size of 1000
				// allows a difference of 0.01.
				constexpr double RelativeTolerance = 1e-5;
				double Size = 0.0;
				for (int32 Column = 0; Column < 4; ++Column)
				{
					Size = FMath::Max(Size, FVector(FileWorld[4 * Column], FileWorld[4 * Column + 1], FileWorld[4 * Column + 2]).Size());
				}
				const double Tolerance = RelativeTolerance * Size;
				// An affine map is fixed by where it puts these four points, so agreement here
				// means agreement for the rest of the node's space as well.
				const FVector EnginePoints[4] = {FVector::ZeroVector, FVector(1, 0, 0), FVector(0, 1, 0), FVector(0, 0, 1)};
				for (const FVector& Point : EnginePoints)
				{
					double P[3];
					GltfAxes::PositionToGltf(Point, P);
					double Placed[3];
					for (int32 Row = 0; Row < 3; ++Row)
					{
						// The matrix is stored by columns, so one row lies 4 entries apart and the
						// translation is at 12 to 14.
						Placed[Row] = FileWorld[Row] * P[0] + FileWorld[4 + Row] * P[1] + FileWorld[8 + Row] * P[2] + FileWorld[12 + Row];
					}
					const FVector ByFile = GltfAxes::PositionToEngine(Placed[0], Placed[1], Placed[2]);
					if ((ByFile - EngineWorld.TransformPosition(Point)).Size() > Tolerance)
					{
						return false;
					}
				}
				return true;
			}

			// Runs the passes once, on a level that has just been reset. Assets are finished
			// before any actor is spawned, because importing a mesh can still claim nodes that
			// come elsewhere in the walk.
			FHeadlessResult Run()
			{
				const size_t NumNodes = Model.nodes.size();
				// The later passes index these arrays by node or mesh without checking, so they
				// are sized for the whole document, not just for the scene.
				Parents.assign(NumNodes, INDEX_NONE);
				Locals.assign(NumNodes, FTransform::Identity);
				InScene.assign(NumNodes, false);
				MeshRecordOfGltfMesh.assign(Model.meshes.size(), INDEX_NONE);
				Level.NodeActors.assign(NumNodes, nullptr);
				Level.ImportedTransforms.assign(NumNodes, FTransform::Identity);
				Level.FrozenNodes.assign(NumNodes, false);
				Level.FreezeRoots.assign(NumNodes, INDEX_NONE);
				Level.FreezeReasons.assign(NumNodes, nullptr);
				Level.ConventionNodes.assign(NumNodes, false);

				for (size_t NodeIndex = 0; NodeIndex < NumNodes; ++NodeIndex)
				{
					for (const int32 Child : Model.nodes[NodeIndex].children)
					{
						// A node may have one parent and be listed once; a node naming itself is
						// refused as well. Parents could not hold a second answer.
						if (Child < 0 || size_t(Child) >= NumNodes || Parents[size_t(Child)] != INDEX_NONE || size_t(Child) == NodeIndex)
						{
							return Fail(FString::Printf(TEXT("node %d has a child %d that is missing or has two parents"), int32(NodeIndex), Child));
						}
						Parents[size_t(Child)] = int32(NodeIndex);
					}
					const int32 Mesh = Model.nodes[NodeIndex].mesh;
					// The one range check of a node's mesh; the later passes use the index as it
					// is.
					if (Mesh >= 0 && size_t(Mesh) >= Model.meshes.size())
					{
						return Fail(FString::Printf(TEXT("node %d names mesh %d, which does not exist"), int32(NodeIndex), Mesh));
					}
				}
				std::vector<bool> Animated(NumNodes, false);
				for (const tinygltf::Animation& Animation : Model.animations)
				{
					for (const tinygltf::AnimationChannel& Channel : Animation.channels)
					{
						if (Channel.target_node >= 0 && size_t(Channel.target_node) < NumNodes)
						{
							Animated[size_t(Channel.target_node)] = true;
						}
					}
				}
				for (size_t Index = 0; Index < Model.materials.size(); ++Index)
				{
					const std::string& Name = Model.materials[Index].name;
					// A name is used for the slot only if one material has it. Two materials named
					// "Wood" at 1 and 4 become Material_1 and Material_4, so their slots stay
					// apart.
					const bool bUnique = !Name.empty() && std::count_if(Model.materials.begin(), Model.materials.end(), [&Name](const tinygltf::Material& M) { return M.name == Name; }) == 1;
					const FName Slot(*(bUnique ? MakeObjectName(Name, TEXT("Material"), int32(Index)) : FString::Printf(TEXT("Material_%d"), int32(Index))));
					SlotOfMaterial[int32(Index)] = Slot;
					// The way back from a slot to the material's index in the document.
					Level.MaterialOfSlot[Slot.ToString().GetStdString()] = int32(Index);
				}

				// Walk the default scene parents first, freezing whole subtrees.
				const int32 SceneIndex = Model.defaultScene >= 0 ? Model.defaultScene : 0;
				std::vector<int32> Order;
				// A document without scenes leaves Order empty: the import succeeds and places
				// nothing.
				if (size_t(SceneIndex) < Model.scenes.size())
				{
					// Pushed in reverse so that nodes are popped in file order: 4, 5, 6 go on as
					// 6, 5, 4 and 4 comes off first.
					std::vector<int32> Stack(Model.scenes[size_t(SceneIndex)].nodes.rbegin(), Model.scenes[size_t(SceneIndex)].nodes.rend());
					while (!Stack.empty())
					{
						const int32 NodeIndex = Stack.back();
						Stack.pop_back();
						// Also what ends a loop in the hierarchy: two nodes that are each other's
						// child pass the parent check, but the second visit to one of them is
						// caught here.
						if (NodeIndex < 0 || size_t(NodeIndex) >= NumNodes || InScene[size_t(NodeIndex)])
						{
							return Fail(FString::Printf(TEXT("scene %d names node %d twice or a node that does not exist"), SceneIndex, NodeIndex));
						}
						InScene[size_t(NodeIndex)] = true;
						Order.push_back(NodeIndex);
						const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
						const bool bDecomposable = ReadNodeTransform(Node, Locals[size_t(NodeIndex)]);
						const int32 Parent = Parents[size_t(NodeIndex)];
						const TCHAR* Reason = GetFreezeReason(Model, NodeIndex, Animated, bDecomposable);
						if (!bDecomposable)
						{
							Warnings.Add(FString::Printf(TEXT("node '%s' has a matrix with shear; it and its children are kept as they are and not offered to the commands"), *ToFString(Node.name)));
						}
						Level.FrozenNodes[size_t(NodeIndex)] = Reason != nullptr || (Parent != INDEX_NONE && Level.FrozenNodes[size_t(Parent)]);
						// A node with a reason of its own is its own freeze root, even below a
						// frozen parent. The others take root and reason from the parent, which
						// was settled earlier in the walk.
						if (Reason != nullptr)
						{
							Level.FreezeRoots[size_t(NodeIndex)] = NodeIndex;
							Level.FreezeReasons[size_t(NodeIndex)] = Reason;
						}
						else if (Level.FrozenNodes[size_t(NodeIndex)])
						{
							Level.FreezeRoots[size_t(NodeIndex)] = Level.FreezeRoots[size_t(Parent)];
							Level.FreezeReasons[size_t(NodeIndex)] = Level.FreezeReasons[size_t(Parent)];
						}
						Stack.insert(Stack.end(), Node.children.rbegin(), Node.children.rend());
					}
				}
				// Needs the local transforms of the whole walk, and must run before meshes are
				// built, because the nodes it freezes get no assets.
				FreezeShearedNodes(Order);

				// A mesh becomes an asset at the first node that uses it; that node hosts its LODs,
				// sockets and collision.
				PrebuildLods(Order);
				for (const int32 NodeIndex : Order)
				{
					const tinygltf::Node& Node = Model.nodes[size_t(NodeIndex)];
					// Both ConventionNodes and the mesh records change while this loop runs, so a
					// node claimed as an LOD by an earlier host is skipped when its turn comes.
					if (Level.FrozenNodes[size_t(NodeIndex)] || Level.ConventionNodes[size_t(NodeIndex)] || Node.mesh < 0 || MeshRecordOfGltfMesh[size_t(Node.mesh)] != INDEX_NONE)
					{
						continue;
					}
					// Catches collision nodes that the host did not take in, such as those with
					// children. They make no asset, but can still get an actor.
					if (IsCollisionNode(NodeIndex))
					{
						continue;
					}
					if (FHeadlessResult Result = ImportMesh(Node.mesh, NodeIndex); !Result.IsOk())
					{
						return Result;
					}
				}
				// Started after the last asset is added, so Level.Meshes no longer moves; each
				// worker writes its own record. The fingerprints describe the assets as imported,
				// before anything changes them.
				ParallelFor(int32(Level.Meshes.size()), [this](int32 Index)
				{
					Level.Meshes[size_t(Index)].Fingerprint = FingerprintAsset(*Level.Meshes[size_t(Index)].Asset);
				});
				// A second pass over the nodes, because ConventionNodes is complete only now.
				// Spawning inside the loop above could place an actor for a node that a later mesh
				// claims as its LOD.
				for (const int32 NodeIndex : Order)
				{
					if (Level.FrozenNodes[size_t(NodeIndex)] || Level.ConventionNodes[size_t(NodeIndex)])
					{
						continue;
					}
					if (FHeadlessResult Result = SpawnActorForNode(NodeIndex); !Result.IsOk())
					{
						return Result;
					}
				}
				return FHeadlessResult::Ok();
			}
		};
	}

	// Fills OutLevel from the document and places the actors in World. Both the document and
	// OutLevel are held by reference during the run, and warnings are appended to what OutWarnings
	// already contains.
	FHeadlessResult ImportGltfLevel(const FGltfDocument& Document, UWorld* World, const FString& LevelName, FGltfLevel& OutLevel, TArray<FString>& OutWarnings)
	{
		OutLevel = FGltfLevel();
		OutLevel.World = World;
		OutLevel.LevelName = LevelName;
		FImporter Importer{Document.Model, OutLevel, OutWarnings, ToFString(Document.SourcePath)};
		// What a library throws on a bad file (a worker's exception included) is a refusal.
		try
		{
			return Importer.Run();
		}
		catch (const std::bad_alloc&)
		{
			// Has to stand before the general handler, because bad_alloc derives from
			// std::exception and would be caught there with a less helpful message.
			return Importer.Fail(TEXT("the level needs more memory than there is"));
		}
		catch (const std::exception& Error)
		{
			return Importer.Fail(TEXT("cannot be imported (") + ToFString(Error.what()) + TEXT(")"));
		}
	}
}
