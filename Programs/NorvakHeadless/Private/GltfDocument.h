#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include <tiny_gltf.h>
#include "FileReplacement.h"
#include "HeadlessFailure.h"

// A glTF file as read, kept whole so that everything the program does not understand (materials,
// textures, extensions, extras, skins, animations) is written back as it came. The importer reads
// from it and the exporter edits it in place before it is saved.
struct FGltfDocument
{
	tinygltf::Model Model;
	// The file it was read from; relative image paths are rebased against its folder on save.
	std::string SourcePath;
	std::vector<std::string> Warnings;
	// What reading changed on the way in (compressed geometry decoded), for the user to know.
	std::vector<std::string> Notes;
};

struct FGltfReadOptions
{
	// Buffer uris may name files outside the level's folder (absolute, or ".." leading out).
	bool bAllowOutsideUris = false;
};

namespace NorvakHeadless
{
	// Reads a .gltf (external or embedded buffers) or .glb, checked strictly: anything that is not
	// glTF 2.0 as the program relies on it is refused naming the file, the JSON pointer and the
	// reason. Buffers are read only from the level's folder. Draco and meshopt geometry is
	// decoded and quantised attributes made floats, their extensions removed. Images are kept
	// as bytes, never decoded. Never throws.
	FHeadlessResult LoadGltfDocument(const std::string& Path, FGltfDocument& OutDocument, const FGltfReadOptions& Options = FGltfReadOptions());

	// Writes .gltf (with one "<name>.bin" beside it) or .glb by the file's extension. All buffers
	// are written one after another into that one binary blob, byte for byte. Every file goes to a
	// short temporary name in the target folder first; the .bin is put in place before the level
	// file, and a failure or an interrupting signal puts back what was there, so no reader ever
	// sees a level file with a buffer that does not belong to it. Written over its own input
	// (Path is the document's source), the new buffer takes a name the input does not use and the
	// old one is removed once the new level file is in place. Fails, writing nothing, when a file
	// would replace one the input uses (CheckOutputFiles).
	class FGltfOutputAhead;
	FHeadlessResult SaveGltfDocument(FGltfDocument& Document, const std::string& Path, FGltfOutputAhead* Ahead = nullptr);

	// A large .glb's file made before its save, while the level is still being worked on: a
	// thread of its own readies the page-cache pages of the size the file is expected to have,
	// which the kernel can take as long to hand out as the save takes to fill them. The save of
	// that path writes into it (SaveGltfDocument with Ahead); whatever the save does not put in
	// place is removed. Best effort: without a thread, a folder or room on the disk for it, the
	// save does everything itself as before.
	class FGltfOutputAhead
	{
	public:
		FGltfOutputAhead(const std::string& Path, size_t ExpectedSize);
		~FGltfOutputAhead();
		FGltfOutputAhead(const FGltfOutputAhead&) = delete;
		FGltfOutputAhead& operator=(const FGltfOutputAhead&) = delete;

	private:
		friend FHeadlessResult SaveGltfDocument(FGltfDocument& Document, const std::string& Path, FGltfOutputAhead* Ahead);

		void ReadyPages(size_t Size);
		// Stops readying pages: the bytes from the start of the file that are ready.
		size_t Finish();

		FFileReplacement Replacement;
		std::string Target;
		std::string Temporary;
		int File = -1;
		std::atomic<bool> bStop{false};
		std::atomic<size_t> ReadyBytes{0};
		std::thread Thread;
	};

	// The size a save of the document may reach, for the file made ahead: the input's, and
	// where shared meshes are duplicated, their geometry once more for each further node that
	// shows them, with an eighth on top for what the export adds (tangents, bounds, names).
	// Saturates rather than overflows.
	size_t EstimateSavedSize(const FGltfDocument& Document, size_t InputSize, bool bSharedMeshesDuplicated);

	// Refuses an output that would replace a file the input is made of other than the input
	// itself (its buffers, its images), and the input itself too unless Path is the input.
	FHeadlessResult CheckOutputFiles(const FGltfDocument& Document, const std::string& Path);

	bool HasExtension(const std::string& Path, const char* Extension);

	std::string EncodeBase64(const std::vector<unsigned char>& Bytes);
}
