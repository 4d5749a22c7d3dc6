#pragma once

#include <string>
#include "HeadlessFailure.h"

namespace NorvakHeadless
{
	// Writes the text to a temporary file beside Path and renames it into place, so a reader
	// never sees half a report or half a page.
	FHeadlessResult WriteTextFile(const std::string& Path, const std::string& Text);

	// Creates the folder Path goes into, and those above it, when missing.
	FHeadlessResult MakeParentFolder(const std::string& Path);
}
