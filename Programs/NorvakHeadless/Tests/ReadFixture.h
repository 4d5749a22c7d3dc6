/*
 * Builds a small valid level in memory, as JSON and a block of bytes, writes it as .gltf with a
 * separate buffer or as one .glb, and runs the program on it through the shell. A test constructs
 * the fixture, changes its public fields, calls Write and then RunNorvak. Nothing checks the JSON
 * against the bytes, which lets a test make them disagree.
 */
#pragma once

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <nlohmann/json.hpp>

// The smallest level: one node with one triangle, its buffer in "level.bin" beside it (or in a
// .glb), for tests to break one rule at a time; and a way to run `norvak` on it.
namespace NorvakReadFixture
{
	// A file that cannot be opened gives an empty vector, the same as an empty file.
	inline std::vector<unsigned char> ReadBytes(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::vector<unsigned char>(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	inline void WriteBytes(const std::string& Path, const void* Data, size_t Size)
	{
		std::filesystem::create_directories(std::filesystem::path(Path).parent_path());
		std::ofstream(Path, std::ios::binary).write(static_cast<const char*>(Data), std::streamsize(Size));
	}

	struct FFixture
	{
		std::string Dir;
		// Where norvak runs; the fixture's folder unless a case says otherwise.
		std::string WorkDir;
		nlohmann::json Json;
		// Positions (36 bytes), indices (6), 2 of padding, then 8 spare bytes for a case to use.
		std::vector<unsigned char> Bin;
		bool bGlb = false;
		// Called on the finished bytes just before they are written, and only for a .glb, to
		// damage header fields that Write has filled in.
		std::function<void(std::vector<unsigned char>&)> PatchGlb;
		// Relative to Dir.
		std::string LevelName = "level.gltf";
		// Only says where Write puts Bin. The uri in Json is separate and relative to the level,
		// so moving the buffer means changing both.
		std::string BinName = "level.bin";

		// Name becomes a folder that is emptied first, so two fixtures in use together need
		// different names.
		explicit FFixture(const std::string& Name)
		{
			Dir = std::string(NORVAK_TEST_OUTPUT_DIR) + "/Read/" + Name;
			std::filesystem::remove_all(Dir);
			std::filesystem::create_directories(Dir);
			WorkDir = Dir;
			const float Positions[9] = {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f};
			const uint16_t Indices[3] = {0, 1, 2};
			Bin.assign(52, 0);
			std::memcpy(Bin.data(), Positions, sizeof(Positions));
			std::memcpy(Bin.data() + 36, Indices, sizeof(Indices));
			Json = {
				{"asset", {{"version", "2.0"}}},
				{"scene", 0},
				{"scenes", {{{"nodes", {0}}}}},
				{"nodes", {{{"name", "Tri"}, {"mesh", 0}}}},
				{"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}}}}}}},
				{"accessors", {
					{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
					{{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
				{"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}, {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
				{"buffers", {{{"byteLength", 52}, {"uri", "level.bin"}}}},
			};
		}

		// Writes the level; returns its path.
		std::string Write()
		{
			const std::string Path = Dir + "/" + (bGlb ? std::filesystem::path(LevelName).replace_extension(".glb").string() : LevelName);
			if (!bGlb)
			{
				WriteBytes(Dir + "/" + BinName, Bin.data(), Bin.size());
				const std::string Text = Json.dump(1);
				WriteBytes(Path, Text.data(), Text.size());
				return Path;
			}
			Json["buffers"][0].erase("uri");
			std::string Text = Json.dump();
			// Pads the JSON chunk to a multiple of four with spaces, which JSON ignores: 401 bytes
			// get 3, and 400 get none thanks to the outer % 4. Bin is not padded, so its size must
			// stay a multiple of four, as 52 is.
			Text.append((4 - Text.size() % 4) % 4, ' ');
			std::vector<unsigned char> Glb(12 + 8 + Text.size() + 8 + Bin.size());
			auto Put = [&Glb](size_t Offset, uint32_t Value) { std::memcpy(Glb.data() + Offset, &Value, 4); };
			Put(0, 0x46546C67u);
			Put(4, 2);
			Put(8, uint32_t(Glb.size()));
			Put(12, uint32_t(Text.size()));
			Put(16, 0x4E4F534Au);
			std::memcpy(Glb.data() + 20, Text.data(), Text.size());
			Put(20 + Text.size(), uint32_t(Bin.size()));
			Put(24 + Text.size(), 0x004E4942u);
			std::memcpy(Glb.data() + 28 + Text.size(), Bin.data(), Bin.size());
			if (PatchGlb)
			{
				PatchGlb(Glb);
			}
			WriteBytes(Path, Glb.data(), Glb.size());
			return Path;
		}
	};

	struct FRunResult
	{
		int ExitCode = -1;
		std::string Output;
	};

	inline std::string Quote(const std::string& Text)
	{
		std::string Out = "'";
		for (const char Char : Text)
		{
			// A quote closes the string, adds an escaped quote and opens it again: it's becomes
			// 'it'\''s'.
			Out += Char == '\'' ? std::string("'\\''") : std::string(1, Char);
		}
		return Out + "'";
	}

	// Runs norvak in WorkDir with no terminal; stdout and stderr together.
	inline FRunResult RunNorvak(const std::string& WorkDir, const std::vector<std::string>& Arguments, const std::string& Environment = "")
	{
		// Environment goes in unquoted, directly before the program, so it must end with a space,
		// as in "LC_ALL=C ".
		std::string Command = "cd " + Quote(WorkDir) + " && " + Environment + Quote(NORVAK_PROGRAM);
		for (const std::string& Argument : Arguments)
		{
			Command += " " + Quote(Argument);
		}
		Command += " </dev/null 2>&1";
		FRunResult Result;
		FILE* Pipe = popen(Command.c_str(), "r");
		if (!Pipe)
		{
			return Result;
		}
		char Chunk[4096];
		for (size_t Got; (Got = std::fread(Chunk, 1, sizeof(Chunk), Pipe)) > 0;)
		{
			Result.Output.append(Chunk, Got);
		}
		const int Status = pclose(Pipe);
		// A run ended by signal 11 gives 139, so a crash cannot pass for an expected 0 or 2.
		Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
		return Result;
	}

	inline std::string FirstErrorLine(const std::string& Output)
	{
		const size_t Start = Output.rfind("Error", 0) == 0 ? 0 : Output.find("\nError");
		if (Start == std::string::npos)
		{
			return std::string();
		}
		// Skips the newline that was found: in "ok\nError: x" Start is 2 and the line begins at 3.
		const size_t From = Start == 0 ? 0 : Start + 1;
		return Output.substr(From, Output.find('\n', From) - From);
	}
}
