#pragma once

#include <string>
#include "CoreMinimal.h"
#include "HeadlessFailure.h"
#include "HeadlessRunRecord.h"

struct FGltfDocument;

// The level before the commands and after them, each as a binary glTF in base64, for the page.
struct FHeadlessPageScenes
{
	std::string Before;
	std::string After;
};

namespace NorvakHeadless
{
	// The document as the writer would write it as .glb, in base64.
	FHeadlessResult EncodeSceneForPage(FGltfDocument& Document, std::string& OutBase64);

	// One self-contained page: both scenes, the 3D viewer (norvak-viewer.js, built beside the
	// program from three.js) and the report, all inline, so the page opens anywhere offline.
	FHeadlessResult WriteHtmlPage(const FHeadlessRunRecord& Record, const FHeadlessPageScenes& Scenes, const FString& Path);
}
