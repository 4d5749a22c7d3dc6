/*
 * Turns compressed or quantised glTF geometry into plain buffers and accessors, in two stages.
 * DecodeCompressedBuffers works on the JSON and the raw buffer bytes: meshopt views are filled in
 * place first, then Draco primitives are decoded into one buffer appended at the end.
 * DequantizeGeometry works later, on the loaded tinygltf model, and also appends one buffer. In
 * both appending steps the new views are registered at once, while the buffer they name is added
 * after the last piece. A false return can therefore leave the JSON or model half changed, with
 * the reason in OutError, and it must not be used further.
 */
#include "GltfDecompression.h"

#include <algorithm>
#include <cstring>
#include <draco/compression/decode.h>
#include <meshoptimizer.h>
#include "CheckedMath.h"
#include "GltfAccessor.h"

namespace NorvakHeadless
{
	namespace
	{
		const char* const DracoExtension = "KHR_draco_mesh_compression";
		const char* const MeshoptExtension = "EXT_meshopt_compression";
		const char* const QuantizationExtension = "KHR_mesh_quantization";

		// JSON pointer to a primitive for error messages: mesh 2, primitive 0 gives
		// "/meshes/2/primitives/0".
		std::string PrimitivePointer(size_t Mesh, size_t Primitive)
		{
			return "/meshes/" + std::to_string(Mesh) + "/primitives/" + std::to_string(Primitive);
		}

		void RemoveModelName(std::vector<std::string>& Names, const char* Name)
		{
			Names.erase(std::remove(Names.begin(), Names.end(), std::string(Name)), Names.end());
		}

		// Being named in either list is enough, so a document that requires an extension without
		// listing it as used still counts.
		bool ModelUses(const tinygltf::Model& Model, const char* Name)
		{
			return std::find(Model.extensionsUsed.begin(), Model.extensionsUsed.end(), Name) != Model.extensionsUsed.end()
				|| std::find(Model.extensionsRequired.begin(), Model.extensionsRequired.end(), Name) != Model.extensionsRequired.end();
		}

		// Decoded data goes into one new buffer at the end, each piece in a view of its own.
		struct FDecodedBuffer
		{
			// Views are pushed into this model as they are made, but the bytes stay here until
			// Commit.
			tinygltf::Model& Model;
			std::vector<unsigned char> Bytes = {};
			std::vector<int> Views = {};

			int32 AddView(const void* Data, size_t Size, int32 Target)
			{
				// Pads with zeros to a multiple of 4 so each piece starts aligned for its 4-byte
				// components: after 5 bytes the next piece starts at 8, after 8 it stays at 8.
				Bytes.resize((Bytes.size() + 3) / 4 * 4);
				tinygltf::BufferView View;
				// The index the buffer will have once Commit appends it. Nothing else may add a
				// buffer to the model in between, or the views would name the wrong one.
				View.buffer = int(Model.buffers.size());
				View.byteOffset = Bytes.size();
				View.byteLength = Size;
				View.target = Target;
				const unsigned char* Source = static_cast<const unsigned char*>(Data);
				Bytes.insert(Bytes.end(), Source, Source + Size);
				Model.bufferViews.push_back(View);
				return int32(Model.bufferViews.size() - 1);
			}

			// Call once, after the last AddView, since it moves the bytes out. When nothing was
			// converted, no empty buffer is added.
			void Commit()
			{
				if (!Bytes.empty())
				{
					tinygltf::Buffer Buffer;
					Buffer.data = std::move(Bytes);
					Model.buffers.push_back(std::move(Buffer));
				}
			}
		};

		// Points an accessor at plain floats, with min and max as the data has them.
		void SetFloatAccessor(tinygltf::Accessor& Accessor, const std::vector<float>& Values, int32 Components, FDecodedBuffer& Decoded)
		{
			// The values are tightly packed, so the view needs no stride and the accessor starts
			// at its first byte. The accessor's count is kept and has to match Values.
			Accessor.bufferView = Decoded.AddView(Values.data(), Values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
			Accessor.byteOffset = 0;
			Accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
			Accessor.normalized = false;
			// Sparse entries refer to the old component type and would still be laid over the new
			// floats, so they go.
			Accessor.sparse = decltype(Accessor.sparse)();
			// Old bounds are in the units of the old component type, so they are worked out again
			// from the floats. An accessor that had none gets none.
			if (!Accessor.minValues.empty() || !Accessor.maxValues.empty())
			{
				Accessor.minValues.assign(size_t(Components), 0.0);
				Accessor.maxValues.assign(size_t(Components), 0.0);
				for (size_t Value = 0; Value < Values.size(); ++Value)
				{
					// Values run element by element: with 3 components, value 7 is component 1 of
					// element 2.
					const size_t Component = Value % size_t(Components);
					const double V = double(Values[Value]);
					// The first element replaces the 0.0 placeholders. Without that, data lying
					// wholly above 0 would get a minimum of 0.
					Accessor.minValues[Component] = Value < size_t(Components) ? V : std::min(Accessor.minValues[Component], V);
					Accessor.maxValues[Component] = Value < size_t(Components) ? V : std::max(Accessor.maxValues[Component], V);
				}
			}
		}

		using FJson = nlohmann::json;

		// A missing key or a value that is not a number gives Default. Callers pass SIZE_MAX for a
		// buffer index, so that a missing one fails their range check instead of reading as buffer
		// 0.
		size_t GetSize(const FJson& Object, const char* Key, size_t Default = 0)
		{
			const auto Found = Object.find(Key);
			return Found != Object.end() && Found->is_number() ? Found->get<size_t>() : Default;
		}

		void RemoveName(FJson& Json, const char* Key, const char* Name)
		{
			const auto Found = Json.find(Key);
			if (Found == Json.end())
			{
				return;
			}
			FJson Kept = FJson::array();
			for (const FJson& Item : *Found)
			{
				if (Item != Name)
				{
					Kept.push_back(Item);
				}
			}
			// glTF does not allow an empty extension list, so the key goes with its last name.
			if (Kept.empty())
			{
				Json.erase(Key);
			}
			else
			{
				*Found = std::move(Kept);
			}
		}

		bool Uses(const FJson& Json, const char* Name)
		{
			for (const char* Key : {"extensionsUsed", "extensionsRequired"})
			{
				const auto Found = Json.find(Key);
				if (Found != Json.end() && std::find(Found->begin(), Found->end(), FJson(Name)) != Found->end())
				{
					return true;
				}
			}
			return false;
		}

		// Also removes the "extensions" object when this was its last entry. References into the
		// erased extension are dead after this call.
		void EraseExtension(FJson& Object, const char* Name)
		{
			const auto Extensions = Object.find("extensions");
			if (Extensions != Object.end())
			{
				Extensions->erase(Name);
				if (Extensions->empty())
				{
					Object.erase("extensions");
				}
			}
		}

		// Decodes each compressed view into the range the view itself describes, so the accessors
		// that read it need no change. Stops at the first view that fails; views before it have
		// already been decoded.
		bool DecodeMeshopt(FJson& Json, std::vector<std::vector<unsigned char>>& Buffers, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			int32 NumDecoded = 0;
			const size_t NumViews = Json.contains("bufferViews") ? Json["bufferViews"].size() : 0;
			for (size_t ViewIndex = 0; ViewIndex < NumViews; ++ViewIndex)
			{
				FJson& View = Json["bufferViews"][ViewIndex];
				if (!View.contains("extensions") || !View["extensions"].contains(MeshoptExtension))
				{
					continue;
				}
				const std::string Pointer = "/bufferViews/" + std::to_string(ViewIndex) + "/extensions/" + MeshoptExtension;
				// A reference into the view, valid until EraseExtension below. The mode and filter
				// are copied out as strings.
				const FJson& Meshopt = View["extensions"][MeshoptExtension];
				const size_t SourceBuffer = GetSize(Meshopt, "buffer", SIZE_MAX);
				const size_t SourceOffset = GetSize(Meshopt, "byteOffset");
				const size_t SourceLength = GetSize(Meshopt, "byteLength");
				const size_t Stride = GetSize(Meshopt, "byteStride");
				const size_t Count = GetSize(Meshopt, "count");
				const std::string Mode = Meshopt.value("mode", std::string());
				const std::string Filter = Meshopt.value("filter", std::string());
				const size_t TargetBuffer = GetSize(View, "buffer", SIZE_MAX);
				const size_t TargetOffset = GetSize(View, "byteOffset");
				size_t DecodedSize = 0;
				// The buffer index is tested first, because the range test already looks the
				// buffer up.
				if (SourceBuffer >= Buffers.size() || !IsRangeInside(SourceOffset, SourceLength, Buffers[SourceBuffer].size()))
				{
					OutError = {Pointer, "the compressed bytes are not inside their buffer"};
					return false;
				}
				// The product is checked for overflow before it is used as a size. It must fit
				// both the target buffer and the view: 100 elements of stride 12 need a byteLength
				// of at least 1200.
				if (TargetBuffer >= Buffers.size() || !CheckedMultiply(Count, Stride, DecodedSize)
					|| !IsRangeInside(TargetOffset, DecodedSize, Buffers[TargetBuffer].size()) || DecodedSize > GetSize(View, "byteLength"))
				{
					OutError = {Pointer, "count x byteStride does not fit the bufferView"};
					return false;
				}
				const bool bAttributes = Mode == "ATTRIBUTES";
				// Vertex data comes in strides that are multiples of 4, up to 256; indices are 2
				// or 4 bytes wide.
				const bool bStrideFits = bAttributes ? Stride % 4 == 0 && Stride <= 256 : Stride == 2 || Stride == 4;
				// Filters apply to vertex attributes alone, and the octahedral and quaternion ones
				// work on fixed element sizes. A missing filter means the same as NONE.
				const bool bFilterFits = Filter.empty() || Filter == "NONE" || (bAttributes
					&& ((Filter == "OCTAHEDRAL" && (Stride == 4 || Stride == 8)) || (Filter == "QUATERNION" && Stride == 8) || Filter == "EXPONENTIAL"));
				// A triangle list needs whole triangles: a count of 7 is refused, 6 or 9 pass.
				if (!bStrideFits || !bFilterFits || (Mode == "TRIANGLES" && Count % 3 != 0))
				{
					OutError = {Pointer, "byteStride " + std::to_string(Stride) + " or count " + std::to_string(Count) + " does not suit mode " + Mode
						+ (Filter.empty() ? std::string() : " with filter " + Filter)};
					return false;
				}
				// Decoded into a copy: the source may lie in the same buffer as the target.
				std::vector<unsigned char> Target(DecodedSize);
				const unsigned char* Source = Buffers[SourceBuffer].data() + SourceOffset;
				const int Status = bAttributes ? meshopt_decodeVertexBuffer(Target.data(), Count, Stride, Source, SourceLength)
					: Mode == "TRIANGLES" ? meshopt_decodeIndexBuffer(Target.data(), Count, Stride, Source, SourceLength)
					: meshopt_decodeIndexSequence(Target.data(), Count, Stride, Source, SourceLength);
				if (Status != 0)
				{
					OutError = {Pointer, "the compressed data does not decode (meshopt error " + std::to_string(Status) + ")"};
					return false;
				}
				// Filters rewrite the decoded elements in place at the same stride, so the size
				// does not change. They must run after the decoder and before the copy into the
				// target buffer.
				if (Filter == "OCTAHEDRAL")
				{
					meshopt_decodeFilterOct(Target.data(), Count, Stride);
				}
				else if (Filter == "QUATERNION")
				{
					meshopt_decodeFilterQuat(Target.data(), Count, Stride);
				}
				else if (Filter == "EXPONENTIAL")
				{
					meshopt_decodeFilterExp(Target.data(), Count, Stride);
				}
				std::memcpy(Buffers[TargetBuffer].data() + TargetOffset, Target.data(), DecodedSize);
				EraseExtension(View, MeshoptExtension);
				++NumDecoded;
			}
			// The extension can also mark a buffer as a mere fallback. The fallback now holds real
			// data, so the mark goes too.
			if (Json.contains("buffers"))
			{
				for (FJson& Buffer : Json["buffers"])
				{
					EraseExtension(Buffer, MeshoptExtension);
				}
			}
			// A document that declares the extension without a compressed view still gets a note,
			// with a count of 0, because its declaration is removed.
			if (NumDecoded > 0 || Uses(Json, MeshoptExtension))
			{
				OutNotes.push_back(std::to_string(NumDecoded) + " meshopt-compressed buffer view(s) decoded; written uncompressed, without " + MeshoptExtension);
			}
			RemoveName(Json, "extensionsUsed", MeshoptExtension);
			RemoveName(Json, "extensionsRequired", MeshoptExtension);
			return true;
		}

		// Decoded Draco data goes into one new buffer at the end, each piece in a view of its own.
		struct FDecodedBytes
		{
			FJson& Json;
			std::vector<unsigned char> Bytes = {};

			size_t AddView(const void* Data, size_t Size, int32 Target, size_t BufferIndex)
			{
				Bytes.resize((Bytes.size() + 3) / 4 * 4);
				// Growing this array can move its elements, so a reference to a buffer view must
				// not be used after AddView.
				Json["bufferViews"].push_back({{"buffer", BufferIndex}, {"byteOffset", Bytes.size()}, {"byteLength", Size}, {"target", Target}});
				const unsigned char* Source = static_cast<const unsigned char*>(Data);
				Bytes.insert(Bytes.end(), Source, Source + Size);
				return Json["bufferViews"].size() - 1;
			}
		};

		// Replaces one primitive's Draco stream with ordinary accessors. The existing accessors
		// are kept and pointed at new views, so their indices and counts stay as they are and the
		// decoded data has to match those counts.
		bool DecodeDracoPrimitive(FJson& Json, FJson& Primitive, const std::vector<std::vector<unsigned char>>& Buffers, const std::string& Pointer,
			FDecodedBytes& Decoded, FGltfSchemaError& OutError)
		{
			const FJson& Draco = Primitive["extensions"][DracoExtension];
			const std::string Where = Pointer + "/extensions/" + DracoExtension;
			const FJson& View = Json["bufferViews"][GetSize(Draco, "bufferView")];
			const size_t BufferIndex = GetSize(View, "buffer");
			const size_t Offset = GetSize(View, "byteOffset");
			const size_t Length = GetSize(View, "byteLength");
			if (BufferIndex >= Buffers.size() || !IsRangeInside(Offset, Length, Buffers[BufferIndex].size()))
			{
				OutError = {Where + "/bufferView", "reaches past the end of its buffer"};
				return false;
			}
			draco::DecoderBuffer Buffer;
			// The decoder buffer refers to these bytes without copying them, so Buffers must stay
			// unchanged while decoding.
			Buffer.Init(reinterpret_cast<const char*>(Buffers[BufferIndex].data() + Offset), Length);
			draco::Decoder Decoder;
			auto Result = Decoder.DecodeMeshFromBuffer(&Buffer);
			// Covers both a failed status and a success that carries no mesh.
			if (!Result.ok() || !Result.value())
			{
				OutError = {Where, "the Draco data does not decode (" + std::string(Result.ok() ? "no mesh" : Result.status().error_msg()) + ")"};
				return false;
			}
			const std::unique_ptr<draco::Mesh> Mesh = std::move(Result).value();
			const size_t NumPoints = Mesh->num_points();
			// The same index for each primitive, since DecodeDraco appends the shared buffer after
			// its loop.
			const size_t NewBuffer = Json["buffers"].size();

			if (Primitive.contains("indices"))
			{
				const size_t IndexAccessor = GetSize(Primitive, "indices");
				FJson& Accessor = Json["accessors"][IndexAccessor];
				const size_t NumFaces = Mesh->num_faces();
				// Draco stores triangles, so 12 faces must meet an index count of 36.
				if (GetSize(Accessor, "count") != NumFaces * 3)
				{
					OutError = {"/accessors/" + std::to_string(IndexAccessor) + "/count",
						std::to_string(GetSize(Accessor, "count")) + " is not the " + std::to_string(NumFaces * 3) + " indices the Draco data holds"};
					return false;
				}
				std::vector<uint32> Indices(NumFaces * 3);
				for (draco::FaceIndex Face(0); Face < Mesh->num_faces(); ++Face)
				{
					for (int32 Corner = 0; Corner < 3; ++Corner)
					{
						const uint32 Point = Mesh->face(Face)[Corner].value();
						// An index past the last point would later read beyond the vertex data, so
						// it is refused here.
						if (Point >= NumPoints)
						{
							OutError = {Where, "a Draco face names a point that does not exist"};
							return false;
						}
						// Face 2, corner 1 lands at index 7.
						Indices[size_t(Face.value()) * 3 + size_t(Corner)] = Point;
					}
				}
				// Indices are written as 32-bit whatever type the accessor declared, so the
				// component type has to change along with the view.
				Accessor["bufferView"] = Decoded.AddView(Indices.data(), Indices.size() * sizeof(uint32), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, NewBuffer);
				Accessor["byteOffset"] = 0;
				Accessor["componentType"] = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
				Accessor.erase("sparse");
			}

			for (const auto& [Name, Id] : Draco["attributes"].items())
			{
				const std::string AttributeWhere = Where + "/attributes/" + Name;
				const size_t AccessorIndex = GetSize(Primitive["attributes"], Name.c_str());
				FJson& Accessor = Json["accessors"][AccessorIndex];
				// The extension names attributes by Draco's unique id, which need not be their
				// position in the mesh.
				const draco::PointAttribute* Source = Mesh->GetAttributeByUniqueId(Id.get<uint32>());
				const int32 Components = GetComponentCount(Accessor["type"] == "SCALAR" ? TINYGLTF_TYPE_SCALAR : Accessor["type"] == "VEC2" ? TINYGLTF_TYPE_VEC2
					: Accessor["type"] == "VEC3" ? TINYGLTF_TYPE_VEC3 : Accessor["type"] == "VEC4" ? TINYGLTF_TYPE_VEC4 : -1);
				// The accessor must have one element for each Draco point and the same number of
				// components, or the vertices would not line up with the indices.
				if (!Source || Components <= 0 || Source->num_components() != Components || GetSize(Accessor, "count") != NumPoints)
				{
					OutError = {AttributeWhere, Source ? "the Draco attribute does not match accessor " + std::to_string(AccessorIndex) + " in size or count"
						: "names a Draco attribute that does not exist"};
					return false;
				}
				std::vector<float> Values(NumPoints * size_t(Components));
				for (draco::PointIndex Point(0); Point < Mesh->num_points(); ++Point)
				{
					// Several points may share one stored value. Writing a value for each point
					// unrolls that sharing, so the point numbers used as indices above fit every
					// attribute.
					const draco::AttributeValueIndex Value = Source->mapped_index(Point);
					// Each point writes its components side by side: point 5 of a VEC3 starts at
					// float 15.
					if (Value.value() >= Source->size() || !Source->ConvertValue<float>(Value, int8_t(Components), &Values[size_t(Point.value()) * size_t(Components)]))
					{
						OutError = {AttributeWhere, "a Draco value cannot be read"};
						return false;
					}
				}
				Accessor["bufferView"] = Decoded.AddView(Values.data(), Values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER, NewBuffer);
				Accessor["byteOffset"] = 0;
				Accessor["componentType"] = TINYGLTF_COMPONENT_TYPE_FLOAT;
				Accessor.erase("normalized");
				Accessor.erase("sparse");
				// Draco compression can be lossy, so the declared bounds may no longer fit the
				// decoded values. If either bound was present, both are written anew.
				if (Accessor.contains("min") || Accessor.contains("max"))
				{
					FJson Min = FJson::array();
					FJson Max = FJson::array();
					for (int32 Component = 0; Component < Components; ++Component)
					{
						float Low = Values.empty() ? 0.f : Values[size_t(Component)];
						float High = Low;
						// Steps through a single component: for component 1 of a VEC3 it visits
						// floats 1, 4, 7 and so on.
						for (size_t Value = size_t(Component); Value < Values.size(); Value += size_t(Components))
						{
							Low = std::min(Low, Values[Value]);
							High = std::max(High, Values[Value]);
						}
						Min.push_back(Low);
						Max.push_back(High);
					}
					Accessor["min"] = Min;
					Accessor["max"] = Max;
				}
			}
			// Must come last, as Draco above refers into the extension erased here.
			EraseExtension(Primitive, DracoExtension);
			return true;
		}

		bool DecodeDraco(FJson& Json, std::vector<std::vector<unsigned char>>& Buffers, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			FDecodedBytes Decoded{Json};
			int32 NumDecoded = 0;
			const size_t NumMeshes = Json.contains("meshes") ? Json["meshes"].size() : 0;
			for (size_t MeshIndex = 0; MeshIndex < NumMeshes; ++MeshIndex)
			{
				FJson& Primitives = Json["meshes"][MeshIndex]["primitives"];
				for (size_t PrimitiveIndex = 0; PrimitiveIndex < Primitives.size(); ++PrimitiveIndex)
				{
					// This reference stays valid while primitives are decoded: new entries go to
					// bufferViews, not to the meshes.
					FJson& Primitive = Primitives[PrimitiveIndex];
					if (!Primitive.contains("extensions") || !Primitive["extensions"].contains(DracoExtension))
					{
						continue;
					}
					if (!DecodeDracoPrimitive(Json, Primitive, Buffers, PrimitivePointer(MeshIndex, PrimitiveIndex), Decoded, OutError))
					{
						return false;
					}
					++NumDecoded;
				}
			}
			if (!Decoded.Bytes.empty())
			{
				// The size is read before the bytes are moved. The JSON list and Buffers each grow
				// by one, so the same index must go on meaning the same buffer in both.
				Json["buffers"].push_back({{"byteLength", Decoded.Bytes.size()}});
				Buffers.push_back(std::move(Decoded.Bytes));
			}
			if (NumDecoded > 0 || Uses(Json, DracoExtension))
			{
				OutNotes.push_back(std::to_string(NumDecoded) + " Draco-compressed primitive(s) decoded; written uncompressed, without " + DracoExtension);
			}
			RemoveName(Json, "extensionsUsed", DracoExtension);
			RemoveName(Json, "extensionsRequired", DracoExtension);
			return true;
		}

		// Core glTF allows only these for vertex attributes; anything else is quantised.
		bool IsCoreAttributeType(const std::string& Name, const tinygltf::Accessor& Accessor)
		{
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
			{
				return true;
			}
			// Unsigned bytes and shorts count here if flagged normalised; signed types do not.
			const bool bNormalizedUnsigned = Accessor.normalized
				&& (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
			// Tests for names that start with a prefix. A TEXCOORD_0 of plain unsigned shorts is
			// therefore converted, while a normalised one is kept. POSITION, NORMAL and TANGENT
			// match no prefix in this function, so anything but floats is converted.
			if (Name.rfind("TEXCOORD_", 0) == 0 || Name.rfind("COLOR_", 0) == 0 || Name.rfind("WEIGHTS_", 0) == 0)
			{
				return bNormalizedUnsigned;
			}
			// Joints are integers, and names with '_' first belong to the application.
			return Name.rfind("JOINTS_", 0) == 0 || Name.rfind("_", 0) == 0;
		}

		bool DequantizeAttributes(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			if (!ModelUses(Model, QuantizationExtension))
			{
				return true;
			}
			FDecodedBuffer Decoded{Model};
			// Primitives and morph targets can share an accessor; this makes sure it is converted
			// and counted once.
			std::vector<bool> Done(Model.accessors.size(), false);
			int32 NumConverted = 0;
			// Returns true for an accessor that is skipped as well as for one converted; false
			// means its data could not be read.
			auto Convert = [&](const std::string& Name, int32 AccessorIndex) -> bool
			{
				// The bounds come first because both later tests index by the accessor. An index
				// outside the list is passed over, not reported.
				if (AccessorIndex < 0 || size_t(AccessorIndex) >= Model.accessors.size() || Done[size_t(AccessorIndex)]
					|| IsCoreAttributeType(Name, Model.accessors[size_t(AccessorIndex)]))
				{
					return true;
				}
				std::vector<float> Values;
				int32 Components = 0;
				std::string Error;
				if (!ReadAccessorFloats(Model, AccessorIndex, Values, Components, Error))
				{
					OutError = {"", Error};
					return false;
				}
				SetFloatAccessor(Model.accessors[size_t(AccessorIndex)], Values, Components, Decoded);
				Done[size_t(AccessorIndex)] = true;
				++NumConverted;
				return true;
			};
			for (const tinygltf::Mesh& Mesh : Model.meshes)
			{
				for (const tinygltf::Primitive& Primitive : Mesh.primitives)
				{
					for (const auto& [Name, Accessor] : Primitive.attributes)
					{
						if (!Convert(Name, Accessor))
						{
							return false;
						}
					}
					for (const auto& Target : Primitive.targets)
					{
						for (const auto& [Name, Accessor] : Target)
						{
							if (!Convert(Name, Accessor))
							{
								return false;
							}
						}
					}
				}
			}
			for (const tinygltf::Node& Node : Model.nodes)
			{
				// Instance attributes such as TRANSLATION, ROTATION and SCALE go through the same
				// name test. They match none of its prefixes, so integer rotations become floats
				// too.
				const auto Instancing = Node.extensions.find("EXT_mesh_gpu_instancing");
				if (Instancing == Node.extensions.end() || !Instancing->second.Has("attributes") || !Instancing->second.Get("attributes").IsObject())
				{
					continue;
				}
				for (const auto& [Name, Accessor] : Instancing->second.Get("attributes").Get<tinygltf::Value::Object>())
				{
					if (Accessor.IsNumber() && !Convert(Name, Accessor.GetNumberAsInt()))
					{
						return false;
					}
				}
			}
			// The converted accessors already point at views of this buffer, so it has to be added
			// before a successful return.
			Decoded.Commit();
			OutNotes.push_back(std::to_string(NumConverted) + " quantised accessor(s) read as floats; written without " + std::string(QuantizationExtension));
			RemoveModelName(Model.extensionsUsed, QuantizationExtension);
			RemoveModelName(Model.extensionsRequired, QuantizationExtension);
			return true;
		}
	}

	bool DecodeCompressedBuffers(nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
	{
		// Meshopt goes first because Draco reads its streams through buffer views, which must hold
		// their decoded bytes by then. If it fails, Draco is not tried and OutError keeps the
		// first error.
		return DecodeMeshopt(Json, Buffers, OutNotes, OutError) && DecodeDraco(Json, Buffers, OutNotes, OutError);
	}

	// Attributes decoded from Draco are floats by now and are passed over. Meshopt decoding keeps
	// the component types, so its integer attributes may still be converted here.
	bool DequantizeGeometry(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
	{
		return DequantizeAttributes(Model, OutNotes, OutError);
	}
}
