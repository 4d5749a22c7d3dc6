/*
 * Turns the accessors of a loaded tinygltf model into float or index lists, reporting bad input
 * through a false return and OutError. Each reader checks the accessor's index and type, then has
 * LocateElements resolve the chain from accessor to buffer view to buffer into a start pointer and
 * a stride. Float reads go through ReadAccessorFloats, which also applies sparse entries, or
 * through FGltfFloatView, which points straight into the buffer when the layout allows and
 * otherwise falls back to that conversion. Nothing is shared between calls, but a view read in
 * place depends on the model's buffers staying where they are.
 */
#include "GltfAccessor.h"

#include <cmath>
#include <cstring>
#include "CheckedMath.h"

namespace NorvakHeadless
{
	namespace
	{
		// Gives 0 for a componentType not listed, which callers must treat as an error before they
		// use the size.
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

		// Widens to double because it holds every 8, 16 and 32 bit integer exactly. The bytes are
		// copied out with memcpy since a file may place them at any alignment. The caller must
		// already have checked the range.
		double ReadComponent(const unsigned char* Source, int32 ComponentType, bool bNormalized)
		{
			switch (ComponentType)
			{
			// Signed types have one value more below zero than above: -127 gives -1.0, while -128
			// would give about -1.008 and is clamped to -1.0.
			case TINYGLTF_COMPONENT_TYPE_BYTE: { int8 V; std::memcpy(&V, Source, 1); return bNormalized ? FMath::Max(double(V) / 127.0, -1.0) : double(V); }
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: { uint8 V; std::memcpy(&V, Source, 1); return bNormalized ? double(V) / 255.0 : double(V); }
			case TINYGLTF_COMPONENT_TYPE_SHORT: { int16 V; std::memcpy(&V, Source, 2); return bNormalized ? FMath::Max(double(V) / 32767.0, -1.0) : double(V); }
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { uint16 V; std::memcpy(&V, Source, 2); return bNormalized ? double(V) / 65535.0 : double(V); }
			// The normalized flag has no effect on 32 bit integers and floats.
			case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { uint32 V; std::memcpy(&V, Source, 4); return double(V); }
			case TINYGLTF_COMPONENT_TYPE_FLOAT: { float V; std::memcpy(&V, Source, 4); return double(V); }
			default: return 0.0;
			}
		}

		// Where an element array lives, checked against its view and buffer without overflow.
		bool LocateElements(const tinygltf::Model& Model, int32 ViewIndex, size_t ByteOffset, size_t Count, size_t ElementSize,
			const unsigned char*& OutData, size_t& OutStride, std::string& OutError)
		{
			// A view index of -1, meaning none, is an error here, so a caller that accepts a
			// missing view has to test for it first.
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
			// The view is checked against the bytes really loaded. The later check against
			// View.byteLength is only worth something because this one has passed.
			if (!IsRangeInside(View.byteOffset, View.byteLength, Buffer.data.size()))
			{
				OutError = "bufferView " + std::to_string(ViewIndex) + " reaches past the end of its buffer";
				return false;
			}
			// A byteStride of 0 means tightly packed elements, so the stride becomes the element
			// size.
			OutStride = View.byteStride > 0 ? View.byteStride : ElementSize;
			if (OutStride < ElementSize)
			{
				OutError = "bufferView " + std::to_string(ViewIndex) + " has a byteStride smaller than one element";
				return false;
			}
			// The last element needs only its own bytes, not a whole stride: 3 elements of 12
			// bytes at stride 16 span 2 * 16 + 12 = 44 bytes, not 48. A count of 0 spans nothing
			// and must skip the product, where Count - 1 would wrap.
			size_t Span = 0;
			const bool bFits = Count == 0 || (CheckedMultiply(OutStride, Count - 1, Span) && CheckedAdd(Span, ElementSize, Span));
			if (!bFits || !IsRangeInside(ByteOffset, Span, View.byteLength))
			{
				OutError = "its data reaches past the end of bufferView " + std::to_string(ViewIndex);
				return false;
			}
			// ByteOffset counts from the start of the view, not of the buffer. Both checks
			// together keep this sum, and Count elements from it, within the buffer.
			OutData = Buffer.data.data() + View.byteOffset + ByteOffset;
			return true;
		}

		// Every byte of the document's buffers: no element of a real level takes less than one.
		size_t GetTotalBufferBytes(const tinygltf::Model& Model)
		{
			// Serves as a ceiling for the count of an accessor that has no bufferView, since no
			// data range limits that count.
			size_t Total = 0;
			for (const tinygltf::Buffer& Buffer : Model.buffers)
			{
				Total += Buffer.data.size();
			}
			return Total;
		}

		// Names an accessor in error messages by its path in the document, such as /accessors/7.
		std::string AccessorPointer(int32 AccessorIndex)
		{
			return "/accessors/" + std::to_string(AccessorIndex);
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
		// The largest count returned. The Values array in FGltfFloatView::Read is sized for it, so
		// a larger type would need a larger array there.
		case TINYGLTF_TYPE_MAT4: return 16;
		default: return 0;
		}
	}

	// Works in three stages: check every range, fill the dense values, then lay the sparse entries
	// over them. OutValues is empty after any failure, while OutComponents may already be set.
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
		const std::string Name = AccessorPointer(AccessorIndex);
		const int32 Components = GetComponentCount(Accessor.type);
		const size_t ComponentSize = GetComponentSize(Accessor.componentType);
		if (Components == 0 || ComponentSize == 0)
		{
			OutError = Name + ": unknown type or componentType";
			return false;
		}
		OutComponents = Components;
		const size_t ElementSize = ComponentSize * size_t(Components);
		size_t NumValues = 0;
		// The second product only proves that the size in bytes fits in size_t; the division below
		// takes it back to a number of floats. For 100 VEC3 elements NumValues goes 300, 1200,
		// 300.
		if (!CheckedMultiply(Accessor.count, size_t(Components), NumValues) || !CheckedMultiply(NumValues, sizeof(float), NumValues))
		{
			OutError = Name + "/count: " + std::to_string(Accessor.count) + " is too large";
			return false;
		}
		NumValues /= sizeof(float);

		// Every range is checked before the values are allocated.
		const unsigned char* Data = nullptr;
		size_t Stride = 0;
		// Without a bufferView Data stays null and the elements start as zeros. The count is then
		// held to the size of the buffers, or a few characters in a file could ask for a huge
		// allocation.
		if (Accessor.bufferView >= 0)
		{
			if (!LocateElements(Model, Accessor.bufferView, Accessor.byteOffset, Accessor.count, ElementSize, Data, Stride, OutError))
			{
				OutError = Name + ": " + OutError;
				return false;
			}
		}
		else if (Accessor.count > GetTotalBufferBytes(Model))
		{
			OutError = Name + "/count: " + std::to_string(Accessor.count) + " elements without a bufferView are more than the level has bytes";
			return false;
		}
		const auto& Sparse = Accessor.sparse;
		const unsigned char* IndexData = nullptr;
		const unsigned char* ValueData = nullptr;
		size_t SparseCount = 0;
		size_t IndexSize = 0;
		if (Sparse.isSparse)
		{
			IndexSize = GetComponentSize(Sparse.indices.componentType);
			size_t IndexStride = 0;
			size_t ValueStride = 0;
			// Sparse entries replace existing elements, so there cannot be more of them than the
			// accessor has.
			if (Sparse.count < 1 || size_t(Sparse.count) > Accessor.count)
			{
				OutError = Name + "/sparse/count: " + std::to_string(Sparse.count) + " is not between 1 and the accessor's count";
				return false;
			}
			SparseCount = size_t(Sparse.count);
			// Signed and float types have a valid size, so the size test alone would let them
			// through as indices.
			if (IndexSize == 0 || Sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_BYTE || Sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_SHORT
				|| Sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT)
			{
				OutError = Name + "/sparse/indices/componentType: not an unsigned integer type";
				return false;
			}
			// Tested before the casts below, which would turn a negative offset into a huge
			// size_t.
			if (Sparse.indices.byteOffset < 0 || Sparse.values.byteOffset < 0)
			{
				OutError = Name + "/sparse: a negative byteOffset";
				return false;
			}
			// Indices and values are separate arrays with one entry each per replaced element. The
			// values have the accessor's own type, hence ElementSize.
			if (!LocateElements(Model, Sparse.indices.bufferView, size_t(Sparse.indices.byteOffset), SparseCount, IndexSize, IndexData, IndexStride, OutError)
				|| !LocateElements(Model, Sparse.values.bufferView, size_t(Sparse.values.byteOffset), SparseCount, ElementSize, ValueData, ValueStride, OutError))
			{
				OutError = Name + "/sparse: " + OutError;
				return false;
			}
		}

		// The zeros are the result for elements that neither a bufferView nor a sparse entry
		// supplies.
		OutValues.assign(NumValues, 0.f);
		if (Data)
		{
			// Packed floats already have the output's layout and are copied in one block. Gaps
			// between elements or integer components need the loop below.
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && Stride == ElementSize)
			{
				std::memcpy(OutValues.data(), Data, OutValues.size() * sizeof(float));
			}
			else
			{
				for (size_t Element = 0; Element < Accessor.count; ++Element)
				{
					// Cannot leave the view: LocateElements has checked the span of Count elements
					// at this stride.
					const unsigned char* Source = Data + Element * Stride;
					for (int32 Component = 0; Component < Components; ++Component)
					{
						OutValues[Element * size_t(Components) + size_t(Component)] =
							float(ReadComponent(Source + size_t(Component) * ComponentSize, Accessor.componentType, Accessor.normalized));
					}
				}
			}
		}
		// SparseCount is still 0 for an accessor that is not sparse, so the loop does nothing
		// then.
		for (size_t Entry = 0; Entry < SparseCount; ++Entry)
		{
			// The value comes from the file and is used as a position in OutValues, so it must be
			// below the count; an index equal to the count is already out of range.
			const double Index = ReadComponent(IndexData + Entry * IndexSize, Sparse.indices.componentType, false);
			if (!(Index < double(Accessor.count)))
			{
				OutError = Name + "/sparse/indices: index " + std::to_string(uint64(Index)) + " is out of range";
				OutValues.clear();
				return false;
			}
			const size_t Target = size_t(Index);
			for (int32 Component = 0; Component < Components; ++Component)
			{
				// Entry k replaces the whole element its index names: index 5 of a VEC3 accessor
				// overwrites floats 15, 16 and 17. If an index occurs twice, the later entry wins.
				OutValues[Target * size_t(Components) + size_t(Component)] =
					float(ReadComponent(ValueData + Entry * ElementSize + size_t(Component) * ComponentSize, Accessor.componentType, Accessor.normalized));
			}
		}
		// Runs after the sparse pass, so a non-finite value that a sparse entry has replaced is no
		// error. The message gives the element, not the float: float 7 of a VEC3 list is element
		// 2.
		for (size_t Value = 0; Value < OutValues.size(); ++Value)
		{
			if (!std::isfinite(OutValues[Value]))
			{
				OutError = Name + ": element " + std::to_string(Value / size_t(Components)) + " is not a finite number";
				OutValues.clear();
				return false;
			}
		}
		return true;
	}

	// The old state is cleared first, so after a failure Num() is 0. After an in-place read the
	// view is valid only while the model's buffers are neither changed nor freed.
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
			// Integers, sparse entries and a missing bufferView need conversion. An index out of
			// range or an unknown type also falls through, and ReadAccessorFloats then reports it.
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && NumComponents > 0 && Accessor.bufferView >= 0 && !Accessor.sparse.isSparse)
			{
				const unsigned char* Found = nullptr;
				size_t FoundStride = 0;
				if (!LocateElements(Model, Accessor.bufferView, Accessor.byteOffset, Accessor.count, ElementSize, Found, FoundStride, OutError))
				{
					OutError = AccessorPointer(AccessorIndex) + ": " + OutError;
					return false;
				}
				// Elements are checked here because Get only copies bytes. The members are set
				// after the loop, so a bad element leaves the view empty.
				for (size_t Element = 0; Element < Accessor.count; ++Element)
				{
					float Values[16];
					std::memcpy(Values, Found + Element * FoundStride, ElementSize);
					for (int32 Component = 0; Component < NumComponents; ++Component)
					{
						if (!std::isfinite(Values[Component]))
						{
							OutError = AccessorPointer(AccessorIndex) + ": element " + std::to_string(Element) + " is not a finite number";
							return false;
						}
					}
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
		// Converted is packed without gaps, so the stride is just the element size, 12 bytes for
		// VEC3, and Get works the same for both sources.
		Data = reinterpret_cast<const unsigned char*>(Converted.data());
		Stride = sizeof(float) * size_t(Components);
		Count = Components > 0 ? Converted.size() / size_t(Components) : 0;
		return true;
	}

	// Widens 8, 16 and 32 bit indices to uint32. Their values are returned as read, with no
	// comparison to a vertex count.
	bool ReadAccessorIndices(const tinygltf::Model& Model, int32 AccessorIndex, std::vector<uint32>& OutIndices, std::string& OutError)
	{
		OutIndices.clear();
		if (AccessorIndex < 0 || size_t(AccessorIndex) >= Model.accessors.size())
		{
			OutError = "accessor " + std::to_string(AccessorIndex) + " does not exist";
			return false;
		}
		const tinygltf::Accessor& Accessor = Model.accessors[size_t(AccessorIndex)];
		const std::string Name = AccessorPointer(AccessorIndex);
		const size_t ComponentSize = GetComponentSize(Accessor.componentType);
		if (Accessor.type != TINYGLTF_TYPE_SCALAR || ComponentSize == 0 || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT
			|| Accessor.componentType == TINYGLTF_COMPONENT_TYPE_BYTE || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_SHORT)
		{
			OutError = Name + ": not a list of unsigned integer indices";
			return false;
		}
		// The direct loop below knows neither sparse entries nor a missing bufferView, so these
		// cases borrow the float reader and convert its result.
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
			// The type check above leaves only sizes 1, 2 and 4, so the default case is the 4 byte
			// one.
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
