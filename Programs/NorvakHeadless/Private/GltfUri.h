#pragma once

#include <string>

// File references in a level: percent-decoded UTF-8, resolved against the level's own folder.
namespace NorvakHeadless
{
	// "%C3%A9" -> "é". False for a broken escape or one that decodes to a NUL byte.
	[[nodiscard]] bool DecodePercentEscapes(const std::string& Uri, std::string& OutDecoded);

	// The file a relative uri names, inside Folder (the level's folder; "" is the current one).
	// Refused with a reason: another scheme ("http:"), an absolute path, or ".." leading out of
	// the folder, unless bAllowOutside.
	[[nodiscard]] bool ResolveFileUri(const std::string& Folder, const std::string& Uri, bool bAllowOutside, std::string& OutPath, std::string& OutReason);
}
