/*
 * Looks up one module in a JSON plug-in descriptor and turns its loading phase into a stage before
 * or after engine start-up. The checks go from the file to the module's entry to its phase, and
 * the first to fail returns through Invalid with the path and a reason. OutStage is written only
 * on success, so a caller must check the result first.
 */
#include "PluginDescriptor.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include "Containers/StringConv.h"

namespace NorvakHeadless
{
	namespace
	{
		FHeadlessResult Invalid(const std::string& DescriptorPath, const char* Reason)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::ModuleNotLoaded, FString::Printf(TEXT("%s: %s"), UTF8_TO_TCHAR(DescriptorPath.c_str()), UTF8_TO_TCHAR(Reason)));
		}
	}

	FHeadlessResult ReadPluginLoadingStage(const std::string& DescriptorPath, const FString& ModuleName, EPluginLoadingStage& OutStage)
	{
		std::ifstream File(DescriptorPath, std::ios::binary);
		if (!File)
		{
			return Invalid(DescriptorPath, "the plug-in descriptor is not next to the program");
		}
		// With exceptions turned off, malformed JSON comes back as a discarded value, which the
		// next check catches.
		const nlohmann::json Descriptor = nlohmann::json::parse(File, nullptr, false);
		if (Descriptor.is_discarded() || !Descriptor.is_object() || !Descriptor.contains("Modules") || !Descriptor["Modules"].is_array())
		{
			return Invalid(DescriptorPath, "not a plug-in descriptor with a list of modules");
		}
		const std::string Name = TCHAR_TO_UTF8(*ModuleName);
		for (const nlohmann::json& Module : Descriptor["Modules"])
		{
			// The first entry with this exact name decides; a later duplicate is not looked at.
			if (!Module.is_object() || !Module.contains("Name") || Module["Name"] != Name)
			{
				continue;
			}
			// Only a missing key falls back to Default; a null or a number is rejected below.
			const nlohmann::json Phase = Module.contains("LoadingPhase") ? Module["LoadingPhase"] : nlohmann::json("Default");
			if (!Phase.is_string())
			{
				return Invalid(DescriptorPath, "the module's LoadingPhase is not a string");
			}
			static const char* const BeforeEngineInit[] = { "EarliestPossible", "PostConfigInit", "PostSplashScreen", "PreEarlyLoadingScreen", "PreLoadingScreen", "PreDefault", "Default", "PostDefault" };
			for (const char* Each : BeforeEngineInit)
			{
				if (Phase == Each)
				{
					OutStage = EPluginLoadingStage::BeforeEngineInit;
					return FHeadlessResult::Ok();
				}
			}
			if (Phase == "PostEngineInit")
			{
				OutStage = EPluginLoadingStage::AfterEngineInit;
				return FHeadlessResult::Ok();
			}
			return Invalid(DescriptorPath, "the module's LoadingPhase is not one the editor knows");
		}
		return Invalid(DescriptorPath, "the descriptor does not list the module");
	}
}
