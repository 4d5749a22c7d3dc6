/*
 * Turns an already parsed JSON tree, plus buffer bytes that were loaded beforehand, into a
 * tinygltf::Model, following tinygltf's own reading and wording. BuildGltfModel makes one
 * FModelParser and calls Run, which walks the top-level arrays in a fixed order, because later
 * steps look things up in what earlier ones filled: targets need views, accessors and meshes, and
 * images need views and buffers. A parse step that returns false to Run ends the whole read, while
 * some nested steps are merely left out by their callers. Error and warning text gathers in the
 * parser and reaches the caller at the end. Buffer bytes are moved out of the caller's vectors,
 * not copied.
 */
#include "GltfModelReader.h"

#include <cmath>
#include <functional>
#include <sstream>
#include <type_traits>

namespace NorvakHeadless
{
	namespace
	{
		using FJson = nlohmann::json;
		using tinygltf::Value;

		// Returns a pointer into the tree, so it lasts only as long as the tree is left alone.
		// Null means either that the key is absent or that Owner is not an object, which lets
		// callers pass any JSON value and treat a wrong kind as a missing member. A member written
		// as null is still found.
		const FJson* FindMember(const FJson& Owner, const char* Key)
		{
			if (!Owner.is_object())
			{
				return nullptr;
			}
			const auto Found = Owner.find(Key);
			return Found == Owner.end() ? nullptr : &*Found;
		}

		// The tree is read as its text would be parsed again: a number the reader put in (decoding
		// geometry) as a signed integer parses as unsigned when it is not negative, and one that is
		// not finite is written, and so read, as null.
		bool IsUnsigned(const FJson& Json)
		{
			// The first test has to come first: an unsigned value of 2^63 or more would turn
			// negative in get<int64_t>() and fail the second. The second catches values stored as
			// signed, so a stored 5 passes and -5 does not.
			return Json.is_number_unsigned() || (Json.is_number_integer() && Json.get<int64_t>() >= 0);
		}

		bool IsNull(const FJson& Json)
		{
			return Json.is_null() || (Json.is_number_float() && !std::isfinite(Json.get<double>()));
		}

		bool GetInt(const FJson& Json, int& Out)
		{
			// True for signed and unsigned storage but not for reals, so 3.0 is refused even
			// though it is whole. A value wider than 32 bits is cut: 4294967297 comes out as 1. On
			// failure Out is left alone, which callers with defaults count on.
			if (Json.is_number_integer())
			{
				Out = static_cast<int>(Json.get<int64_t>());
				return true;
			}
			return false;
		}

		bool GetNumber(const FJson& Json, double& Out)
		{
			// Integers are accepted here as well as reals. NaN and infinities are turned away
			// because they count as null.
			if (Json.is_number() && !IsNull(Json))
			{
				Out = Json.get<double>();
				return true;
			}
			return false;
		}

		// Numbers keep their kind: an integer becomes an int (cut to 32 bits as tinygltf does), a
		// real a double. Nulls, empty objects and empty arrays are dropped from their container.
		bool ToValue(const FJson& Json, Value& Out)
		{
			// Built apart and moved to Out at the end, so Out is overwritten even when the answer
			// is false; it then holds a null Value.
			Value Result;
			switch (Json.type())
			{
			case FJson::value_t::object:
			{
				Value::Object Members;
				for (auto It = Json.begin(); It != Json.end(); ++It)
				{
					Value Member;
					if (ToValue(It.value(), Member))
					{
						Members.emplace(It.key(), std::move(Member));
					}
				}
				// Dropping works from the inside out. In {"a": {"b": null}} the member b is
				// dropped, which leaves a empty and so null, which leaves the outer object empty
				// too, and the whole call returns false. Empty strings, zeros and false are real
				// values and stay.
				if (!Members.empty())
				{
					Result = Value(std::move(Members));
				}
				break;
			}
			case FJson::value_t::array:
			{
				Value::Array Items;
				Items.reserve(Json.size());
				for (const FJson& Item : Json)
				{
					Value Converted;
					if (ToValue(Item, Converted))
					{
						Items.emplace_back(std::move(Converted));
					}
				}
				if (!Items.empty())
				{
					Result = Value(std::move(Items));
				}
				break;
			}
			case FJson::value_t::string: Result = Value(Json.get<std::string>()); break;
			case FJson::value_t::boolean: Result = Value(Json.get<bool>()); break;
			case FJson::value_t::number_integer:
			// Both integer kinds go through 64 bits and are then cut to int, so 3000000000 is
			// stored as -1294967296.
			case FJson::value_t::number_unsigned: Result = Value(static_cast<int>(Json.get<int64_t>())); break;
			case FJson::value_t::number_float:
				if (!IsNull(Json))
				{
					Result = Value(Json.get<double>());
				}
				break;
			// Nulls and the kinds that JSON text cannot hold leave Result as the null Value it
			// began as.
			default: break;
			}
			const bool bNotNull = Result.Type() != tinygltf::NULL_TYPE;
			Out = std::move(Result);
			return bNotNull;
		}

		// tinygltf's own reading of a uri as a file name.
		std::string UrlDecode(const std::string& Text)
		{
			auto FromHex = [](unsigned char C) -> unsigned char
			{
				// A character that is no hex digit counts as 0 instead of stopping the decoding,
				// so "%G1" gives the byte 1.
				return C >= '0' && C <= '9' ? C - '0' : C >= 'a' && C <= 'f' ? C - 'a' + 10 : C >= 'A' && C <= 'F' ? C - 'A' + 10 : 0;
			};
			std::string Result;
			for (size_t Index = 0; Index < Text.size(); ++Index)
			{
				if (Text[Index] == '+')
				{
					Result += ' ';
				}
				else if (Text[Index] == '%' && Text.size() > Index + 2)
				{
					// Two digits make one byte: "%20" gives (2 << 4) | 0 = 32, a space. The size
					// test above makes sure both digits exist, so a "%2" at the very end is copied
					// as it stands.
					Result += static_cast<char>((FromHex(static_cast<unsigned char>(Text[Index + 1])) << 4) | FromHex(static_cast<unsigned char>(Text[Index + 2])));
					// Steps over the two digits; the loop's own increment steps over the percent
					// sign.
					Index += 2;
				}
				else
				{
					Result += Text[Index];
				}
			}
			return Result;
		}

		// Each Parse* reads one glTF object as tinygltf's function of the same name does, adding
		// to Err what it adds (only a refusal shows it), to Warn what it warns of.
		class FModelParser
		{
		public:
			// Text lands here even from steps the read survives, such as a missing asset version
			// or a primitive that is left out. A filled Err therefore does not mean failure; only
			// the result of Run does.
			std::string Err;
			// Each message ends with a line break, which BuildGltfModel relies on to split the
			// text into separate warnings.
			std::string Warn;

			// Expects an empty Model, since the sections are appended to its vectors. On false the
			// Model holds whatever was read up to that point, and buffers already read have lost
			// their bytes to it.
			bool Run(const FJson& Root, std::vector<std::vector<unsigned char>>& Buffers, tinygltf::Model& Model)
			{
				// Stays -1 when "scene" is missing or not an integer, because GetInt writes
				// nothing on failure.
				Model.defaultScene = -1;
				if (const FJson* Asset = FindMember(Root, "asset"); Asset && Asset->is_object())
				{
					// The version is marked as required but the result is not looked at: a missing
					// one adds its message and the read goes on.
					ParseString(&Model.asset.version, *Asset, "version", true, "Asset");
					ParseString(&Model.asset.generator, *Asset, "generator", false, "Asset");
					ParseString(&Model.asset.minVersion, *Asset, "minVersion", false, "Asset");
					ParseString(&Model.asset.copyright, *Asset, "copyright", false, "Asset");
					ParseCommon(Model.asset, *Asset);
				}
				const std::pair<const char*, std::vector<std::string>*> NameLists[] = {{"extensionsUsed", &Model.extensionsUsed},
					{"extensionsRequired", &Model.extensionsRequired}};
				for (const auto& [Key, NameList] : NameLists)
				{
					// A plain pointer is copied out because C++17 does not let a lambda capture a
					// structured binding such as NameList.
					std::vector<std::string>* Names = NameList;
					ForEach(Root, Key, [&](const FJson& Name)
						{
							// An entry that is not a string becomes an empty name, so the list
							// keeps the length and the positions it has in the JSON.
							Names->push_back(Name.is_string() ? Name.get<std::string>() : std::string());
							return true;
						});
				}
				size_t BufferIndex = 0;
				// The chain stops at the first section that refuses, and its order matters.
				// AssignTargets follows the meshes and the accessors, since it walks from
				// primitives through accessors to views. Moving it earlier would leave it nothing
				// to walk, and the views would keep the targets they were written with.
				if (!ForEachObject(Root, "buffers", Model.buffers, [&](const FJson& Json, tinygltf::Buffer& Buffer)
					{
						// Bytes are matched to "buffers" entries by position. With two entries and
						// one byte array, the second entry gets a null pointer, which ParseBuffer
						// reports as a file that was not found.
						const size_t Index = BufferIndex++;
						return ParseBuffer(Json, Index, Index < Buffers.size() ? &Buffers[Index] : nullptr, Buffer);
					})
					|| !ForEachObject(Root, "bufferViews", Model.bufferViews, [&](const FJson& Json, tinygltf::BufferView& View) { return ParseBufferView(Json, View); })
					|| !ForEachObject(Root, "accessors", Model.accessors, [&](const FJson& Json, tinygltf::Accessor& Accessor) { return ParseAccessor(Json, Accessor); })
					|| !ForEachObject(Root, "meshes", Model.meshes, [&](const FJson& Json, tinygltf::Mesh& Mesh) { return ParseMesh(Json, Mesh); })
					|| !AssignTargets(Model)
					|| !ForEachObject(Root, "nodes", Model.nodes, [&](const FJson& Json, tinygltf::Node& Node) { return ParseNode(Json, Node); })
					|| !ForEachObject(Root, "scenes", Model.scenes, [&](const FJson& Json, tinygltf::Scene& Scene)
						{
							// Results are ignored here, so a scene without "nodes" is accepted and
							// simply has no roots.
							ParseIntArray(&Scene.nodes, Json, "nodes", false);
							ParseString(&Scene.name, Json, "name", false);
							ParseCommon(Scene, Json);
							return true;
						}))
				{
					return false;
				}
				if (const FJson* Scene = FindMember(Root, "scene"))
				{
					GetInt(*Scene, Model.defaultScene);
				}
				// Counts images for the messages of ParseImage. Images come in this second chain
				// because ParseImage checks its view, and that view's buffer, against the arrays
				// filled by the first one.
				int ImageIndex = 0;
				if (!ForEachObject(Root, "materials", Model.materials, [&](const FJson& Json, tinygltf::Material& Material) { return ParseMaterial(Json, Material); })
					|| !ForEachObject(Root, "images", Model.images, [&](const FJson& Json, tinygltf::Image& Image) { return ParseImage(Json, ImageIndex++, Model, Image); },
						[&](size_t Index) { Err += "image[" + std::to_string(Index) + "] is not a JSON object."; })
					|| !ForEachObject(Root, "textures", Model.textures, [&](const FJson& Json, tinygltf::Texture& Texture) { return ParseTexture(Json, Texture); })
					|| !ForEachObject(Root, "animations", Model.animations, [&](const FJson& Json, tinygltf::Animation& Animation) { return ParseAnimation(Json, Animation); })
					|| !ForEachObject(Root, "skins", Model.skins, [&](const FJson& Json, tinygltf::Skin& Skin) { return ParseSkin(Json, Skin); })
					|| !ForEachObject(Root, "samplers", Model.samplers, [&](const FJson& Json, tinygltf::Sampler& Sampler) { return ParseSampler(Json, Sampler); })
					|| !ForEachObject(Root, "cameras", Model.cameras, [&](const FJson& Json, tinygltf::Camera& Camera) { return ParseCamera(Json, Camera); }))
				{
					return false;
				}
				ParseExtensions(Model.extensions, Root);
				if (const FJson* Extensions = FindMember(Root, "extensions"); Extensions && Extensions->is_object())
				{
					// The lights are read a second time here, into typed entries. ParseExtensions
					// has already kept the same extension as a plain value in Model.extensions, so
					// a change to one of the two does not show in the other.
					const FJson* Punctual = FindMember(*Extensions, "KHR_lights_punctual");
					const FJson* Lights = Punctual && Punctual->is_object() ? FindMember(*Punctual, "lights") : nullptr;
					if (Lights && Lights->is_array())
					{
						for (const FJson& Json : *Lights)
						{
							tinygltf::Light Light;
							// A light that cannot be read refuses the whole document, also when
							// the entry is not an object: FindMember then finds no "type" in it.
							if (!ParseLight(Json, Light))
							{
								return false;
							}
							Model.lights.push_back(std::move(Light));
						}
					}
				}
				ParseExtras(Model.extras, Root);
				return true;
			}

		private:
			// A missing key, or one that holds something other than an array, counts as an empty
			// list and succeeds. False comes back only when Callback returned it, and the items
			// after that one are not visited.
			template<typename CallbackType>
			bool ForEach(const FJson& Owner, const char* Key, const CallbackType& Callback)
			{
				const FJson* Found = FindMember(Owner, Key);
				if (Found && Found->is_array())
				{
					for (const FJson& Item : *Found)
					{
						if (!Callback(Item))
						{
							return false;
						}
					}
				}
				return true;
			}

			// Reads one top-level array into Out. An entry that is no object, or that Parse
			// refuses, ends the read instead of being skipped, so position N in Out is entry N in
			// the JSON. That must hold because glTF objects refer to each other by index.
			template<typename ItemType, typename ParseType>
			bool ForEachObject(const FJson& Root, const char* Key, std::vector<ItemType>& Out, const ParseType& Parse,
				const std::function<void(size_t)>& NotObject = nullptr)
			{
				const FJson* Found = FindMember(Root, Key);
				if (Found && Found->is_array())
				{
					Out.reserve(Found->size());
				}
				return ForEach(Root, Key, [&](const FJson& Json)
					{
						if (!Json.is_object())
						{
							if (NotObject)
							{
								// Items are pushed only after they were parsed, so the current
								// size is the index of the entry at hand.
								NotObject(Out.size());
							}
							else
							{
								Err += "`" + std::string(Key) + "' does not contain an JSON object.";
							}
							return false;
						}
						ItemType Item;
						if (!Parse(Json, Item))
						{
							return false;
						}
						Out.push_back(std::move(Item));
						return true;
					});
			}

			// Says nothing for an optional member, so the Parse helpers can call it without a test
			// of their own and report the absence through their result.
			void Missing(const char* Key, bool bRequired, const std::string& Parent)
			{
				if (bRequired)
				{
					Err += "'" + std::string(Key) + "' property is missing" + (Parent.empty() ? std::string() : " in " + Parent) + ".\n";
				}
			}

			void Wrong(const char* Key, bool bRequired, const char* What)
			{
				if (bRequired)
				{
					Err += "'" + std::string(Key) + "' property is " + What + ".\n";
				}
			}

			bool ParseBool(bool* Out, const FJson& Owner, const char* Key, bool bRequired)
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, "");
					return false;
				}
				if (!Found->is_boolean())
				{
					Wrong(Key, bRequired, "not a bool type");
					return false;
				}
				*Out = Found->get<bool>();
				return true;
			}

			// Writes Out only on success, as ParseBool, ParseUnsigned, ParseNumber and ParseString
			// do too. A default set before the call thus survives a missing or mistyped member.
			// False means that nothing was set; bRequired decides only whether text is added, and
			// refusing is up to the caller.
			bool ParseInt(int* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, Parent);
					return false;
				}
				int Number = 0;
				if (!GetInt(*Found, Number))
				{
					Wrong(Key, bRequired, "not an integer type");
					return false;
				}
				*Out = Number;
				return true;
			}

			bool ParseUnsigned(size_t* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, Parent);
					return false;
				}
				// Zero passes in spite of the wording of the message. -4 is refused, and so is
				// 4.0, because it is stored as a real.
				if (!IsUnsigned(*Found))
				{
					Wrong(Key, bRequired, "not a positive integer");
					return false;
				}
				*Out = Found->get<size_t>();
				return true;
			}

			bool ParseNumber(double* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, Parent);
					return false;
				}
				double Number = 0.0;
				if (!GetNumber(*Found, Number))
				{
					Wrong(Key, bRequired, "not a number type");
					return false;
				}
				*Out = Number;
				return true;
			}

			// Out is cleared and filled item by item; one item of the wrong kind ends it there.
			template<typename NumberType, typename GetType>
			bool ParseArray(std::vector<NumberType>* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent, const GetType& Get,
				const char* ItemWhat)
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, Parent);
					return false;
				}
				const std::string InParent = Parent.empty() ? std::string() : " in " + Parent;
				if (!Found->is_array())
				{
					if (bRequired)
					{
						Err += "'" + std::string(Key) + "' property is not an array" + InParent + ".\n";
					}
					return false;
				}
				// Unlike the single value helpers, this can change Out and still return false. [1,
				// 2, "x", 4] leaves 1 and 2 in Out. A missing key or a value that is no array
				// returns earlier and leaves Out as it was, and an empty array succeeds with an
				// empty Out. Callers that need their default back must read into a local or reset
				// it, as ParsePbr and ParseMaterial do.
				Out->clear();
				for (const FJson& Item : *Found)
				{
					NumberType Number;
					if (!Get(Item, Number))
					{
						if (bRequired)
						{
							Err += "'" + std::string(Key) + "' property is " + ItemWhat + ".\n" + InParent + ".\n";
						}
						return false;
					}
					Out->push_back(Number);
				}
				return true;
			}

			bool ParseNumberArray(std::vector<double>* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				return ParseArray(Out, Owner, Key, bRequired, Parent, GetNumber, "not a number");
			}

			bool ParseIntArray(std::vector<int>* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				return ParseArray(Out, Owner, Key, bRequired, Parent, GetInt, "not an integer type");
			}

			bool ParseString(std::string* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent = "")
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					if (bRequired)
					{
						Err += "'" + std::string(Key) + "' property is missing" + (Parent.empty() ? std::string(".\n") : " in `" + Parent + "'.\n");
					}
					return false;
				}
				if (!Found->is_string())
				{
					Wrong(Key, bRequired, "not a string type");
					return false;
				}
				*Out = Found->get<std::string>();
				return true;
			}

			// One value that is not an integer fails the whole map, with the entries before it
			// left in Out. ParsePrimitive turns that failure into a refusal of the primitive, so
			// the partial map is not used.
			bool ParseStringIntMap(std::map<std::string, int>* Out, const FJson& Owner, const char* Key, bool bRequired, const std::string& Parent)
			{
				const FJson* Found = FindMember(Owner, Key);
				if (!Found)
				{
					Missing(Key, bRequired, Parent);
					return false;
				}
				if (!Found->is_object())
				{
					Wrong(Key, bRequired, "not an object");
					return false;
				}
				Out->clear();
				for (auto It = Found->begin(); It != Found->end(); ++It)
				{
					int Number = 0;
					if (!GetInt(It.value(), Number))
					{
						if (bRequired)
						{
							Err += "'" + std::string(Key) + "' value is not an integer type.\n";
						}
						return false;
					}
					(*Out)[It.key()] = Number;
				}
				return true;
			}

			// Replaces Out as a whole when "extensions" is an object and leaves it alone
			// otherwise. It is built in a local map first, and members that are not objects
			// themselves are skipped.
			static void ParseExtensions(tinygltf::ExtensionMap& Out, const FJson& Owner)
			{
				const FJson* Found = FindMember(Owner, "extensions");
				if (!Found || !Found->is_object())
				{
					return;
				}
				tinygltf::ExtensionMap Extensions;
				for (auto It = Found->begin(); It != Found->end(); ++It)
				{
					if (!It.value().is_object())
					{
						continue;
					}
					// An extension left empty stays an object (bar the nameless one, as tinygltf has it).
					if (!ToValue(It.value(), Extensions[It.key()]) && !It.key().empty())
					{
						// The operator[] in the test above has already made the entry, and ToValue
						// has put a null Value in it. For {"Name": {}} this turns that null into
						// an empty object, so the extension still shows as present with its proper
						// type.
						Extensions[It.key()] = Value(Value::Object());
					}
				}
				Out = std::move(Extensions);
			}

			// Extras that are null, an empty object or an empty array end as a null Value, which
			// looks the same as having none.
			static void ParseExtras(Value& Out, const FJson& Owner)
			{
				if (const FJson* Found = FindMember(Owner, "extras"))
				{
					ToValue(*Found, Out);
				}
			}

			// Works for any tinygltf type that has both an extensions and an extras member.
			template<typename ObjectType>
			static void ParseCommon(ObjectType& Object, const FJson& Json)
			{
				ParseExtensions(Object.extensions, Json);
				ParseExtras(Object.extras, Json);
			}

			bool ParseBuffer(const FJson& Json, size_t Index, std::vector<unsigned char>* Bytes, tinygltf::Buffer& Buffer)
			{
				size_t Length = 0;
				if (!ParseUnsigned(&Length, Json, "byteLength", true, "Buffer"))
				{
					return false;
				}
				std::string Uri;
				ParseString(&Uri, Json, "uri", false, "Buffer");
				// The bytes were read and sized beforehand; worded as tinygltf words a file that is not.
				const std::string Source = "norvak-source-" + std::to_string(Index);
				// Three things refuse a buffer: no byte array at its position, an empty one, or a
				// size other than byteLength. The match must be exact, so padding has to be cut
				// off beforehand: 102 bytes for a byteLength of 100 are refused. A byteLength of 0
				// cannot pass, because the matching bytes would be empty.
				if (!Bytes || Bytes->empty())
				{
					Err += !Bytes ? "File not found : " + Source + "\n" : "File is empty : " + Source + "\n";
					return false;
				}
				if (Bytes->size() != Length)
				{
					Err += "File size mismatch : " + Source + ", requestedBytes " + std::to_string(Length) + ", but got " + std::to_string(Bytes->size()) + "\n";
					return false;
				}
				// Takes the bytes over from the caller, whose vector no longer holds them
				// afterwards, even if a later section refuses the document.
				Buffer.data = std::move(*Bytes);
				// The rfind from position 0 is a test for how the uri begins. A data uri is
				// dropped, since it would keep the same bytes a second time as text; a file uri
				// stays as written.
				Buffer.uri = Uri.rfind("data:", 0) == 0 ? std::string() : Uri;
				ParseString(&Buffer.name, Json, "name", false);
				ParseCommon(Buffer, Json);
				return true;
			}

			bool ParseBufferView(const FJson& Json, tinygltf::BufferView& View)
			{
				int Buffer = -1;
				size_t Offset = 0;
				size_t Length = 1;
				size_t Stride = 0;
				if (!ParseInt(&Buffer, Json, "buffer", true, "BufferView"))
				{
					return false;
				}
				ParseUnsigned(&Offset, Json, "byteOffset", false);
				if (!ParseUnsigned(&Length, Json, "byteLength", true, "BufferView"))
				{
					return false;
				}
				if (!ParseUnsigned(&Stride, Json, "byteStride", false))
				{
					Stride = 0;
				}
				// 0 passes and stands for tightly packed elements. 252 is the largest stride
				// taken: 256 is refused although it is a multiple of 4, and 6 because it is not.
				if (Stride > 252 || Stride % 4 != 0)
				{
					Err += "Invalid `byteStride' value. `byteStride' must be the multiple of 4 : " + std::to_string(Stride) + "\n";
					return false;
				}
				int Target = 0;
				ParseInt(&Target, Json, "target", false);
				// A target other than the two buffer kinds becomes 0, meaning none. AssignTargets
				// may still replace it later, going by how the meshes use the view.
				View.target = Target == TINYGLTF_TARGET_ARRAY_BUFFER || Target == TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER ? Target : 0;
				ParseString(&View.name, Json, "name", false);
				ParseCommon(View, Json);
				View.buffer = Buffer;
				View.byteOffset = Offset;
				View.byteLength = Length;
				View.byteStride = Stride;
				return true;
			}

			// Everything is gathered in locals and stored once all required members were read. The
			// two byte offsets are optional and count as 0 when missing. A false result refuses
			// the accessor and with it the document.
			bool ParseSparse(const FJson& Json, tinygltf::Accessor& Accessor)
			{
				Accessor.sparse.isSparse = true;
				int Count = 0;
				if (!ParseInt(&Count, Json, "count", true, "SparseAccessor"))
				{
					return false;
				}
				const FJson* Indices = FindMember(Json, "indices");
				const FJson* Values = FindMember(Json, "values");
				if (!Indices || !Values)
				{
					Err = !Indices ? "the sparse object of this accessor doesn't have indices" : "the sparse object of this accessor doesn't have values";
					return false;
				}
				int IndicesView = 0;
				int IndicesOffset = 0;
				int ComponentType = 0;
				int ValuesView = 0;
				int ValuesOffset = 0;
				if (!ParseInt(&IndicesView, *Indices, "bufferView", true, "SparseAccessor"))
				{
					return false;
				}
				ParseInt(&IndicesOffset, *Indices, "byteOffset", false);
				if (!ParseInt(&ComponentType, *Indices, "componentType", true, "SparseAccessor")
					|| !ParseInt(&ValuesView, *Values, "bufferView", true, "SparseAccessor"))
				{
					return false;
				}
				ParseInt(&ValuesOffset, *Values, "byteOffset", false);
				Accessor.sparse.count = Count;
				Accessor.sparse.indices.bufferView = IndicesView;
				Accessor.sparse.indices.byteOffset = IndicesOffset;
				Accessor.sparse.indices.componentType = ComponentType;
				Accessor.sparse.values.bufferView = ValuesView;
				Accessor.sparse.values.byteOffset = ValuesOffset;
				return true;
			}

			bool ParseAccessor(const FJson& Json, tinygltf::Accessor& Accessor)
			{
				// -1 stays when the accessor names no view. That is accepted here, but
				// AssignTargets refuses the document if a primitive uses such an accessor for its
				// indices.
				int View = -1;
				size_t Offset = 0;
				bool bNormalized = false;
				size_t ComponentType = 0;
				size_t Count = 0;
				std::string Type;
				ParseInt(&View, Json, "bufferView", false, "Accessor");
				ParseUnsigned(&Offset, Json, "byteOffset", false, "Accessor");
				ParseBool(&bNormalized, Json, "normalized", false);
				if (!ParseUnsigned(&ComponentType, Json, "componentType", true, "Accessor") || !ParseUnsigned(&Count, Json, "count", true, "Accessor")
					|| !ParseString(&Type, Json, "type", true, "Accessor"))
				{
					return false;
				}
				static const std::pair<const char*, int> Types[] = {{"SCALAR", TINYGLTF_TYPE_SCALAR}, {"VEC2", TINYGLTF_TYPE_VEC2}, {"VEC3", TINYGLTF_TYPE_VEC3},
					{"VEC4", TINYGLTF_TYPE_VEC4}, {"MAT2", TINYGLTF_TYPE_MAT2}, {"MAT3", TINYGLTF_TYPE_MAT3}, {"MAT4", TINYGLTF_TYPE_MAT4}};
				bool bKnownType = false;
				// The names are compared as written, case included, so "vec3" is not known and
				// refuses the document.
				for (const auto& [Name, Code] : Types)
				{
					if (Type == Name)
					{
						Accessor.type = Code;
						bKnownType = true;
					}
				}
				if (!bKnownType)
				{
					Err += "Unsupported `type` for accessor object. Got \"" + Type + "\"\n";
					return false;
				}
				ParseString(&Accessor.name, Json, "name", false);
				ParseNumberArray(&Accessor.minValues, Json, "min", false, "Accessor");
				ParseNumberArray(&Accessor.maxValues, Json, "max", false, "Accessor");
				Accessor.count = Count;
				Accessor.bufferView = View;
				Accessor.byteOffset = Offset;
				Accessor.normalized = bNormalized;
				// Tested while still a size_t, before it is narrowed to int. 4294972422 would
				// become 5126, the code for float, if it were cut first; here it is refused.
				if (ComponentType < TINYGLTF_COMPONENT_TYPE_BYTE || ComponentType > TINYGLTF_COMPONENT_TYPE_DOUBLE)
				{
					Err += "Invalid `componentType` in accessor. Got " + std::to_string(ComponentType) + "\n";
					return false;
				}
				Accessor.componentType = int(ComponentType);
				ParseCommon(Accessor, Json);
				const FJson* Sparse = FindMember(Json, "sparse");
				return !Sparse || ParseSparse(*Sparse, Accessor);
			}

			bool ParsePrimitive(const FJson& Json, tinygltf::Primitive& Primitive)
			{
				// Set before the read, so a primitive without "mode" is a triangle list. Of all
				// the members only "attributes" can refuse the primitive.
				Primitive.mode = TINYGLTF_MODE_TRIANGLES;
				ParseInt(&Primitive.material, Json, "material", false);
				ParseInt(&Primitive.mode, Json, "mode", false);
				ParseInt(&Primitive.indices, Json, "indices", false);
				if (!ParseStringIntMap(&Primitive.attributes, Json, "attributes", true, "Primitive"))
				{
					return false;
				}
				const FJson* Targets = FindMember(Json, "targets");
				if (Targets && Targets->is_array())
				{
					for (const FJson& Target : *Targets)
					{
						if (!Target.is_object())
						{
							// Morph targets are read more leniently than the attributes above: an
							// entry that is no object is skipped, and within a target a value that
							// is no integer is skipped alone.
							continue;
						}
						std::map<std::string, int> Attributes;
						for (auto It = Target.begin(); It != Target.end(); ++It)
						{
							int Index = 0;
							if (GetInt(It.value(), Index))
							{
								Attributes[It.key()] = Index;
							}
						}
						Primitive.targets.push_back(std::move(Attributes));
					}
				}
				ParseCommon(Primitive, Json);
				return true;
			}

			bool ParseMesh(const FJson& Json, tinygltf::Mesh& Mesh)
			{
				ParseString(&Mesh.name, Json, "name", false);
				const FJson* Primitives = FindMember(Json, "primitives");
				if (Primitives && Primitives->is_array())
				{
					for (const FJson& Item : *Primitives)
					{
						// A primitive that cannot be read is left out, not refused.
						tinygltf::Primitive Primitive;
						// After a primitive is left out, the ones behind it move up: of three
						// entries with a bad second one, the model holds two. The text about the
						// bad one stays in Err and shows only if something else refuses the
						// document.
						if (ParsePrimitive(Item, Primitive))
						{
							Mesh.primitives.push_back(std::move(Primitive));
						}
					}
				}
				ParseNumberArray(&Mesh.weights, Json, "weights", false);
				ParseCommon(Mesh, Json);
				return true;
			}

			// The views the meshes' indices and attributes read get their targets.
			bool AssignTargets(tinygltf::Model& Model)
			{
				// Attributes are treated leniently: an index outside the accessors, or an accessor
				// without a valid view, is passed over. The cast makes a negative index huge, so
				// the one comparison rules it out as well.
				auto MarkAttributes = [&Model](const std::map<std::string, int>& Attributes)
				{
					for (const auto& [Name, Index] : Attributes)
					{
						if (size_t(Index) < Model.accessors.size())
						{
							const int View = Model.accessors[size_t(Index)].bufferView;
							if (View >= 0 && View < int(Model.bufferViews.size()))
							{
								Model.bufferViews[size_t(View)].target = TINYGLTF_TARGET_ARRAY_BUFFER;
							}
						}
					}
				};
				for (const tinygltf::Mesh& Mesh : Model.meshes)
				{
					for (const tinygltf::Primitive& Primitive : Mesh.primitives)
					{
						// A primitive without indices has -1 here and draws its vertices in order.
						// Once indices are given they must lead to an existing accessor with an
						// existing view, or the document is refused.
						if (Primitive.indices > -1)
						{
							if (size_t(Primitive.indices) >= Model.accessors.size())
							{
								Err += "primitive indices accessor out of bounds";
								return false;
							}
							const int View = Model.accessors[size_t(Primitive.indices)].bufferView;
							if (View < 0 || size_t(View) >= Model.bufferViews.size())
							{
								Err += "accessor[" + std::to_string(Primitive.indices) + "] invalid bufferView";
								return false;
							}
							Model.bufferViews[size_t(View)].target = TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER;
						}
						// Marked after the indices, so if one view serves both within a primitive,
						// the attribute target is the one that stays. In general the last use met
						// while walking the meshes decides.
						MarkAttributes(Primitive.attributes);
						for (const std::map<std::string, int>& Target : Primitive.targets)
						{
							MarkAttributes(Target);
						}
					}
				}
				return true;
			}

			bool ParseNode(const FJson& Json, tinygltf::Node& Node)
			{
				ParseString(&Node.name, Json, "name", false);
				ParseInt(&Node.skin, Json, "skin", false);
				// A readable matrix wins: rotation, scale and translation are then not read and
				// stay empty. Which arrays are filled thus tells which form the document used. The
				// number of items is not checked here.
				if (!ParseNumberArray(&Node.matrix, Json, "matrix", false))
				{
					ParseNumberArray(&Node.rotation, Json, "rotation", false);
					ParseNumberArray(&Node.scale, Json, "scale", false);
					ParseNumberArray(&Node.translation, Json, "translation", false);
				}
				ParseInt(&Node.camera, Json, "camera", false);
				ParseInt(&Node.mesh, Json, "mesh", false);
				ParseIntArray(&Node.children, Json, "children", false);
				ParseNumberArray(&Node.weights, Json, "weights", false);
				ParseCommon(Node, Json);
				return true;
			}

			// Without an integer "index" nothing else of the texture is read. ParseMaterial and
			// ParsePbr do not look at the result, so the material is kept, with the texture info
			// as it was by default.
			template<typename InfoType>
			bool ParseTextureInfo(const FJson& Json, InfoType& Info, const char* Parent)
			{
				if (!ParseInt(&Info.index, Json, "index", true, Parent))
				{
					return false;
				}
				ParseInt(&Info.texCoord, Json, "texCoord", false);
				// Has to be a compile-time branch: the plain TextureInfo has no scale or strength
				// member, so an ordinary if would not compile for it.
				if constexpr (std::is_same_v<InfoType, tinygltf::NormalTextureInfo>)
				{
					ParseNumber(&Info.scale, Json, "scale", false);
				}
				if constexpr (std::is_same_v<InfoType, tinygltf::OcclusionTextureInfo>)
				{
					ParseNumber(&Info.strength, Json, "strength", false);
				}
				ParseCommon(Info, Json);
				return true;
			}

			// The older form every material member is kept in too: a string, a number array, a
			// number, an object of numbers or a bool.
			bool ParseParameter(tinygltf::Parameter& Parameter, const FJson& Owner, const std::string& Key)
			{
				const char* Name = Key.c_str();
				// The kinds are tried one after another, all as optional, so a try that fails adds
				// no text. An array with an item that is no number fails here and in the tries
				// below; what it left in number_array is dropped along with the Parameter by the
				// caller.
				if (ParseString(&Parameter.string_value, Owner, Name, false) || ParseNumberArray(&Parameter.number_array, Owner, Name, false))
				{
					return true;
				}
				if (ParseNumber(&Parameter.number_value, Owner, Name, false))
				{
					// Tells a number that was written as 0 from one that was not written.
					Parameter.has_number_value = true;
					return true;
				}
				const FJson* Found = FindMember(Owner, Name);
				if (Found && Found->is_object())
				{
					// Only the numbers of an object are kept, as doubles. {"index": 3, "texCoord":
					// 1} becomes index 3.0 and texCoord 1.0, while nested objects such as a
					// texture's extensions are missing from this form.
					Parameter.json_double_value.clear();
					for (auto It = Found->begin(); It != Found->end(); ++It)
					{
						double Number = 0.0;
						if (GetNumber(It.value(), Number))
						{
							Parameter.json_double_value.emplace(It.key(), Number);
						}
					}
					return true;
				}
				return ParseBool(&Parameter.bool_value, Owner, Name, false);
			}

			bool ParseMaterial(const FJson& Json, tinygltf::Material& Material)
			{
				ParseString(&Material.name, Json, "name", false);
				if (ParseNumberArray(&Material.emissiveFactor, Json, "emissiveFactor", false))
				{
					// A list of numbers with the wrong length refuses the document, while a member
					// that cannot be read as numbers falls back to black. [1, 1] is refused, but
					// [1, "x"] ends in the else branch.
					if (Material.emissiveFactor.size() != 3)
					{
						Err += "Array length of `emissiveFactor` parameter in material must be 3, but got " + std::to_string(Material.emissiveFactor.size()) + "\n";
						return false;
					}
				}
				else
				{
					// Also clears what a failed ParseNumberArray may have left behind, so the
					// factor has three items either way.
					Material.emissiveFactor = {0.0, 0.0, 0.0};
				}
				ParseString(&Material.alphaMode, Json, "alphaMode", false);
				ParseNumber(&Material.alphaCutoff, Json, "alphaCutoff", false);
				ParseBool(&Material.doubleSided, Json, "doubleSided", false);
				if (const FJson* Pbr = FindMember(Json, "pbrMetallicRoughness"))
				{
					// The result is not looked at: a base color of the wrong length ends the
					// reading of this block, but the material itself is still accepted.
					ParsePbr(*Pbr, Material.pbrMetallicRoughness);
				}
				if (const FJson* Info = FindMember(Json, "normalTexture"))
				{
					ParseTextureInfo(*Info, Material.normalTexture, "NormalTextureInfo");
				}
				if (const FJson* Info = FindMember(Json, "occlusionTexture"))
				{
					ParseTextureInfo(*Info, Material.occlusionTexture, "NormalTextureInfo");
				}
				if (const FJson* Info = FindMember(Json, "emissiveTexture"))
				{
					ParseTextureInfo(*Info, Material.emissiveTexture, "TextureInfo");
				}
				// Second pass over the same JSON, for the older maps. Members of
				// pbrMetallicRoughness go to values, the others to additionalValues, so
				// "doubleSided" ends up both in its own field and in a map. Code that changes one
				// of them has to change the other as well if both are to agree.
				for (auto It = Json.begin(); It != Json.end(); ++It)
				{
					const std::string& Key = It.key();
					if (Key == "pbrMetallicRoughness")
					{
						if (It.value().is_object())
						{
							for (auto Member = It.value().begin(); Member != It.value().end(); ++Member)
							{
								tinygltf::Parameter Parameter;
								if (ParseParameter(Parameter, It.value(), Member.key()))
								{
									Material.values.emplace(Member.key(), std::move(Parameter));
								}
							}
						}
					}
					else if (Key != "extensions" && Key != "extras")
					{
						tinygltf::Parameter Parameter;
						// The name has a field of its own and is kept out of the map, as are
						// extensions and extras through the test above.
						if (ParseParameter(Parameter, Json, Key) && Key != "name")
						{
							Material.additionalValues.emplace(Key, std::move(Parameter));
						}
					}
				}
				ParseCommon(Material, Json);
				return true;
			}

			bool ParsePbr(const FJson& Json, tinygltf::PbrMetallicRoughness& Pbr)
			{
				// Read into a local because ParseNumberArray can leave a partial list: for [0.5,
				// "x"] the default color in Pbr stays whole. With a wrong length, such as three
				// numbers, the function returns before it has touched Pbr at all.
				std::vector<double> BaseColor;
				if (ParseNumberArray(&BaseColor, Json, "baseColorFactor", false))
				{
					if (BaseColor.size() != 4)
					{
						Err += "Array length of `baseColorFactor` parameter in pbrMetallicRoughness must be 4, but got " + std::to_string(BaseColor.size()) + "\n";
						return false;
					}
					Pbr.baseColorFactor = BaseColor;
				}
				if (const FJson* Info = FindMember(Json, "baseColorTexture"))
				{
					ParseTextureInfo(*Info, Pbr.baseColorTexture, "TextureInfo");
				}
				if (const FJson* Info = FindMember(Json, "metallicRoughnessTexture"))
				{
					ParseTextureInfo(*Info, Pbr.metallicRoughnessTexture, "TextureInfo");
				}
				ParseNumber(&Pbr.metallicFactor, Json, "metallicFactor", false);
				ParseNumber(&Pbr.roughnessFactor, Json, "roughnessFactor", false);
				ParseCommon(Pbr, Json);
				return true;
			}

			bool ParseImage(const FJson& Json, int Index, const tinygltf::Model& Model, tinygltf::Image& Image)
			{
				const bool bHasView = FindMember(Json, "bufferView") != nullptr;
				const bool bHasUri = FindMember(Json, "uri") != nullptr;
				ParseString(&Image.name, Json, "name", false);
				const std::string Which = "image[" + std::to_string(Index) + "] name = ";
				// Equal flags mean both or neither, and either case is refused. Only the presence
				// of the keys counts here; their kind is checked further down.
				if (bHasView == bHasUri)
				{
					Err += (bHasView ? "Only one of `bufferView` or `uri` should be defined, but both are defined for " : "Neither required `bufferView` nor `uri` defined for ")
						+ Which + "\"" + Image.name + "\"\n";
					return false;
				}
				ParseCommon(Image, Json);
				if (bHasView)
				{
					int View = -1;
					if (!ParseInt(&View, Json, "bufferView", true))
					{
						Err += "Failed to parse `bufferView` for " + Which + "\"" + Image.name + "\"\n";
						return false;
					}
					ParseString(&Image.mimeType, Json, "mimeType", false);
					// Width and height are 0 when the JSON does not give them.
					Image.width = 0;
					Image.height = 0;
					ParseInt(&Image.width, Json, "width", false);
					ParseInt(&Image.height, Json, "height", false);
					Image.bufferView = View;
					// The cast turns a negative index into a huge one, so -1 fails this test too.
					// The same holds for the buffer index below.
					if (size_t(View) >= Model.bufferViews.size())
					{
						Err += "image[" + std::to_string(Index) + "] bufferView \"" + std::to_string(View) + "\" not found in the scene.\n";
						return false;
					}
					const int Buffer = Model.bufferViews[size_t(View)].buffer;
					if (size_t(Buffer) >= Model.buffers.size())
					{
						Err += "image[" + std::to_string(Index) + "] buffer \"" + std::to_string(Buffer) + "\" not found in the scene.\n";
						return false;
					}
					// Just the view's index is recorded; the image bytes stay in the buffer and
					// are neither copied nor decoded.
					return true;
				}
				std::string Uri;
				std::string Ignored;
				// The swaps set the gathered text aside while ParseString runs. Its own message
				// lands in the emptied Err and goes to Ignored with the second swap, so the one
				// below is the only text added for a uri that is no string.
				std::swap(Ignored, Err);
				const bool bUri = ParseString(&Uri, Json, "uri", true);
				std::swap(Ignored, Err);
				if (!bUri)
				{
					Err += "Failed to parse `uri` for " + Which + "\"" + Image.name + "\".\n";
					return false;
				}
				// Image uris stay as written.
				Image.uri = Uri;
				if (tinygltf::IsDataURI(Uri))
				{
					std::vector<unsigned char> Bytes;
					// The last two arguments turn the size check off, since an image states no
					// byte length to compare with.
					if (!tinygltf::DecodeDataURI(&Bytes, Image.mimeType, Uri, 0, false))
					{
						Err += "Failed to decode 'uri' for " + Which + "[" + Image.name + "]\n";
						return false;
					}
					// Embedded, so kept as encoded bytes to embed again.
					Image.image = std::move(Bytes);
					Image.as_is = true;
					return true;
				}
				// An image file is never read, only named; a uri no file can have is warned of.
				if (Uri.empty() || Uri.rfind("data:", 0) == 0)
				{
					// A "data:" uri that gets here is one IsDataURI did not recognise. The image
					// is still accepted with its uri as written; the decoded form appears in the
					// warning alone.
					Warn += "File not found : " + UrlDecode(Uri) + "\n";
					Warn += "Failed to load external 'uri' for " + Which + "[" + Image.name + "]\n";
				}
				return true;
			}

			bool ParseTexture(const FJson& Json, tinygltf::Texture& Texture)
			{
				ParseInt(&Texture.sampler, Json, "sampler", false);
				ParseInt(&Texture.source, Json, "source", false);
				ParseCommon(Texture, Json);
				ParseString(&Texture.name, Json, "name", false);
				return true;
			}

			bool ParseChannel(const FJson& Json, tinygltf::AnimationChannel& Channel)
			{
				int Sampler = -1;
				int Node = -1;
				if (!ParseInt(&Sampler, Json, "sampler", true, "AnimationChannel"))
				{
					Err += "`sampler` field is missing in animation channels\n";
					return false;
				}
				const FJson* Target = FindMember(Json, "target");
				// A channel without a target object is accepted and keeps -1 as its node. Once
				// there is a target, both its node and its path are needed, or ParseAnimation
				// leaves the channel out.
				if (Target && Target->is_object())
				{
					if (!ParseInt(&Node, *Target, "node", true))
					{
						Err += "`node` field is missing in animation.channels.target\n";
						return false;
					}
					if (!ParseString(&Channel.target_path, *Target, "path", true))
					{
						Err += "`path` field is missing in animation.channels.target\n";
						return false;
					}
					ParseExtensions(Channel.target_extensions, *Target);
				}
				Channel.sampler = Sampler;
				Channel.target_node = Node;
				ParseCommon(Channel, Json);
				return true;
			}

			bool ParseAnimation(const FJson& Json, tinygltf::Animation& Animation)
			{
				const FJson* Channels = FindMember(Json, "channels");
				if (Channels && Channels->is_array())
				{
					for (const FJson& Item : *Channels)
					{
						// A channel that cannot be read is left out, not refused.
						tinygltf::AnimationChannel Channel;
						if (ParseChannel(Item, Channel))
						{
							Animation.channels.push_back(std::move(Channel));
						}
					}
				}
				const FJson* Samplers = FindMember(Json, "samplers");
				if (Samplers && Samplers->is_array())
				{
					for (const FJson& Item : *Samplers)
					{
						tinygltf::AnimationSampler Sampler;
						int Input = -1;
						int Output = -1;
						// Stricter than for channels: one sampler that cannot be read refuses the
						// document. Channels refer to samplers by index, so leaving one out would
						// point them at the wrong ones.
						if (!ParseInt(&Input, Item, "input", true))
						{
							Err += "`input` field is missing in animation.sampler\n";
							return false;
						}
						ParseString(&Sampler.interpolation, Item, "interpolation", false);
						if (!ParseInt(&Output, Item, "output", true))
						{
							Err += "`output` field is missing in animation.sampler\n";
							return false;
						}
						Sampler.input = Input;
						Sampler.output = Output;
						// tinygltf takes a sampler's extensions from its animation.
						ParseExtensions(Sampler.extensions, Json);
						ParseExtras(Sampler.extras, Item);
						Animation.samplers.push_back(std::move(Sampler));
					}
				}
				ParseString(&Animation.name, Json, "name", false);
				ParseCommon(Animation, Json);
				return true;
			}

			bool ParseSampler(const FJson& Json, tinygltf::Sampler& Sampler)
			{
				ParseString(&Sampler.name, Json, "name", false);
				// -1 stands for a filter that was not given. The defaults are set before the
				// reads, which change them only when an integer is found.
				Sampler.minFilter = -1;
				Sampler.magFilter = -1;
				Sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
				Sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
				ParseInt(&Sampler.minFilter, Json, "minFilter", false);
				ParseInt(&Sampler.magFilter, Json, "magFilter", false);
				ParseInt(&Sampler.wrapS, Json, "wrapS", false);
				ParseInt(&Sampler.wrapT, Json, "wrapT", false);
				ParseCommon(Sampler, Json);
				return true;
			}

			bool ParseSkin(const FJson& Json, tinygltf::Skin& Skin)
			{
				ParseString(&Skin.name, Json, "name", false, "Skin");
				// A skin needs a readable list of joints, which may be empty; without one the
				// document is refused.
				if (!ParseIntArray(&Skin.joints, Json, "joints", false, "Skin"))
				{
					return false;
				}
				Skin.skeleton = -1;
				Skin.inverseBindMatrices = -1;
				ParseInt(&Skin.skeleton, Json, "skeleton", false, "Skin");
				// Marked as required, but the result is ignored: a skin without these matrices is
				// accepted with -1, and the text shows only if the document is refused for
				// something else.
				ParseInt(&Skin.inverseBindMatrices, Json, "inverseBindMatrices", true, "Skin");
				ParseCommon(Skin, Json);
				return true;
			}

			bool ParseCamera(const FJson& Json, tinygltf::Camera& Camera)
			{
				if (!ParseString(&Camera.type, Json, "type", true, "Camera"))
				{
					return false;
				}
				const bool bOrthographic = Camera.type == "orthographic";
				if (!bOrthographic && Camera.type != "perspective")
				{
					Err += "Invalid camera type: \"" + Camera.type + "\". Must be \"perspective\" or \"orthographic\"\n";
					return false;
				}
				// The projection is looked up under the name of the type, so a camera of type
				// "perspective" that only has an "orthographic" member is refused.
				const FJson* Projection = FindMember(Json, bOrthographic ? "orthographic" : "perspective");
				if (!Projection)
				{
					Err += bOrthographic ? "Orthographic camera description not found.\n" : "Perspective camera description not found.\n";
					return false;
				}
				if (!Projection->is_object())
				{
					Err += bOrthographic ? "\"orthographic\" is not a JSON object.\n" : "\"perspective\" is not a JSON object.\n";
					return false;
				}
				if (bOrthographic)
				{
					tinygltf::OrthographicCamera& Ortho = Camera.orthographic;
					// All four numbers are required. They are read here first, so the camera's own
					// values are set only when none is missing.
					double Numbers[4] = {0.0, 0.0, 0.0, 0.0};
					if (!ParseNumber(&Numbers[0], *Projection, "xmag", true, "OrthographicCamera") || !ParseNumber(&Numbers[1], *Projection, "ymag", true, "OrthographicCamera")
						|| !ParseNumber(&Numbers[2], *Projection, "zfar", true, "OrthographicCamera") || !ParseNumber(&Numbers[3], *Projection, "znear", true, "OrthographicCamera"))
					{
						return false;
					}
					ParseCommon(Ortho, *Projection);
					Ortho.xmag = Numbers[0];
					Ortho.ymag = Numbers[1];
					Ortho.zfar = Numbers[2];
					Ortho.znear = Numbers[3];
				}
				else
				{
					tinygltf::PerspectiveCamera& Perspective = Camera.perspective;
					double Yfov = 0.0;
					double Znear = 0.0;
					double Aspect = 0.0;
					double Zfar = 0.0;
					if (!ParseNumber(&Yfov, *Projection, "yfov", true, "OrthographicCamera") || !ParseNumber(&Znear, *Projection, "znear", true, "PerspectiveCamera"))
					{
						return false;
					}
					// Aspect ratio and far plane are optional for a perspective camera and are
					// stored as 0 when they are not given, so 0 must be read as "not set".
					ParseNumber(&Aspect, *Projection, "aspectRatio", false);
					ParseNumber(&Zfar, *Projection, "zfar", false);
					Perspective.aspectRatio = Aspect;
					Perspective.zfar = Zfar;
					Perspective.yfov = Yfov;
					Perspective.znear = Znear;
					ParseCommon(Perspective, *Projection);
				}
				ParseString(&Camera.name, Json, "name", false);
				ParseCommon(Camera, Json);
				return true;
			}

			bool ParseLight(const FJson& Json, tinygltf::Light& Light)
			{
				// The type must be a string but is not compared with a list. Only "spot" brings
				// extra demands: its block must be there and be an object, though the two angles
				// inside may be missing.
				if (!ParseString(&Light.type, Json, "type", true))
				{
					return false;
				}
				if (Light.type == "spot")
				{
					const FJson* Spot = FindMember(Json, "spot");
					if (!Spot || !Spot->is_object())
					{
						Err += !Spot ? "Spot light description not found.\n" : "\"spot\" is not a JSON object.\n";
						return false;
					}
					ParseNumber(&Light.spot.innerConeAngle, *Spot, "innerConeAngle", false);
					ParseNumber(&Light.spot.outerConeAngle, *Spot, "outerConeAngle", false);
					ParseCommon(Light.spot, *Spot);
				}
				ParseString(&Light.name, Json, "name", false);
				// The list is left as it is when no color is given, and the number of items is not
				// checked here.
				ParseNumberArray(&Light.color, Json, "color", false);
				ParseNumber(&Light.range, Json, "range", false);
				ParseNumber(&Light.intensity, Json, "intensity", false);
				ParseCommon(Light, Json);
				return true;
			}
		};
	}

	// On failure OutError is filled, OutWarnings is left alone and OutModel may be partly filled,
	// so it should not be used. On success the warnings are appended to what OutWarnings already
	// holds, and text that gathered in Err along the way is dropped.
	bool BuildGltfModel(const nlohmann::json& Json, std::vector<std::vector<unsigned char>>& Buffers, tinygltf::Model& OutModel,
		std::vector<std::string>& OutWarnings, std::string& OutError)
	{
		FModelParser Parser;
		if (!Parser.Run(Json, Buffers, OutModel))
		{
			// Falls back to the warnings when the refusing step added no error text of its own.
			OutError = !Parser.Err.empty() ? Parser.Err : Parser.Warn;
			return false;
		}
		// Splits the text at its line breaks, so the two messages ParseImage adds for one uri
		// become two warnings. Empty lines are dropped.
		std::istringstream Warnings(Parser.Warn);
		for (std::string Line; std::getline(Warnings, Line);)
		{
			if (!Line.empty())
			{
				OutWarnings.push_back(Line);
			}
		}
		return true;
	}
}
