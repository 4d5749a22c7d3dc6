/*
 * Helpers that let tests compare two glTF documents by meaning and report each difference on the
 * running test. SameJsonValue walks nested values, SameExtensions applies it to a map of
 * extensions, and TestSameLevel uses that for the document's extensions and tinygltf's own
 * equality for the other parts. Accessors are decoded with ReadAccessorFloats first. Buffers and
 * buffer views are not compared themselves, so a save may lay them out anew.
 */
#pragma once

#include <string>
#include <vector>
#include "Misc/AutomationTest.h"
#include "GltfAccessor.h"
#include "GltfDocument.h"

// JSON values equal as JSON: 3 and 3.0 are the same number (tinygltf writes the lights it parsed
// back as reals).
inline bool SameJsonValue(const tinygltf::Value& A, const tinygltf::Value& B)
{
	// This has to come before the type check, since an integer and a real have different types and
	// would be told apart there.
	if (A.IsNumber() && B.IsNumber())
	{
		return A.GetNumberAsDouble() == B.GetNumberAsDouble();
	}
	if (A.Type() != B.Type())
	{
		return false;
	}
	if (A.IsArray())
	{
		if (A.ArrayLen() != B.ArrayLen())
		{
			return false;
		}
		for (size_t Index = 0; Index < A.ArrayLen(); ++Index)
		{
			if (!SameJsonValue(A.Get(int(Index)), B.Get(int(Index))))
			{
				return false;
			}
		}
		return true;
	}
	if (A.IsObject())
	{
		// Equal key lists also make sure that each Get(Key) below finds its member in B.
		if (A.Keys() != B.Keys())
		{
			return false;
		}
		for (const std::string& Key : A.Keys())
		{
			if (!SameJsonValue(A.Get(Key), B.Get(Key)))
			{
				return false;
			}
		}
		return true;
	}
	return A == B;
}

// With equal sizes and every name of A found in B, B cannot hold an extra name, so one pass is
// enough.
inline bool SameExtensions(const tinygltf::ExtensionMap& A, const tinygltf::ExtensionMap& B)
{
	if (A.size() != B.size())
	{
		return false;
	}
	for (const auto& [Name, Value] : A)
	{
		const auto Found = B.find(Name);
		if (Found == B.end() || !SameJsonValue(Value, Found->second))
		{
			return false;
		}
	}
	return true;
}

// Checks that two documents say the same thing: every node, mesh, material, texture, image,
// animation and extension equal, and every accessor equal in its decoded values (its bytes may
// sit elsewhere in the buffer after a save).
inline void TestSameLevel(FAutomationTestBase& Test, const FString& What, const tinygltf::Model& A, const tinygltf::Model& B)
{
	// Stops at a different count, because the loop would otherwise index past the shorter list.
	// The other kinds are still compared after that.
	auto Same = [&Test, &What](const TCHAR* Kind, const auto& Left, const auto& Right)
	{
		if (!Test.TestEqual(FString::Printf(TEXT("%s: number of %s"), *What, Kind), int32(Left.size()), int32(Right.size())))
		{
			return;
		}
		for (size_t Index = 0; Index < Left.size(); ++Index)
		{
			Test.TestTrue(FString::Printf(TEXT("%s: %s %d is unchanged"), *What, Kind, int32(Index)), Left[Index] == Right[Index]);
		}
	};
	Same(TEXT("nodes"), A.nodes, B.nodes);
	Same(TEXT("meshes"), A.meshes, B.meshes);
	Same(TEXT("materials"), A.materials, B.materials);
	Same(TEXT("textures"), A.textures, B.textures);
	Same(TEXT("images"), A.images, B.images);
	Same(TEXT("samplers"), A.samplers, B.samplers);
	Same(TEXT("animations"), A.animations, B.animations);
	Same(TEXT("skins"), A.skins, B.skins);
	Same(TEXT("scenes"), A.scenes, B.scenes);
	Same(TEXT("lights"), A.lights, B.lights);
	Test.TestTrue(FString::Printf(TEXT("%s: document extensions"), *What), SameExtensions(A.extensions, B.extensions));
	// Compared as a list, so the order of the names counts too.
	Test.TestTrue(FString::Printf(TEXT("%s: extensions used"), *What), A.extensionsUsed == B.extensionsUsed);

	if (!Test.TestEqual(FString::Printf(TEXT("%s: number of accessors"), *What), int32(A.accessors.size()), int32(B.accessors.size())))
	{
		return;
	}
	for (size_t Index = 0; Index < A.accessors.size(); ++Index)
	{
		const tinygltf::Accessor& Left = A.accessors[Index];
		const tinygltf::Accessor& Right = B.accessors[Index];
		const FString Name = FString::Printf(TEXT("%s: accessor %d"), *What, int32(Index));
		// The view and offset are left out on purpose; the decoded values below stand for them.
		Test.TestTrue(Name + TEXT(" layout"), Left.type == Right.type && Left.componentType == Right.componentType
			&& Left.count == Right.count && Left.normalized == Right.normalized && Left.minValues == Right.minValues && Left.maxValues == Right.maxValues);
		std::vector<float> LeftValues;
		std::vector<float> RightValues;
		int32 Components = 0;
		std::string Error;
		// B is read only when A could be read. The shared Components needs no check, as the types
		// were compared above.
		Test.TestTrue(Name + TEXT(" reads"), NorvakHeadless::ReadAccessorFloats(A, int32(Index), LeftValues, Components, Error)
			&& NorvakHeadless::ReadAccessorFloats(B, int32(Index), RightValues, Components, Error));
		// Exact equality: a NaN in a float accessor would count as a difference, even against
		// itself.
		Test.TestTrue(Name + TEXT(" values"), LeftValues == RightValues);
	}
}
