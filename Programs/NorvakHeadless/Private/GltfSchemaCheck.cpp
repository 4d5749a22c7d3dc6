/*
 * Checks a parsed glTF document against the structural rules that later reading depends on, and
 * reports the first broken one as a JSON pointer with a reason. CheckGltfSchema runs one FChecker
 * over the root: first the asset version and required extensions, then the shape of the top-level
 * collections, then each collection's own rules. The order matters, because later checks index
 * into the document without testing again what earlier ones proved. Each check returns true or
 * records the error through Fail and returns false, so chains of && and || stop at the first
 * problem. The document itself is only read.
 */
#include "GltfSchemaCheck.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include "CheckedMath.h"

namespace NorvakHeadless
{
	namespace
	{
		using FJson = nlohmann::json;

		// A quaternion whose length is further than this from 1 is not a rotation.
		constexpr double UnitQuaternionTolerance = 1e-3;

		// A whole number written as a float counts too, so 3.0 passes and 3.5 does not. The 9.0e15
		// limit stays below 2^53, where doubles still represent each integer exactly and the cast
		// in AsInt64 is well defined.
		bool IsInteger(const FJson& Value)
		{
			if (Value.is_number_integer())
			{
				return true;
			}
			return Value.is_number_float() && std::isfinite(Value.get<double>()) && std::floor(Value.get<double>()) == Value.get<double>()
				&& std::fabs(Value.get<double>()) < 9.0e15;
		}

		// Call only on a value that passed IsInteger. Unsigned values above INT64_MAX are clamped
		// rather than wrapped to a negative number, so a huge index still fails an upper bound.
		int64_t AsInt64(const FJson& Value)
		{
			if (Value.is_number_unsigned())
			{
				const uint64_t Unsigned = Value.get<uint64_t>();
				return Unsigned > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(Unsigned);
			}
			return Value.is_number_integer() ? Value.get<int64_t>() : int64_t(Value.get<double>());
		}

		// Returns 0 for an unknown type, which Numbers would take as "any length". Accessor
		// therefore restricts the type to these names before asking.
		int32_t ComponentsOf(const std::string& Type)
		{
			if (Type == "SCALAR") return 1;
			if (Type == "VEC2") return 2;
			if (Type == "VEC3") return 3;
			if (Type == "VEC4" || Type == "MAT2") return 4;
			if (Type == "MAT3") return 9;
			if (Type == "MAT4") return 16;
			return 0;
		}

		// Returns 0 for a number that is not a component type; Accessor uses just that
		// distinction.
		int32_t ComponentSizeOf(int64_t ComponentType)
		{
			switch (ComponentType)
			{
			case 5120: case 5121: return 1;
			case 5122: case 5123: return 2;
			case 5125: case 5126: return 4;
			default: return 0;
			}
		}

		// Walks the document; the first rule broken is kept and everything after it is skipped.
		class FChecker
		{
		public:
			// Keeps a reference to the document, which must outlive the checker.
			explicit FChecker(const FJson& InRoot) : Root(InRoot) {}

			FGltfSchemaError Error;

			// Always returns false, so a check can be written as "condition || Fail(...)" and
			// record its error in the same expression.
			bool Fail(const std::string& Pointer, const std::string& Reason)
			{
				Error = {Pointer, Reason};
				return false;
			}

			// A missing collection, or one that is not an array, counts as empty, so any reference
			// into it fails.
			size_t CountOf(const char* Collection) const
			{
				const auto Found = Root.find(Collection);
				return Found != Root.end() && Found->is_array() ? Found->size() : 0;
			}

			bool Object(const FJson& Value, const std::string& Pointer)
			{
				return Value.is_object() || Fail(Pointer, "must be an object");
			}

			// An integer property in [Min, Max]; Out is left alone when it is absent.
			bool Integer(const FJson& Owner, const std::string& Pointer, const char* Key, bool bRequired, int64_t Min, int64_t Max, int64_t* Out = nullptr)
			{
				const auto Found = Owner.find(Key);
				const std::string Where = AppendPointer(Pointer, Key);
				if (Found == Owner.end())
				{
					return !bRequired || Fail(Where, "is required");
				}
				if (!IsInteger(*Found))
				{
					return Fail(Where, "must be an integer");
				}
				// AsInt64 would clamp such a value to INT64_MAX, and it would then pass wherever
				// Max is INT64_MAX. It has to be refused before the conversion.
				if (Found->is_number_unsigned() && Found->get<uint64_t>() > uint64_t(INT64_MAX))
				{
					return Fail(Where, std::to_string(Found->get<uint64_t>()) + " is too large");
				}
				const int64_t Value = AsInt64(*Found);
				if (Value < Min || Value > Max)
				{
					return Fail(Where, std::to_string(Value) + " is out of range (" + std::to_string(Min) + " to " + std::to_string(Max) + ")");
				}
				if (Out)
				{
					*Out = Value;
				}
				return true;
			}

			// Checks a value that is itself an index, such as an array item or a map entry. With
			// three buffers, 2 passes and 3 fails. The negative test comes first because the cast
			// to unsigned would turn -1 into a huge number and the message would no longer be
			// reached for the right reason.
			bool Reference(const FJson& Value, const std::string& Pointer, const char* Collection)
			{
				if (!IsInteger(Value))
				{
					return Fail(Pointer, "must be an index into " + std::string(Collection));
				}
				const int64_t Index = AsInt64(Value);
				if (Index < 0 || uint64_t(Index) >= CountOf(Collection))
				{
					return Fail(Pointer, "names " + std::string(Collection) + " " + std::to_string(Index) + ", which does not exist");
				}
				return true;
			}

			// Looks the index up as a property of Owner and hands it to the overload above. An
			// absent property passes unless it is required.
			bool Reference(const FJson& Owner, const std::string& Pointer, const char* Key, const char* Collection, bool bRequired)
			{
				const auto Found = Owner.find(Key);
				if (Found == Owner.end())
				{
					return !bRequired || Fail(AppendPointer(Pointer, Key), "is required");
				}
				return Reference(*Found, AppendPointer(Pointer, Key), Collection);
			}

			bool String(const FJson& Owner, const std::string& Pointer, const char* Key, bool bRequired, std::initializer_list<const char*> Allowed = {})
			{
				const auto Found = Owner.find(Key);
				const std::string Where = AppendPointer(Pointer, Key);
				if (Found == Owner.end())
				{
					return !bRequired || Fail(Where, "is required");
				}
				if (!Found->is_string())
				{
					return Fail(Where, "must be a string");
				}
				// Without a list of allowed values, any string will do, including an empty one.
				if (Allowed.size() == 0)
				{
					return true;
				}
				// The match is exact and case-sensitive: "linear" is not accepted for "LINEAR".
				for (const char* Name : Allowed)
				{
					if (Found->get_ref<const std::string&>() == Name)
					{
						return true;
					}
				}
				return Fail(Where, "\"" + Found->get<std::string>() + "\" is not an allowed value");
			}

			bool Boolean(const FJson& Owner, const std::string& Pointer, const char* Key)
			{
				const auto Found = Owner.find(Key);
				return Found == Owner.end() || Found->is_boolean() || Fail(AppendPointer(Pointer, Key), "must be true or false");
			}

			// An array of finite numbers, of exactly Length items unless Length is 0.
			bool Numbers(const FJson& Owner, const std::string& Pointer, const char* Key, size_t Length, std::vector<double>* Out = nullptr)
			{
				const auto Found = Owner.find(Key);
				const std::string Where = AppendPointer(Pointer, Key);
				if (Found == Owner.end())
				{
					return true;
				}
				if (!Found->is_array())
				{
					return Fail(Where, "must be an array of numbers");
				}
				if (Length != 0 && Found->size() != Length)
				{
					return Fail(Where, "must have " + std::to_string(Length) + " numbers, not " + std::to_string(Found->size()));
				}
				for (size_t Index = 0; Index < Found->size(); ++Index)
				{
					const FJson& Item = (*Found)[Index];
					if (!Item.is_number() || !std::isfinite(Item.get<double>()))
					{
						return Fail(AppendPointer(Where, std::to_string(Index)), "must be a finite number");
					}
					// Values are appended as they are checked, so after a failure Out may hold the
					// items before the bad one. When the property is absent Out stays as it was,
					// which Node uses to tell whether there is a rotation.
					if (Out)
					{
						Out->push_back(Item.get<double>());
					}
				}
				return true;
			}

			// An optional array property; each item checked by Item(value, pointer).
			template<typename ItemType>
			bool Array(const FJson& Owner, const std::string& Pointer, const char* Key, bool bRequired, size_t MinItems, const ItemType& Item)
			{
				const auto Found = Owner.find(Key);
				const std::string Where = AppendPointer(Pointer, Key);
				if (Found == Owner.end())
				{
					return !bRequired || Fail(Where, "is required");
				}
				if (!Found->is_array())
				{
					return Fail(Where, "must be an array");
				}
				if (Found->size() < MinItems)
				{
					return Fail(Where, "must have at least " + std::to_string(MinItems) + " item(s)");
				}
				for (size_t Index = 0; Index < Found->size(); ++Index)
				{
					// Item must have called Fail itself before it returns false, since no error is
					// added here.
					if (!Item((*Found)[Index], AppendPointer(Where, std::to_string(Index))))
					{
						return false;
					}
				}
				return true;
			}

			// name, extensions (an object of objects) and extras, which every glTF object may have.
			bool Common(const FJson& Owner, const std::string& Pointer)
			{
				if (!Object(Owner, Pointer) || !String(Owner, Pointer, "name", false))
				{
					return false;
				}
				// Establishing that extensions is an object of objects lets the other checks look
				// up properties inside an extension without testing its type again.
				const auto Extensions = Owner.find("extensions");
				if (Extensions == Owner.end())
				{
					return true;
				}
				const std::string Where = AppendPointer(Pointer, "extensions");
				if (!Object(*Extensions, Where))
				{
					return false;
				}
				for (const auto& [Name, Value] : Extensions->items())
				{
					if (!Object(Value, AppendPointer(Where, Name)))
					{
						return false;
					}
				}
				return true;
			}

			// Returns a pointer into the document, or null when the extension is absent. It
			// expects Common to have accepted Owner first.
			const FJson* Extension(const FJson& Owner, const char* Name) const
			{
				const auto Extensions = Owner.find("extensions");
				if (Extensions == Owner.end())
				{
					return nullptr;
				}
				const auto Found = Extensions->find(Name);
				return Found == Extensions->end() ? nullptr : &*Found;
			}

			std::string ExtensionPointer(const std::string& Pointer, const char* Name) const
			{
				return AppendPointer(AppendPointer(Pointer, "extensions"), Name);
			}

			// The stages are ordered so that each can rely on the ones before it; moving one
			// forward can make it read a property of the wrong type or one that is missing.
			bool Run()
			{
				if (!Object(Root, ""))
				{
					return false;
				}
				const auto Asset = Root.find("asset");
				if (Asset == Root.end())
				{
					return Fail("/asset", "is required");
				}
				if (!Common(*Asset, "/asset") || !String(*Asset, "/asset", "version", true))
				{
					return false;
				}
				// The const operator[] needs the key to exist and get_ref needs a string. The
				// required String check just above guarantees both.
				const std::string& Version = (*Asset)["version"].get_ref<const std::string&>();
				// A prefix test at position 0: "2.0" and "2.1" pass, while "1.0", "20.0" and a
				// bare "2" fail.
				if (Version.rfind("2.", 0) != 0)
				{
					return Fail("/asset/version", "\"" + Version + "\" is not 2.x");
				}
				// Both lists are checked for being arrays of strings before the next step calls
				// get<std::string>() on the items, which throws for other types.
				for (const char* Key : {"extensionsUsed", "extensionsRequired"})
				{
					if (!Array(Root, "", Key, false, 0, [this](const FJson& Name, const std::string& Where) { return Name.is_string() || Fail(Where, "must be a string"); }))
					{
						return false;
					}
				}
				// Only the required list can reject a document here. An unknown name in
				// extensionsUsed alone is accepted.
				if (!Array(Root, "", "extensionsRequired", false, 0, [this](const FJson& Name, const std::string& Where)
					{
						return IsSupportedRequiredExtension(Name.get<std::string>())
							|| Fail(Where, "the level requires \"" + Name.get<std::string>() + "\", which this program does not understand");
					}))
				{
					return false;
				}
				static const char* const Collections[] = {"accessors", "animations", "buffers", "bufferViews", "cameras", "images", "materials",
					"meshes", "nodes", "samplers", "scenes", "skins", "textures"};
				// All collections are proved to be arrays of objects before any cross-reference is
				// followed. Each then iterates without a type test, and functions such as
				// BufferLength can index straight into another collection. The top-level samplers
				// get no check beyond this one.
				for (const char* Collection : Collections)
				{
					if (!Array(Root, "", Collection, false, 0, [this](const FJson& Item, const std::string& Where) { return Common(Item, Where); }))
					{
						return false;
					}
				}
				if (!Common(Root, "") || !Reference(Root, "", "scene", "scenes", false))
				{
					return false;
				}
				// Buffers must come before bufferViews, because InsideBuffer reads the byteLength
				// of the buffer a view names. The && chain stops at the first collection that
				// fails, which keeps the first error.
				return Each("buffers", &FChecker::Buffer) && Each("bufferViews", &FChecker::BufferView) && Each("accessors", &FChecker::Accessor)
					&& Each("meshes", &FChecker::Mesh) && Each("nodes", &FChecker::Node) && Each("scenes", &FChecker::Scene)
					&& Each("skins", &FChecker::Skin) && Each("animations", &FChecker::Animation) && Each("images", &FChecker::Image)
					&& Each("textures", &FChecker::Texture) && Each("materials", &FChecker::Material) && Each("cameras", &FChecker::Camera);
			}

		private:
			const FJson& Root;

			// Calls one member check for each item of a collection and passes the item's index
			// along, which Node needs to recognise itself among its children. The collection names
			// contain no characters that need escaping, so the pointer is joined directly.
			bool Each(const char* Collection, bool (FChecker::*Check)(const FJson&, const std::string&, size_t))
			{
				const auto Found = Root.find(Collection);
				if (Found == Root.end())
				{
					return true;
				}
				for (size_t Index = 0; Index < Found->size(); ++Index)
				{
					if (!(this->*Check)((*Found)[Index], "/" + std::string(Collection) + "/" + std::to_string(Index), Index))
					{
						return false;
					}
				}
				return true;
			}

			bool Buffer(const FJson& Buffer, const std::string& Pointer, size_t)
			{
				if (!Integer(Buffer, Pointer, "byteLength", true, 1, INT64_MAX) || !String(Buffer, Pointer, "uri", false))
				{
					return false;
				}
				// The extension on a buffer has just a flag to check; the compressed ranges are
				// described on the bufferViews.
				if (const FJson* Meshopt = Extension(Buffer, "EXT_meshopt_compression"))
				{
					return Boolean(*Meshopt, ExtensionPointer(Pointer, "EXT_meshopt_compression"), "fallback");
				}
				return true;
			}

			// Follows View's buffer index with no checks of its own, so Reference must have
			// accepted "buffer" first. View may also be the meshopt extension object, which uses
			// the same key.
			int64_t BufferLength(const FJson& View) const
			{
				return AsInt64(Root["buffers"][size_t(AsInt64(View["buffer"]))]["byteLength"]);
			}

			// Offset and Length must already be known to be non-negative, as the casts would turn
			// a negative value into a huge one. For a buffer of 100 bytes, offset 60 with length
			// 40 fits and offset 80 with length 40 does not.
			bool InsideBuffer(const FJson& View, const std::string& Pointer, int64_t Offset, int64_t Length)
			{
				const int64_t Size = BufferLength(View);
				if (!IsRangeInside(size_t(Offset), size_t(Length), size_t(Size)))
				{
					return Fail(Pointer, "byteOffset " + std::to_string(Offset) + " + byteLength " + std::to_string(Length) + " is past the end of buffer "
						+ std::to_string(AsInt64(View["buffer"])) + " (" + std::to_string(Size) + " bytes)");
				}
				return true;
			}

			bool BufferView(const FJson& View, const std::string& Pointer, size_t)
			{
				int64_t Offset = 0;
				int64_t Length = 0;
				// The order inside this condition matters: the Reference makes the buffer lookup
				// valid, and the Integer calls fill Offset and Length before InsideBuffer reads
				// them. An absent byteOffset leaves Offset at 0.
				if (!Reference(View, Pointer, "buffer", "buffers", true) || !Integer(View, Pointer, "byteOffset", false, 0, INT64_MAX, &Offset)
					|| !Integer(View, Pointer, "byteLength", true, 1, INT64_MAX, &Length) || !Integer(View, Pointer, "byteStride", false, 4, 252)
					|| !Integer(View, Pointer, "target", false, 34962, 34963) || !InsideBuffer(View, Pointer, Offset, Length))
				{
					return false;
				}
				// The range check alone would let a stride such as 6 through.
				if (View.contains("byteStride") && AsInt64(View["byteStride"]) % 4 != 0)
				{
					return Fail(AppendPointer(Pointer, "byteStride"), "must be a multiple of 4");
				}
				const FJson* Meshopt = Extension(View, "EXT_meshopt_compression");
				if (!Meshopt)
				{
					return true;
				}
				// A compressed view describes two ranges. Its own byteLength is the room for the
				// decoded data, while the extension's buffer, byteOffset and byteLength locate the
				// compressed source, which may be in another buffer.
				const std::string Where = ExtensionPointer(Pointer, "EXT_meshopt_compression");
				int64_t SourceOffset = 0;
				int64_t SourceLength = 0;
				int64_t Stride = 0;
				int64_t Count = 0;
				if (!Reference(*Meshopt, Where, "buffer", "buffers", true) || !Integer(*Meshopt, Where, "byteOffset", false, 0, INT64_MAX, &SourceOffset)
					|| !Integer(*Meshopt, Where, "byteLength", true, 1, INT64_MAX, &SourceLength) || !Integer(*Meshopt, Where, "byteStride", true, 1, 256, &Stride)
					|| !Integer(*Meshopt, Where, "count", true, 1, INT64_MAX, &Count)
					|| !String(*Meshopt, Where, "mode", true, {"ATTRIBUTES", "TRIANGLES", "INDICES"})
					|| !String(*Meshopt, Where, "filter", false, {"NONE", "OCTAHEDRAL", "QUATERNION", "EXPONENTIAL"})
					|| !InsideBuffer(*Meshopt, Where, SourceOffset, SourceLength))
				{
					return false;
				}
				// The decoded size must fit the view: 100 items with a stride of 16 need a
				// byteLength of at least 1600. The checked multiplication makes a product that
				// overflows a failure instead of a small number that seems to fit.
				size_t Decoded = 0;
				if (!CheckedMultiply(size_t(Count), size_t(Stride), Decoded) || Decoded > size_t(Length))
				{
					return Fail(Where, "count " + std::to_string(Count) + " x byteStride " + std::to_string(Stride) + " does not fit the bufferView's "
						+ std::to_string(Length) + " bytes");
				}
				return true;
			}

			bool Accessor(const FJson& Accessor, const std::string& Pointer, size_t)
			{
				int64_t ComponentType = 0;
				if (!Reference(Accessor, Pointer, "bufferView", "bufferViews", false) || !Integer(Accessor, Pointer, "byteOffset", false, 0, INT64_MAX)
					|| !Integer(Accessor, Pointer, "componentType", true, 5120, 5126, &ComponentType) || !Boolean(Accessor, Pointer, "normalized")
					|| !Integer(Accessor, Pointer, "count", true, 1, INT64_MAX)
					|| !String(Accessor, Pointer, "type", true, {"SCALAR", "VEC2", "VEC3", "VEC4", "MAT2", "MAT3", "MAT4"}))
				{
					return false;
				}
				// The range 5120 to 5126 also contains 5124, which is not a component type and has
				// size 0 in ComponentSizeOf.
				if (ComponentSizeOf(ComponentType) == 0)
				{
					return Fail(AppendPointer(Pointer, "componentType"), std::to_string(ComponentType) + " is not a component type");
				}
				if (Accessor.contains("byteOffset") && !Accessor.contains("bufferView"))
				{
					return Fail(AppendPointer(Pointer, "byteOffset"), "needs a bufferView");
				}
				// The bounds have one number per component, so a VEC3 accessor needs exactly three
				// in min and in max if they are present.
				const size_t Components = size_t(ComponentsOf(Accessor["type"].get<std::string>()));
				if (!Numbers(Accessor, Pointer, "min", Components) || !Numbers(Accessor, Pointer, "max", Components))
				{
					return false;
				}
				const auto Sparse = Accessor.find("sparse");
				if (Sparse == Accessor.end())
				{
					return true;
				}
				const std::string Where = AppendPointer(Pointer, "sparse");
				// Sparse data replaces elements of this accessor, so it cannot have more entries
				// than the accessor's count, which was validated above.
				if (!Common(*Sparse, Where) || !Integer(*Sparse, Where, "count", true, 1, AsInt64(Accessor["count"])))
				{
					return false;
				}
				// Both parts need their own bufferView, although the accessor itself may do
				// without one.
				for (const char* Part : {"indices", "values"})
				{
					const std::string PartWhere = AppendPointer(Where, Part);
					const auto Found = Sparse->find(Part);
					if (Found == Sparse->end())
					{
						return Fail(PartWhere, "is required");
					}
					if (!Common(*Found, PartWhere) || !Reference(*Found, PartWhere, "bufferView", "bufferViews", true)
						|| !Integer(*Found, PartWhere, "byteOffset", false, 0, INT64_MAX))
					{
						return false;
					}
				}
				int64_t IndexType = 0;
				if (!Integer((*Sparse)["indices"], AppendPointer(Where, "indices"), "componentType", true, 5121, 5125, &IndexType))
				{
					return false;
				}
				// The range check has narrowed the type to 5121 to 5125, which still includes 5122
				// and 5124. Only the unsigned types can serve as indices.
				return IndexType == 5121 || IndexType == 5123 || IndexType == 5125
					|| Fail(AppendPointer(AppendPointer(Where, "indices"), "componentType"), std::to_string(IndexType) + " is not an unsigned integer type");
			}

			// Checks an object whose values are accessor indices. The keys are not restricted, so
			// custom attribute names pass.
			bool AccessorMap(const FJson& Owner, const std::string& Pointer, const char* Key, bool bRequired)
			{
				const auto Found = Owner.find(Key);
				const std::string Where = AppendPointer(Pointer, Key);
				if (Found == Owner.end())
				{
					return !bRequired || Fail(Where, "is required");
				}
				if (!Object(*Found, Where))
				{
					return false;
				}
				for (const auto& [Name, Value] : Found->items())
				{
					if (!Reference(Value, AppendPointer(Where, Name), "accessors"))
					{
						return false;
					}
				}
				return true;
			}

			bool Primitive(const FJson& Primitive, const std::string& Pointer)
			{
				if (!Common(Primitive, Pointer) || !AccessorMap(Primitive, Pointer, "attributes", true)
					|| !Reference(Primitive, Pointer, "indices", "accessors", false) || !Reference(Primitive, Pointer, "material", "materials", false)
					|| !Integer(Primitive, Pointer, "mode", false, 0, 6)
					|| !Array(Primitive, Pointer, "targets", false, 0, [this](const FJson& Target, const std::string& Where)
						{
							// The same test as AccessorMap, written out because a target is an
							// array item and not a property of an owner.
							if (!Object(Target, Where))
							{
								return false;
							}
							for (const auto& [Name, Value] : Target.items())
							{
								if (!Reference(Value, AppendPointer(Where, Name), "accessors"))
								{
									return false;
								}
							}
							return true;
						}))
				{
					return false;
				}
				if (const FJson* Draco = Extension(Primitive, "KHR_draco_mesh_compression"))
				{
					const std::string Where = ExtensionPointer(Pointer, "KHR_draco_mesh_compression");
					if (!Reference(*Draco, Where, "bufferView", "bufferViews", true))
					{
						return false;
					}
					const auto Attributes = Draco->find("attributes");
					if (Attributes == Draco->end() || !Attributes->is_object())
					{
						return Fail(AppendPointer(Where, "attributes"), "must be an object");
					}
					for (const auto& [Name, Value] : Attributes->items())
					{
						// These are ids inside the compressed data, not accessor indices, so they
						// can be checked for range but not against a collection.
						if (!IsInteger(Value) || AsInt64(Value) < 0 || AsInt64(Value) > INT32_MAX)
						{
							return Fail(AppendPointer(AppendPointer(Where, "attributes"), Name), "must be a Draco attribute id");
						}
						// Each compressed attribute needs an accessor of the same name to describe
						// its decoded form. The lookup is valid because AccessorMap has already
						// required the attributes object.
						if (!Primitive["attributes"].contains(Name))
						{
							return Fail(AppendPointer(AppendPointer(Where, "attributes"), Name), "is not an attribute of the primitive");
						}
					}
				}
				return true;
			}

			// A mesh needs at least one primitive. The weights may have any length, which is what
			// the 0 means.
			bool Mesh(const FJson& Mesh, const std::string& Pointer, size_t)
			{
				return Array(Mesh, Pointer, "primitives", true, 1, [this](const FJson& Item, const std::string& Where) { return Primitive(Item, Where); })
					&& Numbers(Mesh, Pointer, "weights", 0);
			}

			bool Node(const FJson& Node, const std::string& Pointer, size_t Index)
			{
				std::vector<double> Rotation;
				if (!Reference(Node, Pointer, "camera", "cameras", false) || !Reference(Node, Pointer, "skin", "skins", false)
					|| !Reference(Node, Pointer, "mesh", "meshes", false) || !Numbers(Node, Pointer, "matrix", 16)
					|| !Numbers(Node, Pointer, "rotation", 4, &Rotation) || !Numbers(Node, Pointer, "scale", 3)
					|| !Numbers(Node, Pointer, "translation", 3) || !Numbers(Node, Pointer, "weights", 0)
					|| !Array(Node, Pointer, "children", false, 0, [this, Index](const FJson& Child, const std::string& Where)
						{
							// The index is validated first, so the conversion and comparison with
							// the node's own Index see a proper integer.
							return Reference(Child, Where, "nodes") && (uint64_t(AsInt64(Child)) != Index || Fail(Where, "a node cannot be its own child"));
						}))
				{
					return false;
				}
				if (!Rotation.empty())
				{
					const double Length = std::sqrt(Rotation[0] * Rotation[0] + Rotation[1] * Rotation[1] + Rotation[2] * Rotation[2] + Rotation[3] * Rotation[3]);
					// The components are finite, but their squares can overflow to infinity; the
					// negated comparison rejects that as well. A length of 1.0005 is accepted and
					// 0.99 is not.
					if (!(std::fabs(Length - 1.0) <= UnitQuaternionTolerance))
					{
						return Fail(AppendPointer(Pointer, "rotation"), "is not a unit quaternion (length " + std::to_string(Length) + ")");
					}
				}
				// ReadNodeTransform uses the matrix when there is one and ignores the other three,
				// so a node with both would silently lose part of its placement.
				if (Node.contains("matrix") && (Node.contains("translation") || Node.contains("rotation") || Node.contains("scale")))
				{
					return Fail(AppendPointer(Pointer, "matrix"), "a node has either a matrix or translation, rotation and scale, not both");
				}
				// The ids are node indices, so a level of detail is itself a node of the same
				// document.
				if (const FJson* Lod = Extension(Node, "MSFT_lod"))
				{
					if (!Array(*Lod, ExtensionPointer(Pointer, "MSFT_lod"), "ids", false, 0,
						[this](const FJson& Id, const std::string& Where) { return Reference(Id, Where, "nodes"); }))
					{
						return false;
					}
				}
				if (const FJson* Instancing = Extension(Node, "EXT_mesh_gpu_instancing"))
				{
					return AccessorMap(*Instancing, ExtensionPointer(Pointer, "EXT_mesh_gpu_instancing"), "attributes", false);
				}
				return true;
			}

			// Scenes list node indices, not nodes, so each item is checked as a reference.
			bool Scene(const FJson& Scene, const std::string& Pointer, size_t)
			{
				return Array(Scene, Pointer, "nodes", false, 0, [this](const FJson& Node, const std::string& Where) { return Reference(Node, Where, "nodes"); });
			}

			// A skin must list at least one joint; the inverse bind matrices and the skeleton root
			// may be left out.
			bool Skin(const FJson& Skin, const std::string& Pointer, size_t)
			{
				return Reference(Skin, Pointer, "inverseBindMatrices", "accessors", false) && Reference(Skin, Pointer, "skeleton", "nodes", false)
					&& Array(Skin, Pointer, "joints", true, 1, [this](const FJson& Joint, const std::string& Where) { return Reference(Joint, Where, "nodes"); });
			}

			bool Animation(const FJson& Animation, const std::string& Pointer, size_t)
			{
				// Samplers here belong to the animation and are not the root collection of that
				// name, so CountOf cannot supply the limit. This runs before the array is
				// validated, hence the guarded lookup.
				const size_t NumSamplers = Animation.contains("samplers") && Animation["samplers"].is_array() ? Animation["samplers"].size() : 0;
				return Array(Animation, Pointer, "samplers", true, 1, [this](const FJson& Sampler, const std::string& Where)
					{
						return Common(Sampler, Where) && Reference(Sampler, Where, "input", "accessors", true) && Reference(Sampler, Where, "output", "accessors", true)
							&& String(Sampler, Where, "interpolation", false, {"LINEAR", "STEP", "CUBICSPLINE"});
					})
					&& Array(Animation, Pointer, "channels", true, 1, [this, NumSamplers](const FJson& Channel, const std::string& Where)
					{
						// The highest valid index is one less than the number of samplers. With
						// none the limit would be -1, but the samplers check has then already
						// failed and the channels are not visited.
						if (!Common(Channel, Where) || !Integer(Channel, Where, "sampler", true, 0, int64_t(NumSamplers) - 1))
						{
							return false;
						}
						const auto Target = Channel.find("target");
						const std::string TargetWhere = AppendPointer(Where, "target");
						if (Target == Channel.end())
						{
							return Fail(TargetWhere, "is required");
						}
						// The target's node is optional, but its path is required and may be any
						// string, so paths added by extensions pass.
						return Common(*Target, TargetWhere) && Reference(*Target, TargetWhere, "node", "nodes", false)
							&& String(*Target, TargetWhere, "path", true);
					});
			}

			bool Image(const FJson& Image, const std::string& Pointer, size_t)
			{
				if (!String(Image, Pointer, "uri", false) || !String(Image, Pointer, "mimeType", false)
					|| !Reference(Image, Pointer, "bufferView", "bufferViews", false))
				{
					return false;
				}
				// Two sources would leave it open which one is meant. Having neither is accepted.
				if (Image.contains("uri") && Image.contains("bufferView"))
				{
					return Fail(Pointer, "an image has either a uri or a bufferView, not both");
				}
				return true;
			}

			// A texture without a source passes, since extensions such as KHR_texture_basisu can
			// name the image instead.
			bool Texture(const FJson& Texture, const std::string& Pointer, size_t)
			{
				return Reference(Texture, Pointer, "source", "images", false) && Reference(Texture, Pointer, "sampler", "samplers", false);
			}

			// The texture as a whole is optional, but once the object is there it must have an
			// index into textures.
			bool TextureInfo(const FJson& Owner, const std::string& Pointer, const char* Key)
			{
				const auto Found = Owner.find(Key);
				if (Found == Owner.end())
				{
					return true;
				}
				const std::string Where = AppendPointer(Pointer, Key);
				return Common(*Found, Where) && Reference(*Found, Where, "index", "textures", true) && Integer(*Found, Where, "texCoord", false, 0, INT32_MAX);
			}

			// Factors are checked for their number of components and for being finite, not for
			// their range.
			bool Material(const FJson& Material, const std::string& Pointer, size_t)
			{
				if (!TextureInfo(Material, Pointer, "normalTexture") || !TextureInfo(Material, Pointer, "occlusionTexture")
					|| !TextureInfo(Material, Pointer, "emissiveTexture") || !Numbers(Material, Pointer, "emissiveFactor", 3))
				{
					return false;
				}
				// The metallic-roughness block is optional, so a material without it is complete
				// at this point.
				const auto Pbr = Material.find("pbrMetallicRoughness");
				if (Pbr == Material.end())
				{
					return true;
				}
				const std::string Where = AppendPointer(Pointer, "pbrMetallicRoughness");
				return Common(*Pbr, Where) && Numbers(*Pbr, Where, "baseColorFactor", 4) && TextureInfo(*Pbr, Where, "baseColorTexture")
					&& TextureInfo(*Pbr, Where, "metallicRoughnessTexture");
			}

			// The type is required and must be one of the two projections; the projection's own
			// parameters are not examined here.
			bool Camera(const FJson& Camera, const std::string& Pointer, size_t)
			{
				return String(Camera, Pointer, "type", true, {"perspective", "orthographic"});
			}
		};
	}

	std::string AppendPointer(const std::string& Pointer, const std::string& Key)
	{
		std::string Out = Pointer + "/";
		for (const char Char : Key)
		{
			// JSON pointers reserve "~" and "/", so a key "a/b~c" becomes "a~1b~0c". Working
			// character by character keeps the "~" of an escape from being escaped again.
			Out += Char == '~' ? std::string("~0") : Char == '/' ? std::string("~1") : std::string(1, Char);
		}
		return Out;
	}

	bool IsSupportedRequiredExtension(const std::string& Name)
	{
		// Geometry the reader decodes or understands; the rest passes through untouched and does
		// not change where anything is.
		static const char* const Supported[] = {"KHR_draco_mesh_compression", "EXT_meshopt_compression", "KHR_mesh_quantization",
			"EXT_mesh_gpu_instancing", "MSFT_lod", "KHR_texture_transform", "KHR_texture_basisu", "EXT_texture_webp", "KHR_lights_punctual",
			"KHR_materials_variants", "KHR_materials_emissive_strength", "KHR_materials_unlit"};
		// The comparison is exact and case-sensitive. Adding a name here makes documents that
		// require the extension load, so the reader has to cope with its data first.
		for (const char* Known : Supported)
		{
			if (Name == Known)
			{
				return true;
			}
		}
		return false;
	}

	bool CheckGltfSchema(const nlohmann::json& Document, FGltfSchemaError& OutError)
	{
		FChecker Checker(Document);
		const bool bValid = Checker.Run();
		// OutError is overwritten in either case: after success it holds a default-constructed
		// error, not one left from an earlier call.
		OutError = Checker.Error;
		return bValid;
	}
}
