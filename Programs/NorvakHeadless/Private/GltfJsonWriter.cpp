/*
 * Writes a tinygltf model as glTF JSON straight into one string, without building a JSON tree
 * first. WriteGltfJson goes through the top-level members and hands each list to WriteAll, which
 * calls one Write function per item; all of them append to the same FJsonText, which looks after
 * commas, brackets and indentation. Nothing sorts the output, so the code itself calls Key in byte
 * order of the names, as a sorted tree would be dumped, and a new member must be added at its
 * place in that order. A Key or Item call must be followed by exactly one value. Invalid UTF-8
 * does not stop the writing but shows in the final result.
 */
#include "GltfJsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string_view>
#include <nlohmann/json.hpp>
#include "GltfDocument.h"

namespace NorvakHeadless
{
	namespace
	{
		using tinygltf::Value;

		// JSON text written as it goes, laid out as nlohmann's dump() lays out a tree. A container
		// opens at its first member; one left without members is written as {}, which is what
		// the schema asks for in place of the null tinygltf writes, or as null inside extras,
		// which are the application's and left as tinygltf wrote them.
		class FJsonText
		{
		public:
			explicit FJsonText(bool bInPretty, size_t Reserve)
				: bPretty(bInPretty)
			{
				Out.reserve(Reserve);
			}

			std::string Out;
			// False once a string was not UTF-8, which JSON cannot carry.
			bool bValid = true;

			// Only notes the container. The bracket waits for the first member, so that End can
			// still choose what an empty one becomes.
			void BeginObject() { Frames.push_back({false, false, bNextInExtras}); }
			void BeginArray() { Frames.push_back({true, false, bNextInExtras}); }

			void End()
			{
				// Popped before NewLine, so the closing bracket is indented like the line its
				// container began on.
				const FFrame Frame = Frames.back();
				Frames.pop_back();
				if (!Frame.bOpen)
				{
					// An empty array takes this path too, so outside extras it also becomes {}.
					// Lists that should vanish when empty must be tested before their Key, as
					// WriteAll does.
					Out += Frame.bInExtras ? "null" : "{}";
					return;
				}
				NewLine();
				Out += Frame.bArray ? ']' : '}';
			}

			void Key(std::string_view Name)
			{
				Next();
				String(Name);
				Out += bPretty ? ": " : ":";
				// Set after the name is written and read by the value that follows. Everything
				// below an "extras" key inherits it through the frames: in "extras": {"a": []} the
				// inner value becomes null, while elsewhere it would be {}.
				bNextInExtras = Frames.back().bInExtras || Name == "extras";
			}

			void Item()
			{
				Next();
				bNextInExtras = Frames.back().bInExtras;
			}

			void Int(long long Number) { AppendNumber(Number); }
			void UInt(unsigned long long Number) { AppendNumber(Number); }
			void Bool(bool bValue) { Out += bValue ? "true" : "false"; }
			void EmptyObject() { Out += "{}"; }

			void Double(double Number)
			{
				// nlohmann writes what JSON cannot hold as null, mended here like any other null.
				if (!std::isfinite(Number))
				{
					Out += bNextInExtras ? "null" : "{}";
					return;
				}
				// nlohmann's own conversion (Grisu2), whose digits are not always the shortest
				// std::to_chars would give.
				char Buffer[64];
				// The result is not NUL-terminated, hence the append by length. Whole numbers keep
				// a fraction, so 1 is written as 1.0, unlike the output of Int.
				const char* Last = nlohmann::detail::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
				Out.append(Buffer, size_t(Last - Buffer));
			}

			void String(std::string_view Text)
			{
				Out += '"';
				// Run is the start of the text not yet copied. Plain characters are only passed
				// over and copied in one go at the next escape or at the end. For a"b, the quote
				// at index 1 flushes a, Run becomes 2, the escape is added, and the last Flush
				// copies b.
				size_t Run = 0;
				auto Flush = [&](size_t Index)
				{
					Out.append(Text.data() + Run, Index - Run);
					Run = Index + 1;
				};
				for (size_t Index = 0; Index < Text.size(); ++Index)
				{
					const unsigned char C = static_cast<unsigned char>(Text[Index]);
					if (C >= 0x80)
					{
						const size_t Length = Utf8SequenceLength(Text, Index);
						bValid = bValid && Length > 0;
						// Moves to the last byte of the sequence, and the loop's own step goes
						// past it. A bad byte is stepped over singly and still copied; only bValid
						// records it.
						Index += Length > 0 ? Length - 1 : 0;
						continue;
					}
					if (C >= 0x20 && C != '"' && C != '\\')
					{
						continue;
					}
					// Copies up to the character and leaves it out, since the switch writes its
					// replacement.
					Flush(Index);
					switch (C)
					{
					case '"': Out += "\\\""; break;
					case '\\': Out += "\\\\"; break;
					case '\b': Out += "\\b"; break;
					case '\t': Out += "\\t"; break;
					case '\n': Out += "\\n"; break;
					case '\f': Out += "\\f"; break;
					case '\r': Out += "\\r"; break;
					default:
					{
						static const char Hex[] = "0123456789abcdef";
						const char Escape[] = {'\\', 'u', '0', '0', Hex[C >> 4], Hex[C & 15]};
						Out.append(Escape, sizeof(Escape));
					}
					}
				}
				Flush(Text.size());
				Out += '"';
			}

		private:
			// One open container. bOpen turns true once its bracket has been written, and
			// bInExtras is fixed when the container begins.
			struct FFrame
			{
				bool bArray;
				bool bOpen;
				bool bInExtras;
			};
			// Innermost container last. Key, Item and End read the last entry, so they need a
			// Begin call before them.
			std::vector<FFrame> Frames;
			const bool bPretty;
			// Whether the next value lies inside extras. Key and Item set it afresh for each
			// value, so what a nested container leaves behind does no harm.
			bool bNextInExtras = false;

			void NewLine()
			{
				if (bPretty)
				{
					Out += '\n';
					// Two spaces per container still open, so members of the root object are
					// indented by two.
					Out.append(Frames.size() * 2, ' ');
				}
			}

			void Next()
			{
				FFrame& Frame = Frames.back();
				if (Frame.bOpen)
				{
					Out += ',';
				}
				else
				{
					// The first member brings the opening bracket, later ones a comma.
					Out += Frame.bArray ? '[' : '{';
					Frame.bOpen = true;
				}
				NewLine();
			}

			template <typename T>
			void AppendNumber(T Number)
			{
				// The longest 64-bit values take 20 characters, such as -9223372036854775808, so
				// the conversion cannot run out of room.
				char Buffer[24];
				const std::to_chars_result Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), Number);
				Out.append(Buffer, size_t(Result.ptr - Buffer));
			}

			// The length of the well-formed UTF-8 sequence at Index, 0 if it is not one.
			static size_t Utf8SequenceLength(std::string_view Text, size_t Index)
			{
				const unsigned char Lead = static_cast<unsigned char>(Text[Index]);
				size_t Length = 0;
				// Low and High bound the second byte alone; later bytes may be anything from 0x80
				// to 0xBF.
				unsigned char Low = 0x80;
				unsigned char High = 0xBF;
				if (Lead >= 0xC2 && Lead <= 0xDF)
				{
					Length = 2;
				}
				else if (Lead >= 0xE0 && Lead <= 0xEF)
				{
					Length = 3;
					// After E0 a second byte below 0xA0 would encode a character that fits in two
					// bytes, and after ED one above 0x9F would be a surrogate. E2 82 AC passes
					// with length 3, E0 80 80 gives 0.
					Low = Lead == 0xE0 ? 0xA0 : 0x80;
					High = Lead == 0xED ? 0x9F : 0xBF;
				}
				else if (Lead >= 0xF0 && Lead <= 0xF4)
				{
					Length = 4;
					// The same for four bytes: F0 needs 0x90 or more to rule out overlong forms,
					// and F4 at most 0x8F to stay within U+10FFFF.
					Low = Lead == 0xF0 ? 0x90 : 0x80;
					High = Lead == 0xF4 ? 0x8F : 0xBF;
				}
				// Length is still 0 for a stray continuation byte and for leads such as C0 or F5.
				// The second test catches a sequence cut off by the end of the text.
				if (Length == 0 || Text.size() - Index < Length)
				{
					return 0;
				}
				for (size_t Offset = 1; Offset < Length; ++Offset)
				{
					const unsigned char C = static_cast<unsigned char>(Text[Index + Offset]);
					if (C < (Offset == 1 ? Low : 0x80) || C > (Offset == 1 ? High : 0xBF))
					{
						return 0;
					}
				}
				return Length;
			}
		};

		// tinygltf writes most strings and names through c_str(): they end at their first NUL.
		std::string_view CString(const std::string& Text)
		{
			// The view points into Text, so it must not outlive that string.
			return std::string_view(Text.c_str());
		}

		// The values tinygltf leaves out rather than write.
		bool IsUnwritten(const Value& Item)
		{
			switch (Item.Type())
			{
			case tinygltf::REAL_TYPE:
			case tinygltf::INT_TYPE:
			case tinygltf::BOOL_TYPE:
			case tinygltf::STRING_TYPE:
			case tinygltf::ARRAY_TYPE:
			case tinygltf::OBJECT_TYPE:
				return false;
			// Null and binary values end up here.
			default:
				return true;
			}
		}

		// An array or object of nothing tinygltf writes comes out as null.
		bool IsWrittenAsNull(const Value& Item)
		{
			if (Item.IsArray())
			{
				for (const Value& Element : Item.Get<Value::Array>())
				{
					// Looks one level down only. [null] and [] count as null, but [[null]] does
					// not, because its inner array is of a type that is written.
					if (!IsUnwritten(Element))
					{
						return false;
					}
				}
				return true;
			}
			if (Item.IsObject())
			{
				for (const auto& [Name, Member] : Item.Get<Value::Object>())
				{
					if (!IsUnwritten(Member))
					{
						return false;
					}
				}
				return true;
			}
			return false;
		}

		void WriteValue(FJsonText& Json, const Value& Item)
		{
			switch (Item.Type())
			{
			case tinygltf::REAL_TYPE: Json.Double(Item.Get<double>()); break;
			case tinygltf::INT_TYPE: Json.Int(Item.Get<int>()); break;
			case tinygltf::BOOL_TYPE: Json.Bool(Item.Get<bool>()); break;
			case tinygltf::STRING_TYPE: Json.String(Item.Get<std::string>()); break;
			case tinygltf::ARRAY_TYPE:
				Json.BeginArray();
				for (const Value& Element : Item.Get<Value::Array>())
				{
					if (!IsUnwritten(Element))
					{
						Json.Item();
						WriteValue(Json, Element);
					}
				}
				Json.End();
				break;
			case tinygltf::OBJECT_TYPE:
				Json.BeginObject();
				for (const auto& [Name, Member] : Item.Get<Value::Object>())
				{
					if (!IsUnwritten(Member))
					{
						Json.Key(Name);
						WriteValue(Json, Member);
					}
				}
				Json.End();
				break;
			default:
				// Writes nothing, which after a Key would leave a name without a value. Callers
				// therefore test IsUnwritten before they write the key.
				break;
			}
		}

		void WriteExtras(FJsonText& Json, const Value& Extras)
		{
			// A null is left out along with its key, whereas an empty object is written as
			// "extras": null.
			if (!IsUnwritten(Extras))
			{
				Json.Key("extras");
				WriteValue(Json, Extras);
			}
		}

		// Calls Visit(Key, Item) in key order for the members Keep accepts, keyed by the name up
		// to its first NUL as tinygltf writes it; of names that end up the same the last one wins.
		template <typename T, typename FKeep, typename FVisit>
		void ForEachNamed(const std::map<std::string, T>& Map, FKeep&& Keep, FVisit&& Visit)
		{
			// Names containing a NUL are rare, so the map is walked directly unless one turns up;
			// only then is a second map of shortened names built.
			bool bCut = false;
			for (const auto& [Name, Item] : Map)
			{
				bCut = bCut || Name.find('\0') != std::string::npos;
			}
			if (!bCut)
			{
				for (const auto& [Name, Item] : Map)
				{
					if (Keep(Name, Item))
					{
						Visit(std::string_view(Name), Item);
					}
				}
				return;
			}
			std::map<std::string_view, const T*> Cut;
			for (const auto& [Name, Item] : Map)
			{
				if (Keep(Name, Item))
				{
					// Map is in name order, so a later entry overwrites an earlier one: "a" and
					// then "a\0b" both become "a", and the item of "a\0b" stays. The new map also
					// puts the shortened names back in order. It holds views and pointers into
					// Map, which outlives it.
					Cut[CString(Name)] = &Item;
				}
			}
			for (const auto& [Name, Item] : Cut)
			{
				Visit(Name, *Item);
			}
		}

		void WriteIndexMap(FJsonText& Json, const std::map<std::string, int>& Map)
		{
			// An empty map needs no special case, as End writes it as {}.
			Json.BeginObject();
			ForEachNamed(Map, [](const std::string&, int) { return true; }, [&Json](std::string_view Name, int Index)
			{
				Json.Key(Name);
				Json.Int(Index);
			});
			Json.End();
		}

		// An extension tinygltf cannot write, or writes as null, is kept as an empty object.
		// WriteExtra, given, writes the extension named Extra in its place among these, in place
		// of one of that name.
		void WriteExtensions(FJsonText& Json, const tinygltf::ExtensionMap& Extensions, std::string_view Extra = {},
			const std::function<void()>& WriteExtra = nullptr)
		{
			// With nothing to write the key is left out altogether. WriteExtra alone is reason
			// enough to write it.
			if (Extensions.empty() && !WriteExtra)
			{
				return;
			}
			Json.Key("extensions");
			Json.BeginObject();
			bool bExtraPending = bool(WriteExtra);
			auto WriteExtraBefore = [&](std::string_view Name)
			{
				// Keeps the names in order. With Extra "KHR_lights_punctual", "EXT_a" goes by
				// first, and "KHR_materials_b" makes Extra come out before it. Equal names count
				// as well, so Extra is written and the check after this call then skips the map's
				// own entry.
				if (bExtraPending && Extra <= Name)
				{
					Json.Key(Extra);
					WriteExtra();
					bExtraPending = false;
				}
			};
			// An entry with an empty name and no writable value is dropped; any other null entry
			// is kept, because its name alone says that the extension is there.
			ForEachNamed(Extensions, [](const std::string& Name, const Value& Item) { return !Name.empty() || !IsUnwritten(Item); },
				[&](std::string_view Name, const Value& Item)
			{
				WriteExtraBefore(Name);
				if (WriteExtra && Name == Extra)
				{
					return;
				}
				Json.Key(Name);
				if (IsUnwritten(Item) || IsWrittenAsNull(Item))
				{
					Json.EmptyObject();
				}
				else
				{
					WriteValue(Json, Item);
				}
			});
			// Every name in the map sorts before Extra, or there were none, so it goes last.
			if (bExtraPending)
			{
				Json.Key(Extra);
				WriteExtra();
			}
			Json.End();
		}

		// An array of the items, left out when there are none.
		template <typename T, typename FWrite>
		void WriteAll(FJsonText& Json, std::string_view Name, const std::vector<T>& Items, FWrite&& Write)
		{
			if (Items.empty())
			{
				return;
			}
			Json.Key(Name);
			Json.BeginArray();
			for (const T& Item : Items)
			{
				Json.Item();
				// Write must add exactly one value, since Item has already placed the comma or
				// bracket for it.
				Write(Json, Item);
			}
			Json.End();
		}

		void WriteDoubles(FJsonText& Json, std::string_view Name, const std::vector<double>& Numbers)
		{
			WriteAll(Json, Name, Numbers, [](FJsonText& Text, double Number) { Text.Double(Number); });
		}

		void WriteInts(FJsonText& Json, std::string_view Name, const std::vector<int>& Numbers)
		{
			WriteAll(Json, Name, Numbers, [](FJsonText& Text, int Number) { Text.Int(Number); });
		}

		void WriteStrings(FJsonText& Json, std::string_view Name, const std::vector<std::string>& Strings)
		{
			WriteAll(Json, Name, Strings, [](FJsonText& Text, const std::string& String) { Text.String(CString(String)); });
		}

		void WriteName(FJsonText& Json, const std::string& Name)
		{
			// An empty name is the same as no name in tinygltf's structures, so the key is left
			// out.
			if (!Name.empty())
			{
				Json.Key("name");
				Json.String(CString(Name));
			}
		}

		bool IsAbout(double Number, double Default)
		{
			// A difference of 1e-13 still counts as the default, so a factor that close to it is
			// left out of the text.
			return std::fabs(Default - Number) < 1e-12;
		}

		bool AreAbout(const std::vector<double>& Numbers, const std::vector<double>& Defaults)
		{
			// Lists of different length are different, which makes an empty list unequal to the
			// defaults; WriteFactors and HasMembers rely on how that case is handled.
			if (Numbers.size() != Defaults.size())
			{
				return false;
			}
			for (size_t Index = 0; Index < Numbers.size(); ++Index)
			{
				if (!IsAbout(Numbers[Index], Defaults[Index]))
				{
					return false;
				}
			}
			return true;
		}

		// Integer bounds are written as int, out-of-range values as x86 converts them.
		int BoundToInt(double Number)
		{
			// Converting a double that does not fit an int is undefined in C++, so the range is
			// tested first. The limits allow for the cut towards zero: 2147483647.9 still gives
			// 2147483647, while 2147483648.0 gives the minimum. NaN fails both comparisons and
			// gives the minimum too.
			return Number > -2147483649.0 && Number < 2147483648.0 ? static_cast<int>(Number) : std::numeric_limits<int>::min();
		}

		void WriteIntBounds(FJsonText& Json, std::string_view Name, const std::vector<double>& Numbers)
		{
			WriteAll(Json, Name, Numbers, [](FJsonText& Text, double Number) { Text.Int(BoundToInt(Number)); });
		}

		const char* AccessorTypeName(int Type)
		{
			switch (Type)
			{
			case TINYGLTF_TYPE_SCALAR: return "SCALAR";
			case TINYGLTF_TYPE_VEC2: return "VEC2";
			case TINYGLTF_TYPE_VEC3: return "VEC3";
			case TINYGLTF_TYPE_VEC4: return "VEC4";
			case TINYGLTF_TYPE_MAT2: return "MAT2";
			case TINYGLTF_TYPE_MAT3: return "MAT3";
			case TINYGLTF_TYPE_MAT4: return "MAT4";
			default: return "";
			}
		}

		void WriteAccessor(FJsonText& Json, const tinygltf::Accessor& Accessor)
		{
			Json.BeginObject();
			// An accessor may have no buffer view, as with one that is filled from sparse values
			// alone; a negative index stands for that.
			if (Accessor.bufferView >= 0)
			{
				Json.Key("bufferView");
				Json.Int(Accessor.bufferView);
			}
			if (Accessor.byteOffset != 0)
			{
				Json.Key("byteOffset");
				Json.Int(static_cast<int>(Accessor.byteOffset));
			}
			Json.Key("componentType");
			Json.Int(Accessor.componentType);
			Json.Key("count");
			Json.UInt(Accessor.count);
			WriteExtras(Json, Accessor.extras);
			// Floating-point bounds go out as doubles and keep their fraction, 1.0 for 1; those of
			// integer components become plain integers.
			if (Accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || Accessor.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE)
			{
				WriteDoubles(Json, "max", Accessor.maxValues);
				WriteDoubles(Json, "min", Accessor.minValues);
			}
			else
			{
				WriteIntBounds(Json, "max", Accessor.maxValues);
				WriteIntBounds(Json, "min", Accessor.minValues);
			}
			WriteName(Json, Accessor.name);
			// False is the default in glTF, so only true is written.
			if (Accessor.normalized)
			{
				Json.Key("normalized");
				Json.Bool(true);
			}
			if (Accessor.sparse.isSparse)
			{
				Json.Key("sparse");
				Json.BeginObject();
				Json.Key("count");
				Json.Int(Accessor.sparse.count);
				Json.Key("indices");
				Json.BeginObject();
				Json.Key("bufferView");
				Json.Int(Accessor.sparse.indices.bufferView);
				Json.Key("byteOffset");
				Json.Int(Accessor.sparse.indices.byteOffset);
				Json.Key("componentType");
				Json.Int(Accessor.sparse.indices.componentType);
				Json.End();
				Json.Key("values");
				Json.BeginObject();
				Json.Key("bufferView");
				Json.Int(Accessor.sparse.values.bufferView);
				Json.Key("byteOffset");
				Json.Int(Accessor.sparse.values.byteOffset);
				// Closes values; the End after it closes sparse.
				Json.End();
				Json.End();
			}
			Json.Key("type");
			Json.String(AccessorTypeName(Accessor.type));
			Json.End();
		}

		void WriteAnimation(FJsonText& Json, const tinygltf::Animation& Animation)
		{
			Json.BeginObject();
			Json.Key("channels");
			Json.BeginArray();
			for (const tinygltf::AnimationChannel& Channel : Animation.channels)
			{
				Json.Item();
				Json.BeginObject();
				WriteExtensions(Json, Channel.extensions);
				WriteExtras(Json, Channel.extras);
				Json.Key("sampler");
				Json.Int(Channel.sampler);
				Json.Key("target");
				Json.BeginObject();
				// tinygltf keeps the target's extensions on the channel, apart from the channel's
				// own. They belong inside the target object.
				WriteExtensions(Json, Channel.target_extensions);
				Json.Key("node");
				Json.Int(Channel.target_node);
				Json.Key("path");
				Json.String(CString(Channel.target_path));
				Json.End();
				Json.End();
			}
			Json.End();
			WriteExtensions(Json, Animation.extensions);
			WriteExtras(Json, Animation.extras);
			WriteName(Json, Animation.name);
			Json.Key("samplers");
			Json.BeginArray();
			for (const tinygltf::AnimationSampler& Sampler : Animation.samplers)
			{
				// Samplers are written without skipping any, so the indices the channels hold stay
				// right.
				Json.Item();
				Json.BeginObject();
				WriteExtras(Json, Sampler.extras);
				Json.Key("input");
				Json.Int(Sampler.input);
				Json.Key("interpolation");
				Json.String(CString(Sampler.interpolation));
				Json.Key("output");
				Json.Int(Sampler.output);
				Json.End();
			}
			Json.End();
			Json.End();
		}

		void WriteAsset(FJsonText& Json, const tinygltf::Asset& Asset)
		{
			Json.BeginObject();
			if (!Asset.copyright.empty())
			{
				Json.Key("copyright");
				Json.String(CString(Asset.copyright));
			}
			WriteExtensions(Json, Asset.extensions);
			// tinygltf keeps the asset's extras only when they are an object with members.
			if (Asset.extras.IsObject() && !Asset.extras.Get<Value::Object>().empty())
			{
				WriteExtras(Json, Asset.extras);
			}
			if (!Asset.generator.empty())
			{
				Json.Key("generator");
				Json.String(CString(Asset.generator));
			}
			Json.Key("version");
			// glTF requires a version, so an empty one is written as 2.0.
			Json.String(Asset.version.empty() ? std::string_view("2.0") : CString(Asset.version));
			Json.End();
		}

		void WriteBufferView(FJsonText& Json, const tinygltf::BufferView& View, const std::vector<size_t>& BufferStarts)
		{
			Json.BeginObject();
			// Every buffer is part of the one blob.
			Json.Key("buffer");
			Json.Int(0);
			Json.Key("byteLength");
			Json.UInt(View.byteLength);
			const size_t Buffer = static_cast<size_t>(View.buffer);
			// Moves the view from its own buffer to the blob: byteOffset 16 in a buffer that
			// starts at 1024 becomes 1040. A negative buffer index turns into a huge size_t, fails
			// the range test and adds nothing.
			const size_t Offset = View.byteOffset + (Buffer < BufferStarts.size() ? BufferStarts[Buffer] : 0);
			if (Offset > 0)
			{
				Json.Key("byteOffset");
				Json.UInt(Offset);
			}
			// glTF allows no stride below 4, and tinygltf holds 0 for tightly packed data, so the
			// key is left out for these.
			if (View.byteStride >= 4)
			{
				Json.Key("byteStride");
				Json.UInt(View.byteStride);
			}
			WriteExtras(Json, View.extras);
			WriteName(Json, View.name);
			if (View.target == TINYGLTF_TARGET_ARRAY_BUFFER || View.target == TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER)
			{
				Json.Key("target");
				Json.Int(View.target);
			}
			Json.End();
		}

		void WriteBlobBuffer(FJsonText& Json, const FGltfJsonLayout& Layout)
		{
			Json.Key("buffers");
			Json.BeginArray();
			Json.Item();
			Json.BeginObject();
			Json.Key("byteLength");
			Json.UInt(Layout.BlobSize);
			// A buffer without a uri is how a .glb refers to its own BIN chunk.
			if (!Layout.BinUri.empty())
			{
				Json.Key("uri");
				Json.String(Layout.BinUri);
			}
			Json.End();
			Json.End();
		}

		void WriteCamera(FJsonText& Json, const tinygltf::Camera& Camera)
		{
			Json.BeginObject();
			WriteExtensions(Json, Camera.extensions);
			WriteExtras(Json, Camera.extras);
			WriteName(Json, Camera.name);
			if (Camera.type == "orthographic")
			{
				const tinygltf::OrthographicCamera& Orthographic = Camera.orthographic;
				Json.Key("orthographic");
				Json.BeginObject();
				WriteExtras(Json, Orthographic.extras);
				Json.Key("xmag");
				Json.Double(Orthographic.xmag);
				Json.Key("ymag");
				Json.Double(Orthographic.ymag);
				Json.Key("zfar");
				Json.Double(Orthographic.zfar);
				Json.Key("znear");
				Json.Double(Orthographic.znear);
				Json.End();
			}
			else if (Camera.type == "perspective")
			{
				const tinygltf::PerspectiveCamera& Perspective = Camera.perspective;
				Json.Key("perspective");
				Json.BeginObject();
				// The ratio is optional in glTF, and 0 here stands for none given.
				if (Perspective.aspectRatio > 0)
				{
					Json.Key("aspectRatio");
					Json.Double(Perspective.aspectRatio);
				}
				WriteExtras(Json, Perspective.extras);
				if (Perspective.yfov > 0)
				{
					Json.Key("yfov");
					Json.Double(Perspective.yfov);
				}
				// tinygltf writes an infinite far plane as zfar 0, which glTF does not allow.
				if (!(std::isfinite(Perspective.zfar) && Perspective.zfar <= 0.0))
				{
					Json.Key("zfar");
					Json.Double(Perspective.zfar);
				}
				Json.Key("znear");
				Json.Double(Perspective.znear);
				Json.End();
			}
			Json.Key("type");
			Json.String(CString(Camera.type));
			Json.End();
		}

		void WriteImage(FJsonText& Json, const tinygltf::Image& Image, const FGltfJsonLayout& Layout)
		{
			// A file keeps its name, a buffer view its place; bytes read from a data uri go back
			// into one.
			std::string Uri = Image.uri;
			if (Uri.empty() && Image.bufferView == -1)
			{
				// The bytes go out as they are under mimeType, so Image.image must hold the
				// encoded picture file and not decoded pixels.
				Uri = "data:" + (Image.mimeType.empty() ? std::string("application/octet-stream") : Image.mimeType) + ";base64," + EncodeBase64(Image.image);
			}
			Json.BeginObject();
			if (Uri.empty())
			{
				Json.Key("bufferView");
				Json.Int(Image.bufferView);
			}
			WriteExtensions(Json, Image.extensions);
			WriteExtras(Json, Image.extras);
			// The test is repeated rather than joined with the one above because extensions and
			// extras sort between bufferView and mimeType.
			if (Uri.empty())
			{
				Json.Key("mimeType");
				Json.String(CString(Image.mimeType));
			}
			WriteName(Json, Image.name);
			if (!Uri.empty())
			{
				const std::string Cut(CString(Uri));
				Json.Key("uri");
				// RebaseImageUri, when set, gets data uris as well as file names, so it has to
				// cope with both.
				Json.String(Layout.RebaseImageUri ? Layout.RebaseImageUri(Cut) : Cut);
			}
			Json.End();
		}

		// Leaves the object open, so that the caller can add the members that sort after "index"
		// and then call End.
		void WriteTextureInfoStart(FJsonText& Json, std::string_view Name, const tinygltf::ExtensionMap& Extensions,
			const Value& Extras, int Index)
		{
			Json.Key(Name);
			Json.BeginObject();
			WriteExtensions(Json, Extensions);
			WriteExtras(Json, Extras);
			Json.Key("index");
			Json.Int(Index);
		}

		void WriteTexCoord(FJsonText& Json, int TexCoord)
		{
			// Set 0 is the default in glTF.
			if (TexCoord != 0)
			{
				Json.Key("texCoord");
				Json.Int(TexCoord);
			}
		}

		void WriteTextureInfo(FJsonText& Json, std::string_view Name, const tinygltf::TextureInfo& Info)
		{
			// An index of -1 means there is no texture, and then the whole object is left out.
			if (Info.index > -1)
			{
				WriteTextureInfoStart(Json, Name, Info.extensions, Info.extras, Info.index);
				WriteTexCoord(Json, Info.texCoord);
				Json.End();
			}
		}

		// A normal texture's scale or an occlusion texture's strength, written unless it is 1.
		template <typename TInfo>
		void WriteScaledTextureInfo(FJsonText& Json, std::string_view Name, const TInfo& Info, std::string_view FactorName, double Factor)
		{
			if (Info.index > -1)
			{
				WriteTextureInfoStart(Json, Name, Info.extensions, Info.extras, Info.index);
				if (!IsAbout(Factor, 1.0))
				{
					Json.Key(FactorName);
					Json.Double(Factor);
				}
				WriteTexCoord(Json, Info.texCoord);
				Json.End();
			}
		}

		void WriteFactor(FJsonText& Json, std::string_view Name, double Factor, double Default)
		{
			if (!IsAbout(Factor, Default))
			{
				Json.Key(Name);
				Json.Double(Factor);
			}
		}

		void WriteFactors(FJsonText& Json, std::string_view Name, const std::vector<double>& Factors, const std::vector<double>& Defaults)
		{
			if (!AreAbout(Factors, Defaults))
			{
				// An empty list differs from the defaults and gets here, but WriteAll leaves it
				// out.
				WriteDoubles(Json, Name, Factors);
			}
		}

		// The values glTF assumes when a material does not give the factor; HasMembers and
		// WriteMaterial must compare against the same ones.
		const std::vector<double> DefaultBaseColor = {1.0, 1.0, 1.0, 1.0};
		const std::vector<double> DefaultEmissive = {0.0, 0.0, 0.0};

		// tinygltf leaves pbrMetallicRoughness out when it would have no member.
		bool HasMembers(const tinygltf::PbrMetallicRoughness& Pbr)
		{
			// Mirrors the conditions under which WriteMaterial writes each member of this object.
			// If the two drift apart, either an empty object appears or a member is lost. The test
			// for an empty baseColorFactor is needed because AreAbout alone would report a
			// difference although nothing gets written.
			return (!Pbr.baseColorFactor.empty() && !AreAbout(Pbr.baseColorFactor, DefaultBaseColor)) || !IsAbout(Pbr.metallicFactor, 1.0)
				|| !IsAbout(Pbr.roughnessFactor, 1.0) || Pbr.baseColorTexture.index > -1 || Pbr.metallicRoughnessTexture.index > -1
				|| !Pbr.extensions.empty() || !IsUnwritten(Pbr.extras);
		}

		void WriteMaterial(FJsonText& Json, const tinygltf::Material& Material)
		{
			Json.BeginObject();
			WriteFactor(Json, "alphaCutoff", Material.alphaCutoff, 0.5);
			// OPAQUE is the default, so a material left at the defaults comes out as {} unless it
			// has a name or the like.
			if (Material.alphaMode != "OPAQUE")
			{
				Json.Key("alphaMode");
				Json.String(CString(Material.alphaMode));
			}
			if (Material.doubleSided)
			{
				Json.Key("doubleSided");
				Json.Bool(true);
			}
			WriteFactors(Json, "emissiveFactor", Material.emissiveFactor, DefaultEmissive);
			WriteTextureInfo(Json, "emissiveTexture", Material.emissiveTexture);
			WriteExtensions(Json, Material.extensions);
			WriteExtras(Json, Material.extras);
			WriteName(Json, Material.name);
			WriteScaledTextureInfo(Json, "normalTexture", Material.normalTexture, "scale", Material.normalTexture.scale);
			WriteScaledTextureInfo(Json, "occlusionTexture", Material.occlusionTexture, "strength", Material.occlusionTexture.strength);
			const tinygltf::PbrMetallicRoughness& Pbr = Material.pbrMetallicRoughness;
			if (HasMembers(Pbr))
			{
				Json.Key("pbrMetallicRoughness");
				Json.BeginObject();
				WriteFactors(Json, "baseColorFactor", Pbr.baseColorFactor, DefaultBaseColor);
				WriteTextureInfo(Json, "baseColorTexture", Pbr.baseColorTexture);
				WriteExtensions(Json, Pbr.extensions);
				WriteExtras(Json, Pbr.extras);
				WriteFactor(Json, "metallicFactor", Pbr.metallicFactor, 1.0);
				WriteTextureInfo(Json, "metallicRoughnessTexture", Pbr.metallicRoughnessTexture);
				WriteFactor(Json, "roughnessFactor", Pbr.roughnessFactor, 1.0);
				Json.End();
			}
			Json.End();
		}

		void WriteIndex(FJsonText& Json, std::string_view Name, int Index, int Unset)
		{
			// With Unset at -1, index 0 is written and every negative index is left out.
			// WriteUnlessMinusOne differs in that it would write -2.
			if (Index > Unset)
			{
				Json.Key(Name);
				Json.Int(Index);
			}
		}

		void WriteMesh(FJsonText& Json, const tinygltf::Mesh& Mesh)
		{
			Json.BeginObject();
			WriteExtensions(Json, Mesh.extensions);
			WriteExtras(Json, Mesh.extras);
			WriteName(Json, Mesh.name);
			Json.Key("primitives");
			Json.BeginArray();
			for (const tinygltf::Primitive& Primitive : Mesh.primitives)
			{
				Json.Item();
				Json.BeginObject();
				Json.Key("attributes");
				WriteIndexMap(Json, Primitive.attributes);
				WriteExtensions(Json, Primitive.extensions);
				WriteExtras(Json, Primitive.extras);
				WriteIndex(Json, "indices", Primitive.indices, -1);
				WriteIndex(Json, "material", Primitive.material, -1);
				// Written even when it equals the glTF default, unlike the indices above it.
				Json.Key("mode");
				Json.Int(Primitive.mode);
				if (!Primitive.targets.empty())
				{
					Json.Key("targets");
					Json.BeginArray();
					for (const std::map<std::string, int>& Target : Primitive.targets)
					{
						Json.Item();
						// Each morph target is a map from attribute name to accessor index, the
						// same shape as attributes.
						WriteIndexMap(Json, Target);
					}
					Json.End();
				}
				Json.End();
			}
			Json.End();
			WriteDoubles(Json, "weights", Mesh.weights);
			Json.End();
		}

		// Left out only when exactly -1 (a node's mesh, skin and camera, a sampler's filters).
		void WriteUnlessMinusOne(FJsonText& Json, std::string_view Name, int Index)
		{
			if (Index != -1)
			{
				Json.Key(Name);
				Json.Int(Index);
			}
		}

		void WriteNode(FJsonText& Json, const tinygltf::Node& Node)
		{
			// A node with nothing set comes out as {} and still takes its place in the array, so
			// the indices in children and in the scenes keep pointing at the right nodes.
			Json.BeginObject();
			WriteUnlessMinusOne(Json, "camera", Node.camera);
			WriteInts(Json, "children", Node.children);
			WriteExtensions(Json, Node.extensions);
			WriteExtras(Json, Node.extras);
			// The transforms are empty vectors when not given, and WriteAll then leaves out their
			// keys.
			WriteDoubles(Json, "matrix", Node.matrix);
			WriteUnlessMinusOne(Json, "mesh", Node.mesh);
			WriteName(Json, Node.name);
			WriteDoubles(Json, "rotation", Node.rotation);
			WriteDoubles(Json, "scale", Node.scale);
			WriteUnlessMinusOne(Json, "skin", Node.skin);
			WriteDoubles(Json, "translation", Node.translation);
			WriteDoubles(Json, "weights", Node.weights);
			Json.End();
		}

		void WriteSampler(FJsonText& Json, const tinygltf::Sampler& Sampler)
		{
			Json.BeginObject();
			WriteExtras(Json, Sampler.extras);
			WriteUnlessMinusOne(Json, "magFilter", Sampler.magFilter);
			WriteUnlessMinusOne(Json, "minFilter", Sampler.minFilter);
			// The wrap modes are written even at their defaults; the filters are left out when
			// unset.
			Json.Key("wrapS");
			Json.Int(Sampler.wrapS);
			Json.Key("wrapT");
			Json.Int(Sampler.wrapT);
			Json.End();
		}

		void WriteScene(FJsonText& Json, const tinygltf::Scene& Scene)
		{
			Json.BeginObject();
			WriteExtensions(Json, Scene.extensions);
			WriteExtras(Json, Scene.extras);
			WriteName(Json, Scene.name);
			// A scene without nodes has no "nodes" key.
			WriteInts(Json, "nodes", Scene.nodes);
			Json.End();
		}

		// tinygltf writes neither a skin's extensions nor its extras.
		void WriteSkin(FJsonText& Json, const tinygltf::Skin& Skin)
		{
			Json.BeginObject();
			WriteIndex(Json, "inverseBindMatrices", Skin.inverseBindMatrices, -1);
			WriteInts(Json, "joints", Skin.joints);
			WriteName(Json, Skin.name);
			WriteIndex(Json, "skeleton", Skin.skeleton, -1);
			Json.End();
		}

		void WriteTexture(FJsonText& Json, const tinygltf::Texture& Texture)
		{
			Json.BeginObject();
			WriteExtensions(Json, Texture.extensions);
			WriteExtras(Json, Texture.extras);
			WriteName(Json, Texture.name);
			WriteIndex(Json, "sampler", Texture.sampler, -1);
			WriteIndex(Json, "source", Texture.source, -1);
			Json.End();
		}

		void WriteLight(FJsonText& Json, const tinygltf::Light& Light)
		{
			Json.BeginObject();
			WriteDoubles(Json, "color", Light.color);
			WriteExtensions(Json, Light.extensions);
			WriteExtras(Json, Light.extras);
			Json.Key("intensity");
			Json.Double(Light.intensity);
			WriteName(Json, Light.name);
			// In glTF a light without a range reaches infinitely far, so 0 is expressed by leaving
			// the key out.
			if (Light.range > 0.0)
			{
				Json.Key("range");
				Json.Double(Light.range);
			}
			// The cone angles have a meaning only for this type, so other lights go without the
			// object.
			if (Light.type == "spot")
			{
				Json.Key("spot");
				Json.BeginObject();
				WriteExtensions(Json, Light.spot.extensions);
				WriteExtras(Json, Light.spot.extras);
				Json.Key("innerConeAngle");
				Json.Double(Light.spot.innerConeAngle);
				Json.Key("outerConeAngle");
				Json.Double(Light.spot.outerConeAngle);
				Json.End();
			}
			Json.Key("type");
			Json.String(CString(Light.type));
			Json.End();
		}
	}

	bool WriteGltfJson(const tinygltf::Model& Model, const FGltfJsonLayout& Layout, std::string& OutText)
	{
		// The second argument is a guess at the text's size to save regrowing: 10 nodes, 5 meshes,
		// 20 accessors and 20 views reserve 4096 + 256 * 55 = 18176 bytes. The string still grows
		// if that is too little.
		FJsonText Json(Layout.bPretty, 4096 + 256 * (Model.nodes.size() + Model.meshes.size() + Model.accessors.size() + Model.bufferViews.size()));
		Json.BeginObject();
		WriteAll(Json, "accessors", Model.accessors, WriteAccessor);
		if (!Model.animations.empty())
		{
			// tinygltf drops an animation without channels.
			Json.Key("animations");
			Json.BeginArray();
			for (const tinygltf::Animation& Animation : Model.animations)
			{
				if (!Animation.channels.empty())
				{
					Json.Item();
					WriteAnimation(Json, Animation);
				}
			}
			Json.End();
		}
		Json.Key("asset");
		WriteAsset(Json, Model.asset);
		WriteAll(Json, "bufferViews", Model.bufferViews, [&Layout](FJsonText& Text, const tinygltf::BufferView& View)
		{
			WriteBufferView(Text, View, Layout.BufferStarts);
		});
		// glTF requires a byteLength of at least 1, so an empty blob gets no buffer at all.
		if (!Model.buffers.empty() && Layout.BlobSize > 0)
		{
			WriteBlobBuffer(Json, Layout);
		}
		WriteAll(Json, "cameras", Model.cameras, WriteCamera);
		// tinygltf writes the lights as KHR_lights_punctual, in place of one the model has.
		std::function<void()> WriteLights;
		// A copy, since the model is const and the lights may add a name to the list.
		std::vector<std::string> ExtensionsUsed = Model.extensionsUsed;
		// Without lights WriteLights stays empty, and an extension of that name in the model is
		// written like any other.
		if (!Model.lights.empty())
		{
			WriteLights = [&Json, &Model]()
			{
				Json.BeginObject();
				WriteAll(Json, "lights", Model.lights, WriteLight);
				Json.End();
			};
			// Looks first, because glTF does not allow a name twice in this list.
			if (std::find(ExtensionsUsed.begin(), ExtensionsUsed.end(), "KHR_lights_punctual") == ExtensionsUsed.end())
			{
				ExtensionsUsed.push_back("KHR_lights_punctual");
			}
		}
		// WriteLights runs inside this call, once the key has been written, and so must supply
		// just the value.
		WriteExtensions(Json, Model.extensions, "KHR_lights_punctual", WriteLights);
		WriteStrings(Json, "extensionsRequired", Model.extensionsRequired);
		WriteStrings(Json, "extensionsUsed", ExtensionsUsed);
		WriteExtras(Json, Model.extras);
		WriteAll(Json, "images", Model.images, [&Layout](FJsonText& Text, const tinygltf::Image& Image)
		{
			WriteImage(Text, Image, Layout);
		});
		WriteAll(Json, "materials", Model.materials, WriteMaterial);
		WriteAll(Json, "meshes", Model.meshes, WriteMesh);
		WriteAll(Json, "nodes", Model.nodes, WriteNode);
		WriteAll(Json, "samplers", Model.samplers, WriteSampler);
		// Index 0 is written; -1 means the model names no default scene.
		WriteIndex(Json, "scene", Model.defaultScene, -1);
		WriteAll(Json, "scenes", Model.scenes, WriteScene);
		WriteAll(Json, "skins", Model.skins, WriteSkin);
		WriteAll(Json, "textures", Model.textures, WriteTexture);
		Json.End();
		OutText = std::move(Json.Out);
		// False if any string or name written was not valid UTF-8. OutText is filled either way,
		// so the caller has to look at the result before using it.
		return Json.bValid;
	}
}
