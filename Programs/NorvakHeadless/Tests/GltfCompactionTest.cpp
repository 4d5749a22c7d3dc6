/*
 * Takes one primitive out of a small model, lets DropOrphanedAccessors tidy up, and compares what
 * is left with a copy made beforehand. The accessors in use are recorded with FindUsedAccessors
 * before the primitive goes, and that record is passed to the drop afterwards. A second, unedited
 * model goes through the same two calls and must keep its bytes.
 */
#include <cstring>
#include "Misc/AutomationTest.h"
#include "GltfAccessor.h"
#include "GltfCompaction.h"

namespace
{
	// One buffer, bytes numbered by position, and four views: two that overlap, one that only a
	// rewritten mesh read (dropped), and one after it at an offset that is not a multiple of 16.
	// The bytes of the dropped view go; the others move down together and keep their alignment.
	tinygltf::Model MakeModel()
	{
		tinygltf::Model Model;
		tinygltf::Buffer& Buffer = Model.buffers.emplace_back();
		Buffer.data.resize(400);
		for (size_t Index = 0; Index < Buffer.data.size(); ++Index)
		{
			// The pattern repeats only after 256 bytes, so a view moved by less than that without
			// its data reads different values.
			Buffer.data[Index] = static_cast<unsigned char>(Index * 7 + 3);
		}
		// Offset and length of each view. The first two share bytes 40 to 99, and 276 leaves 4
		// when divided by 16.
		const size_t Views[4][2] = {{0, 100}, {40, 100}, {160, 100}, {276, 40}};
		for (const auto& Range : Views)
		{
			tinygltf::BufferView View;
			View.buffer = 0;
			View.byteOffset = Range[0];
			View.byteLength = Range[1];
			Model.bufferViews.push_back(View);
			// One unsigned byte per element makes a comparison of values a comparison of every
			// byte in the view.
			tinygltf::Accessor Accessor;
			Accessor.bufferView = int(Model.bufferViews.size() - 1);
			Accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
			Accessor.type = TINYGLTF_TYPE_SCALAR;
			Accessor.count = Range[1];
			Model.accessors.push_back(Accessor);
		}
		tinygltf::Mesh& Mesh = Model.meshes.emplace_back();
		// Primitive and accessor have the same number, so erasing one primitive orphans exactly
		// one accessor.
		for (int Accessor = 0; Accessor < 4; ++Accessor)
		{
			tinygltf::Primitive Primitive;
			Primitive.attributes["POSITION"] = Accessor;
			Mesh.primitives.push_back(Primitive);
		}
		return Model;
	}

	// A failed read gives an empty vector, which cannot equal the 100 or 40 values of a good one.
	std::vector<float> Values(const tinygltf::Model& Model, int Accessor)
	{
		std::vector<float> Out;
		int32 Components = 0;
		std::string Error;
		return NorvakHeadless::ReadAccessorFloats(Model, Accessor, Out, Components, Error) ? Out : std::vector<float>();
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfCompactionTest, "NorvakHeadless.GltfCompaction.DropsOnlyOrphanedBytesAndKeepsAlignment",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfCompactionTest::RunTest(const FString&)
{
	tinygltf::Model Model = MakeModel();
	const tinygltf::Model Before = Model;
	const std::vector<bool> UsedBefore = NorvakHeadless::FindUsedAccessors(Model);
	Model.meshes[0].primitives.erase(Model.meshes[0].primitives.begin() + 2);
	TestTrue(TEXT("compacts"), NorvakHeadless::DropOrphanedAccessors(Model, UsedBefore));

	if (!TestEqual(TEXT("accessors left"), int32(Model.accessors.size()), 3) || !TestEqual(TEXT("views left"), int32(Model.bufferViews.size()), 3))
	{
		return false;
	}
	// The position in this array is the new index and the entry is the old one: accessor 3 becomes
	// 2.
	const int Kept[3] = {0, 1, 3};
	for (int Index = 0; Index < 3; ++Index)
	{
		TestTrue(FString::Printf(TEXT("accessor %d keeps its values"), Kept[Index]), Values(Model, Index) == Values(Before, Kept[Index]));
		TestEqual(FString::Printf(TEXT("view %d keeps its offset modulo 16"), Kept[Index]),
			int32(Model.bufferViews[size_t(Index)].byteOffset % 16), int32(Before.bufferViews[size_t(Kept[Index])].byteOffset % 16));
	}
	TestEqual(TEXT("overlapping views stay overlapped"), int32(Model.bufferViews[1].byteOffset - Model.bufferViews[0].byteOffset), 40);
	// More than 64 bytes have to go. The dropped view held 100, which leaves room for padding that
	// keeps the alignment.
	TestTrue(TEXT("the dropped bytes are gone"), Model.buffers[0].data.size() < Before.buffers[0].data.size() - 64);
	TestEqual(TEXT("primitives point at the renumbered accessor"), Model.meshes[0].primitives[2].attributes.at("POSITION"), 2);

	// Nothing orphaned: the buffer is not touched at all.
	tinygltf::Model Unchanged = MakeModel();
	NorvakHeadless::DropOrphanedAccessors(Unchanged, NorvakHeadless::FindUsedAccessors(Unchanged));
	// This covers bytes outside every view as well, such as 140 to 159.
	TestTrue(TEXT("a document that lost nothing keeps its bytes"), Unchanged.buffers[0].data == MakeModel().buffers[0].data);
	return true;
}
