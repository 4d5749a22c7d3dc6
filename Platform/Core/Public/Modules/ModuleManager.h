/*
 * Keeps two tables by module name: functions that can create a module, and the modules now loaded.
 * IMPLEMENT_MODULE fills the first through a static object whose constructor runs when the
 * module's code is loaded. The typed helpers then call the plain load and get functions and cast
 * the result to the interface the caller names.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Modules/ModuleInterface.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"

enum class EModuleChangeReason
{
	ModuleLoaded,
	ModuleUnloaded,
	PluginDirectoryChanged
};

namespace EModuleLoadResult
{
	enum Type
	{
		Success,
		FileNotFound,
		FileIncompatible,
		CouldNotBeLoadedByOS,
		FailedToInitialize
	};
}

// For modules that need no code of their own at start-up or shut-down; it inherits the empty
// hooks.
class FDefaultModuleImpl : public IModuleInterface
{
};

// Loads modules by name, starts them once and shuts them down in reverse order of loading.
// A module is found among those registered by IMPLEMENT_MODULE in what is already linked, or
// else in a shared library named lib<Module>.so beside the program.
class FModuleManager
{
public:
	using FInitializeModuleFunctionPtr = IModuleInterface* (*)();

	CORE_API static FModuleManager& Get();

	CORE_API IModuleInterface* LoadModule(const FName InModuleName);
	CORE_API IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult::Type& OutFailureReason);
	CORE_API IModuleInterface& LoadModuleChecked(const FName InModuleName);
	CORE_API IModuleInterface* GetModule(const FName InModuleName);
	CORE_API bool IsModuleLoaded(const FName InModuleName) const;
	CORE_API bool ModuleExists(const TCHAR* ModuleName) const;
	CORE_API bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	// Shuts down every loaded module, the most recently loaded first.
	CORE_API void UnloadModulesAtShutdown();
	CORE_API void AddModuleSearchPath(const FString& Directory);

	template<typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		// Without template arguments the call picks the member function, not this template. The
		// cast is not verified at run time, so the caller must name the type the module really
		// has.
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(InModuleName));
	}
	template<typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName InModuleName)
	{
		// A null result stays null through the cast, so callers can test for failure.
		return static_cast<TModuleInterface*>(Get().LoadModule(InModuleName));
	}
	// Looks up without loading, so the module must already be loaded.
	template<typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName InModuleName)
	{
		IModuleInterface* Module = Get().GetModule(InModuleName);
		// Must precede the dereference on the next line.
		checkf(Module, TEXT("Module is not loaded"));
		return static_cast<TModuleInterface&>(*Module);
	}
	template<typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(InModuleName));
	}

	// Called by IMPLEMENT_MODULE when the code of a module is loaded.
	CORE_API void RegisterStaticallyLinkedModule(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer);

	DECLARE_EVENT_TwoParams(FModuleManager, FModulesChangedEvent, FName, EModuleChangeReason);
	FModulesChangedEvent& OnModulesChanged() { return ModulesChangedEvent; }

private:
	FModuleManager() = default;

	struct FModuleInfo
	{
		// Owns the instance, which is deleted along with this record.
		TUniquePtr<IModuleInterface> Module;
		int32 LoadOrder = 0;
	};

	// Holds functions, not instances, so registering a module does not yet create it.
	TMap<FName, FInitializeModuleFunctionPtr> Initializers;
	TMap<FName, std::shared_ptr<FModuleInfo>> Modules;
	TArray<FString> SearchPaths;
	// Starts above the 0 that a fresh FModuleInfo carries.
	int32 NextLoadOrder = 1;
	FModulesChangedEvent ModulesChangedEvent;
};

struct FStaticallyLinkedModuleRegistrant
{
	// Runs during static initialisation, possibly before main, so the manager is reached through
	// Get() and not through a global object.
	FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName, FModuleManager::FInitializeModuleFunctionPtr InInitializer)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), InInitializer);
	}
};

// ModuleName is a bare identifier, used both in symbol names and as text: IMPLEMENT_MODULE(FFoo,
// Foo) defines InitializeModule_Foo and registers it as "Foo". Use it at namespace scope in a
// source file, once for each module.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static IModuleInterface* InitializeModule_##ModuleName() { return new ModuleImplClass(); } \
	static FStaticallyLinkedModuleRegistrant ModuleRegistrant_##ModuleName(TEXT(#ModuleName), &InitializeModule_##ModuleName);

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)
