/*
 * Checks that the glTF reader gives the same result as a reference build of the model through
 * tinygltf. Each level, as a file on disk, goes through ExpectSameRead, which loads it once with
 * OldWay::Build plugged in and once the normal way, then compares refusal texts or the resulting
 * models. The levels are one hand-made document that fills in every field, copies of it with a
 * single change, generated hierarchies, an example and a corpus. Levels are written beside a
 * shared side.bin, so that file has to exist before the first read. A refusal counts as a pass
 * when both readers give the same one.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <nlohmann/json.hpp>
#include "Misc/AutomationTest.h"
#include "Containers/StringConv.h"
#include "FuzzCorpus.h"
#include "GeneratedLevel.h"
#include "GltfDocument.h"
#include "GltfJsonWriter.h"
#include "GltfModelReader.h"
#include "ReadFixture.h"

namespace
{
	namespace fs = std::filesystem;
	using nlohmann::json;

	// How the model was built before the reader built it itself: the checked tree, its uris
	// pointed at tokens for the prepared bytes, dumped to text and parsed by tinygltf. Kept here
	// as the oracle.
	namespace OldWay
	{
		// Image loader callback for tinygltf that stores bytes as they come instead of decoding
		// them. Bytes are kept just for images with neither a uri nor a buffer view, which is how
		// tinygltf presents a data uri. For an image file the bytes are the one-byte placeholder
		// from Build, and for a buffer view they are already in the buffer, so both are dropped.
		bool KeepImageBytes(tinygltf::Image* Image, const int, std::string*, std::string*, int, int, const unsigned char* Bytes, int Size, void*)
		{
			if (Image->uri.empty() && Image->bufferView < 0)
			{
				Image->image.assign(Bytes, Bytes + Size);
				// Marks the stored bytes as still encoded, since no width, height or pixels were
				// worked out from them.
				Image->as_is = true;
			}
			// Success is reported for dropped bytes too, because a false here makes tinygltf fail
			// the load.
			return true;
		}

		struct FPreparedSources
		{
			std::vector<std::vector<unsigned char>> Bytes;

			std::string Add(std::vector<unsigned char>&& Source)
			{
				// The token is the position in Bytes, so entries must not be removed or reordered
				// once handed out. The first source is norvak-source-0, the second
				// norvak-source-1.
				Bytes.push_back(std::move(Source));
				return "norvak-source-" + std::to_string(Bytes.size() - 1);
			}

			// Turns a path back into an index into Bytes, or SIZE_MAX when it is not a token.
			// Directories in front are ignored, because tinygltf may join a search directory to
			// the name: both norvak-source-3 and ./norvak-source-3 give 3, provided at least four
			// sources were added.
			static size_t FindToken(const std::string& Path, const void* UserData)
			{
				const FPreparedSources& Sources = *static_cast<const FPreparedSources*>(UserData);
				const size_t Slash = Path.find_last_of('/');
				const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
				static const std::string Prefix = "norvak-source-";
				// Accepts the prefix followed by one to nine digits and nothing else. The limit of
				// nine keeps the number at or below 999999999, which fits even a 32-bit unsigned
				// long, so std::stoul below can neither throw for range nor meet a non-digit.
				if (Name.rfind(Prefix, 0) != 0 || Name.size() == Prefix.size() || Name.size() > Prefix.size() + 9
					|| Name.find_first_not_of("0123456789", Prefix.size()) != std::string::npos)
				{
					return SIZE_MAX;
				}
				const size_t Index = size_t(std::stoul(Name.substr(Prefix.size())));
				return Index < Sources.Bytes.size() ? Index : SIZE_MAX;
			}

			// The callbacks hold a raw pointer to this object, so it must stay alive and in place
			// for as long as the loader may read.
			tinygltf::FsCallbacks MakeCallbacks()
			{
				tinygltf::FsCallbacks Callbacks;
				Callbacks.FileExists = [](const std::string& Path, void* UserData) { return FindToken(Path, UserData) != SIZE_MAX; };
				// The path comes back unchanged so that the token survives to the read.
				Callbacks.ExpandFilePath = [](const std::string& Path, void*) { return Path; };
				Callbacks.ReadWholeFile = [](std::vector<unsigned char>* Out, std::string* Error, const std::string& Path, void* UserData)
				{
					const size_t Index = FindToken(Path, UserData);
					if (Index == SIZE_MAX)
					{
						*Error = "not a prepared source";
						return false;
					}
					// Swapping hands the bytes over without a copy but empties the entry, so a
					// token is good for one read. Build makes a fresh token for each uri it
					// replaces, which keeps to that.
					Out->swap(static_cast<FPreparedSources*>(UserData)->Bytes[Index]);
					return true;
				};
				Callbacks.WriteWholeFile = [](std::string* Error, const std::string&, const std::vector<unsigned char>&, void*)
				{
					*Error = "reading never writes";
					return false;
				};
				Callbacks.user_data = this;
				return Callbacks;
			}
		};

		// Searching backwards from position 0 can match only at the start, so this is a prefix
		// test that does not scan a long uri. It is case-sensitive.
		bool IsDataUri(const std::string& Uri)
		{
			return Uri.rfind("data:", 0) == 0;
		}

		// Takes the checked tree and the buffer bytes already loaded, and fills OutModel through
		// tinygltf. The bytes are moved out of Buffers, so the caller must not expect them there
		// afterwards. Returns false with OutError set from tinygltf's error, or from its warnings
		// when the error is empty.
		bool Build(const json& Checked, std::vector<std::vector<unsigned char>>& Buffers, tinygltf::Model& OutModel, std::vector<std::string>& OutWarnings,
			std::string& OutError)
		{
			// Works on a copy, since the uris are overwritten with tokens below and Checked must
			// keep its own.
			json Json = Checked;
			FPreparedSources Sources;
			std::vector<std::string> BufferUris;
			std::vector<std::string> ImageUris;
			for (size_t Index = 0; Json.contains("buffers") && Index < Buffers.size(); ++Index)
			{
				json& Buffer = Json["buffers"][Index];
				const std::string Uri = Buffer.value("uri", std::string());
				// A data uri is recorded as empty, because its content now lives in the model's
				// buffer data. A buffer that had no uri is recorded as empty too, yet still gets a
				// token so that tinygltf can find its bytes.
				BufferUris.push_back(IsDataUri(Uri) ? std::string() : Uri);
				Buffer["uri"] = Sources.Add(std::move(Buffers[Index]));
			}
			if (Json.contains("images"))
			{
				for (json& Image : Json["images"])
				{
					const std::string Uri = Image.value("uri", std::string());
					// Every image is recorded, even one without a uri, so that positions here
					// match those in the model. Unlike a buffer, an image gets its whole data uri
					// back at the end.
					ImageUris.push_back(Uri);
					if (!Uri.empty() && !IsDataUri(Uri))
					{
						// The image file itself is not opened. One zero byte stands for it,
						// because tinygltf treats an empty file as a failed load, and
						// KeepImageBytes then discards that byte as the image has a uri.
						Image["uri"] = Sources.Add(std::vector<unsigned char>(1, 0));
					}
				}
			}
			tinygltf::TinyGLTF Loader;
			// Without this callback tinygltf could try to decode the images, and test bytes such
			// as 1, 2, 3, 4 are not a picture.
			Loader.SetImageLoader(&KeepImageBytes, nullptr);
			Loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
			Loader.SetFsCallbacks(Sources.MakeCallbacks());
			std::string Warning;
			const std::string Text = Json.dump();
			// The base directory is empty because the file names in the text are tokens, not paths
			// on disk.
			if (!Loader.LoadASCIIFromString(&OutModel, &OutError, &Warning, Text.data(), static_cast<unsigned int>(Text.size()), std::string()))
			{
				if (OutError.empty())
				{
					OutError = Warning;
				}
				return false;
			}
			// Puts the recorded uris back in place of the tokens. Otherwise norvak-source names
			// would show up in the uri comparison.
			for (size_t Index = 0; Index < BufferUris.size(); ++Index)
			{
				OutModel.buffers[Index].uri = BufferUris[Index];
			}
			for (size_t Index = 0; Index < ImageUris.size(); ++Index)
			{
				OutModel.images[Index].uri = ImageUris[Index];
			}
			// tinygltf returns its warnings as one text, which is split into one entry per line
			// with blank lines left out, to be compared as a list.
			std::istringstream Lines(Warning);
			for (std::string Line; std::getline(Lines, Line);)
			{
				if (!Line.empty())
				{
					OutWarnings.push_back(Line);
				}
			}
			return true;
		}
	}

	std::string ToUtf8(const FString& Text)
	{
		// The converted characters live only until the end of this expression, so they are copied
		// into a string at once.
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	// Writes a model as JSON text so that two models can be compared field by field as strings. A
	// failed write gives a fixed text, so a model that cannot be written differs from one that
	// can.
	std::string WriteJson(const tinygltf::Model& Model, bool bPretty)
	{
		FGltfJsonLayout Layout;
		Layout.bPretty = bPretty;
		for (const tinygltf::Buffer& Buffer : Model.buffers)
		{
			// The start is taken before the size is added, so buffers lie back to back in one
			// blob. For buffers of 64 and 16 bytes the second starts 64 after the first, with no
			// padding between them.
			Layout.BufferStarts.push_back(Layout.BlobSize);
			Layout.BlobSize += Buffer.data.size();
		}
		Layout.BinUri = "blob.bin";
		// Image uris pass through untouched, so a difference between the models stays visible in
		// the text.
		Layout.RebaseImageUri = [](const std::string& Uri) { return Uri; };
		std::string Text;
		return NorvakHeadless::WriteGltfJson(Model, Layout, Text) ? Text : std::string("(not written)");
	}

	// Reads File both ways and expects the same outcome: the same refusal, or models that write
	// the same JSON (pretty and compact) with the same bytes, warnings and notes.
	void ExpectSameRead(FAutomationTestBase& Test, const std::string& Label, const std::string& File)
	{
		FGltfDocument Old;
		FGltfDocument New;
		// Each read starts from the file with its own document, so the buffers that OldWay::Build
		// empties cannot affect the other result.
		const FHeadlessResult OldResult = NorvakHeadless::LoadGltfDocumentWith(File, Old, FGltfReadOptions(), &OldWay::Build);
		const FHeadlessResult NewResult = NorvakHeadless::LoadGltfDocument(File, New);
		const FString What = UTF8_TO_TCHAR(Label.c_str());
		Test.TestEqual(What + TEXT(": read or refused alike"), NewResult.IsOk(), OldResult.IsOk());
		Test.TestEqual(What + TEXT(": the same refusal"), ToUtf8(NewResult.Detail), ToUtf8(OldResult.Detail));
		// After a refusal there is no finished model to compare, and the outcome and its text have
		// been checked above.
		if (!NewResult.IsOk() || !OldResult.IsOk())
		{
			return;
		}
		Test.TestEqual(What + TEXT(": pretty JSON"), WriteJson(New.Model, true), WriteJson(Old.Model, true));
		Test.TestEqual(What + TEXT(": compact JSON"), WriteJson(New.Model, false), WriteJson(Old.Model, false));
		Test.TestEqual(What + TEXT(": warnings"), New.Warnings, Old.Warnings);
		Test.TestEqual(What + TEXT(": notes"), New.Notes, Old.Notes);
		// The JSON describes buffers by layout and does not contain their bytes, so those are
		// compared directly. The counts are compared first, which keeps the index within both
		// lists, and the loop stops at the first difference.
		bool bSameBuffers = New.Model.buffers.size() == Old.Model.buffers.size();
		for (size_t Index = 0; bSameBuffers && Index < New.Model.buffers.size(); ++Index)
		{
			bSameBuffers = New.Model.buffers[Index].data == Old.Model.buffers[Index].data && New.Model.buffers[Index].uri == Old.Model.buffers[Index].uri;
		}
		Test.TestTrue(What + TEXT(": buffer bytes and uris"), bSameBuffers);
		bool bSameImages = New.Model.images.size() == Old.Model.images.size();
		for (size_t Index = 0; bSameImages && Index < New.Model.images.size(); ++Index)
		{
			const tinygltf::Image& A = New.Model.images[Index];
			const tinygltf::Image& B = Old.Model.images[Index];
			// Compares the raw bytes and the as_is mark as well as the names, since image bytes
			// held outside a buffer view would not all be visible in the JSON.
			bSameImages = A.image == B.image && A.as_is == B.as_is && A.uri == B.uri && A.mimeType == B.mimeType && A.width == B.width && A.height == B.height;
		}
		Test.TestTrue(What + TEXT(": image bytes"), bSameImages);
	}

	std::string Base64(const std::vector<unsigned char>& Bytes)
	{
		return NorvakHeadless::EncodeBase64(Bytes);
	}

	// A level that sets every field tinygltf reads, with extras and extensions of every kind of value.
	json MakeEveryField()
	{
		std::vector<unsigned char> Embedded(64);
		for (size_t Index = 0; Index < Embedded.size(); ++Index)
		{
			// The cast keeps the low eight bits: index 36 gives 252 and index 37 gives 259, stored
			// as 3. No two of the 64 bytes are equal, so bytes read from the wrong offset would
			// show.
			Embedded[Index] = static_cast<unsigned char>(Index * 7);
		}
		// Whole and real numbers are both present because nlohmann keeps them as different types:
		// 3 stays an integer and 1.0 is written as 1.0. The large value does not fit in 32 bits.
		// In these braces a list whose items are all pairs led by a string becomes an object, and
		// other lists become arrays, so empty ones are spelled out.
		const json AllKinds = {{"int", 3}, {"negative", -4}, {"large", 5000000000ull}, {"real", 1.0}, {"fraction", 0.125}, {"text", "t\u00e9xt"},
			{"yes", true}, {"no", false}, {"nothing", nullptr}, {"emptyObject", json::object()}, {"emptyArray", json::array()},
			{"nested", {{"list", {1, 2.5, "s", nullptr, json::array(), {{"deep", json::array({json::array()})}}}}}}};
		// The sizes fit together: views of 48, 12 and 4 bytes fill the 64 embedded bytes, and four
		// VEC3 floats need 4 * 12 = 48. The sparse values start at 4 and take 12, ending at the 16
		// bytes of side.bin. RunTest changes entries by position, so inserting into a list shifts
		// what its cases touch.
		return {
			{"asset", {{"version", "2.0"}, {"generator", "hand"}, {"copyright", "c"}, {"minVersion", "2.0"}, {"extras", AllKinds}, {"extensions", {{"X_asset", {{"a", 1}}}}}}},
			{"extensionsUsed", {"KHR_lights_punctual", "KHR_texture_transform", "X_custom"}},
			{"extensionsRequired", {"KHR_lights_punctual"}},
			{"extensions", {{"KHR_lights_punctual", {{"lights", {
				{{"type", "spot"}, {"name", "spot"}, {"spot", {{"innerConeAngle", 0.1}, {"outerConeAngle", 0.5}, {"extras", {{"s", 1}}}}}, {"color", {1.0, 0.5, 0.25}},
					{"intensity", 2}, {"range", 10.5}, {"extras", AllKinds}},
				{{"type", "point"}},
				{{"type", "directional"}, {"extensions", {{"X_light", json::object()}}}}}}}},
				{"X_root", AllKinds}, {"X_empty", json::object()}, {"", json::object()}}},
			{"extras", AllKinds},
			{"buffers", {
				{{"byteLength", 64}, {"uri", "data:application/octet-stream;base64," + Base64(Embedded)}, {"name", "embedded"}, {"extras", {{"k", 1}}}},
				{{"byteLength", 16}, {"uri", "side.bin"}, {"extensions", {{"X_buffer", {{"v", 2.5}}}}}}}},
			{"bufferViews", {
				{{"buffer", 0}, {"byteLength", 48}, {"byteStride", 12}, {"target", 34962}, {"name", "positions"}, {"extras", {{"v", 1}}}},
				{{"buffer", 0}, {"byteOffset", 48}, {"byteLength", 12}, {"extensions", {{"X_view", {{"a", {1, 2}}}}}}},
				{{"buffer", 0}, {"byteOffset", 60}, {"byteLength", 4}},
				{{"buffer", 1}, {"byteLength", 16}}}},
			{"accessors", {
				{{"bufferView", 0}, {"componentType", 5126}, {"count", 4}, {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1.5, 2}}, {"name", "position"},
					{"extras", AllKinds}},
				{{"bufferView", 1}, {"byteOffset", 0}, {"componentType", 5123}, {"count", 6}, {"type", "SCALAR"}, {"normalized", false}},
				{{"componentType", 5126}, {"count", 4}, {"type", "VEC3"}, {"sparse", {{"count", 1}, {"indices", {{"bufferView", 3}, {"componentType", 5121}}},
					{"values", {{"bufferView", 3}, {"byteOffset", 4}}}}}},
				{{"bufferView", 2}, {"componentType", 5126}, {"count", 1}, {"type", "SCALAR"}, {"min", {0.0}}, {"max", {1.0}}},
				{{"componentType", 5121}, {"normalized", true}, {"count", 1}, {"type", "VEC4"}},
				{{"componentType", 5126}, {"count", 1}, {"type", "MAT4"}},
				{{"componentType", 5122}, {"count", 2}, {"type", "VEC2"}},
				{{"componentType", 5125}, {"count", 2}, {"type", "MAT2"}},
				{{"componentType", 5120}, {"count", 2}, {"type", "MAT3"}}}},
			{"meshes", {
				{{"name", "mesh"}, {"weights", {0.5}}, {"extras", AllKinds}, {"extensions", {{"X_mesh", {{"on", true}}}}}, {"primitives", {
					{{"attributes", {{"POSITION", 0}, {"_CUSTOM", 2}}}, {"indices", 1}, {"material", 0}, {"mode", 4}, {"targets", {{{"POSITION", 2}}}},
						{"extras", AllKinds}, {"extensions", {{"X_primitive", {{"v", 1}}}}}},
					{{"attributes", {{"POSITION", 0}}}, {"mode", 0}}}}}}},
			{"nodes", {
				{{"name", "root"}, {"mesh", 0}, {"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5, 2, 3, 1}}, {"children", {1, 2}}, {"extras", AllKinds}},
				{{"name", "trs"}, {"translation", {1, 2, 3}}, {"rotation", {0, 0, 0.6, 0.8}}, {"scale", {2, 2, 2}}, {"camera", 0}, {"skin", 0}, {"mesh", 0},
					{"weights", {0.25}}},
				{{"camera", 1}, {"extensions", {{"KHR_lights_punctual", {{"light", 0}}}}}},
				{{"name", "bare"}}}},
			{"scenes", {{{"nodes", {0, 3}}, {"name", "scene"}, {"extras", {{"s", "x"}}}, {"extensions", {{"X_scene", json::object()}}}}, json::object()}},
			{"scene", 0},
			{"skins", {{{"joints", {1, 2}}, {"skeleton", 1}, {"inverseBindMatrices", 5}, {"name", "skin"}, {"extras", {{"k", 1}}}}, {{"joints", {3}}}}},
			{"animations", {{{"name", "move"}, {"extensions", {{"X_animation", {{"v", 1}}}}}, {"extras", {{"k", 2}}},
				{"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}, {"extensions", {{"X_target", {{"v", 3}}}}}}}, {"extras", {{"k", 4}}}},
					{{"sampler", 0}, {"target", {{"path", "weights"}}}}}},
				{"samplers", {{{"input", 3}, {"output", 6}, {"interpolation", "STEP"}, {"extras", {{"k", 5}}}}, {{"input", 3}, {"output", 6}}}}}}},
			{"materials", {
				{{"name", "everything"}, {"emissiveFactor", {1, 0.5, 0}}, {"alphaMode", "MASK"}, {"alphaCutoff", 0.3}, {"doubleSided", true},
					{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0.5, 0.25, 1}}, {"metallicFactor", 0.5}, {"roughnessFactor", 0.25},
						{"baseColorTexture", {{"index", 0}, {"texCoord", 1}, {"extensions", {{"KHR_texture_transform", {{"offset", {0.5, 0}}, {"scale", {2, 2}}, {"rotation", 0.1}}}}}}},
						{"metallicRoughnessTexture", {{"index", 1}, {"extras", {{"k", 1}}}}}, {"extras", {{"k", 2}}}, {"extensions", {{"X_pbr", {{"v", 1}}}}}}},
					{"normalTexture", {{"index", 0}, {"scale", 0.5}, {"texCoord", 1}}},
					{"occlusionTexture", {{"index", 1}, {"strength", 0.75}}},
					{"emissiveTexture", {{"index", 2}, {"extensions", {{"X_info", {{"v", 1}}}}}}},
					{"extensions", {{"KHR_materials_emissive_strength", {{"emissiveStrength", 2}}}}}, {"extras", AllKinds}, {"X_unknown", {{"a", 1}, {"b", "s"}}},
					{"X_flag", false}, {"X_list", {1, "mixed"}}},
				json::object()}},
			{"textures", {{{"source", 0}, {"sampler", 0}, {"name", "t"}, {"extras", {{"k", 1}}}}, {{"source", 1}},
				{{"source", 2}, {"extensions", {{"EXT_texture_webp", {{"source", 2}}}}}}}},
			{"images", {
				{{"uri", "textures/a%20b.png"}, {"name", "file"}, {"extras", {{"k", 1}}}},
				{{"bufferView", 2}, {"mimeType", "image/png"}, {"name", "in a view"}},
				{{"uri", "data:image/png;base64," + Base64({1, 2, 3, 4})}},
				{{"uri", "data:application/octet-stream;base64," + Base64({5, 6})}},
				{{"uri", "data:image/webp;base64,AAA+"}, {"name", "no file can have this"}},
				{{"uri", ""}, {"name", "empty"}}}},
			{"samplers", {{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 33071}, {"wrapT", 33648}, {"name", "s"}, {"extras", {{"k", 1}}}}, json::object()}},
			{"cameras", {
				{{"type", "perspective"}, {"name", "eye"}, {"perspective", {{"yfov", 0.8}, {"znear", 0.1}, {"zfar", 100}, {"aspectRatio", 1.5}, {"extras", {{"k", 1}}}}},
					{"extensions", {{"X_camera", {{"v", 1}}}}}},
				{{"type", "perspective"}, {"perspective", {{"yfov", 1}, {"znear", 0.01}}}},
				{{"type", "orthographic"}, {"orthographic", {{"xmag", 1}, {"ymag", 2}, {"zfar", 10}, {"znear", 0.5}, {"extensions", {{"X_ortho", {{"v", 1}}}}}}}}}}};
	}

	// Writes the level and returns its path, ready for ExpectSameRead. Dir matters because the
	// relative uri side.bin is looked up beside the level.
	std::string WriteLevel(const std::string& Dir, const std::string& Name, const json& Json)
	{
		const std::string Path = Dir + "/" + Name;
		const std::string Text = Json.dump(1);
		NorvakReadFixture::WriteBytes(Path, Text.data(), Text.size());
		return Path;
	}
}

// Runs the comparison over the levels from the hand-made one to the corpus. A mismatch is reported
// under the level's label and the run goes on to the next.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfModelReaderTest, "NorvakHeadless.ModelReader.BuildsWhatTinygltfBuilt",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfModelReaderTest::RunTest(const FString&)
{
	const std::string Dir = std::string(NORVAK_TEST_OUTPUT_DIR) + "/ModelReader";
	// Clears files from an earlier run, so that nothing left over can be read. A directory that
	// does not exist yet is not an error here.
	fs::remove_all(Dir);
	// Sixteen bytes, to match the byteLength of the second buffer in MakeEveryField.
	const std::vector<unsigned char> Side(16, 9);
	NorvakReadFixture::WriteBytes(Dir + "/side.bin", Side.data(), Side.size());

	const json Every = MakeEveryField();
	ExpectSameRead(*this, "every field", WriteLevel(Dir, "every.gltf", Every));
	{
		// ExpectSameRead would also pass if both readers refused this level. These checks pin down
		// that it loads, without which the changed copies below would prove little.
		FGltfDocument Document;
		const FHeadlessResult Result = NorvakHeadless::LoadGltfDocument(Dir + "/every.gltf", Document);
		TestTrue(TEXT("the level with every field is read"), Result.IsOk());
		TestEqual(TEXT("its lights are the model's"), Document.Model.lights.size(), size_t(3));
		// The count covers the whole document, so a change to the images, or to anything else that
		// warns, has to be matched here.
		TestEqual(TEXT("images no file can have are warned of"), Document.Warnings.size(), size_t(4));
	}

	// What tinygltf refuses beyond the checks, or reads its own way; each is read or refused alike.
	struct FCase
	{
		const char* Name;
		// Edits the tree in place and runs on a copy of the full level.
		std::function<void(json&)> Change;
	};
	// Many cases swap an integer for an equal real: 16.0 is dumped as 16.0 and parsed back as a
	// real, so the reader's handling of number types is exercised. The huge count is 2^32 + 1,
	// which would become 1 if cut to 32 bits, and the huge extra is 2^64 - 1, beyond a signed
	// 64-bit integer. The braces given to lights make an object with the key a, not an array.
	const FCase Cases[] = {
		{"a whole-number real byteLength", [](json& J) { J["buffers"][1]["byteLength"] = 16.0; }},
		{"a real component type", [](json& J) { J["accessors"][0]["componentType"] = 5126.0; }},
		{"a real buffer index", [](json& J) { J["bufferViews"][0]["buffer"] = 0.0; }},
		{"a real node index", [](json& J) { J["nodes"][0]["mesh"] = 0.0; }},
		{"a real texture index", [](json& J) { J["materials"][0]["normalTexture"]["index"] = 0.0; }},
		{"a real attribute index", [](json& J) { J["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 0.0; }},
		{"indices without a buffer view", [](json& J) { J["meshes"][0]["primitives"][0]["indices"] = 2; }},
		{"an orthographic camera without its numbers", [](json& J) { J["cameras"][2].erase("orthographic"); }},
		{"a perspective camera without znear", [](json& J) { J["cameras"][1]["perspective"].erase("znear"); }},
		{"a spot light without its cone", [](json& J) { J["extensions"]["KHR_lights_punctual"]["lights"][0].erase("spot"); }},
		{"a light without a type", [](json& J) { J["extensions"]["KHR_lights_punctual"]["lights"][1].erase("type"); }},
		{"lights that are not a list", [](json& J) { J["extensions"]["KHR_lights_punctual"]["lights"] = {{"a", 1}}; }},
		{"an image with nothing", [](json& J) { J["images"][0].erase("uri"); }},
		{"an embedded image of no bytes", [](json& J) { J["images"][2]["uri"] = "data:image/png;base64,"; }},
		{"a channel without a sampler", [](json& J) { J["animations"][0]["channels"][1]["sampler"] = 0.0; }},
		{"a real sampler input", [](json& J) { J["animations"][0]["samplers"][1]["input"] = 3.0; }},
		{"a skin without inverse bind matrices", [](json& J) { J["skins"][0].erase("inverseBindMatrices"); }},
		{"a real target index", [](json& J) { J["meshes"][0]["primitives"][0]["targets"][0]["POSITION"] = 2.0; }},
		{"a real scene", [](json& J) { J["scene"] = 0.0; }},
		{"a material parameter of numbers cut short", [](json& J) { J["materials"][0]["X_list"] = {1, 2, "three", 4}; }},
		{"a huge count", [](json& J) { J["accessors"][4]["count"] = 4294967297ull; }},
		{"a huge extra", [](json& J) { J["extras"]["huge"] = 18446744073709551615ull; }},
	};
	for (const FCase& Case : Cases)
	{
		// A fresh copy for each case, so that a difference comes from one change alone.
		json Changed = Every;
		Case.Change(Changed);
		// The same file name is reused, which works because both reads finish before the next case
		// is written.
		ExpectSameRead(*this, Case.Name, WriteLevel(Dir, "case.gltf", Changed));
	}

	// Three seeds in two formats give six files. The text and binary forms of a level are both
	// covered, and the seed and extension are in the label.
	for (const uint32 Seed : {1u, 7u, 11u})
	{
		for (const char* Extension : {".gltf", ".glb"})
		{
			FGltfDocument Generated = FLevelBuilder::MakeRandomHierarchy(Seed, 4).MakeDocument(Dir + "/generated-source.gltf");
			const std::string Path = Dir + "/generated-" + std::to_string(Seed) + Extension;
			// A failed save is reported and its comparison skipped, as there may be no complete
			// file to read.
			if (TestTrue(TEXT("a generated level is saved"), NorvakHeadless::SaveGltfDocument(Generated, Path).IsOk()))
			{
				ExpectSameRead(*this, "generated " + std::to_string(Seed) + Extension, Path);
			}
		}
	}

	ExpectSameRead(*this, "the example", std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf");
	// Corpus files need not be valid levels: one that both readers refuse with the same text
	// passes.
	for (const std::string& File : NorvakFuzzCorpus::Make(*this, "ModelReaderCorpus"))
	{
		ExpectSameRead(*this, fs::path(File).filename().string(), File);
	}
	return true;
}
