#include "GltfLevelExporter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "GameFramework/Actor.h"
#include "MeshDescription.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "GltfAxes.h"
#include "GltfCompaction.h"
#include "GltfNodeTransform.h"

namespace NorvakHeadless
{
	namespace
	{
		std::string ToUtf8(const FString& Text)
		{
			return UE::String::ToUtf8(*Text);
		}

		bool IsSameTransform(const FTransform& A, const FTransform& B)
		{
			const FQuat QA = A.GetRotation();
			const FQuat QB = B.GetRotation();
			return A.GetTranslation() == B.GetTranslation() && A.GetScale3D() == B.GetScale3D()
				&& QA.X == QB.X && QA.Y == QB.Y && QA.Z == QB.Z && QA.W == QB.W;
		}

		// Appends accessors to one new buffer, one tightly packed view each.
		struct FAccessorWriter
		{
			tinygltf::Model& Model;
			int32 Buffer = INDEX_NONE;

			int32 Add(const void* Data, size_t Bytes, int32 ComponentType, int32 Type, size_t Count, int32 Target)
			{
				if (Buffer == INDEX_NONE)
				{
					Buffer = int32(Model.buffers.size());
					Model.buffers.emplace_back();
				}
				std::vector<unsigned char>& Bytes_ = Model.buffers[size_t(Buffer)].data;
				Bytes_.resize((Bytes_.size() + 3) / 4 * 4, 0);
				tinygltf::BufferView View;
				View.buffer = Buffer;
				View.byteOffset = Bytes_.size();
				View.byteLength = Bytes;
				View.target = Target;
				const unsigned char* Source = static_cast<const unsigned char*>(Data);
				Bytes_.insert(Bytes_.end(), Source, Source + Bytes);
				Model.bufferViews.push_back(View);
				tinygltf::Accessor Accessor;
				Accessor.bufferView = int32(Model.bufferViews.size() - 1);
				Accessor.componentType = ComponentType;
				Accessor.type = Type;
				Accessor.count = Count;
				Model.accessors.push_back(Accessor);
				return int32(Model.accessors.size() - 1);
			}

			int32 AddFloats(const std::vector<float>& Values, int32 Type, int32 Components, bool bBounds)
			{
				const int32 Index = Add(Values.data(), Values.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT, Type, Values.size() / size_t(Components), TINYGLTF_TARGET_ARRAY_BUFFER);
				if (bBounds && !Values.empty())
				{
					tinygltf::Accessor& Accessor = Model.accessors[size_t(Index)];
					Accessor.minValues.assign(size_t(Components), std::numeric_limits<double>::max());
					Accessor.maxValues.assign(size_t(Components), std::numeric_limits<double>::lowest());
					for (size_t Value = 0; Value < Values.size(); ++Value)
					{
						const size_t Component = Value % size_t(Components);
						Accessor.minValues[Component] = std::min(Accessor.minValues[Component], double(Values[Value]));
						Accessor.maxValues[Component] = std::max(Accessor.maxValues[Component], double(Values[Value]));
					}
				}
				return Index;
			}

			int32 AddIndices(const std::vector<uint32>& Indices, uint32 VertexCount)
			{
				if (VertexCount <= 0xFFFFu)
				{
					std::vector<uint16> Short(Indices.begin(), Indices.end());
					return Add(Short.data(), Short.size() * 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, Short.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
				}
				return Add(Indices.data(), Indices.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, Indices.size(), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
			}
		};

		struct FExporter
		{
			const FGltfLevel& Level;
			tinygltf::Model& Model;
			TArray<FString>& Warnings;
			FAccessorWriter Writer{Model};
			// glTF meshes of each asset's LODs, as written.
			std::map<const UStaticMesh*, std::vector<int32>> WrittenMeshes = {};
			std::vector<int32> Parents = {};

			const FGltfMeshRecord* FindRecord(const UStaticMesh* Asset) const
			{
				const int32 Index = Level.FindMeshRecord(Asset);
				if (Index != INDEX_NONE)
				{
					return &Level.Meshes[size_t(Index)];
				}
				// A duplicate made by the plug-in carries its source's name with a suffix.
				const FString Name = Asset->GetName();
				const FGltfMeshRecord* Best = nullptr;
				int32 BestLength = 0;
				for (const FGltfMeshRecord& Record : Level.Meshes)
				{
					const FString Source = Record.Asset->GetName();
					if (Name.StartsWith(Source, ESearchCase::CaseSensitive) && Source.Len() > BestLength)
					{
						Best = &Record;
						BestLength = Source.Len();
					}
				}
				return Best;
			}

			int32 MaterialOfSlot(const FName Slot) const
			{
				const auto Found = Level.MaterialOfSlot.find(Slot.ToString().GetStdString());
				return Found == Level.MaterialOfSlot.end() ? -1 : Found->second;
			}

			// One LOD's geometry as primitives: one per polygon group, groups that share vertex
			// instances sharing their vertex data, the winding turned back to glTF's.
			void WriteLod(const FMeshDescription& Description, const std::vector<FGltfPrimitiveRecord>* Records, const tinygltf::Mesh* Original, tinygltf::Mesh& OutMesh)
			{
				OutMesh.primitives.clear();
				FStaticMeshConstAttributes Attributes(Description);
				const TArrayView<const FVector3f> Positions = Attributes.GetVertexPositions().GetRawArray();
				const auto NormalsRef = Attributes.GetVertexInstanceNormals();
				const auto TangentsRef = Attributes.GetVertexInstanceTangents();
				const auto SignsRef = Attributes.GetVertexInstanceBinormalSigns();
				const auto ColorsRef = Attributes.GetVertexInstanceColors();
				const auto UVsRef = Attributes.GetVertexInstanceUVs();
				const auto SlotsRef = Attributes.GetPolygonGroupMaterialSlotNames();
				const auto VertexOfInstance = Attributes.GetVertexInstanceVertexIndices().GetRawArray();

				const int32 NumGroups = Description.PolygonGroups().Num();
				const int32 NumTriangles = Description.Triangles().Num();
				std::vector<std::vector<int32>> Corners;
				Corners.resize(size_t(NumGroups));
				for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
				{
					const FPolygonGroupID Group = Description.GetTrianglePolygonGroup(FTriangleID(Triangle));
					const TArrayView<const FVertexInstanceID> Instances = Description.GetTriangleVertexInstances(FTriangleID(Triangle));
					std::vector<int32>& Out = Corners[size_t(Group.GetValue())];
					Out.push_back(Instances[0].GetValue());
					Out.push_back(Instances[2].GetValue());
					Out.push_back(Instances[1].GetValue());
				}

				// Groups whose instance ranges overlap were one set of vertex data in the file.
				struct FRange { int32 Min; int32 Max; int32 Group; };
				std::vector<FRange> Ranges;
				for (int32 Group = 0; Group < NumGroups; ++Group)
				{
					if (Corners[size_t(Group)].empty())
					{
						continue;
					}
					const auto [Min, Max] = std::minmax_element(Corners[size_t(Group)].begin(), Corners[size_t(Group)].end());
					Ranges.push_back({*Min, *Max, Group});
				}
				std::sort(Ranges.begin(), Ranges.end(), [](const FRange& A, const FRange& B) { return A.Min < B.Min; });
				std::vector<std::vector<int32>> Clusters;
				int32 ClusterMax = -1;
				for (const FRange& Range : Ranges)
				{
					if (Clusters.empty() || Range.Min > ClusterMax)
					{
						Clusters.emplace_back();
						ClusterMax = Range.Max;
					}
					Clusters.back().push_back(Range.Group);
					ClusterMax = std::max(ClusterMax, Range.Max);
				}

				std::vector<int32> NewIndex(size_t(Description.VertexInstances().Num()), -1);
				for (const std::vector<int32>& Cluster : Clusters)
				{
					FGltfPrimitiveRecord Wanted;
					bool bAnyRecord = false;
					for (const int32 Group : Cluster)
					{
						if (Records && size_t(Group) < Records->size())
						{
							const FGltfPrimitiveRecord& Record = (*Records)[size_t(Group)];
							Wanted.bNormals |= Record.bNormals;
							Wanted.bTangents |= Record.bTangents;
							Wanted.bColors |= Record.bColors;
							Wanted.NumUVs = std::max(Wanted.NumUVs, Record.NumUVs);
							bAnyRecord = true;
						}
					}
					if (!bAnyRecord)
					{
						Wanted.bNormals = true;
						Wanted.NumUVs = std::min(1, UVsRef.GetNumChannels());
					}
					Wanted.NumUVs = std::min(Wanted.NumUVs, UVsRef.GetNumChannels());

					std::vector<int32> Instances;
					for (const int32 Group : Cluster)
					{
						Instances.insert(Instances.end(), Corners[size_t(Group)].begin(), Corners[size_t(Group)].end());
					}
					std::sort(Instances.begin(), Instances.end());
					Instances.erase(std::unique(Instances.begin(), Instances.end()), Instances.end());
					for (size_t Index = 0; Index < Instances.size(); ++Index)
					{
						NewIndex[size_t(Instances[Index])] = int32(Index);
					}

					std::vector<float> Values;
					Values.reserve(Instances.size() * 4);
					for (const int32 Instance : Instances)
					{
						float P[3];
						GltfAxes::PositionToGltf(Positions[VertexOfInstance[Instance].GetValue()], P);
						Values.insert(Values.end(), P, P + 3);
					}
					std::map<std::string, int> Accessors;
					Accessors["POSITION"] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC3, 3, true);
					if (Wanted.bNormals && NormalsRef.IsValid())
					{
						Values.clear();
						for (const int32 Instance : Instances)
						{
							float N[3];
							GltfAxes::PositionToGltf(NormalsRef[FVertexInstanceID(Instance)], N);
							Values.insert(Values.end(), N, N + 3);
						}
						Accessors["NORMAL"] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC3, 3, false);
					}
					if (Wanted.bTangents && TangentsRef.IsValid() && SignsRef.IsValid())
					{
						Values.clear();
						for (const int32 Instance : Instances)
						{
							float T[3];
							GltfAxes::PositionToGltf(TangentsRef[FVertexInstanceID(Instance)], T);
							Values.insert(Values.end(), T, T + 3);
							Values.push_back(GltfAxes::BinormalSignToGltf(SignsRef[FVertexInstanceID(Instance)]));
						}
						Accessors["TANGENT"] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC4, 4, false);
					}
					for (int32 Channel = 0; Channel < Wanted.NumUVs; ++Channel)
					{
						Values.clear();
						for (const int32 Instance : Instances)
						{
							const FVector2f UV = UVsRef.Get(FVertexInstanceID(Instance), Channel);
							Values.push_back(UV.X);
							Values.push_back(UV.Y);
						}
						Accessors["TEXCOORD_" + std::to_string(Channel)] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC2, 2, false);
					}
					if (Wanted.bColors && ColorsRef.IsValid())
					{
						Values.clear();
						for (const int32 Instance : Instances)
						{
							const FVector4f C = ColorsRef[FVertexInstanceID(Instance)];
							Values.insert(Values.end(), {C.X, C.Y, C.Z, C.W});
						}
						Accessors["COLOR_0"] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC4, 4, false);
					}

					for (const int32 Group : Cluster)
					{
						std::vector<uint32> Indices;
						Indices.reserve(Corners[size_t(Group)].size());
						for (const int32 Instance : Corners[size_t(Group)])
						{
							Indices.push_back(uint32(NewIndex[size_t(Instance)]));
						}
						tinygltf::Primitive Primitive;
						const FGltfPrimitiveRecord* Record = Records && size_t(Group) < Records->size() ? &(*Records)[size_t(Group)] : nullptr;
						if (Record && Original && size_t(Record->Primitive) < Original->primitives.size())
						{
							Primitive = Original->primitives[size_t(Record->Primitive)];
						}
						Primitive.attributes = Accessors;
						Primitive.indices = Writer.AddIndices(Indices, uint32(Instances.size()));
						Primitive.mode = TINYGLTF_MODE_TRIANGLES;
						Primitive.material = Record ? Record->Material : MaterialOfSlot(SlotsRef[FPolygonGroupID(Group)]);
						OutMesh.primitives.push_back(Primitive);
					}
				}
			}

			// Where each asset's LODs go: unchanged assets keep their meshes; a changed one is
			// written over its meshes unless a frozen node still shows them; new assets are new.
			void WriteMeshes(const std::vector<const UStaticMesh*>& Assets)
			{
				std::vector<bool> MeshSeenByFrozen(Model.meshes.size(), false);
				for (size_t Node = 0; Node < Model.nodes.size(); ++Node)
				{
					if (Level.FrozenNodes[Node] && Model.nodes[Node].mesh >= 0)
					{
						MeshSeenByFrozen[size_t(Model.nodes[Node].mesh)] = true;
					}
				}
				for (const UStaticMesh* Asset : Assets)
				{
					const int32 RecordIndex = Level.FindMeshRecord(Asset);
					const FGltfMeshRecord* Record = FindRecord(Asset);
					const bool bImported = RecordIndex != INDEX_NONE;
					const bool bChanged = !bImported || Asset->GetOutermost()->IsDirty();
					std::vector<int32>& Written = WrittenMeshes[Asset];
					if (!bChanged)
					{
						Written = Record->LodMeshes;
						continue;
					}
					for (int32 Lod = 0; Lod < Asset->GetNumSourceModels(); ++Lod)
					{
						const FMeshDescription* Description = Asset->GetMeshDescription(Lod);
						if (!Description)
						{
							break;
						}
						const int32 OriginalMesh = Record && size_t(Lod) < Record->LodMeshes.size() ? Record->LodMeshes[size_t(Lod)] : INDEX_NONE;
						int32 Target = OriginalMesh;
						if (!bImported || Target == INDEX_NONE || MeshSeenByFrozen[size_t(Target)])
						{
							Target = int32(Model.meshes.size());
							Model.meshes.emplace_back();
							const FString Name = Lod == 0 ? Asset->GetName() : FString::Printf(TEXT("%s_LOD%d"), *Asset->GetName(), Lod);
							Model.meshes.back().name = ToUtf8(Name);
						}
						const tinygltf::Mesh Original = OriginalMesh != INDEX_NONE ? Model.meshes[size_t(OriginalMesh)] : tinygltf::Mesh();
						const std::vector<FGltfPrimitiveRecord>* Primitives = Record && size_t(Lod) < Record->LodPrimitives.size() ? &Record->LodPrimitives[size_t(Lod)] : nullptr;
						tinygltf::Mesh& Out = Model.meshes[size_t(Target)];
						if (OriginalMesh != INDEX_NONE && Target != OriginalMesh)
						{
							Out.extras = Original.extras;
							Out.extensions = Original.extensions;
						}
						WriteLod(*Description, Primitives, OriginalMesh != INDEX_NONE ? &Original : nullptr, Out);
						Written.push_back(Target);
					}
				}
			}

			int32 AddMeshNode(const std::string& Name, const std::vector<FVector>& Points, const std::vector<uint32>& Triangles, const FTransform& Transform)
			{
				std::vector<float> Values;
				for (const FVector& Point : Points)
				{
					double P[3];
					GltfAxes::PositionToGltf(Point, P);
					Values.insert(Values.end(), {float(P[0]), float(P[1]), float(P[2])});
				}
				tinygltf::Mesh Mesh;
				Mesh.name = Name;
				tinygltf::Primitive Primitive;
				Primitive.attributes["POSITION"] = Writer.AddFloats(Values, TINYGLTF_TYPE_VEC3, 3, true);
				if (Triangles.empty())
				{
					Primitive.mode = TINYGLTF_MODE_POINTS;
				}
				else
				{
					std::vector<uint32> Indices;
					for (size_t Corner = 0; Corner + 2 < Triangles.size(); Corner += 3)
					{
						Indices.insert(Indices.end(), {Triangles[Corner], Triangles[Corner + 2], Triangles[Corner + 1]});
					}
					Primitive.indices = Writer.AddIndices(Indices, uint32(Points.size()));
					Primitive.mode = TINYGLTF_MODE_TRIANGLES;
				}
				Mesh.primitives.push_back(Primitive);
				Model.meshes.push_back(Mesh);
				tinygltf::Node Node;
				Node.name = Name;
				Node.mesh = int32(Model.meshes.size() - 1);
				WriteNodeTransform(Transform, Node);
				Model.nodes.push_back(Node);
				return int32(Model.nodes.size() - 1);
			}

			// A box of the given full sizes, centred, with outward (engine) winding.
			static void MakeBox(const FVector& Size, std::vector<FVector>& OutPoints, std::vector<uint32>& OutTriangles)
			{
				const FVector H = Size * 0.5;
				for (int32 Corner = 0; Corner < 8; ++Corner)
				{
					OutPoints.push_back(FVector(Corner & 1 ? H.X : -H.X, Corner & 2 ? H.Y : -H.Y, Corner & 4 ? H.Z : -H.Z));
				}
				// Each face as two triangles, outward in the engine's left-handed sense.
				const uint32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
				for (const auto& F : Faces)
				{
					OutTriangles.insert(OutTriangles.end(), {F[0], F[2], F[1], F[0], F[3], F[2]});
				}
			}

			void WriteConventions(const UStaticMesh* Asset, int32 Host, const FString& Name)
			{
				// Adding nodes moves the node array, so the host's children are set at the end.
				std::vector<int32> Children;
				struct FAppend
				{
					tinygltf::Model& Model;
					int32 Host;
					std::vector<int32>& Children;
					~FAppend() { Model.nodes[size_t(Host)].children.insert(Model.nodes[size_t(Host)].children.end(), Children.begin(), Children.end()); }
				} Append{Model, Host, Children};
				for (const UStaticMeshSocket* Socket : Asset->Sockets)
				{
					if (!Socket)
					{
						continue;
					}
					tinygltf::Node Node;
					Node.name = "SOCKET_" + ToUtf8(Socket->SocketName.ToString());
					WriteNodeTransform(FTransform(Socket->RelativeRotation, Socket->RelativeLocation, Socket->RelativeScale), Node);
					Model.nodes.push_back(Node);
					Children.push_back(int32(Model.nodes.size() - 1));
				}
				const UBodySetup* BodySetup = Asset->GetBodySetup();
				if (!BodySetup)
				{
					return;
				}
				const FKAggregateGeom& Geometry = BodySetup->AggGeom;
				auto Numbered = [&Name](const char* Prefix, int32 Index)
				{
					char Suffix[16];
					std::snprintf(Suffix, sizeof(Suffix), "_%02d", Index);
					return std::string(Prefix) + ToUtf8(Name) + Suffix;
				};
				int32 Index = 0;
				for (const FKBoxElem& Box : Geometry.BoxElems)
				{
					std::vector<FVector> Points;
					std::vector<uint32> Triangles;
					MakeBox(FVector(Box.X, Box.Y, Box.Z), Points, Triangles);
					Children.push_back(AddMeshNode(Numbered("UBX_", Index++), Points, Triangles, FTransform(Box.Rotation, Box.Center)));
				}
				Index = 0;
				for (const FKSphereElem& Sphere : Geometry.SphereElems)
				{
					// An octahedron: its box is the sphere's, which is what the import reads back.
					const double R = Sphere.Radius;
					const std::vector<FVector> Points = {{R, 0, 0}, {-R, 0, 0}, {0, R, 0}, {0, -R, 0}, {0, 0, R}, {0, 0, -R}};
					const std::vector<uint32> Triangles = {0, 4, 2, 2, 4, 1, 1, 4, 3, 3, 4, 0, 0, 2, 5, 2, 1, 5, 1, 3, 5, 3, 0, 5};
					Children.push_back(AddMeshNode(Numbered("USP_", Index++), Points, Triangles, FTransform(Sphere.Center)));
				}
				Index = 0;
				for (const FKSphylElem& Capsule : Geometry.SphylElems)
				{
					std::vector<FVector> Points;
					std::vector<uint32> Triangles;
					MakeBox(FVector(2 * Capsule.Radius, 2 * Capsule.Radius, Capsule.Length + 2 * Capsule.Radius), Points, Triangles);
					Children.push_back(AddMeshNode(Numbered("UCP_", Index++), Points, Triangles, FTransform(Capsule.Rotation, Capsule.Center)));
				}
				Index = 0;
				for (const FKConvexElem& Convex : Geometry.ConvexElems)
				{
					const FTransform Transform = Convex.GetTransform();
					std::vector<FVector> Points;
					for (const FVector& Point : Convex.VertexData)
					{
						Points.push_back(Transform.TransformPosition(Point));
					}
					std::vector<uint32> Triangles(Convex.IndexData.begin(), Convex.IndexData.end());
					if (Transform.GetDeterminant() < 0.0)
					{
						for (size_t Corner = 0; Corner + 2 < Triangles.size(); Corner += 3)
						{
							std::swap(Triangles[Corner + 1], Triangles[Corner + 2]);
						}
					}
					Children.push_back(AddMeshNode(Numbered("UCX_", Index++), Points, Triangles, FTransform::Identity));
				}
			}

			void Run()
			{
				const size_t NumNodes = Level.NodeActors.size();
				Parents.assign(Model.nodes.size(), INDEX_NONE);
				for (size_t Node = 0; Node < Model.nodes.size(); ++Node)
				{
					for (const int32 Child : Model.nodes[Node].children)
					{
						Parents[size_t(Child)] = int32(Node);
					}
				}

				// Which asset each actor node shows now.
				std::vector<const UStaticMesh*> NodeAsset(NumNodes, nullptr);
				std::vector<const UStaticMesh*> Assets;
				for (size_t Node = 0; Node < NumNodes; ++Node)
				{
					const AActor* Actor = Level.NodeActors[Node];
					const UStaticMeshComponent* Component = IsValid(Actor) ? Cast<UStaticMeshComponent>(Actor->GetRootComponent()) : nullptr;
					const UStaticMesh* Asset = Component ? Component->GetStaticMesh().Get() : nullptr;
					NodeAsset[Node] = Asset;
					if (Asset && std::find(Assets.begin(), Assets.end(), Asset) == Assets.end())
					{
						Assets.push_back(Asset);
					}
				}
				WriteMeshes(Assets);

				std::vector<bool> LodNodeClaimed(Model.nodes.size(), false);
				for (size_t Node = 0; Node < NumNodes; ++Node)
				{
					const AActor* Actor = Level.NodeActors[Node];
					if (!IsValid(Actor) || !Actor->GetRootComponent())
					{
						continue;
					}
					const FTransform Relative = Actor->GetRootComponent()->GetRelativeTransform();
					const bool bMoved = !IsSameTransform(Relative, Level.ImportedTransforms[Node]);
					const tinygltf::Node Before = Model.nodes[Node];
					if (bMoved)
					{
						WriteNodeTransform(Relative, Model.nodes[Node]);
						KeepFrozenChildrenInPlace(int32(Node), Before);
					}
					const UStaticMesh* Asset = NodeAsset[Node];
					const std::vector<int32>* Written = Asset ? &WrittenMeshes[Asset] : nullptr;
					if (Written && !Written->empty())
					{
						Model.nodes[Node].mesh = (*Written)[0];
					}
					const bool bMeshChanged = Model.nodes[Node].mesh != Before.mesh || (Asset && Asset->GetOutermost()->IsDirty());
					if ((bMoved || bMeshChanged) && Written)
					{
						UpdateLodNodes(int32(Node), *Written, LodNodeClaimed);
					}
				}

				// Sockets and collision live under one node of each asset. They are rewritten
				// when the asset changed or its host no longer shows it.
				for (const UStaticMesh* Asset : Assets)
				{
					const FGltfMeshRecord* Record = FindRecord(Asset);
					const bool bImported = Level.FindMeshRecord(Asset) != INDEX_NONE;
					const bool bChanged = !bImported || Asset->GetOutermost()->IsDirty();
					int32 Host = INDEX_NONE;
					if (bImported && Record->HostNode != INDEX_NONE && size_t(Record->HostNode) < NumNodes && NodeAsset[size_t(Record->HostNode)] == Asset)
					{
						Host = Record->HostNode;
					}
					if (!bChanged && Host != INDEX_NONE)
					{
						continue;
					}
					if (bImported)
					{
						DetachConventionNodes(*Record);
					}
					if (Host == INDEX_NONE)
					{
						for (size_t Node = 0; Node < NumNodes && Host == INDEX_NONE; ++Node)
						{
							Host = NodeAsset[Node] == Asset ? int32(Node) : INDEX_NONE;
						}
					}
					if (Host != INDEX_NONE)
					{
						WriteConventions(Asset, Host, Asset->GetName());
					}
				}
				// A host that now shows another asset loses the old asset's conventions.
				for (const FGltfMeshRecord& Record : Level.Meshes)
				{
					if (Record.HostNode != INDEX_NONE && size_t(Record.HostNode) < NumNodes && NodeAsset[size_t(Record.HostNode)] != Record.Asset)
					{
						DetachConventionNodes(Record);
					}
				}
			}

			void DetachConventionNodes(const FGltfMeshRecord& Record)
			{
				std::vector<int32> Nodes = Record.SocketNodes;
				for (const FGltfCollisionRecord& Collision : Record.Collision)
				{
					Nodes.push_back(Collision.Node);
				}
				for (const int32 Node : Nodes)
				{
					const int32 Parent = Parents[size_t(Node)];
					if (Parent != INDEX_NONE)
					{
						std::vector<int32>& Children = Model.nodes[size_t(Parent)].children;
						Children.erase(std::remove(Children.begin(), Children.end(), Node), Children.end());
						Parents[size_t(Node)] = INDEX_NONE;
					}
				}
			}

			void UpdateLodNodes(int32 Node, const std::vector<int32>& Written, std::vector<bool>& LodNodeClaimed)
			{
				tinygltf::Node& Base = Model.nodes[size_t(Node)];
				const auto Lod = Base.extensions.find("MSFT_lod");
				if (Lod == Base.extensions.end() || !Lod->second.Has("ids"))
				{
					return;
				}
				tinygltf::Value::Array Ids = Lod->second.Get("ids").Get<tinygltf::Value::Array>();
				for (size_t Index = 0; Index < Ids.size() && Index + 1 < Written.size(); ++Index)
				{
					int32 LodNode = Ids[Index].GetNumberAsInt();
					if (LodNode < 0 || size_t(LodNode) >= Model.nodes.size())
					{
						continue;
					}
					if (LodNodeClaimed[size_t(LodNode)])
					{
						Model.nodes.push_back(Model.nodes[size_t(LodNode)]);
						LodNode = int32(Model.nodes.size() - 1);
						Ids[Index] = tinygltf::Value(LodNode);
					}
					if (size_t(LodNode) < LodNodeClaimed.size())
					{
						LodNodeClaimed[size_t(LodNode)] = true;
					}
					tinygltf::Node& Level_ = Model.nodes[size_t(LodNode)];
					const tinygltf::Node& Current = Model.nodes[size_t(Node)];
					Level_.translation = Current.translation;
					Level_.rotation = Current.rotation;
					Level_.scale = Current.scale;
					Level_.matrix = Current.matrix;
					Level_.mesh = Written[Index + 1];
				}
				tinygltf::Value::Object Extension = Model.nodes[size_t(Node)].extensions["MSFT_lod"].Get<tinygltf::Value::Object>();
				Extension["ids"] = tinygltf::Value(Ids);
				Model.nodes[size_t(Node)].extensions["MSFT_lod"] = tinygltf::Value(Extension);
			}

			// A frozen child cannot be given a new transform (it may be animated), so a new node
			// between it and its moved parent carries the difference.
			void KeepFrozenChildrenInPlace(int32 Node, const tinygltf::Node& Before)
			{
				std::vector<int32> Frozen;
				for (const int32 Child : Model.nodes[size_t(Node)].children)
				{
					if (size_t(Child) < Level.FrozenNodes.size() && Level.FrozenNodes[size_t(Child)])
					{
						Frozen.push_back(Child);
					}
				}
				if (Frozen.empty())
				{
					return;
				}
				FTransform Old;
				FTransform New;
				if (!ReadNodeTransform(Before, Old) || !ReadNodeTransform(Model.nodes[size_t(Node)], New))
				{
					return;
				}
				// Child world = Child * Keep * New * ParentWorld must equal Child * Old * ParentWorld.
				const FTransform Keep = Old * New.Inverse();
				tinygltf::Node Holder;
				Holder.name = Model.nodes[size_t(Node)].name + "_Kept";
				WriteNodeTransform(Keep, Holder);
				Holder.children = Frozen;
				Model.nodes.push_back(Holder);
				std::vector<int32>& Children = Model.nodes[size_t(Node)].children;
				for (const int32 Child : Frozen)
				{
					Children.erase(std::remove(Children.begin(), Children.end(), Child), Children.end());
				}
				Children.push_back(int32(Model.nodes.size() - 1));
				Warnings.Add(FString::Printf(TEXT("'%s' moved; its frozen children keep their place under a new node '%s'"),
					UTF8_TO_TCHAR(Model.nodes[size_t(Node)].name.c_str()), UTF8_TO_TCHAR(Holder.name.c_str())));
			}
		};
	}

	void ExportGltfLevel(const FGltfLevel& Level, FGltfDocument& Document, TArray<FString>& OutWarnings)
	{
		const std::vector<bool> UsedBefore = FindUsedAccessors(Document.Model);
		FExporter Exporter{Level, Document.Model, OutWarnings};
		Exporter.Run();
		// Rewritten meshes leave their old accessors behind; they are not written out.
		DropOrphanedAccessors(Document.Model, UsedBefore);
	}
}
