/*
 * Creates, starts, finds and stops modules by name. A module needs an entry in Initializers; if
 * there is none, loading opens the shared library named after the module, whose registration
 * should add it. The new instance is entered in Modules, started and announced to listeners;
 * unloading stops it, drops the entry and announces that. Load order numbers let the shutdown stop
 * the newest modules first.
 */
#include "Modules/ModuleManager.h"
#include "Containers/StringConv.h"
#include "CoreGlobals.h"

#include <algorithm>
#include <dlfcn.h>
#include <unistd.h>

namespace
{
	FString GetExecutableDirectory()
	{
		char Path[4096] = {};
		// readlink writes no terminating zero, so one byte of the zeroed buffer is held back and
		// the length is passed on.
		const ssize_t Length = readlink("/proc/self/exe", Path, sizeof(Path) - 1);
		if (Length <= 0)
		{
			return FString();
		}
		FString Full = UE::String::FromUtf8(Path, static_cast<int32>(Length));
		int32 Slash = INDEX_NONE;
		// Keeps what stands before the last slash: "/opt/app/bin/game" gives "/opt/app/bin". Any
		// failure gives an empty string.
		return Full.FindLastChar(L'/', Slash) ? Full.Left(Slash) : FString();
	}
}

FModuleManager& FModuleManager::Get()
{
	// Never destroyed: module code may still run while statics are torn down.
	static FModuleManager* Singleton = new FModuleManager();
	return *Singleton;
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName, FInitializeModuleFunctionPtr InInitializer)
{
	Initializers.Add(InModuleName, InInitializer);
}

void FModuleManager::AddModuleSearchPath(const FString& Directory)
{
	SearchPaths.AddUnique(Directory);
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	EModuleLoadResult::Type FailureReason;
	return LoadModuleWithFailureReason(InModuleName, FailureReason);
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName, EModuleLoadResult::Type& OutFailureReason)
{
	// A module that is already loaded is returned as it is, without a second StartupModule.
	if (IModuleInterface* Existing = GetModule(InModuleName))
	{
		OutFailureReason = EModuleLoadResult::Success;
		return Existing;
	}
	if (!Initializers.Contains(InModuleName))
	{
		// A module's code lives in its own shared library; loading it runs its registration.
		TArray<FString> Directories = SearchPaths;
		// The executable's directory is tried last, after the registered paths. It goes into a
		// local copy, so SearchPaths stays unchanged.
		Directories.AddUnique(GetExecutableDirectory());
		const FString FileName = FString(TEXT("lib")) + InModuleName.ToString() + TEXT(".so");
		for (const FString& Directory : Directories)
		{
			const FString Candidate = Directory / FileName;
			if (access(TCHAR_TO_UTF8(*Candidate), R_OK) == 0)
			{
				// RTLD_NOW makes an unresolved symbol fail here rather than at a later call, and
				// RTLD_GLOBAL offers the library's symbols to those loaded after it. The first
				// readable candidate decides: if it cannot be opened, the remaining directories
				// are not tried.
				if (!dlopen(TCHAR_TO_UTF8(*Candidate), RTLD_NOW | RTLD_GLOBAL))
				{
					UE_LOG(LogCore, Warning, TEXT("Could not load module '%s': %s"), *InModuleName.ToString(), UTF8_TO_TCHAR(dlerror()));
					OutFailureReason = EModuleLoadResult::CouldNotBeLoadedByOS;
					return nullptr;
				}
				break;
			}
		}
	}
	// Looked up only now because dlopen may just have added the entry. A library that registers
	// some other name ends as FileNotFound, just like a missing file.
	FInitializeModuleFunctionPtr* Initializer = Initializers.Find(InModuleName);
	if (!Initializer)
	{
		OutFailureReason = EModuleLoadResult::FileNotFound;
		return nullptr;
	}
	auto Info = std::make_shared<FModuleInfo>();
	Info->Module.Reset((*Initializer)());
	Info->LoadOrder = NextLoadOrder++;
	if (!Info->Module)
	{
		OutFailureReason = EModuleLoadResult::FailedToInitialize;
		return nullptr;
	}
	IModuleInterface* Module = Info->Module.Get();
	// Entered before StartupModule runs, so code called from there that asks for this module finds
	// the instance instead of creating a second one.
	Modules.Add(InModuleName, Info);
	Module->StartupModule();
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleLoaded);
	OutFailureReason = EModuleLoadResult::Success;
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module, TEXT("Module could not be loaded"));
	return *Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	std::shared_ptr<FModuleInfo>* Info = Modules.Find(InModuleName);
	return Info ? (*Info)->Module.Get() : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	return Modules.Contains(InModuleName);
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	// Answers from the registrations and loaded modules alone; the directories are not searched.
	return Initializers.Contains(FName(ModuleName)) || Modules.Contains(FName(ModuleName));
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	(void)bIsShutdown;
	std::shared_ptr<FModuleInfo>* Found = Modules.Find(InModuleName);
	if (!Found)
	{
		return false;
	}
	// This copy keeps the module alive until the function returns, past its removal from the map
	// and the broadcast. Found may not be used after the callbacks, as they can change the map.
	std::shared_ptr<FModuleInfo> Info = *Found;
	Info->Module->PreUnloadCallback();
	Info->Module->ShutdownModule();
	// The initializer stays registered and the library stays open, so a later LoadModule creates a
	// fresh instance.
	Modules.Remove(InModuleName);
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleUnloaded);
	return true;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	// The names are collected first, because UnloadModule removes entries from the map that the
	// loop walks.
	TArray<TPair<int32, FName>> Order;
	for (const auto& Pair : Modules)
	{
		Order.Add(TPair<int32, FName>(Pair.Value->LoadOrder, Pair.Key));
	}
	// Descending order: modules numbered 0, 1 and 2 are stopped as 2, 1, 0.
	Order.Sort([](const TPair<int32, FName>& A, const TPair<int32, FName>& B) { return A.Key > B.Key; });
	for (const TPair<int32, FName>& Entry : Order)
	{
		// If a callback has already unloaded this module, the call finds nothing and returns
		// false.
		UnloadModule(Entry.Value, true);
	}
}
