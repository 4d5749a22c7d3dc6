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

		std::string PrimitivePointer(size_t Mesh, size_t Primitive)
		{
			return "/meshes/" + std::to_string(Mesh) + "/primitives/" + std::to_string(Primitive);
		}

		size_t GetInteger(const tinygltf::Value& Object, const char* Key, size_t Default = 0)
		{
			if (!Object.Has(Key) || !Object.Get(Key).IsNumber())
			{
				return Default;
			}
			const double Value = Object.Get(Key).GetNumberAsDouble();
			return Value >= 0.0 && Value < 9.0e15 ? size_t(Value) : SIZE_MAX;
		}

		std::string GetString(const tinygltf::Value& Object, const char* Key)
		{
			return Object.Has(Key) && Object.Get(Key).IsString() ? Object.Get(Key).Get<std::string>() : std::string();
		}

		void RemoveName(std::vector<std::string>& Names, const char* Name)
		{
			Names.erase(std::remove(Names.begin(), Names.end(), std::string(Name)), Names.end());
		}

		bool Uses(const tinygltf::Model& Model, const char* Name)
		{
			return std::find(Model.extensionsUsed.begin(), Model.extensionsUsed.end(), Name) != Model.extensionsUsed.end()
				|| std::find(Model.extensionsRequired.begin(), Model.extensionsRequired.end(), Name) != Model.extensionsRequired.end();
		}

		// Decoded data goes into one new buffer at the end, each piece in a view of its own.
		struct FDecodedBuffer
		{
			tinygltf::Model& Model;
			std::vector<unsigned char> Bytes = {};
			std::vector<int> Views = {};

			int32 AddView(const void* Data, size_t Size, int32 Target)
			{
				Bytes.resize((Bytes.size() + 3) / 4 * 4);
				tinygltf::BufferView View;
				View.buffer = int(Model.buffers.size());
				View.byteOffset = Bytes.size();
				View.byteLength = Size;
				View.target = Target;
				const unsigned char* Source = static_cast<const unsigned char*>(Data);
				Bytes.insert(Bytes.end(), Source, Source + Size);
				Model.bufferViews.push_back(View);
				return int32(Model.bufferViews.size() - 1);
			}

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
			Accessor.bufferView = Decoded.AddView(Values.data(), Values.size() * sizeof(float), TINYGLTF_TARGET_ARRAY_BUFFER);
			Accessor.byteOffset = 0;
			Accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
			Accessor.normalized = false;
			Accessor.sparse = decltype(Accessor.sparse)();
			if (!Accessor.minValues.empty() || !Accessor.maxValues.empty())
			{
				Accessor.minValues.assign(size_t(Components), 0.0);
				Accessor.maxValues.assign(size_t(Components), 0.0);
				for (size_t Value = 0; Value < Values.size(); ++Value)
				{
					const size_t Component = Value % size_t(Components);
					const double V = double(Values[Value]);
					Accessor.minValues[Component] = Value < size_t(Components) ? V : std::min(Accessor.minValues[Component], V);
					Accessor.maxValues[Component] = Value < size_t(Components) ? V : std::max(Accessor.maxValues[Component], V);
				}
			}
		}

		bool DecodeMeshopt(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			int32 NumDecoded = 0;
			for (size_t ViewIndex = 0; ViewIndex < Model.bufferViews.size(); ++ViewIndex)
			{
				tinygltf::BufferView& View = Model.bufferViews[ViewIndex];
				const auto Found = View.extensions.find(MeshoptExtension);
				if (Found == View.extensions.end())
				{
					continue;
				}
				const std::string Pointer = "/bufferViews/" + std::to_string(ViewIndex) + "/extensions/" + MeshoptExtension;
				const tinygltf::Value& Meshopt = Found->second;
				const size_t SourceBuffer = GetInteger(Meshopt, "buffer", SIZE_MAX);
				const size_t SourceOffset = GetInteger(Meshopt, "byteOffset");
				const size_t SourceLength = GetInteger(Meshopt, "byteLength");
				const size_t Stride = GetInteger(Meshopt, "byteStride");
				const size_t Count = GetInteger(Meshopt, "count");
				const std::string Mode = GetString(Meshopt, "mode");
				const std::string Filter = GetString(Meshopt, "filter");
				size_t DecodedSize = 0;
				if (SourceBuffer >= Model.buffers.size() || !IsRangeInside(SourceOffset, SourceLength, Model.buffers[SourceBuffer].data.size()))
				{
					OutError = {Pointer, "the compressed bytes are not inside their buffer"};
					return false;
				}
				if (size_t(View.buffer) >= Model.buffers.size() || !CheckedMultiply(Count, Stride, DecodedSize)
					|| !IsRangeInside(View.byteOffset, DecodedSize, Model.buffers[size_t(View.buffer)].data.size()) || DecodedSize > View.byteLength)
				{
					OutError = {Pointer, "count x byteStride does not fit the bufferView"};
					return false;
				}
				const bool bAttributes = Mode == "ATTRIBUTES";
				const bool bStrideFits = bAttributes ? Stride % 4 == 0 && Stride <= 256 : Stride == 2 || Stride == 4;
				const bool bFilterFits = Filter.empty() || Filter == "NONE" || (bAttributes
					&& ((Filter == "OCTAHEDRAL" && (Stride == 4 || Stride == 8)) || (Filter == "QUATERNION" && Stride == 8) || Filter == "EXPONENTIAL"));
				if (!bStrideFits || !bFilterFits || (Mode == "TRIANGLES" && Count % 3 != 0))
				{
					OutError = {Pointer, "byteStride " + std::to_string(Stride) + " or count " + std::to_string(Count) + " does not suit mode " + Mode
						+ (Filter.empty() ? std::string() : " with filter " + Filter)};
					return false;
				}
				// Decoded into a copy: the source may lie in the same buffer as the target.
				std::vector<unsigned char> Target(DecodedSize);
				const unsigned char* Source = Model.buffers[SourceBuffer].data.data() + SourceOffset;
				const int Status = bAttributes ? meshopt_decodeVertexBuffer(Target.data(), Count, Stride, Source, SourceLength)
					: Mode == "TRIANGLES" ? meshopt_decodeIndexBuffer(Target.data(), Count, Stride, Source, SourceLength)
					: meshopt_decodeIndexSequence(Target.data(), Count, Stride, Source, SourceLength);
				if (Status != 0)
				{
					OutError = {Pointer, "the compressed data does not decode (meshopt error " + std::to_string(Status) + ")"};
					return false;
				}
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
				std::memcpy(Model.buffers[size_t(View.buffer)].data.data() + View.byteOffset, Target.data(), DecodedSize);
				if (bAttributes && View.byteStride == 0 && View.target != TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER)
				{
					View.byteStride = Stride;
				}
				View.extensions.erase(Found);
				++NumDecoded;
			}
			for (tinygltf::Buffer& Buffer : Model.buffers)
			{
				Buffer.extensions.erase(MeshoptExtension);
			}
			if (NumDecoded > 0 || Uses(Model, MeshoptExtension))
			{
				OutNotes.push_back(std::to_string(NumDecoded) + " meshopt-compressed buffer view(s) decoded; written uncompressed, without " + MeshoptExtension);
			}
			RemoveName(Model.extensionsUsed, MeshoptExtension);
			RemoveName(Model.extensionsRequired, MeshoptExtension);
			return true;
		}

		bool DecodeDracoPrimitive(tinygltf::Model& Model, tinygltf::Primitive& Primitive, const std::string& Pointer, FDecodedBuffer& Decoded, FGltfSchemaError& OutError)
		{
			const tinygltf::Value& Draco = Primitive.extensions[DracoExtension];
			const std::string Where = Pointer + "/extensions/" + DracoExtension;
			const size_t ViewIndex = GetInteger(Draco, "bufferView", SIZE_MAX);
			if (ViewIndex >= Model.bufferViews.size())
			{
				OutError = {Where + "/bufferView", "does not exist"};
				return false;
			}
			const tinygltf::BufferView& View = Model.bufferViews[ViewIndex];
			if (size_t(View.buffer) >= Model.buffers.size() || !IsRangeInside(View.byteOffset, View.byteLength, Model.buffers[size_t(View.buffer)].data.size()))
			{
				OutError = {Where + "/bufferView", "reaches past the end of its buffer"};
				return false;
			}
			draco::DecoderBuffer Buffer;
			Buffer.Init(reinterpret_cast<const char*>(Model.buffers[size_t(View.buffer)].data.data() + View.byteOffset), View.byteLength);
			draco::Decoder Decoder;
			auto Result = Decoder.DecodeMeshFromBuffer(&Buffer);
			if (!Result.ok() || !Result.value())
			{
				OutError = {Where, "the Draco data does not decode (" + std::string(Result.ok() ? "no mesh" : Result.status().error_msg()) + ")"};
				return false;
			}
			const std::unique_ptr<draco::Mesh> Mesh = std::move(Result).value();
			const size_t NumPoints = Mesh->num_points();

			if (Primitive.indices >= 0)
			{
				tinygltf::Accessor& Accessor = Model.accessors[size_t(Primitive.indices)];
				const size_t NumFaces = Mesh->num_faces();
				if (Accessor.count != NumFaces * 3)
				{
					OutError = {"/accessors/" + std::to_string(Primitive.indices) + "/count",
						std::to_string(Accessor.count) + " is not the " + std::to_string(NumFaces * 3) + " indices the Draco data holds"};
					return false;
				}
				std::vector<uint32> Indices(NumFaces * 3);
				for (draco::FaceIndex Face(0); Face < Mesh->num_faces(); ++Face)
				{
					for (int32 Corner = 0; Corner < 3; ++Corner)
					{
						const uint32 Point = Mesh->face(Face)[Corner].value();
						if (Point >= NumPoints)
						{
							OutError = {Where, "a Draco face names a point that does not exist"};
							return false;
						}
						Indices[size_t(Face.value()) * 3 + size_t(Corner)] = Point;
					}
				}
				Accessor.bufferView = Decoded.AddView(Indices.data(), Indices.size() * sizeof(uint32), TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
				Accessor.byteOffset = 0;
				Accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
				Accessor.sparse = decltype(Accessor.sparse)();
			}

			for (const auto& [Name, Id] : Draco.Get("attributes").Get<tinygltf::Value::Object>())
			{
				const auto Attribute = Primitive.attributes.find(Name);
				const std::string AttributeWhere = Where + "/attributes/" + Name;
				if (Attribute == Primitive.attributes.end() || !Id.IsNumber())
				{
					OutError = {AttributeWhere, "is not an attribute of the primitive"};
					return false;
				}
				const draco::PointAttribute* Source = Mesh->GetAttributeByUniqueId(uint32(Id.GetNumberAsInt()));
				tinygltf::Accessor& Accessor = Model.accessors[size_t(Attribute->second)];
				const int32 Components = GetComponentCount(Accessor.type);
				if (!Source || Source->num_components() != Components || Accessor.count != NumPoints)
				{
					OutError = {AttributeWhere, Source ? "the Draco attribute does not match accessor " + std::to_string(Attribute->second) + " in size or count"
						: "names a Draco attribute that does not exist"};
					return false;
				}
				std::vector<float> Values(NumPoints * size_t(Components));
				for (draco::PointIndex Point(0); Point < Mesh->num_points(); ++Point)
				{
					const draco::AttributeValueIndex Value = Source->mapped_index(Point);
					if (Value.value() >= Source->size() || !Source->ConvertValue<float>(Value, int8_t(Components), &Values[size_t(Point.value()) * size_t(Components)]))
					{
						OutError = {AttributeWhere, "a Draco value cannot be read"};
						return false;
					}
				}
				SetFloatAccessor(Accessor, Values, Components, Decoded);
			}
			Primitive.extensions.erase(DracoExtension);
			return true;
		}

		bool DecodeDraco(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			FDecodedBuffer Decoded{Model};
			int32 NumDecoded = 0;
			for (size_t MeshIndex = 0; MeshIndex < Model.meshes.size(); ++MeshIndex)
			{
				for (size_t PrimitiveIndex = 0; PrimitiveIndex < Model.meshes[MeshIndex].primitives.size(); ++PrimitiveIndex)
				{
					tinygltf::Primitive& Primitive = Model.meshes[MeshIndex].primitives[PrimitiveIndex];
					if (Primitive.extensions.count(DracoExtension) == 0)
					{
						continue;
					}
					if (!DecodeDracoPrimitive(Model, Primitive, PrimitivePointer(MeshIndex, PrimitiveIndex), Decoded, OutError))
					{
						return false;
					}
					++NumDecoded;
				}
			}
			Decoded.Commit();
			if (NumDecoded > 0 || Uses(Model, DracoExtension))
			{
				OutNotes.push_back(std::to_string(NumDecoded) + " Draco-compressed primitive(s) decoded; written uncompressed, without " + DracoExtension);
			}
			RemoveName(Model.extensionsUsed, DracoExtension);
			RemoveName(Model.extensionsRequired, DracoExtension);
			return true;
		}

		// Core glTF allows only these for vertex attributes; anything else is quantised.
		bool IsCoreAttributeType(const std::string& Name, const tinygltf::Accessor& Accessor)
		{
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
			{
				return true;
			}
			const bool bNormalizedUnsigned = Accessor.normalized
				&& (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
			if (Name.rfind("TEXCOORD_", 0) == 0 || Name.rfind("COLOR_", 0) == 0 || Name.rfind("WEIGHTS_", 0) == 0)
			{
				return bNormalizedUnsigned;
			}
			// Joints are integers, and names with '_' first belong to the application.
			return Name.rfind("JOINTS_", 0) == 0 || Name.rfind("_", 0) == 0;
		}

		bool DequantizeAttributes(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
		{
			if (!Uses(Model, QuantizationExtension))
			{
				return true;
			}
			FDecodedBuffer Decoded{Model};
			std::vector<bool> Done(Model.accessors.size(), false);
			int32 NumConverted = 0;
			auto Convert = [&](const std::string& Name, int32 AccessorIndex) -> bool
			{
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
			Decoded.Commit();
			OutNotes.push_back(std::to_string(NumConverted) + " quantised accessor(s) read as floats; written without " + std::string(QuantizationExtension));
			RemoveName(Model.extensionsUsed, QuantizationExtension);
			RemoveName(Model.extensionsRequired, QuantizationExtension);
			return true;
		}
	}

	bool DecodeCompressedGeometry(tinygltf::Model& Model, std::vector<std::string>& OutNotes, FGltfSchemaError& OutError)
	{
		return DecodeMeshopt(Model, OutNotes, OutError) && DecodeDraco(Model, OutNotes, OutError) && DequantizeAttributes(Model, OutNotes, OutError);
	}
}
