#pragma once

#include <string>
#include <nlohmann/json.hpp>

// The glTF 2.0 rules the program relies on or passes through, checked on the JSON as written,
// before anything reads it: types, required properties, references in range, finite numbers,
// unit quaternions, array lengths, and the required extensions this program can honour.
namespace NorvakHeadless
{
	struct FGltfSchemaError
	{
		// Where, as a JSON pointer ("/meshes/0/primitives"); empty for the document as a whole.
		std::string Pointer;
		std::string Reason;
	};

	[[nodiscard]] bool CheckGltfSchema(const nlohmann::json& Document, FGltfSchemaError& OutError);

	// Whether the program can honour the extension when a level requires it.
	bool IsSupportedRequiredExtension(const std::string& Name);

	// "/meshes/0/attributes/TEX~1COORD" from a pointer and a key: '~' and '/' escaped.
	std::string AppendPointer(const std::string& Pointer, const std::string& Key);
}
