#include "GltfAccessor.h"

#include <cstring>

namespace NorvakHeadless
{
	namespace
	{
		size_t GetComponentSize(int32 ComponentType)
		{
			switch (ComponentType)
			{
			case TINYGLTF_COMPONENT_TYPE_BYTE:
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
			case TINYGLTF_COMPONENT_TYPE_SHORT:
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
			case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
			default: return 0;
			}
		}

		double ReadComponent(const unsigned char* Source, int32 ComponentType, bool bNormalized)
		{
			switch (ComponentType)
			{
			case TINYGLTF_COMPONENT_TYPE_BYTE: { int8 V; std::memcpy(&V, Source, 1); return bNormalized ? FMath::Max(double(V) / 127.0, -1.0) : double(V); }
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: { uint8 V; std::memcpy(&V, Source, 1); return bNormalized ? double(V) / 255.0 : double(V); }
			case TINYGLTF_COMPONENT_TYPE_SHORT: { int16 V; std::memcpy(&V, Source, 2); return bNormalized ? FMath::Max(double(V) / 32767.0, -1.0) : double(V); }
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16 V; std::memcpy(&V, Source, 2); return bNormalized ? double(V) / 65535.0 : double(V); }
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32 V; std::memcpy(&V, Source, 4); return double(V); }
			case TINYGLTF_COMPONENT_TYPE_FLOAT: { float V; std::memcpy(&V, Source, 4); return double(V); }
			default: return 0.0;
			}
		}

		// Where an element array lives, checked against its view and buffer.
		bool LocateElements(const tinygltf::Model& Model, int32 ViewIndex, size_t ByteOffset, size_t Count, size_t ElementSize,
			const unsigned char*& OutData, size_t& OutStride, std::string& OutError)
		{
			if (ViewIndex < 0 || size_t(ViewIndex) >= Model.bufferViews.size())
			{
				OutError = "bufferView " + std::to_string(ViewIndex) + " does not exist";
				return false;
			}
			const tinygltf::BufferView& View = Model.bufferViews[size_t(ViewIndex)];
			if (View.buffer < 0 || size_t(View.buffer) >= Model.buffers.size())
			{
				OutError = "bufferView " + std::to_string(ViewIndex) + " names a buffer that does not exist";
				return false;
			}
			const tinygltf::Buffer& Buffer = Model.buffers[size_t(View.buffer)];
			if (View.byteOffset > Buffer.data.size() || View.byteLength > Buffer.data.size() - View.byteOffset)
			{
				OutError = "bufferView " + std::to_string(ViewIndex) + " reaches past the end of its buffer";
				return false;
			}
			OutStride = View.byteStride > 0 ? View.byteStride : ElementSize;
			const size_t Needed = Count == 0 ? 0 : ByteOffset + OutStride * (Count - 1) + ElementSize;
			if (Needed > View.byteLength)
			{
				OutError = "its data reaches past the end of bufferView " + std::to_string(ViewIndex);
				return false;
			}
			OutData = Buffer.data.data() + View.byteOffset + ByteOffset;
			return true;
		}
	}

	int32 GetComponentCount(int32 Type)
	{
		switch (Type)
		{
		case TINYGLTF_TYPE_SCALAR: return 1;
		case TINYGLTF_TYPE_VEC2: return 2;
		case TINYGLTF_TYPE_VEC3: return 3;
		case TINYGLTF_TYPE_VEC4: return 4;
		case TINYGLTF_TYPE_MAT2: return 4;
		case TINYGLTF_TYPE_MAT3: return 9;
		case TINYGLTF_TYPE_MAT4: return 16;
		default: return 0;
		}
	}

	bool ReadAccessorFloats(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<float>& OutValues,
		int32& OutComponents, std::string& OutError)
	{
		OutValues.clear();
		if (AccessorIndex < 0 || size_t(AccessorIndex) >= Model.accessors.size())
		{
			OutError = "accessor " + std::to_string(AccessorIndex) + " does not exist";
			return false;
		}
		const tinygltf::Accessor& Accessor = Model.accessors[size_t(AccessorIndex)];
		const std::string Name = "accessor " + std::to_string(AccessorIndex);
		const int32 Components = GetComponentCount(Accessor.type);
		const size_t ComponentSize = GetComponentSize(Accessor.componentType);
		if (Components == 0 || ComponentSize == 0)
		{
			OutError = Name + " has an unknown type or component type";
			return false;
		}
		OutComponents = Components;
		const size_t ElementSize = ComponentSize * size_t(Components);
		OutValues.assign(Accessor.count * size_t(Components), 0.f);

		if (Accessor.bufferView >= 0)
		{
			const unsigned char* Data = nullptr;
			size_t Stride = 0;
			if (!LocateElements(Model, Accessor.bufferView, Accessor.byteOffset, Accessor.count, ElementSize, Data, Stride, OutError))
			{
				OutError = Name + ": " + OutError;
				return false;
			}
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && Stride == ElementSize)
			{
				std::memcpy(OutValues.data(), Data, OutValues.size() * sizeof(float));
			}
			else
			{
				for (size_t Element = 0; Element < Accessor.count; ++Element)
				{
					const unsigned char* Source = Data + Element * Stride;
					for (int32 Component = 0; Component < Components; ++Component)
					{
						OutValues[Element * size_t(Components) + size_t(Component)] =
							float(ReadComponent(Source + size_t(Component) * ComponentSize, Accessor.componentType, Accessor.normalized));
					}
				}
			}
		}

		if (Accessor.sparse.isSparse)
		{
			const auto& Sparse = Accessor.sparse;
			const size_t Count = size_t(FMath::Max(Sparse.count, 0));
			const size_t IndexSize = GetComponentSize(Sparse.indices.componentType);
			const unsigned char* IndexData = nullptr;
			const unsigned char* ValueData = nullptr;
			size_t IndexStride = 0;
			size_t ValueStride = 0;
			if (IndexSize == 0
				|| !LocateElements(Model, Sparse.indices.bufferView, size_t(Sparse.indices.byteOffset), Count, IndexSize, IndexData, IndexStride, OutError)
				|| !LocateElements(Model, Sparse.values.bufferView, size_t(Sparse.values.byteOffset), Count, ElementSize, ValueData, ValueStride, OutError))
			{
				OutError = Name + " (sparse): " + (OutError.empty() ? std::string("bad index type") : OutError);
				return false;
			}
			for (size_t Entry = 0; Entry < Count; ++Entry)
			{
				const size_t Target = size_t(ReadComponent(IndexData + Entry * IndexSize, Sparse.indices.componentType, false));
				if (Target >= Accessor.count)
				{
					OutError = Name + " (sparse): index " + std::to_string(Target) + " is out of range";
					return false;
				}
				for (int32 Component = 0; Component < Components; ++Component)
				{
					OutValues[Target * size_t(Components) + size_t(Component)] =
						float(ReadComponent(ValueData + Entry * ElementSize + size_t(Component) * ComponentSize, Accessor.componentType, Accessor.normalized));
				}
			}
		}
		return true;
	}

	bool FGltfFloatView::Read(const tinygltf::Model& Model, int32 AccessorIndex, std::string& OutError)
	{
		Converted.clear();
		Data = nullptr;
		Count = 0;
		Components = 0;
		if (AccessorIndex >= 0 && size_t(AccessorIndex) < Model.accessors.size())
		{
			const tinygltf::Accessor& Accessor = Model.accessors[size_t(AccessorIndex)];
			const int32 NumComponents = GetComponentCount(Accessor.type);
			const size_t ElementSize = sizeof(float) * size_t(NumComponents);
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && NumComponents > 0 && Accessor.bufferView >= 0 && !Accessor.sparse.isSparse)
			{
				const unsigned char* Found = nullptr;
				size_t FoundStride = 0;
				if (!LocateElements(Model, Accessor.bufferView, Accessor.byteOffset, Accessor.count, ElementSize, Found, FoundStride, OutError))
				{
					OutError = "accessor " + std::to_string(AccessorIndex) + ": " + OutError;
					return false;
				}
				Data = Found;
				Stride = FoundStride;
				Count = Accessor.count;
				Components = NumComponents;
				return true;
			}
		}
		if (!ReadAccessorFloats(Model, AccessorIndex, Converted, Components, OutError))
		{
			return false;
		}
		Data = reinterpret_cast<const unsigned char*>(Converted.data());
		Stride = sizeof(float) * size_t(Components);
		Count = Components > 0 ? Converted.size() / size_t(Components) : 0;
		return true;
	}

	bool ReadAccessorIndices(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<uint32>& OutIndices, std::string& OutError)
	{
		OutIndices.clear();
		if (AccessorIndex < 0 || size_t(AccessorIndex) >= Model.accessors.size())
		{
			OutError = "accessor " + std::to_string(AccessorIndex) + " does not exist";
			return false;
		}
		const tinygltf::Accessor& Accessor = Model.accessors[size_t(AccessorIndex)];
		const std::string Name = "accessor " + std::to_string(AccessorIndex);
		const size_t ComponentSize = GetComponentSize(Accessor.componentType);
		if (Accessor.type != TINYGLTF_TYPE_SCALAR || ComponentSize == 0 || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT
			|| Accessor.componentType == TINYGLTF_COMPONENT_TYPE_BYTE || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_SHORT)
		{
			OutError = Name + " is not a list of unsigned integer indices";
			return false;
		}
		if (Accessor.bufferView < 0 || Accessor.sparse.isSparse)
		{
			std::vector<float> Values;
			int32 Components = 0;
			if (!ReadAccessorFloats(Model, AccessorIndex, Values, Components, OutError))
			{
				return false;
			}
			OutIndices.assign(Values.begin(), Values.end());
			return true;
		}
		const unsigned char* Data = nullptr;
		size_t Stride = 0;
		if (!LocateElements(Model, Accessor.bufferView, Accessor.byteOffset, Accessor.count, ComponentSize, Data, Stride, OutError))
		{
			OutError = Name + ": " + OutError;
			return false;
		}
		OutIndices.resize(Accessor.count);
		for (size_t Element = 0; Element < Accessor.count; ++Element)
		{
			const unsigned char* Source = Data + Element * Stride;
			switch (ComponentSize)
			{
			case 1: OutIndices[Element] = Source[0]; break;
			case 2: { uint16 V; std::memcpy(&V, Source, 2); OutIndices[Element] = V; break; }
			default: { uint32 V; std::memcpy(&V, Source, 4); OutIndices[Element] = V; break; }
			}
		}
		return true;
	}
}
