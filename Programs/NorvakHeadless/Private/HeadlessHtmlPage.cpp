/*
 * Builds one HTML page that holds a run's report, its scenes and the viewer script, so that it
 * needs no other file beside it. EncodeSceneForPage turns a document into Base64 text, which the
 * caller passes on in the page scenes; WriteHtmlPage then reads the viewer from the program's
 * folder, escapes what goes into script elements and writes the page in one go.
 */
#include "HeadlessHtmlPage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include "Containers/StringConv.h"
#include "GltfDocument.h"
#include "HeadlessReport.h"
#include "HeadlessTextFile.h"

namespace NorvakHeadless
{
	namespace
	{
		const char* const ViewerFileName = "norvak-viewer.js";

		// An empty file is read successfully, so a caller that needs content must test for it, as
		// WriteHtmlPage does with the viewer.
		bool ReadWholeFile(const std::filesystem::path& Path, std::string& OutBytes)
		{
			std::ifstream File(Path, std::ios::binary);
			if (!File)
			{
				return false;
			}
			OutBytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
			return !File.bad();
		}

		std::filesystem::path GetProgramFolder()
		{
			std::error_code Error;
			return std::filesystem::read_symlink("/proc/self/exe", Error).parent_path();
		}

		// Text inside <script> ends at the first "</script"; JSON and JavaScript strings both read
		// "<\/" as "</" (and the bundler already writes it so in the viewer's strings).
		std::string EscapeForScript(const std::string& Text)
		{
			std::string Out;
			Out.reserve(Text.size());
			for (size_t Index = 0; Index < Text.size(); ++Index)
			{
				Out += Text[Index];
				// "</script" has 8 characters, and the length test keeps the lookahead inside the
				// text. Case is ignored because HTML tag names ignore it: "</Script>" becomes
				// "<\/Script>".
				if (Text[Index] == '<' && Text.size() - Index >= 8 && Text[Index + 1] == '/' && strncasecmp(Text.c_str() + Index + 2, "script", 6) == 0)
				{
					Out += '\\';
				}
			}
			return Out;
		}

		// Works character by character, so the ampersands it adds are not escaped again: "a<b & c"
		// becomes "a&lt;b &amp; c".
		std::string EscapeHtml(const std::string& Text)
		{
			std::string Out;
			for (const char Char : Text)
			{
				switch (Char)
				{
				case '<': Out += "&lt;"; break;
				case '>': Out += "&gt;"; break;
				case '&': Out += "&amp;"; break;
				case '"': Out += "&quot;"; break;
				default: Out += Char;
				}
			}
			return Out;
		}
	}

	FHeadlessResult EncodeSceneForPage(FGltfDocument& Document, std::string& OutBase64)
	{
		// The writer writes files; it writes this one into a private folder that goes at once.
		std::string Folder = (std::filesystem::temp_directory_path() / "norvak-page-XXXXXX").string();
		// mkdtemp replaces the six X characters in the string itself, so Folder holds the real
		// name afterwards. The folder is open to its owner only.
		if (!mkdtemp(Folder.data()))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, TEXT("no temporary folder for the page's scenes"));
		}
		const std::filesystem::path Scene = std::filesystem::path(Folder) / "scene.glb";
		FHeadlessResult Result = SaveGltfDocument(Document, Scene.string());
		std::string Bytes;
		if (Result.IsOk() && !ReadWholeFile(Scene, Bytes))
		{
			Result = FHeadlessResult::Fail(EHeadlessFailure::OutputUnwritable, TEXT("the page's scene could not be read back"));
		}
		// Removed before the result is examined, so the folder goes after a failure too. A failed
		// removal neither throws nor changes the result.
		std::error_code Error;
		std::filesystem::remove_all(Folder, Error);
		// OutBase64 is left as it was when anything failed.
		if (Result.IsOk())
		{
			OutBase64 = EncodeBase64(std::vector<unsigned char>(Bytes.begin(), Bytes.end()));
		}
		return Result;
	}

	FHeadlessResult WriteHtmlPage(const FHeadlessRunRecord& Record, const FHeadlessPageScenes& Scenes, const FString& Path)
	{
		std::string Viewer;
		const std::filesystem::path ViewerPath = GetProgramFolder() / ViewerFileName;
		// Checked before the page is built, so a missing or empty viewer leaves no page behind.
		if (!ReadWholeFile(ViewerPath, Viewer) || Viewer.empty())
		{
			return FHeadlessResult::Fail(EHeadlessFailure::ViewerMissing, UE::String::FromUtf8(ViewerPath.string().c_str()));
		}
		const std::string Title = "norvak: " + std::filesystem::path(ToUtf8String(Record.Input)).filename().string();
		std::ostringstream Page;
		// The scenes go in unescaped, which relies on Base64 having no "<". Invalid UTF-8 in the
		// report is replaced instead of throwing. With no After scene, Before is used for both.
		// The viewer comes last, so the elements with its data are already parsed when it runs.
		Page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
			 << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
			 << "<title>" << EscapeHtml(Title) << "</title>\n</head>\n<body>\n"
			 << "<noscript>This page draws the level with JavaScript.</noscript>\n"
			 << "<script type=\"application/json\" id=\"norvak-report\">"
			 << EscapeForScript(MakeReport(Record).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) << "</script>\n"
			 << "<script type=\"text/plain\" id=\"norvak-before\">" << Scenes.Before << "</script>\n"
			 << "<script type=\"text/plain\" id=\"norvak-after\">" << (Scenes.After.empty() ? Scenes.Before : Scenes.After) << "</script>\n"
			 << "<script>" << EscapeForScript(Viewer) << "</script>\n"
			 << "</body>\n</html>\n";
		return WriteTextFile(ToUtf8String(Path), Page.str());
	}
}
