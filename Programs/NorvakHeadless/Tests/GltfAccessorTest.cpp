/*
 * Builds one small glTF model in memory and reads its accessors twice, once with
 * ReadAccessorFloats and once through FGltfFloatView, expecting the same floats from both. All
 * data goes into a single growing buffer, and AddView and AddAccessor append to the model and hand
 * back the index that the next step needs. The sparse override is set on an accessor that already
 * exists. The packed view is given a false length only at the very end, because that spoils it for
 * the cases that read through it.
 */
#include <cstring>
#include "Misc/AutomationTest.h"
#include "GltfAccessor.h"

namespace
{
	// Offset counts from the start of buffer 0. A Stride of 0 means that the elements follow each
	// other without gaps.
	int AddView(tinygltf::Model& Model, size_t Offset, size_t Length, int Stride)
	{
		tinygltf::BufferView View;
		View.buffer = 0;
		View.byteOffset = Offset;
		View.byteLength = Length;
		View.byteStride = Stride;
		Model.bufferViews.push_back(View);
		return int(Model.bufferViews.size() - 1);
	}

	// Offset here counts from the start of the view, not of the buffer: the UVs use 12 to step
	// over the three position floats.
	int AddAccessor(tinygltf::Model& Model, int View, size_t Offset, int ComponentType, int Type, size_t Count, bool bNormalized)
	{
		tinygltf::Accessor Accessor;
		Accessor.bufferView = View;
		Accessor.byteOffset = Offset;
		Accessor.componentType = ComponentType;
		Accessor.type = Type;
		Accessor.count = Count;
		Accessor.normalized = bNormalized;
		Model.accessors.push_back(Accessor);
		return int(Model.accessors.size() - 1);
	}
}

// Vertex data is read in place when it is plain floats, packed or interleaved, and converted
// otherwise; both ways must give what the converting reader gives. Interleaved data exposes a
// wrong stride, normalised bytes and a sparse override a view that skips the conversion.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfFloatViewTest, "NorvakHeadless.GltfAccessor.FloatViewsReadLikeTheConvertingReader",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfFloatViewTest::RunTest(const FString&)
{
	tinygltf::Model Model;
	// This reference stays valid because no second buffer is added; the helpers append only views
	// and accessors.
	std::vector<unsigned char>& Bytes = Model.buffers.emplace_back().data;
	// Four interleaved vertices: position (3 floats) then UV (2 floats), 20 bytes each.
	for (int Vertex = 0; Vertex < 4; ++Vertex)
	{
		// Vertex 2 gives 2, 4, -2, 0.5, 0.5.
		const float Values[5] = {float(Vertex), float(Vertex) * 2.f, -float(Vertex), 0.25f * float(Vertex), 1.f - 0.25f * float(Vertex)};
		const unsigned char* Raw = reinterpret_cast<const unsigned char*>(Values);
		Bytes.insert(Bytes.end(), Raw, Raw + sizeof(Values));
	}
	const int Interleaved = AddView(Model, 0, Bytes.size(), 20);
	// Each start is taken before its bytes are appended. The blocks begin at 0, 80 (packed
	// floats), 104 (bytes) and 112 (sparse data), and the buffer ends at 128.
	const size_t PackedStart = Bytes.size();
	for (int Value = 0; Value < 6; ++Value)
	{
		const float V = 1.5f * float(Value);
		const unsigned char* Raw = reinterpret_cast<const unsigned char*>(&V);
		Bytes.insert(Bytes.end(), Raw, Raw + 4);
	}
	const int Packed = AddView(Model, PackedStart, 24, 0);
	const size_t ByteStart = Bytes.size();
	// The accessor reads two pairs, so only the first four bytes count; normalised, 255 becomes 1.
	// The four zeros fill the view up to 8 bytes.
	Bytes.insert(Bytes.end(), {0, 64, 128, 255, 0, 0, 0, 0});
	const int ByteView = AddView(Model, ByteStart, 8, 0);
	const size_t SparseStart = Bytes.size();
	// Index 1 is the second packed element, so 4.5, 6, 7.5 is to be replaced by 9, 8, 7.
	const uint32 SparseIndex = 1;
	const float SparseValue[3] = {9.f, 8.f, 7.f};
	Bytes.insert(Bytes.end(), reinterpret_cast<const unsigned char*>(&SparseIndex), reinterpret_cast<const unsigned char*>(&SparseIndex) + 4);
	Bytes.insert(Bytes.end(), reinterpret_cast<const unsigned char*>(SparseValue), reinterpret_cast<const unsigned char*>(SparseValue) + 12);
	const int SparseIndices = AddView(Model, SparseStart, 4, 0);
	const int SparseValues = AddView(Model, SparseStart + 4, 12, 0);

	struct FCase
	{
		const TCHAR* Name;
		int Accessor;
	};
	// Braced initialisers run from left to right, so the accessors get the indices 0 to 4. The
	// sparse case has to stay last, because the code below takes it with back() and as Cases[4].
	const FCase Cases[] = {
		{TEXT("interleaved positions"), AddAccessor(Model, Interleaved, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4, false)},
		{TEXT("interleaved UVs"), AddAccessor(Model, Interleaved, 12, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, 4, false)},
		{TEXT("packed floats"), AddAccessor(Model, Packed, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 2, false)},
		{TEXT("normalised bytes"), AddAccessor(Model, ByteView, 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC2, 2, true)},
		{TEXT("sparse override"), AddAccessor(Model, Packed, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 2, false)},
	};
	tinygltf::Accessor& Sparse = Model.accessors.back();
	Sparse.sparse.isSparse = true;
	Sparse.sparse.count = 1;
	Sparse.sparse.indices.bufferView = SparseIndices;
	Sparse.sparse.indices.byteOffset = 0;
	Sparse.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
	Sparse.sparse.values.bufferView = SparseValues;
	Sparse.sparse.values.byteOffset = 0;

	for (const FCase& Case : Cases)
	{
		std::vector<float> Expected;
		int32 Components = 0;
		std::string Error;
		NorvakHeadless::FGltfFloatView View;
		if (!TestTrue(FString(Case.Name) + TEXT(" reads"), NorvakHeadless::ReadAccessorFloats(Model, Case.Accessor, Expected, Components, Error) && View.Read(Model, Case.Accessor, Error)))
		{
			continue;
		}
		TestEqual(FString(Case.Name) + TEXT(": components"), View.GetComponents(), Components);
		// Num counts elements, not floats: four positions of three components need 12 floats.
		std::vector<float> Got(View.Num() * size_t(View.GetComponents()));
		for (size_t Element = 0; Element < View.Num(); ++Element)
		{
			View.Get(Element, &Got[Element * size_t(View.GetComponents())]);
		}
		// The comparison has no tolerance, so both readers must convert a normalised byte to
		// exactly the same float.
		TestTrue(FString(Case.Name) + TEXT(": values"), Got == Expected);
	}
	// Agreement alone would not show an override that both readers ignored, so this checks against
	// the literal values.
	NorvakHeadless::FGltfFloatView SparseView;
	std::string SparseError;
	float Replaced[3] = {};
	if (TestTrue(TEXT("the sparse accessor reads"), SparseView.Read(Model, Cases[4].Accessor, SparseError)))
	{
		SparseView.Get(1, Replaced);
		TestTrue(TEXT("the sparse value replaces its element"), Replaced[0] == 9.f && Replaced[1] == 8.f && Replaced[2] == 7.f);
	}

	// A view that reaches past its buffer is an error, as with the converting reader.
	Model.bufferViews[size_t(Packed)].byteLength = 1000;
	// The view starts at 80 and now claims 1000 bytes of a 128 byte buffer. The accessor itself
	// still needs only 24 bytes, which are there, so the failure has to come from the range of the
	// view.
	NorvakHeadless::FGltfFloatView View;
	std::string Error;
	TestFalse(TEXT("a view past its buffer fails"), View.Read(Model, Cases[2].Accessor, Error));
	return true;
}
