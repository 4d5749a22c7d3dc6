/*
 * Percent escapes are decoded first, and the decoded text is then judged as a path, so an escaped
 * ':', '/' or '.' meets the same checks as a plain one. What passes is joined to the level's
 * folder as text, without touching the disk.
 */
#include "GltfUri.h"

namespace NorvakHeadless
{
	namespace
	{
		int HexValue(char Char)
		{
			return Char >= '0' && Char <= '9' ? Char - '0' : Char >= 'a' && Char <= 'f' ? Char - 'a' + 10 : Char >= 'A' && Char <= 'F' ? Char - 'A' + 10 : -1;
		}

		// "name:" before any '/' is a scheme (http:, file:, C:), not a file in the folder.
		bool HasScheme(const std::string& Uri)
		{
			const size_t Colon = Uri.find(':');
			// With no '/', find gives npos, which is above any Colon: "C:" has a scheme, "a/b:c"
			// does not.
			return Colon != std::string::npos && Uri.find('/') > Colon;
		}
	}

	bool DecodePercentEscapes(const std::string& Uri, std::string& OutDecoded)
	{
		OutDecoded.clear();
		OutDecoded.reserve(Uri.size());
		for (size_t Index = 0; Index < Uri.size(); ++Index)
		{
			if (Uri[Index] != '%')
			{
				OutDecoded += Uri[Index];
				continue;
			}
			const int High = Index + 2 < Uri.size() ? HexValue(Uri[Index + 1]) : -1;
			const int Low = Index + 2 < Uri.size() ? HexValue(Uri[Index + 2]) : -1;
			// An escape cut short by the end of the text, such as "%4", gives -1 here.
			if (High < 0 || Low < 0 || (High == 0 && Low == 0))
			{
				return false;
			}
			OutDecoded += char(High * 16 + Low);
			// Skips both digits, so decoded text is not decoded again: "%2541" becomes "%41".
			Index += 2;
		}
		return OutDecoded.find('\0') == std::string::npos;
	}

	bool ResolveFileUri(const std::string& Folder, const std::string& Uri, bool bAllowOutside, std::string& OutPath, std::string& OutReason)
	{
		std::string Decoded;
		if (!DecodePercentEscapes(Uri, Decoded))
		{
			OutReason = "has a broken percent escape";
			return false;
		}
		if (Decoded.empty())
		{
			OutReason = "is empty";
			return false;
		}
		if (HasScheme(Decoded))
		{
			OutReason = "\"" + Uri + "\" is not a file beside the level";
			return false;
		}
		if (Decoded[0] == '/')
		{
			if (!bAllowOutside)
			{
				OutReason = "\"" + Uri + "\" is an absolute path; only files in the level's folder are read";
				return false;
			}
			OutPath = Decoded;
			return true;
		}
		// Depth below the folder after each part: ".." above it leads out.
		int Depth = 0;
		for (size_t Start = 0; Start <= Decoded.size();)
		{
			size_t End = Decoded.find('/', Start);
			End = End == std::string::npos ? Decoded.size() : End;
			const std::string Part = Decoded.substr(Start, End - Start);
			Depth += Part == ".." ? -1 : Part.empty() || Part == "." ? 0 : 1;
			// Tested after each part, since the final depth can hide an exit: "../a" goes -1, then
			// 0.
			if (Depth < 0 && !bAllowOutside)
			{
				OutReason = "\"" + Uri + "\" leads out of the level's folder";
				return false;
			}
			Start = End + 1;
		}
		OutPath = Folder.empty() ? Decoded : Folder + "/" + Decoded;
		return true;
	}
}
