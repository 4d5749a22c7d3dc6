/*
 * Shrinks a glTF model in memory after an edit has left accessors without a reference.
 * FindUsedAccessors takes a snapshot before the edit, and DropOrphanedAccessors compares it with
 * the references that remain. Removal then cascades: accessors first, then the buffer views that
 * nothing reads any more, then the bytes of those views, with the indices and offsets rewritten at
 * each stage. Both functions rely on the same walk over accessor references, so a place that can
 * hold an accessor index must be added to that walk or its accessor counts as unused.
 */
#include "GltfCompaction.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace NorvakHeadless
{
	namespace
	{
		// Extensions that name no accessor or buffer view, or only in places handled here.
		bool IsKnownExtension(const std::string& Name)
		{
			// An extension outside this list may hold indices that would go stale.
			// KHR_draco_mesh_compression, for one, names a buffer view and is not listed, so a
			// model using it is left as it is.
			static const char* const Known[] = {"KHR_lights_punctual", "KHR_texture_transform", "KHR_mesh_quantization", "KHR_texture_basisu",
				"EXT_texture_webp", "EXT_texture_avif", "KHR_materials_variants", "MSFT_lod", "EXT_mesh_gpu_instancing", "KHR_animation_pointer"};
			return Name.rfind("KHR_materials_", 0) == 0 || std::find_if(std::begin(Known), std::end(Known), [&Name](const char* K) { return Name == K; }) != std::end(Known);
		}

		// Visit receives each index by reference and may rewrite it, which lets one walk serve
		// both marking and renumbering. Absent references come through as negative numbers, so the
		// visitor has to check the range.
		template<typename FunctionType>
		void ForEachAccessorReference(tinygltf::Model& Model, FunctionType&& Visit)
		{
			for (tinygltf::Mesh& Mesh : Model.meshes)
			{
				for (tinygltf::Primitive& Primitive : Mesh.primitives)
				{
					for (auto& Attribute : Primitive.attributes)
					{
						Visit(Attribute.second);
					}
					Visit(Primitive.indices);
					for (auto& Target : Primitive.targets)
					{
						for (auto& Attribute : Target)
						{
							Visit(Attribute.second);
						}
					}
				}
			}
			for (tinygltf::Skin& Skin : Model.skins)
			{
				Visit(Skin.inverseBindMatrices);
			}
			for (tinygltf::Animation& Animation : Model.animations)
			{
				for (tinygltf::AnimationSampler& Sampler : Animation.samplers)
				{
					Visit(Sampler.input);
					Visit(Sampler.output);
				}
			}
			for (tinygltf::Node& Node : Model.nodes)
			{
				const auto Found = Node.extensions.find("EXT_mesh_gpu_instancing");
				if (Found == Node.extensions.end() || !Found->second.Has("attributes"))
				{
					continue;
				}
				// These indices sit inside JSON values, not in int fields. The visitor therefore
				// works on a copy, and the nested objects are put back from the inside out.
				tinygltf::Value::Object Extension = Found->second.Get<tinygltf::Value::Object>();
				tinygltf::Value::Object Attributes = Extension["attributes"].Get<tinygltf::Value::Object>();
				for (auto& Attribute : Attributes)
				{
					int Index = Attribute.second.GetNumberAsInt();
					Visit(Index);
					Attribute.second = tinygltf::Value(Index);
				}
				Extension["attributes"] = tinygltf::Value(Attributes);
				Found->second = tinygltf::Value(Extension);
			}
		}
	}

	std::vector<bool> FindUsedAccessors(const tinygltf::Model& Model)
	{
		std::vector<bool> Used(Model.accessors.size(), false);
		// The visitor leaves the indices as they are; the cast only lets the shared walk accept a
		// const model.
		ForEachAccessorReference(const_cast<tinygltf::Model&>(Model), [&Used](int& Index)
		{
			if (Index >= 0 && size_t(Index) < Used.size())
			{
				Used[size_t(Index)] = true;
			}
		});
		return Used;
	}

	// Returns false, with the model untouched, when an extension is not known; true otherwise,
	// even if there was nothing to drop.
	bool DropOrphanedAccessors(tinygltf::Model& Model, const std::vector<bool>& WasUsed)
	{
		for (const std::string& Name : Model.extensionsUsed)
		{
			if (!IsKnownExtension(Name))
			{
				return false;
			}
		}
		const std::vector<bool> Used = FindUsedAccessors(Model);
		std::vector<int> NewAccessor(Model.accessors.size(), -1);
		std::vector<tinygltf::Accessor> Accessors;
		Accessors.reserve(Model.accessors.size());
		for (size_t Index = 0; Index < Model.accessors.size(); ++Index)
		{
			// Only an accessor that lost its last reference goes. One that was already unused in
			// the snapshot, or was added after it, stays.
			const bool bOrphaned = Index < WasUsed.size() && WasUsed[Index] && !Used[Index];
			if (!bOrphaned)
			{
				// With four accessors and number 1 orphaned, the map becomes 0, -1, 1, 2.
				NewAccessor[Index] = int(Accessors.size());
				Accessors.push_back(std::move(Model.accessors[Index]));
			}
		}
		if (Accessors.size() == Model.accessors.size())
		{
			// The elements were moved out above, so they have to go back even though nothing was
			// dropped. The buffer views are not looked at in this case.
			Model.accessors = std::move(Accessors);
			return true;
		}
		Model.accessors = std::move(Accessors);
		ForEachAccessorReference(Model, [&NewAccessor](int& Index)
		{
			if (Index >= 0 && size_t(Index) < NewAccessor.size())
			{
				// A visited index in range never maps to -1, because the same walk marked it as
				// used.
				Index = NewAccessor[size_t(Index)];
			}
		});

		// Buffer views still read by an accessor or an image, in their old order.
		std::vector<bool> ViewUsed(Model.bufferViews.size(), false);
		// This runs after the orphans are gone, so a view read only by them stays unmarked. The
		// range check skips the -1 of an accessor or image without a view.
		auto MarkView = [&ViewUsed](int View) { if (View >= 0 && size_t(View) < ViewUsed.size()) { ViewUsed[size_t(View)] = true; } };
		for (const tinygltf::Accessor& Accessor : Model.accessors)
		{
			MarkView(Accessor.bufferView);
			if (Accessor.sparse.isSparse)
			{
				MarkView(Accessor.sparse.indices.bufferView);
				MarkView(Accessor.sparse.values.bufferView);
			}
		}
		for (const tinygltf::Image& Image : Model.images)
		{
			MarkView(Image.bufferView);
		}
		std::vector<int> NewView(Model.bufferViews.size(), -1);
		std::vector<tinygltf::BufferView> Views;
		Views.reserve(Model.bufferViews.size());
		for (size_t Index = 0; Index < Model.bufferViews.size(); ++Index)
		{
			if (ViewUsed[Index])
			{
				NewView[Index] = int(Views.size());
				Views.push_back(Model.bufferViews[Index]);
			}
		}
		auto Remap = [&NewView](int& View) { if (View >= 0 && size_t(View) < NewView.size()) { View = NewView[size_t(View)]; } };
		for (tinygltf::Accessor& Accessor : Model.accessors)
		{
			Remap(Accessor.bufferView);
			if (Accessor.sparse.isSparse)
			{
				Remap(Accessor.sparse.indices.bufferView);
				Remap(Accessor.sparse.values.bufferView);
			}
		}
		for (tinygltf::Image& Image : Model.images)
		{
			Remap(Image.bufferView);
		}

		// Each buffer keeps the bytes of its remaining views, in place: the views are taken in
		// the order of their bytes, overlapping views move together, and each run of bytes moves
		// down by a multiple of 16 so that every accessor keeps its alignment. A buffer that
		// lost nothing is not touched.
		std::vector<std::vector<size_t>> ViewsOfBuffer(Model.buffers.size());
		for (size_t Index = 0; Index < Views.size(); ++Index)
		{
			const tinygltf::BufferView& View = Views[Index];
			if (View.buffer >= 0 && size_t(View.buffer) < Model.buffers.size())
			{
				ViewsOfBuffer[size_t(View.buffer)].push_back(Index);
			}
		}
		for (size_t BufferIndex = 0; BufferIndex < Model.buffers.size(); ++BufferIndex)
		{
			std::vector<unsigned char>& Data = Model.buffers[BufferIndex].data;
			std::vector<size_t>& Order = ViewsOfBuffer[BufferIndex];
			// Runs are built in one pass, which needs ascending offsets: a view then never starts
			// before the run it joins.
			std::stable_sort(Order.begin(), Order.end(), [&Views](size_t A, size_t B) { return Views[A].byteOffset < Views[B].byteOffset; });
			size_t Cursor = 0;
			size_t RunStart = 0;
			size_t RunEnd = 0;
			size_t RunTarget = 0;
			bool bInRun = false;
			auto CloseRun = [&]()
			{
				if (bInRun && RunEnd > RunStart && RunTarget != RunStart)
				{
					// Source and target may overlap, hence memmove. Runs move only downwards and
					// in ascending order, so a move never overwrites a run still waiting.
					std::memmove(Data.data() + RunTarget, Data.data() + RunStart, RunEnd - RunStart);
				}
				Cursor = RunTarget + (RunEnd - RunStart);
			};
			for (const size_t Index : Order)
			{
				tinygltf::BufferView& View = Views[Index];
				const size_t Start = std::min(View.byteOffset, Data.size());
				const size_t End = std::min(Data.size(), View.byteOffset + View.byteLength);
				if (!bInRun || Start >= RunEnd)
				{
					// The previous run must be moved before its bounds are replaced, since this
					// also sets the Cursor that the new target is computed from. On the first view
					// it only leaves Cursor at 0.
					CloseRun();
					RunStart = Start;
					RunEnd = std::max(Start, End);
					// The lowest place at or after Cursor that has the same remainder modulo 16.
					// With Cursor 100 and Start 200, the run moves down by 96 to 104, leaving a
					// gap of 4 bytes; both 200 and 104 leave 8.
					RunTarget = Start - (Start - Cursor) / 16 * 16;
					bInRun = true;
				}
				else
				{
					RunEnd = std::max(RunEnd, End);
				}
				// The view keeps its distance from the start of its run: in a run moved from 200
				// to 104, a view at 210 ends up at 114.
				View.byteOffset = RunTarget + (View.byteOffset - RunStart);
			}
			CloseRun();
			// A buffer without remaining views becomes empty but keeps its place in the list, so
			// the buffer indices in the views stay valid.
			Data.resize(Order.empty() ? 0 : Cursor);
		}
		Model.bufferViews = std::move(Views);
		return true;
	}
}
