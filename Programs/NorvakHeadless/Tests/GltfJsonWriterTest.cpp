/*
 * Checks the glTF JSON made by NorvakHeadless::WriteGltfJson against an oracle, byte for byte.
 * ExpectSameJson takes a model, lays out its buffers with MakeLayout and gives the same model and
 * layout to the writer and to OldWay::WriteJson, once compact as in a .glb and once indented as in
 * a .gltf. The models are filled by hand to reach odd values and defaults, grown at random from
 * fixed seeds, or loaded from level files. Ill-formed UTF-8 is tested apart at the end, where the
 * writer has to return false instead of matching a text.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <nlohmann/json.hpp>
#include "Misc/AutomationTest.h"
#include "FuzzCorpus.h"
#include "GeneratedLevel.h"
#include "GltfDocument.h"
#include "GltfJsonWriter.h"

namespace
{
	namespace fs = std::filesystem;
	using tinygltf::Value;

	// The way the JSON was made before the writer: tinygltf serialises the model, nlohmann reads
	// the text back and the tree is mended and written again. Kept here as the oracle.
	namespace OldWay
	{
		bool WriteKeptImage(const std::string*, const std::string*, const tinygltf::Image* Image, bool, std::string* OutUri, void*)
		{
			// Only an image with neither a uri nor a buffer view gets a data URI made from its
			// bytes. Any negative view index counts as none, so the -2 in MakeEveryField takes
			// this path just as -1 does.
			if (!Image->uri.empty() || Image->bufferView >= 0)
			{
				return false;
			}
			*OutUri = "data:" + (Image->mimeType.empty() ? std::string("application/octet-stream") : Image->mimeType) + ";base64," + NorvakHeadless::EncodeBase64(Image->image);
			return true;
		}

		// Walks the tree and turns null members and elements into empty objects in place. A null
		// passed in as the root itself stays null, since only what lies inside an object or array
		// is replaced.
		void MakeSchemaValid(nlohmann::json& Value)
		{
			if (Value.is_object())
			{
				for (auto& [Key, Member] : Value.items())
				{
					if (Key == "extras")
					{
						// The key is matched at every depth and its whole subtree is skipped, so
						// an extension that is itself named extras, or a member of that name
						// inside one, keeps its nulls. The writer has to make the same exception.
						continue;
					}
					if (Member.is_null())
					{
						Member = nlohmann::json::object();
					}
					else
					{
						MakeSchemaValid(Member);
					}
				}
			}
			else if (Value.is_array())
			{
				for (nlohmann::json& Element : Value)
				{
					if (Element.is_null())
					{
						Element = nlohmann::json::object();
					}
					else
					{
						MakeSchemaValid(Element);
					}
				}
			}
		}

		// Erases a perspective zfar of zero or less, since glTF expresses an infinite far plane by
		// leaving the property out. Negative zero goes too, as -0.0 <= 0.0 holds; orthographic
		// cameras are not touched.
		void DropInfiniteFarPlanes(nlohmann::json& Json)
		{
			// Asked first because operator[] on a mutable object would add a null "cameras" member
			// to a model that has none.
			if (!Json.contains("cameras") || !Json["cameras"].is_array())
			{
				return;
			}
			for (nlohmann::json& Camera : Json["cameras"])
			{
				if (Camera.contains("perspective") && Camera["perspective"].is_object())
				{
					nlohmann::json& Perspective = Camera["perspective"];
					// The number check also covers an infinite zfar: nlohmann writes infinity as
					// null, and MakeSchemaValid has made an object of that by now, on which
					// get<double>() would fail. Such a member stays in the output.
					if (Perspective.contains("zfar") && Perspective["zfar"].is_number() && Perspective["zfar"].get<double>() <= 0.0)
					{
						Perspective.erase("zfar");
					}
				}
			}
		}

		// Takes the model by value because it empties the buffers, and the caller goes on using
		// its own for the next form. The steps run in order on one tree: mend nulls, drop far
		// planes, move the views into one blob, then replace the buffer list and rebase the image
		// URIs.
		std::string WriteJson(tinygltf::Model Model, const FGltfJsonLayout& Layout)
		{
			for (tinygltf::Buffer& Buffer : Model.buffers)
			{
				// Without this tinygltf would encode the bytes as base64 into text that is thrown
				// away, since the buffers array is rebuilt from Layout below. The entries
				// themselves stay, so the count of buffers is unchanged.
				Buffer.data.clear();
			}
			std::ostringstream Stream;
			tinygltf::TinyGLTF Writer;
			Writer.SetImageWriter(&WriteKeptImage, nullptr);
			// The two flags ask for compact text and no binary container. Indentation at this
			// point would be lost in the parse; Layout.bPretty counts only in the final dump.
			Writer.WriteGltfSceneToStream(&Model, Stream, false, false);
			nlohmann::json Json = nlohmann::json::parse(Stream.str());
			MakeSchemaValid(Json);
			DropInfiniteFarPlanes(Json);
			if (Json.contains("bufferViews"))
			{
				for (nlohmann::json& View : Json["bufferViews"])
				{
					const size_t Buffer = View.value("buffer", size_t(0));
					// Moves the view from its own buffer into the joined blob. With
					// MakeEveryField's buffers, view 3 has offset 9 in buffer 3, which starts at
					// 32, and so ends at 41. An index beyond the layout, such as 9, adds nothing;
					// nor does -1, which becomes a huge size_t and fails the same bounds check.
					const size_t Offset = View.value("byteOffset", size_t(0)) + (Buffer < Layout.BufferStarts.size() ? Layout.BufferStarts[Buffer] : 0);
					View["buffer"] = 0;
					// A sum of zero means the view's own offset was zero or absent, so the member
					// is left just as tinygltf wrote it rather than added.
					if (Offset > 0)
					{
						View["byteOffset"] = Offset;
					}
				}
			}
			if (Model.buffers.empty() || Layout.BlobSize == 0)
			{
				// With no bytes to point at there is no buffer entry at all, even when the model
				// lists buffers that are empty.
				Json.erase("buffers");
			}
			else
			{
				// nlohmann reads a list of two-element lists that each begin with a string as an
				// object, so this is {"byteLength": n} and not a nested array.
				nlohmann::json Buffer = {{"byteLength", Layout.BlobSize}};
				if (!Layout.BinUri.empty())
				{
					Buffer["uri"] = Layout.BinUri;
				}
				// The array is named outright because a bare brace list around one JSON value can
				// be taken as a copy of that value.
				Json["buffers"] = nlohmann::json::array({Buffer});
			}
			if (Json.contains("images") && Layout.RebaseImageUri)
			{
				for (nlohmann::json& Image : Json["images"])
				{
					if (Image.contains("uri") && Image["uri"].is_string())
					{
						// Data URIs made by WriteKeptImage pass through here as well, so the
						// callback must hand those back unchanged.
						Image["uri"] = Layout.RebaseImageUri(Image["uri"].get<std::string>());
					}
				}
			}
			return Layout.bPretty ? Json.dump(2) : Json.dump();
		}
	}

	// As a save lays the buffers out: one after another, each at a multiple of 16.
	FGltfJsonLayout MakeLayout(const tinygltf::Model& Model, bool bPretty)
	{
		FGltfJsonLayout Layout;
		Layout.bPretty = bPretty;
		for (const tinygltf::Buffer& Buffer : Model.buffers)
		{
			// Rounds up before the start is recorded, and adds no padding after the last buffer.
			// Sizes 5, 0, 7 and 33 give starts 0, 16, 16 and 32 and a blob of 65 bytes; an empty
			// buffer shares its start with the next one.
			Layout.BlobSize = (Layout.BlobSize + 15) / 16 * 16;
			Layout.BufferStarts.push_back(Layout.BlobSize);
			Layout.BlobSize += Buffer.data.size();
		}
		// The space in the name shows whether the writer passes the URI on as given. An empty name
		// leaves the uri member out, as a .glb's own binary chunk needs.
		Layout.BinUri = bPretty ? "out file.bin" : "";
		Layout.RebaseImageUri = [](const std::string& Uri)
		{
			return Uri.rfind("data:", 0) == 0 ? Uri : "../" + Uri;
		};
		return Layout;
	}

	FString Describe(const std::string& Text)
	{
		return UTF8_TO_TCHAR(Text.c_str());
	}

	// Where two texts first part, with some of each around it.
	std::string FirstDifference(const std::string& Actual, const std::string& Expected)
	{
		size_t At = 0;
		while (At < Actual.size() && At < Expected.size() && Actual[At] == Expected[At])
		{
			++At;
		}
		// The loop stops at the end of the shorter text at the latest, so From is never past the
		// end of either and substr cannot throw. A difference at byte 100 shows bytes 40 to 159 of
		// both.
		const size_t From = At < 60 ? 0 : At - 60;
		return "at byte " + std::to_string(At) + ": writer \"" + Actual.substr(From, 120) + "\", tinygltf \"" + Expected.substr(From, 120) + "\"";
	}

	// Tests values and text separately, so that a failure tells a wrong value from a mere
	// difference in formatting or member order. A failure in one form does not keep the other from
	// being tested.
	void ExpectSameJson(FAutomationTestBase& Test, const std::string& Name, const tinygltf::Model& Model)
	{
		for (const bool bPretty : {false, true})
		{
			const std::string What = Name + (bPretty ? " (.gltf)" : " (.glb)");
			const FGltfJsonLayout Layout = MakeLayout(Model, bPretty);
			std::string Written;
			if (!Test.TestTrue(Describe(What + " is written"), NorvakHeadless::WriteGltfJson(Model, Layout, Written)))
			{
				continue;
			}
			const std::string Expected = OldWay::WriteJson(Model, Layout);
			// Parsed with exceptions off, so that malformed output from the writer gives a
			// discarded value and a failed test instead of ending the run.
			const nlohmann::json Parsed = nlohmann::json::parse(Written, nullptr, false);
			Test.TestTrue(Describe(What + " has the values tinygltf wrote"), !Parsed.is_discarded() && Parsed == nlohmann::json::parse(Expected));
			// Needed beside the comparison of values, in which 1 equals 1.0 and 0.0 equals -0.0;
			// only the text tells these apart.
			if (Written != Expected)
			{
				Test.AddError(Describe(What + " differs from tinygltf's text " + FirstDifference(Written, Expected)));
			}
		}
	}

	Value MakeObject(std::initializer_list<std::pair<const std::string, Value>> Members)
	{
		// The object is a map, so members come out sorted by the bytes of their names, whatever
		// order the list has.
		return Value(Value::Object(Members));
	}

	Value MakeArray(std::initializer_list<Value> Elements)
	{
		return Value(Value::Array(Elements));
	}

	// Values of every kind, among them what tinygltf leaves out (null, binary) or writes as
	// null (empty arrays and objects), doubles at the edges of nlohmann's formatting and
	// strings that need escapes.
	Value MakeEveryValue()
	{
		const unsigned char Bytes[] = {1, 2, 3};
		Value::Array Doubles;
		// Whole doubles are here because nlohmann writes them with a fraction or exponent, 1.0 and
		// not 1, unlike the ints below. The extremes are the smallest positive double, the
		// smallest normal one and the largest finite one; 3e9 and 4294967296.0 do not fit an int.
		for (const double Number : {0.1, -0.0, 0.0, 1.0, 1e-7, 1e-5, 1e-4, 1e15, 1e16, 1e21, 1e22, 123456789012345678.0, 3e9, -3e9,
			5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 0.30000000000000004, 1.0 / 3.0, 100.0, 4294967296.0})
		{
			Doubles.push_back(Value(Number));
		}
		// The empty, upper-case and non-ASCII names check sorting by bytes. The string with a NUL
		// inside gives its length, 12, since a plain literal would end at the NUL.
		return MakeObject({
			{"doubles", Value(Doubles)},
			{"ints", MakeArray({Value(0), Value(-1), Value(std::numeric_limits<int>::max()), Value(std::numeric_limits<int>::min())})},
			{"bools", MakeArray({Value(true), Value(false)})},
			{"strings", MakeArray({Value(std::string("quote \" back \\ slash / tab \t nl \n cr \r ff \f bs \b")),
				Value(std::string("control \x01\x1f del \x7f")), Value(std::string("Ünïcödé 漢字 😀 \xe2\x80\xa8")),
				Value(std::string("nul \0 inside", 12)), Value(std::string())})},
			{"empty array", Value(Value::Array())},
			{"empty object", Value(Value::Object())},
			{"nested", MakeArray({MakeArray({}), MakeObject({}), MakeArray({MakeArray({Value(1)}), Value()}), Value(Bytes, 3)})},
			{"only unwritten", MakeArray({Value(), Value(Bytes, 3)})},
			{"null", Value()},
			{"binary", Value(Bytes, 3)},
			{"extras", MakeObject({{"inner empty", Value(Value::Array())}, {"inner", MakeArray({MakeObject({})})}})},
			{"", Value(1)},
			{"Zed", Value(2)},
			{"é", Value(3)},
		});
	}

	tinygltf::ExtensionMap MakeExtensions()
	{
		const unsigned char Bytes[] = {9};
		// An extension named extras falls under the exception in MakeSchemaValid, so the empty
		// array inside it stays null, while the same value under EXT_empty_array becomes an empty
		// object.
		return {
			{"EXT_full", MakeEveryValue()},
			{"EXT_empty_object", Value(Value::Object())},
			{"EXT_empty_array", Value(Value::Array())},
			{"EXT_null", Value()},
			{"EXT_binary", Value(Bytes, 1)},
			{"EXT_number", Value(2.5)},
			{"extras", MakeObject({{"kept null", Value(Value::Array())}})},
			{"", Value()},
		};
	}

	// Every object and property tinygltf 2.7.0 writes, set away from its default, beside
	// objects left at their defaults.
	tinygltf::Model MakeEveryField()
	{
		tinygltf::Model Model;
		const Value Extras = MakeEveryValue();
		const tinygltf::ExtensionMap Extensions = MakeExtensions();

		Model.asset.version = "2.0";
		Model.asset.generator = "generator \"quoted\"";
		Model.asset.copyright = "© Ünïcödé";
		Model.asset.extras = MakeObject({{"only", Value()}});
		Model.asset.extensions = Extensions;

		// The second buffer stays empty, so it and the third get the same start in the layout. The
		// name given to the last is lost because the buffer list is replaced by a single entry.
		Model.buffers.resize(4);
		Model.buffers[0].data.assign(5, 1);
		Model.buffers[2].data.assign(7, 2);
		Model.buffers[3].data.assign(33, 3);
		Model.buffers[3].name = "dropped";
		for (int32 Index = 0; Index < 7; ++Index)
		{
			tinygltf::BufferView View;
			// Views 0 to 3 use the four buffers in turn; view 4 has none, and views 5 and 6 point
			// past the end, for which the layout has no start to add.
			View.buffer = Index < 4 ? Index : Index == 4 ? -1 : 9;
			View.byteOffset = size_t(Index) * 3;
			// Five thousand million is more than 32 bits hold, so a length narrowed on its way to
			// the text would show. The count of the float accessor below does the same.
			View.byteLength = Index == 6 ? size_t(5000000000) : size_t(Index + 1);
			View.byteStride = size_t(Index) * 2;
			// From view 2 on the targets are 14, 21 and so forth, none of them a value glTF
			// defines, to compare how unknown numbers are written.
			View.target = Index == 0 ? TINYGLTF_TARGET_ARRAY_BUFFER : Index == 1 ? TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER : Index * 7;
			View.name = Index % 2 ? "view" + std::to_string(Index) : "";
			View.extras = Index == 1 ? Extras : Value();
			Model.bufferViews.push_back(View);
		}

		tinygltf::Accessor Floats;
		Floats.bufferView = 0;
		Floats.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
		Floats.type = TINYGLTF_TYPE_VEC3;
		Floats.count = 5000000000;
		Floats.byteOffset = 12;
		Floats.minValues = {-0.0, 1e-7, -1e21};
		Floats.maxValues = {0.1, 1e300, 3.0};
		Floats.name = "floats";
		Floats.extras = Extras;
		Floats.extensions = Extensions;
		Model.accessors.push_back(Floats);
		tinygltf::Accessor Bytes;
		Bytes.bufferView = 1;
		Bytes.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
		Bytes.type = TINYGLTF_TYPE_VEC2;
		Bytes.count = 2;
		Bytes.normalized = true;
		// Fractional bounds on an integer component type show any conversion to whole numbers;
		// 2147483647 is the largest value a 32-bit int takes.
		Bytes.minValues = {-1.5, 0.0};
		Bytes.maxValues = {255.9, 2147483647.0};
		Model.accessors.push_back(Bytes);
		tinygltf::Accessor Sparse;
		Sparse.componentType = TINYGLTF_COMPONENT_TYPE_DOUBLE;
		Sparse.type = TINYGLTF_TYPE_MAT4;
		Sparse.count = 1;
		Sparse.sparse.isSparse = true;
		Sparse.sparse.count = 1;
		Sparse.sparse.indices = {0, 2, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
		Sparse.sparse.values = {3, 8};
		Model.accessors.push_back(Sparse);
		// Together with the three accessors above these cover the seven glTF accessor types, and
		// -1 stands for an unknown one.
		for (const int32 Type : {TINYGLTF_TYPE_SCALAR, TINYGLTF_TYPE_VEC4, TINYGLTF_TYPE_MAT2, TINYGLTF_TYPE_MAT3, -1})
		{
			tinygltf::Accessor Plain;
			Plain.type = Type;
			Plain.componentType = TINYGLTF_COMPONENT_TYPE_INT;
			Model.accessors.push_back(Plain);
		}

		tinygltf::Animation Animation;
		Animation.name = "turn";
		Animation.extras = Extras;
		Animation.extensions = Extensions;
		tinygltf::AnimationChannel Channel;
		Channel.sampler = 0;
		Channel.target_node = 1;
		Channel.target_path = "rotation";
		Channel.extras = Extras;
		Channel.extensions = Extensions;
		Channel.target_extensions = Extensions;
		Animation.channels.push_back(Channel);
		// Reset so that the second channel has only defaults and carries nothing over from the
		// first.
		Channel = tinygltf::AnimationChannel();
		Animation.channels.push_back(Channel);
		tinygltf::AnimationSampler Sampler;
		Sampler.input = 4;
		Sampler.output = 5;
		Sampler.interpolation = "STEP";
		Sampler.extras = Extras;
		Animation.samplers.push_back(Sampler);
		Model.animations.push_back(Animation);
		Model.animations.emplace_back();
		Model.animations.emplace_back();
		Model.animations.back().channels.emplace_back();

		for (const char* Type : {"perspective", "perspective", "perspective", "orthographic", "orthographic", "fisheye", ""})
		{
			tinygltf::Camera Camera;
			Camera.type = Type;
			Model.cameras.push_back(Camera);
		}
		Model.cameras[0].name = "camera";
		Model.cameras[0].extras = Extras;
		Model.cameras[0].extensions = Extensions;
		auto SetPerspective = [&Model](size_t Index, double AspectRatio, double YFov, double ZFar, double ZNear)
		{
			tinygltf::PerspectiveCamera& Perspective = Model.cameras[Index].perspective;
			Perspective.aspectRatio = AspectRatio;
			Perspective.yfov = YFov;
			Perspective.zfar = ZFar;
			Perspective.znear = ZNear;
		};
		// Far planes of 0.0 here and -0.0 on camera 2 must both vanish from the output, while the
		// 1000.0 of camera 1 stays.
		SetPerspective(0, 1.5, 0.8, 0.0, 0.01);
		Model.cameras[0].perspective.extras = Extras;
		SetPerspective(1, 0.0, 0.0, 1000.0, 0.1);
		SetPerspective(2, -1.0, -0.5, -0.0, 0.1);
		tinygltf::OrthographicCamera& Orthographic = Model.cameras[3].orthographic;
		Orthographic.xmag = 2.0;
		Orthographic.ymag = 3.0;
		// Unlike a perspective camera's, this zero stays in the text.
		Orthographic.zfar = 0.0;
		Orthographic.znear = 0.5;
		Orthographic.extras = Extras;

		tinygltf::Image File;
		File.uri = "textures/wall paper.png";
		File.name = "file";
		File.extras = Extras;
		File.extensions = Extensions;
		Model.images.push_back(File);
		tinygltf::Image InView;
		InView.bufferView = 2;
		InView.mimeType = "image/jpeg";
		Model.images.push_back(InView);
		tinygltf::Image Kept;
		Kept.mimeType = "image/png";
		Kept.image = {0x89, 'P', 'N', 'G', 0, 255};
		Kept.name = "kept";
		Model.images.push_back(Kept);
		tinygltf::Image Untyped;
		Untyped.image = {1, 2, 3, 4};
		// An index below the usual unset -1 tells a test for any negative number apart from a test
		// for -1 alone.
		Untyped.bufferView = -2;
		Model.images.push_back(Untyped);
		Model.images.emplace_back();
		tinygltf::Image ViewWithoutType;
		ViewWithoutType.bufferView = 0;
		Model.images.push_back(ViewWithoutType);

		tinygltf::Material Full;
		Full.name = "full";
		Full.alphaCutoff = 0.25;
		Full.alphaMode = "MASK";
		Full.doubleSided = true;
		Full.emissiveFactor = {1.0, 0.5, 0.0};
		Full.extras = Extras;
		Full.extensions = Extensions;
		Full.normalTexture.index = 0;
		Full.normalTexture.texCoord = 1;
		Full.normalTexture.scale = 0.5;
		Full.normalTexture.extras = Extras;
		Full.normalTexture.extensions = Extensions;
		Full.occlusionTexture.index = 1;
		Full.occlusionTexture.strength = 0.75;
		Full.occlusionTexture.extensions = Extensions;
		Full.emissiveTexture.index = 0;
		Full.emissiveTexture.texCoord = 2;
		Full.emissiveTexture.extras = Extras;
		Full.pbrMetallicRoughness.baseColorFactor = {0.1, 0.2, 0.3, 0.4};
		Full.pbrMetallicRoughness.metallicFactor = 0.0;
		Full.pbrMetallicRoughness.roughnessFactor = 0.5;
		Full.pbrMetallicRoughness.baseColorTexture.index = 1;
		Full.pbrMetallicRoughness.baseColorTexture.extensions = Extensions;
		Full.pbrMetallicRoughness.metallicRoughnessTexture.index = 0;
		Full.pbrMetallicRoughness.metallicRoughnessTexture.texCoord = 3;
		Full.pbrMetallicRoughness.extras = Extras;
		Full.pbrMetallicRoughness.extensions = Extensions;
		// This older name-keyed entry disagrees with the baseColorFactor field set above, so the
		// text shows which of the two was read.
		Full.values["baseColorFactor"].number_array = {0.5, 0.5, 0.5, 1.0};
		Full.additionalValues["doubleSided"].bool_value = true;
		Model.materials.push_back(Full);
		Model.materials.emplace_back();
		tinygltf::Material NearDefaults;
		// These lie 1e-13 from the defaults: a comparison with a tolerance leaves them out, an
		// exact one writes them. The writer has to decide as tinygltf does.
		NearDefaults.alphaCutoff = 0.5 + 1e-13;
		NearDefaults.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0 - 1e-13};
		NearDefaults.emissiveFactor = {};
		NearDefaults.pbrMetallicRoughness.extras = Value(Value::Object());
		Model.materials.push_back(NearDefaults);
		tinygltf::Material EmptyBaseColor;
		// Factors of the wrong length, none instead of four and two instead of three, so that
		// comparing with the defaults must cope with vectors of unequal size.
		EmptyBaseColor.pbrMetallicRoughness.baseColorFactor = {};
		EmptyBaseColor.emissiveFactor = {0.0, 0.0};
		Model.materials.push_back(EmptyBaseColor);

		tinygltf::Mesh Mesh;
		Mesh.name = "mesh";
		Mesh.weights = {0.25, 0.75};
		Mesh.extras = Extras;
		Mesh.extensions = Extensions;
		tinygltf::Primitive Primitive;
		Primitive.attributes = {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}, {"_CUSTOM", 3}};
		Primitive.indices = 1;
		Primitive.material = 0;
		Primitive.mode = TINYGLTF_MODE_LINE;
		// The middle morph target has no attributes. It must still take its place in the array, or
		// the targets after it would no longer line up with the mesh's weights.
		Primitive.targets = {{{"POSITION", 0}}, {}, {{"NORMAL", 1}, {"POSITION", 2}}};
		Primitive.extras = Extras;
		Primitive.extensions = Extensions;
		Mesh.primitives.push_back(Primitive);
		Mesh.primitives.emplace_back();
		Model.meshes.push_back(Mesh);
		Model.meshes.emplace_back();

		tinygltf::Node Node;
		Node.name = "node";
		Node.camera = 0;
		Node.mesh = 0;
		Node.skin = 0;
		Node.children = {1, 2};
		Node.translation = {1.0, -2.5, 1e-7};
		Node.rotation = {0.0, 0.7071067811865476, 0.0, 0.7071067811865476};
		Node.scale = {2.0, 2.0, -1.0};
		// glTF wants either a matrix or separate transform parts on a node; both are set here to
		// compare how the two are written together.
		Node.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		Node.weights = {0.5};
		Node.extras = Extras;
		Node.extensions = Extensions;
		Model.nodes.push_back(Node);
		Model.nodes.emplace_back();
		tinygltf::Node Odd;
		// References that lead nowhere: two negatives other than -1, and a camera index one past
		// the seven cameras above.
		Odd.mesh = -2;
		Odd.skin = -5;
		Odd.camera = 7;
		Model.nodes.push_back(Odd);

		tinygltf::Sampler Filtered;
		Filtered.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
		Filtered.minFilter = TINYGLTF_TEXTURE_FILTER_NEAREST_MIPMAP_LINEAR;
		Filtered.wrapS = TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE;
		Filtered.wrapT = TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT;
		Filtered.extras = Extras;
		Model.samplers.push_back(Filtered);
		Model.samplers.emplace_back();

		tinygltf::Scene Scene;
		Scene.name = "scene";
		Scene.nodes = {0};
		Scene.extras = Extras;
		Scene.extensions = Extensions;
		Model.scenes.push_back(Scene);
		Model.scenes.emplace_back();
		Model.defaultScene = 1;

		tinygltf::Skin Skin;
		Skin.name = "skin";
		Skin.joints = {1, 2};
		Skin.inverseBindMatrices = 3;
		Skin.skeleton = 1;
		Skin.extras = Extras;
		Skin.extensions = Extensions;
		Model.skins.push_back(Skin);
		Model.skins.emplace_back();

		tinygltf::Texture Texture;
		Texture.name = "texture";
		Texture.sampler = 0;
		Texture.source = 2;
		Texture.extras = Extras;
		Texture.extensions = Extensions;
		Model.textures.push_back(Texture);
		Model.textures.emplace_back();

		tinygltf::Light Spot;
		Spot.name = "spot";
		Spot.type = "spot";
		Spot.color = {1.0, 0.5, 0.25};
		Spot.intensity = 30.0;
		Spot.range = 12.5;
		Spot.spot.innerConeAngle = 0.1;
		Spot.spot.outerConeAngle = 0.5;
		Spot.spot.extras = Extras;
		Spot.spot.extensions = Extensions;
		Spot.extras = Extras;
		Spot.extensions = Extensions;
		Model.lights.push_back(Spot);
		tinygltf::Light Point;
		Point.type = "point";
		Point.range = -1.0;
		Model.lights.push_back(Point);
		Model.lights.emplace_back();

		Model.extensions = Extensions;
		// Uses the name under which Model.lights is written too, so the two meet in one member.
		// The next name sorts after it and checks the order around that member.
		Model.extensions["KHR_lights_punctual"] = MakeObject({{"replaced", Value(1)}});
		Model.extensions["ZZZ_after_lights"] = Value(1);
		Model.extensionsUsed = {"EXT_full", "KHR_materials_unlit"};
		Model.extensionsRequired = {"EXT_full"};
		Model.extras = Extras;
		return Model;
	}

	// Names cut at their first NUL as tinygltf writes them, and numbers JSON cannot hold.
	tinygltf::Model MakeOddModel()
	{
		using namespace std::string_literals;
		const double Infinity = std::numeric_limits<double>::infinity();
		tinygltf::Model Model;
		Model.asset.version = "2.0";
		tinygltf::Node Node;
		Node.name = "before\0after"s;
		Node.translation = {Infinity, -Infinity, 1.0};
		Node.extras = MakeObject({{"inf"s, Value(Infinity)}, {"key\0with nul"s, Value("value\0with nul"s)}});
		// The first two names differ only after the NUL, so once cut they collide, and the third
		// is cut to an empty name. The s suffix matters: without it the literals would end at the
		// NUL before reaching the map.
		Node.extensions = {{"EXT_a\0one"s, Value(1)}, {"EXT_a\0two"s, Value(2)}, {"\0x"s, Value()}, {"EXT_b", Value(Infinity)}};
		Model.nodes.push_back(Node);
		tinygltf::Mesh Mesh;
		tinygltf::Primitive Primitive;
		// Two attributes that collide as POSITION once cut, where the writer must settle on the
		// same one as the oracle.
		Primitive.attributes = {{"POSITION\0A"s, 0}, {"POSITION\0B"s, 1}, {"NORMAL", 2}};
		Mesh.primitives.push_back(Primitive);
		Model.meshes.push_back(Mesh);
		tinygltf::Camera Camera;
		Camera.type = "perspective";
		Camera.perspective.zfar = Infinity;
		Camera.perspective.yfov = Infinity;
		Model.cameras.push_back(Camera);
		tinygltf::Light Light;
		Light.type = "directional";
		Light.intensity = Infinity;
		Model.lights.push_back(Light);
		Model.extensionsUsed = {"KHR_lights_punctual", "EXT\0cut"s};
		tinygltf::Image Image;
		Image.uri = "cut\0here.png"s;
		Model.images.push_back(Image);
		return Model;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FGltfJsonWriterTest, "NorvakHeadless.JsonWriter.WritesWhatTinygltfAndTheFixUpsWrote",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FGltfJsonWriterTest::RunTest(const FString&)
{
	ExpectSameJson(*this, "every field", MakeEveryField());
	ExpectSameJson(*this, "cut names and infinities", MakeOddModel());
	tinygltf::Model Bare;
	ExpectSameJson(*this, "a model with nothing set", Bare);
	// Four buffers remain in the list but hold no bytes, so the blob size is zero and the buffers
	// member has to disappear, while the views are still rewritten to buffer 0.
	tinygltf::Model EmptyBuffers = MakeEveryField();
	for (tinygltf::Buffer& Buffer : EmptyBuffers.buffers)
	{
		Buffer.data.clear();
	}
	EmptyBuffers.lights.clear();
	EmptyBuffers.extensions.clear();
	ExpectSameJson(*this, "buffers without bytes, no extensions", EmptyBuffers);
	tinygltf::Model LightsOnly;
	LightsOnly.lights.emplace_back();
	LightsOnly.extensionsUsed = {"KHR_lights_punctual"};
	ExpectSameJson(*this, "lights without other extensions", LightsOnly);
	for (const uint32 Seed : {1u, 7u})
	{
		ExpectSameJson(*this, "random hierarchy " + std::to_string(Seed), FLevelBuilder::MakeRandomHierarchy(Seed, 4).Model);
	}

	std::vector<std::string> Files = {std::string(NORVAK_SOURCE_DIR) + "/examples/level.gltf"};
	// Returns nothing when node is not installed; the example level is then the only file
	// compared.
	for (const std::string& File : NorvakFuzzCorpus::Make(*this, "JsonWriterCorpus"))
	{
		Files.push_back(File);
	}
	for (const std::string& File : Files)
	{
		// The corpus also holds what the reader refuses (example.gltf without its .bin).
		FGltfDocument Document;
		if (NorvakHeadless::LoadGltfDocument(File, Document).IsOk())
		{
			ExpectSameJson(*this, fs::path(File).filename().string(), Document.Model);
		}
	}

	// WriteGltfJson is called directly here because ExpectSameJson cannot serve: nlohmann's
	// default dump raises an error on ill-formed UTF-8 instead of giving a text to compare.
	tinygltf::Model NotUtf8;
	NotUtf8.nodes.emplace_back();
	NotUtf8.nodes[0].name = "cut \xc3";
	std::string Text;
	TestFalse(TEXT("a name that is not UTF-8 is refused"), NorvakHeadless::WriteGltfJson(NotUtf8, FGltfJsonLayout(), Text));
	// The cases range from sequences cut short to ones of full length whose value UTF-8 forbids,
	// so counting continuation bytes is not enough to refuse them all.
	for (const char* Bad : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\xff"})
	{
		NotUtf8.nodes[0].name = Bad;
		TestFalse(TEXT("ill-formed UTF-8 is refused"), NorvakHeadless::WriteGltfJson(NotUtf8, FGltfJsonLayout(), Text));
	}
	return true;
}
