/*
 * Writes an edited world back into the glTF document it was imported from, changing only what
 * differs from the import's records. ExportGltfLevel notes which accessors are in use, lets
 * FExporter edit the model in place, then drops the accessors the edit orphaned. New geometry is
 * first made apart from the document, in parallel, and then appended on one thread, so its order
 * does not depend on the workers. The steps share the model, a parent table made at the start and
 * lists of freed nodes. Adding nodes can move the node array, so nodes are named by index across
 * such steps.
 */
#include "GltfLevelExporter.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshSocket.h"
#include "GameFramework/Actor.h"
#include "MeshDescription.h"
#include "PhysicsEngine/BodySetup.h"
#include "StaticMeshAttributes.h"
#include "UObject/Package.h"
#include "GltfAssetFingerprint.h"
#include "GltfAxes.h"
#include "GltfCompaction.h"
#include "GltfNodeTransform.h"
#include "HeadlessParallel.h"

namespace NorvakHeadless
{
	namespace
	{
		// Names taken from the engine pass through here on their way into the model, as glTF's
		// JSON is UTF-8.
		std::string ToUtf8(const FString& Text)
		{
			return UE::String::ToUtf8(*Text);
		}

		// Compares without tolerance: an untouched node still holds the very numbers it was given
		// at import, so the smallest edit counts as a move. Q and -Q are one rotation but compare
		// as different, which merely has an equal transform written again.
		bool IsSameTransform(const FTransform& A, const FTransform& B)
		{
			const FQuat QA = A.GetRotation();
			const FQuat QB = B.GetRotation();
			return A.GetTranslation() == B.GetTranslation() && A.GetScale3D() == B.GetScale3D()
				&& QA.X == QB.X && QA.Y == QB.Y && QA.Z == QB.Z && QA.W == QB.W;
		}

		// An accessor made away from the document (possibly on another thread), with its bytes.
		struct FPendingAccessor
		{
			std::vector<unsigned char> Bytes;
			int32 ComponentType = 0;
			int32 Type = 0;
			size_t Count = 0;
			int32 Target = 0;
			// Both bounds stay empty when none were asked for or there is no element. glTF
			// requires them on POSITION.
			std::vector<double> Min;
			std::vector<double> Max;
		};

		// A primitive of a written LOD; accessors are indices into its FPendingLod.
		struct FPendingPrimitive
		{
			// Also the index into the LOD's records. INDEX_NONE for the points of a mesh without
			// triangles.
			int32 Group = INDEX_NONE;
			int32 Material = -1;
			std::map<std::string, int> Attributes;
			int32 Indices = INDEX_NONE;
			int32 Mode = TINYGLTF_MODE_TRIANGLES;
		};

		// Complete in itself: its indices count from 0 within Accessors, so workers can each fill
		// their own without touching the document. AppendLod turns them into document indices.
		struct FPendingLod
		{
			std::vector<FPendingAccessor> Accessors;
			std::vector<FPendingPrimitive> Primitives;
		};

		// Appends accessors to the document, each with its own buffer and one tightly packed view,
		// so bytes are moved in rather than copied onto the end of a growing buffer.
		struct FAccessorWriter
		{
			tinygltf::Model& Model;

			// Takes the bytes out of Pending and returns the document's index of the new accessor.
			// Buffer, view and accessor are added in that order because each names the one before
			// by its index.
			int32 Add(FPendingAccessor&& Pending)
			{
				tinygltf::Buffer& Buffer = Model.buffers.emplace_back();
				Buffer.data = std::move(Pending.Bytes);
				tinygltf::BufferView View;
				View.buffer = int32(Model.buffers.size() - 1);
				View.byteOffset = 0;
				// Read from the buffer, as Pending.Bytes has been moved from by now.
				View.byteLength = Buffer.data.size();
				View.target = Pending.Target;
				Model.bufferViews.push_back(View);
				tinygltf::Accessor Accessor;
				Accessor.bufferView = int32(Model.bufferViews.size() - 1);
				Accessor.componentType = Pending.ComponentType;
				Accessor.type = Pending.Type;
				Accessor.count = Pending.Count;
				Accessor.minValues = std::move(Pending.Min);
				Accessor.maxValues = std::move(Pending.Max);
				Model.accessors.push_back(std::move(Accessor));
				return int32(Model.accessors.size() - 1);
			}

			// Values holds whole elements one after the other: 12 floats with 3 components make 4
			// elements. A remainder that fills no element is dropped by the division.
			int32 AddFloats(const std::vector<float>& Values, int32 Type, int32 Components, bool bBounds)
			{
				FPendingAccessor Pending = MakeFloats(Values.size() / size_t(Components), Type, Components, bBounds, [&Values](size_t Element, float* Out, int32 Count)
				{
					std::memcpy(Out, &Values[Element * size_t(Count)], sizeof(float) * size_t(Count));
				});
				return Add(std::move(Pending));
			}

			int32 AddIndices(const std::vector<uint32>& Indices, uint32 VertexCount)
			{
				return Add(MakeIndices(Indices.size(), VertexCount, [&Indices](size_t Index) { return Indices[Index]; }));
			}

			// Count elements of Components floats each, from Fill(Element, Out, Components).
			template<typename FillType>
			static FPendingAccessor MakeFloats(size_t Count, int32 Type, int32 Components, bool bBounds, const FillType& Fill)
			{
				// Touches nothing but its own result, so a worker thread can call it; Add brings
				// the result into the document later.
				FPendingAccessor Pending;
				Pending.ComponentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
				Pending.Type = Type;
				Pending.Count = Count;
				Pending.Target = TINYGLTF_TARGET_ARRAY_BUFFER;
				const size_t Stride = sizeof(float) * size_t(Components);
				Pending.Bytes.resize(Count * Stride);
				// Starting at the far ends lets the first element replace both bounds. Four
				// entries cover the widest type made here, VEC4.
				float Min[4] = {FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
				float Max[4] = {-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
				unsigned char* Out = Pending.Bytes.data();
				for (size_t Element = 0; Element < Count; ++Element, Out += Stride)
				{
					float Values[4];
					// The local array has room for 4 floats, so Components must not exceed 4.
					Fill(Element, Values, Components);
					std::memcpy(Out, Values, Stride);
					if (bBounds)
					{
						for (int32 Component = 0; Component < Components; ++Component)
						{
							Min[Component] = std::min(Min[Component], Values[Component]);
							Max[Component] = std::max(Max[Component], Values[Component]);
						}
					}
				}
				// With no element the bounds would still hold their starting values, so none are
				// given.
				if (bBounds && Count > 0)
				{
					Pending.Min.assign(Min, Min + Components);
					Pending.Max.assign(Max, Max + Components);
				}
				return Pending;
			}

			// Short indices when every vertex can be named by one.
			template<typename IndexType>
			static FPendingAccessor MakeIndices(size_t Count, uint32 VertexCount, const IndexType& IndexAt)
			{
				FPendingAccessor Pending;
				Pending.Type = TINYGLTF_TYPE_SCALAR;
				Pending.Count = Count;
				Pending.Target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
				// 65535 vertices have indices up to 65534, which fit in a short and leave 65535
				// free, the value glTF reserves in short indices. With 65536 vertices the indices
				// take 4 bytes each.
				if (VertexCount <= 0xFFFFu)
				{
					Pending.ComponentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
					Pending.Bytes.resize(Count * 2);
					for (size_t Index = 0; Index < Count; ++Index)
					{
						const uint16 Value = uint16(IndexAt(Index));
						std::memcpy(Pending.Bytes.data() + Index * 2, &Value, 2);
					}
				}
				else
				{
					Pending.ComponentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
					Pending.Bytes.resize(Count * 4);
					for (size_t Index = 0; Index < Count; ++Index)
					{
						const uint32 Value = IndexAt(Index);
						std::memcpy(Pending.Bytes.data() + Index * 4, &Value, 4);
					}
				}
				return Pending;
			}
		};

		// A column-major 4x4 matrix in glTF axes.
		using FMatrixColumns = std::array<double, 16>;

		constexpr int32 MaxLodWorkers = 12;

		// One LOD of one asset to be written, and the glTF mesh it goes to.
		struct FLodJob
		{
			// Owned by the asset, so the asset must not be edited until its LOD has been made.
			const FMeshDescription* Description = nullptr;
			// Null when no record covers the LOD, as for one added beyond those imported; its
			// materials are then looked up by slot name.
			const std::vector<FGltfPrimitiveRecord>* Records = nullptr;
			// The mesh as read, before anything was written over it: in the copy of the meshes
			// that lives as long as the jobs.
			const tinygltf::Mesh* Original = nullptr;
			// An index rather than a pointer, since the list of meshes grows while jobs are
			// gathered.
			int32 Target = INDEX_NONE;
			// Filled by MakeLod on a worker, emptied by AppendLod.
			FPendingLod Pending;
		};

		// State of one export run. The level is only read, and the level, model and warnings must
		// outlive it. Nodes are replaced or appended but not erased, because the level's tables,
		// the parents and the LOD ids all name nodes by index.
		struct FExporter
		{
			const FGltfLevel& Level;
			tinygltf::Model& Model;
			TArray<FString>& Warnings;
			// Declared after Model, because members are initialized in order and the writer binds
			// to that reference.
			FAccessorWriter Writer{Model};
			// glTF meshes of each asset's LODs, as written.
			std::map<const UStaticMesh*, std::vector<int32>> WrittenMeshes = {};
			// The parent of each node the document had when Run started, INDEX_NONE for a root.
			// Nodes appended later have no entry, and a node taken off its host has its entry
			// cleared.
			std::vector<int32> Parents = {};
			// Convention nodes taken off their host, whose places (and meshes) new ones take, so
			// that rewritten sockets and collision leave nothing unused behind: sockets take freed
			// sockets' places, collision freed collision's.
			std::vector<int32> FreeSocketNodes = {};
			std::vector<int32> FreeMeshNodes = {};
			// Nodes showing each mesh, counted when a freed node is first reused.
			std::vector<int32> MeshUsers = {};

			// Assets whose geometry, sockets or collision differ from what was read; new ones too.
			std::set<const UStaticMesh*> ChangedAssets = {};

			// Has meaning only after FindChangedAssets; before that every asset would look
			// unchanged.
			bool IsChanged(const UStaticMesh* Asset) const
			{
				return ChangedAssets.count(Asset) != 0;
			}

			// An asset without a record is new and counts as changed. One whose package is clean
			// is taken as unchanged, so fingerprints are made only for the dirty ones.
			void FindChangedAssets(const std::vector<const UStaticMesh*>& Assets)
			{
				std::vector<const UStaticMesh*> Dirty;
				for (const UStaticMesh* Asset : Assets)
				{
					if (Level.FindMeshRecord(Asset) == INDEX_NONE)
					{
						ChangedAssets.insert(Asset);
					}
					else if (Asset->GetOutermost()->IsDirty())
					{
						Dirty.push_back(Asset);
					}
				}
				// Undone commands leave packages dirty with their assets as they were read.
				std::vector<unsigned char> bChanged(Dirty.size(), 0);
				// Each worker writes its own byte. A vector<bool> packs its elements into shared
				// words, where neighbours would race; the set is likewise filled only afterwards,
				// on one thread.
				ParallelFor(int32(Dirty.size()), [this, &Dirty, &bChanged](int32 Index)
				{
					const FGltfMeshRecord& Record = Level.Meshes[size_t(Level.FindMeshRecord(Dirty[size_t(Index)]))];
					bChanged[size_t(Index)] = FingerprintAsset(*Dirty[size_t(Index)]) != Record.Fingerprint;
				});
				for (size_t Index = 0; Index < Dirty.size(); ++Index)
				{
					if (bChanged[Index])
					{
						ChangedAssets.insert(Dirty[Index]);
					}
				}
			}
			// Imported assets by name, filled when a duplicate is first looked up.
			mutable std::unordered_map<std::wstring, size_t> RecordsByName = {};

			// A record returned here does not prove that the asset was imported: it may be that of
			// the asset it was duplicated from, which lends its materials and kinds of vertex
			// data. Code that must know asks Level.FindMeshRecord. Null when no imported name
			// starts the asset's name.
			const FGltfMeshRecord* FindRecord(const UStaticMesh* Asset) const
			{
				const int32 Index = Level.FindMeshRecord(Asset);
				if (Index != INDEX_NONE)
				{
					return &Level.Meshes[size_t(Index)];
				}
				// A duplicate made by the plug-in carries its source's name with a suffix: the
				// longest name of an imported asset that starts it, the first record of that name.
				if (RecordsByName.empty())
				{
					// Filled without a lock. The workers in MakeLod do not come here; their jobs
					// already carry the records.
					for (size_t RecordIndex = 0; RecordIndex < Level.Meshes.size(); ++RecordIndex)
					{
						RecordsByName.emplace(Level.Meshes[RecordIndex].Asset->GetName().GetStdString(), RecordIndex);
					}
				}
				const FString AssetName = Asset->GetName();
				const std::wstring& Name = AssetName.GetStdString();
				// With Rock and RockWall imported, RockWall_2 is shortened to RockWall_ and then
				// RockWall, which matches before Rock is ever tried.
				for (size_t Length = Name.size(); Length > 0; --Length)
				{
					const auto Found = RecordsByName.find(Name.substr(0, Length));
					if (Found != RecordsByName.end())
					{
						return &Level.Meshes[Found->second];
					}
				}
				return nullptr;
			}

			// -1 is tinygltf's value for a primitive without a material; a slot name the import
			// did not note gets it.
			int32 MaterialOfSlot(const FName Slot) const
			{
				const auto Found = Level.MaterialOfSlot.find(Slot.ToString().GetStdString());
				return Found == Level.MaterialOfSlot.end() ? -1 : Found->second;
			}

			// One LOD's geometry as primitives: one per polygon group, groups that share vertex
			// instances sharing their vertex data, the winding turned back to glTF's. Reads only
			// the mesh description and the level, so LODs can be made side by side.
			void MakeLod(const FMeshDescription& Description, const std::vector<FGltfPrimitiveRecord>* Records, FPendingLod& Out) const
			{
				// Goes in passes: collect the corners of each group, join groups that shared
				// vertices into clusters, write each cluster's vertex data once, then give each
				// group its own indices into that data.
				FStaticMeshConstAttributes Attributes(Description);
				const TArrayView<const FVector3f> Positions = Attributes.GetVertexPositions().GetRawArray();
				const auto NormalsRef = Attributes.GetVertexInstanceNormals();
				const auto TangentsRef = Attributes.GetVertexInstanceTangents();
				const auto SignsRef = Attributes.GetVertexInstanceBinormalSigns();
				const auto ColorsRef = Attributes.GetVertexInstanceColors();
				const auto UVsRef = Attributes.GetVertexInstanceUVs();
				const auto SlotsRef = Attributes.GetPolygonGroupMaterialSlotNames();
				const TArrayView<const FVertexID> VertexOfInstance = Attributes.GetVertexInstanceVertexIndices().GetRawArray();

				// IDs are used below as plain indices from 0 to Num() - 1, so the description must
				// have no gaps left by deleted elements.
				const int32 NumGroups = Description.PolygonGroups().Num();
				const int32 NumTriangles = Description.Triangles().Num();
				// Counted first so that each corner list can be reserved at its exact size, three
				// corners to a triangle.
				std::vector<int32> NumGroupTriangles(size_t(NumGroups), 0);
				for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
				{
					++NumGroupTriangles[size_t(Description.GetTrianglePolygonGroup(FTriangleID(Triangle)).GetValue())];
				}
				std::vector<std::vector<int32>> Corners(static_cast<size_t>(NumGroups));
				for (int32 Group = 0; Group < NumGroups; ++Group)
				{
					Corners[size_t(Group)].reserve(size_t(NumGroupTriangles[size_t(Group)]) * 3);
				}
				for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
				{
					const FPolygonGroupID Group = Description.GetTrianglePolygonGroup(FTriangleID(Triangle));
					const TArrayView<const FVertexInstanceID> Instances = Description.GetTriangleVertexInstances(FTriangleID(Triangle));
					std::vector<int32>& GroupCorners = Corners[size_t(Group.GetValue())];
					GroupCorners.push_back(Instances[0].GetValue());
					// The engine is left-handed and glTF right-handed, so converting positions
					// mirrors the mesh. Taking the corners as 0, 2, 1 reverses the winding to make
					// up for it.
					GroupCorners.push_back(Instances[2].GetValue());
					GroupCorners.push_back(Instances[1].GetValue());
				}

				// Groups whose instance ranges overlap were one set of vertex data in the file.
				struct FRange { int32 Min; int32 Max; int32 Group; };
				std::vector<FRange> Ranges;
				for (int32 Group = 0; Group < NumGroups; ++Group)
				{
					// An empty group yields no primitive. It must be passed over here, as
					// minmax_element on an empty list returns end(), which cannot be read.
					if (Corners[size_t(Group)].empty())
					{
						continue;
					}
					const auto [Min, Max] = std::minmax_element(Corners[size_t(Group)].begin(), Corners[size_t(Group)].end());
					Ranges.push_back({*Min, *Max, Group});
				}
				// Sorted by Min, a range can only overlap the cluster opened last, so one pass
				// finds all overlaps.
				std::sort(Ranges.begin(), Ranges.end(), [](const FRange& A, const FRange& B) { return A.Min < B.Min; });
				struct FCluster { int32 Min; int32 Max; std::vector<int32> Groups; };
				std::vector<FCluster> Clusters;
				for (const FRange& Range : Ranges)
				{
					// Ranges 0-9, 5-14 and 20-29 give two clusters: 5 is not above 9, so the
					// second joins and moves the end to 14, and 20 is above 14 and opens a new
					// one.
					if (Clusters.empty() || Range.Min > Clusters.back().Max)
					{
						Clusters.push_back({Range.Min, Range.Max, {}});
					}
					Clusters.back().Groups.push_back(Range.Group);
					// A range may lie wholly inside the cluster, and the end must not move back:
					// 0-29 followed by 5-9 still ends at 29.
					Clusters.back().Max = std::max(Clusters.back().Max, Range.Max);
				}

				// From vertex instance to its number within its cluster. One table serves all
				// clusters, since their ranges do not overlap.
				std::vector<int32> NewIndex(size_t(Description.VertexInstances().Num()), -1);
				for (const FCluster& Cluster : Clusters)
				{
					// The union of what the cluster's groups had, because they share one set of
					// vertex data: if one of two groups had tangents, both primitives get them.
					FGltfPrimitiveRecord Wanted;
					bool bAnyRecord = false;
					for (const int32 Group : Cluster.Groups)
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
					// With nothing to go by, normals and the first UV channel are written, if the
					// mesh has one, but no tangents or colors.
					if (!bAnyRecord)
					{
						Wanted.bNormals = true;
						Wanted.NumUVs = std::min(1, UVsRef.GetNumChannels());
					}
					// The asset may have fewer channels now than at import, and the loop below
					// must not ask for one that is not there.
					Wanted.NumUVs = std::min(Wanted.NumUVs, UVsRef.GetNumChannels());

					// The instances the cluster uses, in increasing order, numbered from 0.
					std::vector<unsigned char> Used(size_t(Cluster.Max - Cluster.Min + 1), 0);
					// Marking first makes an instance count once, however many triangles or groups
					// use it.
					for (const int32 Group : Cluster.Groups)
					{
						for (const int32 Instance : Corners[size_t(Group)])
						{
							Used[size_t(Instance - Cluster.Min)] = 1;
						}
					}
					std::vector<int32> Instances;
					Instances.reserve(Used.size());
					// With Min 10 and the instances 10, 12 and 13 in use, Instances becomes 10,
					// 12, 13 and NewIndex maps them to 0, 1, 2. The unused 11 gets no vertex and
					// keeps -1.
					for (size_t Offset = 0; Offset < Used.size(); ++Offset)
					{
						if (Used[Offset])
						{
							NewIndex[size_t(Cluster.Min) + Offset] = int32(Instances.size());
							Instances.push_back(Cluster.Min + int32(Offset));
						}
					}
					const size_t Count = Instances.size();

					std::map<std::string, int> Accessors;
					auto Push = [&Out](FPendingAccessor&& Pending)
					{
						Out.Accessors.push_back(std::move(Pending));
						return int(Out.Accessors.size() - 1);
					};
					// Positions belong to vertices while the other attributes belong to vertex
					// instances, hence the extra step through VertexOfInstance. Two instances of
					// one vertex, as at a hard edge, are written as two glTF vertices.
					Accessors["POSITION"] = Push(FAccessorWriter::MakeFloats(Count, TINYGLTF_TYPE_VEC3, 3, true, [&](size_t Element, float* V, int32)
					{
						GltfAxes::PositionToGltf(Positions[VertexOfInstance[Instances[Element]].GetValue()], V);
					}));
					// A record may ask for data the description no longer has, so the attribute
					// itself is checked too; the same goes for tangents and colors below.
					if (Wanted.bNormals && NormalsRef.IsValid())
					{
						const TArrayView<const FVector3f> Normals = NormalsRef.GetRawArray();
						Accessors["NORMAL"] = Push(FAccessorWriter::MakeFloats(Count, TINYGLTF_TYPE_VEC3, 3, false, [&](size_t Element, float* V, int32)
						{
							GltfAxes::PositionToGltf(Normals[Instances[Element]], V);
						}));
					}
					// glTF's TANGENT has a fourth component, the sign that gives the bitangent its
					// direction, so tangents are not written without the signs.
					if (Wanted.bTangents && TangentsRef.IsValid() && SignsRef.IsValid())
					{
						const TArrayView<const FVector3f> Tangents = TangentsRef.GetRawArray();
						const TArrayView<const float> Signs = SignsRef.GetRawArray();
						Accessors["TANGENT"] = Push(FAccessorWriter::MakeFloats(Count, TINYGLTF_TYPE_VEC4, 4, false, [&](size_t Element, float* V, int32)
						{
							GltfAxes::PositionToGltf(Tangents[Instances[Element]], V);
							V[3] = GltfAxes::BinormalSignToGltf(Signs[Instances[Element]]);
						}));
					}
					for (int32 Channel = 0; Channel < Wanted.NumUVs; ++Channel)
					{
						const TArrayView<const FVector2f> UVs = UVsRef.GetRawArray(Channel);
						Accessors["TEXCOORD_" + std::to_string(Channel)] = Push(FAccessorWriter::MakeFloats(Count, TINYGLTF_TYPE_VEC2, 2, false, [&](size_t Element, float* V, int32)
						{
							const FVector2f& UV = UVs[Instances[Element]];
							V[0] = UV.X;
							V[1] = UV.Y;
						}));
					}
					// Written as four floats per color, whatever component type the file's own
					// colors had.
					if (Wanted.bColors && ColorsRef.IsValid())
					{
						const TArrayView<const FVector4f> Colors = ColorsRef.GetRawArray();
						Accessors["COLOR_0"] = Push(FAccessorWriter::MakeFloats(Count, TINYGLTF_TYPE_VEC4, 4, false, [&](size_t Element, float* V, int32)
						{
							const FVector4f& C = Colors[Instances[Element]];
							V[0] = C.X;
							V[1] = C.Y;
							V[2] = C.Z;
							V[3] = C.W;
						}));
					}

					// Each group gets its own indices and material, but the attribute map is
					// copied, so all primitives of a cluster name the same accessors and the
					// vertex data is stored once.
					for (const int32 Group : Cluster.Groups)
					{
						const std::vector<int32>& GroupCorners = Corners[size_t(Group)];
						FPendingPrimitive Primitive;
						Primitive.Group = Group;
						Primitive.Attributes = Accessors;
						Primitive.Indices = Push(FAccessorWriter::MakeIndices(GroupCorners.size(), uint32(Count), [&](size_t Index)
						{
							return uint32(NewIndex[size_t(GroupCorners[Index])]);
						}));
						// Records are matched by group number, so groups must keep the order they
						// were imported in. A group with a record takes the material noted there;
						// one beyond the records looks it up by slot name.
						const FGltfPrimitiveRecord* Record = Records && size_t(Group) < Records->size() ? &(*Records)[size_t(Group)] : nullptr;
						Primitive.Material = Record ? Record->Material : MaterialOfSlot(SlotsRef[FPolygonGroupID(Group)]);
						Out.Primitives.push_back(std::move(Primitive));
					}
				}

				// A mesh without a triangle is still a mesh: its points keep it valid and in place.
				if (Out.Primitives.empty() && Description.VertexInstances().Num() > 0)
				{
					// Group, Indices and Material keep their defaults: no record, not indexed, no
					// material.
					FPendingPrimitive Primitive;
					Primitive.Mode = TINYGLTF_MODE_POINTS;
					Out.Accessors.push_back(FAccessorWriter::MakeFloats(size_t(Description.VertexInstances().Num()), TINYGLTF_TYPE_VEC3, 3, true, [&](size_t Element, float* V, int32)
					{
						GltfAxes::PositionToGltf(Positions[VertexOfInstance[Element].GetValue()], V);
					}));
					Primitive.Attributes["POSITION"] = int(Out.Accessors.size() - 1);
					Out.Primitives.push_back(std::move(Primitive));
				}
			}

			// Puts a made LOD into its mesh; a primitive that came from the file keeps what the
			// program does not write itself (extras, extensions).
			void AppendLod(FLodJob& Job)
			{
				// This reference holds through the function, as adding accessors does not touch
				// the list of meshes.
				tinygltf::Mesh& OutMesh = Model.meshes[size_t(Job.Target)];
				OutMesh.primitives.clear();
				// From the LOD's own accessor index to the document's: if the document holds 40
				// accessors, local 0 and 1 become 40 and 41.
				std::vector<int> Global(Job.Pending.Accessors.size(), -1);
				for (size_t Index = 0; Index < Job.Pending.Accessors.size(); ++Index)
				{
					Global[Index] = Writer.Add(std::move(Job.Pending.Accessors[Index]));
				}
				for (const FPendingPrimitive& Pending : Job.Pending.Primitives)
				{
					tinygltf::Primitive Primitive;
					// A points primitive has Group INDEX_NONE. Cast to size_t, that -1 becomes a
					// huge number, fails the range check and leaves Record null. The same cast
					// turns away a Record->Primitive of INDEX_NONE below.
					const FGltfPrimitiveRecord* Record = Job.Records && size_t(Pending.Group) < Job.Records->size() ? &(*Job.Records)[size_t(Pending.Group)] : nullptr;
					if (Record && Job.Original && size_t(Record->Primitive) < Job.Original->primitives.size())
					{
						// Read from the copy, because the target can be the very mesh the
						// primitive came from, and that has just been cleared.
						Primitive = Job.Original->primitives[size_t(Record->Primitive)];
					}
					// The old attributes name accessors of the old geometry. One that the new
					// geometry lacks would otherwise stay and disagree with it in vertex count.
					Primitive.attributes.clear();
					for (const auto& [Name, Slot] : Pending.Attributes)
					{
						Primitive.attributes[Name] = Global[size_t(Slot)];
					}
					Primitive.indices = Pending.Indices != INDEX_NONE ? Global[size_t(Pending.Indices)] : -1;
					Primitive.mode = Pending.Mode;
					Primitive.material = Pending.Material;
					OutMesh.primitives.push_back(std::move(Primitive));
				}
				// Reached when the description has no vertex instance at all. glTF requires at
				// least one primitive in a mesh, so the file's own are put back.
				if (OutMesh.primitives.empty() && Job.Original)
				{
					OutMesh.primitives = Job.Original->primitives;
				}
				// Releases what is left of this LOD now rather than when all jobs go.
				Job.Pending = FPendingLod();
			}

			// Where each asset's LODs go: unchanged assets keep their meshes; a changed one is
			// written over its meshes unless a frozen node still shows them; new assets are new.
			// The LODs are made in parallel and added to the document in asset order.
			void WriteMeshes(const std::vector<const UStaticMesh*>& Assets)
			{
				// By mesh index. A frozen node has to go on showing the geometry it had, so these
				// meshes are not written over with an asset's LODs.
				std::vector<bool> MeshSeenByFrozen(Model.meshes.size(), false);
				for (size_t Node = 0; Node < Model.nodes.size(); ++Node)
				{
					if (Level.FrozenNodes[Node] && Model.nodes[Node].mesh >= 0)
					{
						MeshSeenByFrozen[size_t(Model.nodes[Node].mesh)] = true;
					}
				}
				// A duplicate takes extras and extensions from its source's meshes, which this
				// same run may write over, so they are read from a copy.
				const std::vector<tinygltf::Mesh> OriginalMeshes = Model.meshes;
				// At most one new glTF mesh per LOD of a changed asset: the lists grow once.
				size_t MaxNewMeshes = 0;
				for (const UStaticMesh* Asset : Assets)
				{
					MaxNewMeshes += IsChanged(Asset) ? size_t(FMath::Max(Asset->GetNumSourceModels(), 0)) : 0;
				}
				Model.meshes.reserve(Model.meshes.size() + MaxNewMeshes);
				std::vector<FLodJob> Jobs;
				Jobs.reserve(MaxNewMeshes);
				for (const UStaticMesh* Asset : Assets)
				{
					const int32 RecordIndex = Level.FindMeshRecord(Asset);
					const FGltfMeshRecord* Record = FindRecord(Asset);
					// Tells whether this very asset was imported; Record alone may be that of a
					// duplicate's source.
					const bool bImported = RecordIndex != INDEX_NONE;
					// The entry is made even if no LOD gets written; Run then finds an empty list
					// and leaves the node's mesh as it is.
					std::vector<int32>& Written = WrittenMeshes[Asset];
					if (!IsChanged(Asset))
					{
						// Record cannot be null here: FindChangedAssets counts every asset without
						// a record of its own as changed.
						Written = Record->LodMeshes;
						continue;
					}
					for (int32 Lod = 0; Lod < Asset->GetNumSourceModels(); ++Lod)
					{
						const FMeshDescription* Description = Asset->GetMeshDescription(Lod);
						// Stops at the first LOD without a description, so that Written has no
						// gaps and entry n is LOD n, which UpdateLodNodes relies on.
						if (!Description)
						{
							break;
						}
						const int32 OriginalMesh = Record && size_t(Lod) < Record->LodMeshes.size() ? Record->LodMeshes[size_t(Lod)] : INDEX_NONE;
						int32 Target = OriginalMesh;
						// A mesh is written over only if the asset itself was imported, had a mesh
						// for this LOD, and no frozen node shows it. A duplicate borrows its
						// source's records but still gets meshes of its own, or it would replace
						// the source's.
						if (!bImported || Target == INDEX_NONE || MeshSeenByFrozen[size_t(Target)])
						{
							Target = int32(Model.meshes.size());
							Model.meshes.emplace_back();
							// A new asset Rock with three LODs gives the meshes Rock, Rock_LOD1
							// and Rock_LOD2.
							const FString Name = Lod == 0 ? Asset->GetName() : FString::Printf(TEXT("%s_LOD%d"), *Asset->GetName(), Lod);
							Model.meshes.back().name = ToUtf8(Name);
						}
						FLodJob& Job = Jobs.emplace_back();
						Job.Description = Description;
						Job.Records = Record && size_t(Lod) < Record->LodPrimitives.size() ? &Record->LodPrimitives[size_t(Lod)] : nullptr;
						Job.Target = Target;
						if (OriginalMesh != INDEX_NONE && size_t(OriginalMesh) < OriginalMeshes.size())
						{
							Job.Original = &OriginalMeshes[size_t(OriginalMesh)];
							// A mesh that is written over still has its own extras and extensions;
							// one added in its stead needs them copied.
							if (Target != OriginalMesh)
							{
								Model.meshes[size_t(Target)].extras = Job.Original->extras;
								Model.meshes[size_t(Target)].extensions = Job.Original->extensions;
							}
						}
						Written.push_back(Target);
					}
				}
				// Each worker keeps the scratch of the largest LOD it made until the end (in the
				// heap of its thread, which the import's scratch already grew); past a dozen
				// workers that costs more memory than the time it saves.
				ParallelFor(int32(Jobs.size()), [this, &Jobs](int32 Index)
				{
					// Each worker writes only to its own job's Pending, and the list of jobs no
					// longer grows, so nothing here needs a lock.
					MakeLod(*Jobs[size_t(Index)].Description, Jobs[size_t(Index)].Records, Jobs[size_t(Index)].Pending);
				}, MaxLodWorkers);
				// Grown once: moving thousands of accessors on every reallocation costs more than
				// making them.
				size_t NumNewAccessors = 0;
				for (const FLodJob& Job : Jobs)
				{
					NumNewAccessors += Job.Pending.Accessors.size();
				}
				Model.buffers.reserve(Model.buffers.size() + NumNewAccessors);
				Model.bufferViews.reserve(Model.bufferViews.size() + NumNewAccessors);
				Model.accessors.reserve(Model.accessors.size() + NumNewAccessors);
				for (FLodJob& Job : Jobs)
				{
					AppendLod(Job);
				}
			}

			// Adds a collision shape as a node with a mesh of its own and returns the node's
			// index; the caller puts it under a parent. Points and triangles come in the engine's
			// axes and winding and are turned into glTF's here. Without triangles, as for a convex
			// that has no index data, the points alone are written.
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
					// The test on Corner + 2 drops an incomplete triangle at the end: 7 indices
					// give two triangles. The last two corners are swapped for glTF's winding, as
					// in MakeLod.
					for (size_t Corner = 0; Corner + 2 < Triangles.size(); Corner += 3)
					{
						Indices.insert(Indices.end(), {Triangles[Corner], Triangles[Corner + 2], Triangles[Corner + 1]});
					}
					Primitive.indices = Writer.AddIndices(Indices, uint32(Points.size()));
					Primitive.mode = TINYGLTF_MODE_TRIANGLES;
				}
				Mesh.primitives.push_back(Primitive);
				tinygltf::Node Node;
				Node.name = Name;
				WriteNodeTransform(Transform, Node);
				return PlaceNode(std::move(Node), &Mesh);
			}

			// Puts a new node (and its mesh) where a freed convention node (and a mesh only it
			// showed) was, or at the end.
			int32 PlaceNode(tinygltf::Node&& Node, tinygltf::Mesh* Mesh)
			{
				// Mesh decides which free list is used: null means a socket. The node returned
				// belongs to no parent yet.
				int32 Index = INDEX_NONE;
				int32 MeshIndex = INDEX_NONE;
				std::vector<int32>& FreeNodes = Mesh ? FreeMeshNodes : FreeSocketNodes;
				if (!FreeNodes.empty())
				{
					Index = FreeNodes.back();
					FreeNodes.pop_back();
					// Counted once, after the old convention nodes are off their hosts, and kept
					// up to date from then on. Freed nodes are still in the array, so each counts
					// as a user of its old mesh until it is replaced.
					if (MeshUsers.empty())
					{
						MeshUsers.assign(Model.meshes.size(), 0);
						for (const tinygltf::Node& Other : Model.nodes)
						{
							if (Other.mesh >= 0 && size_t(Other.mesh) < MeshUsers.size())
							{
								++MeshUsers[size_t(Other.mesh)];
							}
						}
					}
					const int32 OldMesh = Model.nodes[size_t(Index)].mesh;
					if (OldMesh >= 0 && size_t(OldMesh) < MeshUsers.size())
					{
						// The old mesh is taken over only if the freed node was its one user. With
						// two users, the first reuse adds a new mesh and lowers the count to 1; if
						// the second user is a freed node too, it can then take the mesh over.
						MeshIndex = Mesh && MeshUsers[size_t(OldMesh)] == 1 ? OldMesh : INDEX_NONE;
						MeshUsers[size_t(OldMesh)] -= MeshIndex == INDEX_NONE ? 1 : 0;
					}
				}
				if (Mesh)
				{
					if (MeshIndex == INDEX_NONE)
					{
						Model.meshes.push_back(std::move(*Mesh));
						MeshIndex = int32(Model.meshes.size() - 1);
						// Keeps the counts as long as the list of meshes. While they are still
						// empty nothing is needed, as the later count will take in this mesh and
						// its node.
						if (!MeshUsers.empty())
						{
							MeshUsers.push_back(1);
						}
					}
					else
					{
						Model.meshes[size_t(MeshIndex)] = std::move(*Mesh);
					}
					Node.mesh = MeshIndex;
				}
				if (Index == INDEX_NONE)
				{
					Model.nodes.push_back(std::move(Node));
					return int32(Model.nodes.size() - 1);
				}
				// The freed node is replaced whole, so its old name, transform and extras do not
				// carry over.
				Model.nodes[size_t(Index)] = std::move(Node);
				return Index;
			}

			// A box of the given full sizes, centred, with outward (engine) winding.
			static void MakeBox(const FVector& Size, std::vector<FVector>& OutPoints, std::vector<uint32>& OutTriangles)
			{
				// Both lists must come in empty, since the triangle indices count from 0.
				const FVector H = Size * 0.5;
				// The bits of Corner pick the signs on X, Y and Z: corner 5, binary 101, is +X,
				// -Y, +Z.
				for (int32 Corner = 0; Corner < 8; ++Corner)
				{
					OutPoints.push_back(FVector(Corner & 1 ? H.X : -H.X, Corner & 2 ? H.Y : -H.Y, Corner & 4 ? H.Z : -H.Z));
				}
				// Each face as two triangles, outward in the engine's left-handed sense.
				const uint32 Faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
				for (const auto& F : Faces)
				{
					// The face 0, 2, 3, 1 becomes the triangles 0, 3, 2 and 0, 1, 3.
					OutTriangles.insert(OutTriangles.end(), {F[0], F[2], F[1], F[0], F[3], F[2]});
				}
			}

			// Writes the asset's sockets, then its boxes, spheres, capsules and convexes, as
			// children of Host, the name's prefix giving the kind. The old ones must be detached
			// before, or the host would end up with both sets.
			void WriteConventions(const UStaticMesh* Asset, int32 Host, const FString& Name)
			{
				// Adding nodes moves the node array, so the host's children are set at the end.
				std::vector<int32> Children;
				// Done in a destructor so that the early return for an asset without a body setup
				// still attaches its sockets. The host is looked up by index there, after the last
				// node has been added.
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
					Children.push_back(PlaceNode(std::move(Node), nullptr));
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
					// Pads to two digits and grows when needed: for Rock, index 3 gives
					// UBX_Rock_03 and index 100 gives UBX_Rock_100. Each kind of shape counts from
					// 0.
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
					// In pairs along X, Y and Z, so index 0 is +X, 1 is -X and 5 is -Z.
					const std::vector<FVector> Points = {{R, 0, 0}, {-R, 0, 0}, {0, R, 0}, {0, -R, 0}, {0, 0, R}, {0, 0, -R}};
					const std::vector<uint32> Triangles = {0, 4, 2, 2, 4, 1, 1, 4, 3, 3, 4, 0, 0, 2, 5, 2, 1, 5, 1, 3, 5, 3, 0, 5};
					Children.push_back(AddMeshNode(Numbered("USP_", Index++), Points, Triangles, FTransform(Sphere.Center)));
				}
				Index = 0;
				for (const FKSphylElem& Capsule : Geometry.SphylElems)
				{
					std::vector<FVector> Points;
					std::vector<uint32> Triangles;
					// The box around the whole capsule. Length is the cylinder alone, without the
					// caps, so radius 30 and length 100 give 60 by 60 by 160.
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
						// The element's transform goes into the points, so the node itself can
						// have the identity.
						Points.push_back(Transform.TransformPosition(Point));
					}
					std::vector<uint32> Triangles(Convex.IndexData.begin(), Convex.IndexData.end());
					// A mirroring transform, such as a scale of -1 on one axis, turns the hull
					// inside out. Swapping two corners of each triangle makes it face outward
					// again.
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

			// The order of the steps matters. Parents and shown assets are gathered before
			// anything is altered, meshes are written before nodes are pointed at them, and
			// sockets and collision come last because they reuse nodes freed on the way.
			void Run()
			{
				// The nodes the import knew. The loops stop at this count, because the document
				// gains nodes on the way that have no entry in the level's tables.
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
				// The first node showing each asset, which hosts its sockets and collision when
				// the one it was read with no longer shows it.
				std::unordered_map<const UStaticMesh*, int32> FirstNodeOfAsset;
				for (size_t Node = 0; Node < NumNodes; ++Node)
				{
					const AActor* Actor = Level.NodeActors[Node];
					// Only the root component counts: an actor that is gone, or whose root is no
					// static mesh component, shows no asset.
					const UStaticMeshComponent* Component = IsValid(Actor) ? Cast<UStaticMeshComponent>(Actor->GetRootComponent()) : nullptr;
					const UStaticMesh* Asset = Component ? Component->GetStaticMesh().Get() : nullptr;
					NodeAsset[Node] = Asset;
					// emplace succeeds only the first time, so each asset is listed once, in the
					// order of the first node showing it. That fixes the order in which meshes are
					// written.
					if (Asset && FirstNodeOfAsset.emplace(Asset, int32(Node)).second)
					{
						Assets.push_back(Asset);
					}
				}
				FindChangedAssets(Assets);
				WriteMeshes(Assets);

				// Frozen children are placed again after the loop, against their parent's old world.
				const std::vector<FMatrixColumns> OldWorlds = HasFrozenChildOfActor(NumNodes) ? ComputeFileWorlds(NumNodes) : std::vector<FMatrixColumns>();
				// Marks LOD nodes already in use by a base node. Copies made by UpdateLodNodes lie
				// beyond its end and need no mark, as each serves only the base it was made for.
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
					const int MeshBefore = Model.nodes[Node].mesh;
					// An unmoved node keeps its transform just as the file wrote it, be it a
					// matrix or separate values.
					if (bMoved)
					{
						WriteNodeTransform(Relative, Model.nodes[Node]);
					}
					const UStaticMesh* Asset = NodeAsset[Node];
					const std::vector<int32>* Written = Asset ? &WrittenMeshes[Asset] : nullptr;
					if (Written && !Written->empty())
					{
						Model.nodes[Node].mesh = (*Written)[0];
					}
					// A changed asset can be written over the same mesh index. Comparing indices
					// alone would miss that, and its LOD nodes would not be updated.
					const bool bMeshChanged = Model.nodes[Node].mesh != MeshBefore || (Asset && IsChanged(Asset));
					if ((bMoved || bMeshChanged) && Written)
					{
						UpdateLodNodes(int32(Node), *Written, LodNodeClaimed);
					}
				}

				if (!OldWorlds.empty())
				{
					KeepFrozenChildrenInPlace(OldWorlds);
				}

				std::vector<std::pair<const UStaticMesh*, int32>> Rewrites;
				// Sockets and collision live under one node of each asset. They are rewritten
				// when the asset changed or its host no longer shows it.
				for (const UStaticMesh* Asset : Assets)
				{
					const FGltfMeshRecord* Record = FindRecord(Asset);
					const bool bImported = Level.FindMeshRecord(Asset) != INDEX_NONE;
					const bool bChanged = IsChanged(Asset);
					int32 Host = INDEX_NONE;
					// The old host is kept only while it still shows this asset. A duplicate does
					// not get the host in its record, which belongs to its source.
					if (bImported && Record->HostNode != INDEX_NONE && size_t(Record->HostNode) < NumNodes && NodeAsset[size_t(Record->HostNode)] == Asset)
					{
						Host = Record->HostNode;
					}
					if (!bChanged && Host != INDEX_NONE)
					{
						continue;
					}
					// Left out for a duplicate, whose record names the sockets and collision of
					// its source.
					if (bImported)
					{
						DetachConventionNodes(*Record);
					}
					if (Host == INDEX_NONE)
					{
						// Cannot fail, as each asset entered the list together with its entry in
						// this map.
						Host = FirstNodeOfAsset.at(Asset);
					}
					if (Host != INDEX_NONE)
					{
						Rewrites.emplace_back(Asset, Host);
					}
				}
				// A host that now shows another asset loses the old asset's conventions.
				for (const FGltfMeshRecord& Record : Level.Meshes)
				{
					// Goes through all records rather than Assets, so it also reaches assets that
					// no node shows any more.
					if (Record.HostNode != INDEX_NONE && size_t(Record.HostNode) < NumNodes && NodeAsset[size_t(Record.HostNode)] != Record.Asset)
					{
						DetachConventionNodes(Record);
					}
				}
				// Written once every old one is off its host, so that the new ones can take their places.
				for (const auto& [Asset, Host] : Rewrites)
				{
					WriteConventions(Asset, Host, Asset->GetName());
				}
			}

			void DetachConventionNodes(const FGltfMeshRecord& Record)
			{
				// Sockets come first and collision after them, so that the position in this list
				// tells below which free list takes the node.
				std::vector<int32> Nodes = Record.SocketNodes;
				for (const FGltfCollisionRecord& Collision : Record.Collision)
				{
					Nodes.push_back(Collision.Node);
				}
				for (size_t Which = 0; Which < Nodes.size(); ++Which)
				{
					const int32 Node = Nodes[Which];
					const int32 Parent = Parents[size_t(Node)];
					// A node that was detached before has no parent in the table any more, so a
					// second call for the same record does not free it twice.
					if (Parent != INDEX_NONE)
					{
						std::vector<int32>& Children = Model.nodes[size_t(Parent)].children;
						Children.erase(std::remove(Children.begin(), Children.end(), Node), Children.end());
						Parents[size_t(Node)] = INDEX_NONE;
						(Which < Record.SocketNodes.size() ? FreeSocketNodes : FreeMeshNodes).push_back(Node);
					}
				}
			}

			// Brings the nodes named by a base node's MSFT_lod in line with it. The ids start at
			// LOD 1, so ids[0] takes Written[1]. Ids beyond the written LODs are left as they are,
			// and LODs beyond the ids get no node.
			void UpdateLodNodes(int32 Node, const std::vector<int32>& Written, std::vector<bool>& LodNodeClaimed)
			{
				tinygltf::Node& Base = Model.nodes[size_t(Node)];
				const auto Lod = Base.extensions.find("MSFT_lod");
				if (Lod == Base.extensions.end() || !Lod->second.Has("ids"))
				{
					return;
				}
				// A copy, because adding nodes below can move the node that holds the extension.
				tinygltf::Value::Array Ids = Lod->second.Get("ids").Get<tinygltf::Value::Array>();
				for (size_t Index = 0; Index < Ids.size() && Index + 1 < Written.size(); ++Index)
				{
					int32 LodNode = Ids[Index].GetNumberAsInt();
					if (LodNode < 0 || size_t(LodNode) >= Model.nodes.size())
					{
						continue;
					}
					// Two base nodes may name the same LOD node, but it can hold only one
					// transform and one mesh, so the second base gets a copy and its id is changed
					// to name it.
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
					// Both references are taken anew on each turn, after the push_back that may
					// have moved the nodes.
					tinygltf::Node& LodLevel = Model.nodes[size_t(LodNode)];
					const tinygltf::Node& Current = Model.nodes[size_t(Node)];
					// All four are copied, empty ones too: a glTF node has either a matrix or
					// separate values, and a leftover of the other kind would contradict the new
					// one.
					LodLevel.translation = Current.translation;
					LodLevel.rotation = Current.rotation;
					LodLevel.scale = Current.scale;
					LodLevel.matrix = Current.matrix;
					LodLevel.mesh = Written[Index + 1];
				}
				// Only ids is replaced; other keys in the extension stay.
				tinygltf::Value::Object Extension = Model.nodes[size_t(Node)].extensions["MSFT_lod"].Get<tinygltf::Value::Object>();
				Extension["ids"] = tinygltf::Value(Ids);
				Model.nodes[size_t(Node)].extensions["MSFT_lod"] = tinygltf::Value(Extension);
			}

			// Spares the world matrices when they are not needed. Only a frozen node directly
			// under an unfrozen actor node matters; one deeper in a frozen branch follows its
			// frozen parent.
			bool HasFrozenChildOfActor(size_t NumNodes) const
			{
				for (size_t Node = 0; Node < NumNodes; ++Node)
				{
					const int32 Parent = Parents[Node];
					if (Level.FrozenNodes[Node] && Parent != INDEX_NONE && !Level.FrozenNodes[size_t(Parent)] && Level.NodeActors[size_t(Parent)])
					{
						return true;
					}
				}
				return false;
			}

			// The world matrix of each of the first NumNodes nodes as the document now places them.
			std::vector<FMatrixColumns> ComputeFileWorlds(size_t NumNodes) const
			{
				std::vector<FMatrixColumns> Worlds(NumNodes);
				std::vector<unsigned char> bDone(NumNodes, 0);
				std::vector<int32> Chain;
				for (size_t Node = 0; Node < NumNodes; ++Node)
				{
					Chain.clear();
					// Climbs to the nearest ancestor already done, then works back down, so each
					// node is computed once and without recursion. With node 5 under 7 under 9,
					// Chain is 5, 7, 9 and is worked off as 9, 7, 5. The size check ends the climb
					// should the parents form a loop.
					for (int32 At = int32(Node); At != INDEX_NONE && !bDone[size_t(At)] && Chain.size() <= NumNodes; At = Parents[size_t(At)])
					{
						Chain.push_back(At);
					}
					for (auto At = Chain.rbegin(); At != Chain.rend(); ++At)
					{
						double Local[16];
						ReadNodeMatrix(Model.nodes[size_t(*At)], Local);
						const int32 Parent = Parents[size_t(*At)];
						// A parent that is not done at this point can only come from such a loop;
						// the node is then treated as a root.
						if (Parent == INDEX_NONE || !bDone[size_t(Parent)])
						{
							std::copy(Local, Local + 16, Worlds[size_t(*At)].begin());
						}
						else
						{
							MultiplyMatrices(Worlds[size_t(Parent)].data(), Local, Worlds[size_t(*At)].data());
						}
						bDone[size_t(*At)] = 1;
					}
				}
				return Worlds;
			}

			// A frozen child cannot be given a new transform (it may be animated), so where its
			// parent's world changed, a new node between them carries the difference. In the file's
			// terms NewWorld * Keep must equal OldWorld; the matrix product is exact where the
			// engine's composition would drop a shear.
			void KeepFrozenChildrenInPlace(const std::vector<FMatrixColumns>& OldWorlds)
			{
				const std::vector<FMatrixColumns> NewWorlds = ComputeFileWorlds(OldWorlds.size());
				// Runs to the old count, as the loop itself appends nodes.
				for (size_t Node = 0; Node < OldWorlds.size(); ++Node)
				{
					if (Level.FrozenNodes[Node] || !Level.NodeActors[Node])
					{
						continue;
					}
					std::vector<int32> Frozen;
					for (const int32 Child : Model.nodes[Node].children)
					{
						if (size_t(Child) < Level.FrozenNodes.size() && Level.FrozenNodes[size_t(Child)])
						{
							Frozen.push_back(Child);
						}
					}
					double NewInverse[16];
					// Nothing is added when the parent's world stayed the same. Without an inverse
					// there is no way to express the difference, and the children stay directly
					// under the node.
					if (Frozen.empty() || IsSameMatrix(OldWorlds[Node], NewWorlds[Node]) || !InvertAffineMatrix(NewWorlds[Node].data(), NewInverse))
					{
						continue;
					}
					tinygltf::Node Holder;
					Holder.name = Model.nodes[Node].name + "_Kept";
					Holder.matrix.resize(16);
					// If the parent moved from x = 2 to x = 5, the new node gets x = -3, and 5 - 3
					// puts the children back at 2.
					MultiplyMatrices(NewInverse, OldWorlds[Node].data(), Holder.matrix.data());
					// Written as an ordinary transform where it can be read as one; otherwise the
					// matrix stays.
					if (FTransform Keep; ReadNodeTransform(Holder, Keep))
					{
						WriteNodeTransform(Keep, Holder);
					}
					Holder.children = Frozen;
					Model.nodes.push_back(Holder);
					// Taken after the push_back, which may have moved the nodes. The children must
					// leave this list, as a glTF node may have only one parent.
					std::vector<int32>& Children = Model.nodes[Node].children;
					for (const int32 Child : Frozen)
					{
						Children.erase(std::remove(Children.begin(), Children.end(), Child), Children.end());
					}
					Children.push_back(int32(Model.nodes.size() - 1));
					Warnings.Add(FString::Printf(TEXT("'%s' moved; its frozen children keep their place under a new node '%s'"),
						UTF8_TO_TCHAR(Model.nodes[Node].name.c_str()), UTF8_TO_TCHAR(Holder.name.c_str())));
				}
			}

			// The allowance grows with the largest entry of A and is at least 1e-12: for an offset
			// of 1000 it is 1e-9. A transform written anew may differ from the old one by rounding
			// alone, which must not bring in an extra node.
			static bool IsSameMatrix(const FMatrixColumns& A, const FMatrixColumns& B)
			{
				double Size = 1.0;
				double Difference = 0.0;
				for (size_t Index = 0; Index < 16; ++Index)
				{
					Size = FMath::Max(Size, FMath::Abs(A[Index]));
					Difference = FMath::Max(Difference, FMath::Abs(A[Index] - B[Index]));
				}
				return Difference <= 1e-12 * Size;
			}
		};
	}

	void ExportGltfLevel(const FGltfLevel& Level, FGltfDocument& Document, TArray<FString>& OutWarnings)
	{
		// Has to be taken before Run, which takes rewritten meshes off their accessors; afterwards
		// there would be no telling which ones had been in use.
		const std::vector<bool> UsedBefore = FindUsedAccessors(Document.Model);
		// Only the first three members are given; the writer binds to the same model and the rest
		// start out empty.
		FExporter Exporter{Level, Document.Model, OutWarnings};
		Exporter.Run();
		// Rewritten meshes leave their old accessors behind; they are not written out.
		DropOrphanedAccessors(Document.Model, UsedBefore);
	}
}
