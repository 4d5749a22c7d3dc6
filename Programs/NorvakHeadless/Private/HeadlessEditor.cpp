/*
 * Brings an editor engine up around one plug-in module and takes it down again. Start reads the
 * module's descriptor to choose whether LoadPlugin runs before or after the engine is initialised,
 * and returns at the first failure. Slate, the plug-in and the engine each leave a flag or pointer
 * behind, which Shutdown checks, so it can also follow a Start that stopped halfway.
 */
#include "HeadlessEditor.h"

#include "Editor.h"
#include "Editor/Transactor.h"
#include "Editor/UnrealEdEngine.h"
#include "Misc/ITransaction.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "InputCoreTypes.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UnrealEdGlobals.h"
#include "PluginDescriptor.h"
#include <filesystem>

FHeadlessEditor::~FHeadlessEditor()
{
	// After an explicit Shutdown(false) Engine is already null, so this call does not collect
	// garbage after all.
	Shutdown();
}

FHeadlessResult FHeadlessEditor::Start(bool bWithUndo)
{
	// The engine's order: the Slate application and the early modules during
	// pre-initialisation, then the editor engine with its transaction buffer, the post-init
	// event, and only then the PostEngineInit modules.
	EKeys::Initialize();
	FSlateApplication::Create();
	bSlateCreated = true;

	std::error_code Error;
	// Found through the executable, not the working directory; if the link can't be read the path
	// is empty and the descriptor name becomes relative.
	const std::filesystem::path ProgramDirectory = std::filesystem::read_symlink("/proc/self/exe", Error).parent_path();
	const std::string DescriptorPath = (ProgramDirectory / (std::string(TCHAR_TO_UTF8(GetPluginModuleName())) + ".uplugin")).string();
	EPluginLoadingStage Stage = EPluginLoadingStage::BeforeEngineInit;
	if (FHeadlessResult Result = NorvakHeadless::ReadPluginLoadingStage(DescriptorPath, GetPluginModuleName(), Stage); !Result.IsOk())
	{
		return Result;
	}

	if (Stage == EPluginLoadingStage::BeforeEngineInit)
	{
		if (FHeadlessResult Result = LoadPlugin(); !Result.IsOk())
		{
			return Result;
		}
	}
	Engine = NewObject<UUnrealEdEngine>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UUnrealEdEngine::StaticClass(), FName(TEXT("UnrealEdEngine"))));
	GEngine = Engine;
	GEditor = Engine;
	GUnrealEd = Engine;
	Engine->Init(nullptr);
	FCoreDelegates::OnPostEngineInit.Broadcast();
	if (Stage == EPluginLoadingStage::AfterEngineInit)
	{
		if (FHeadlessResult Result = LoadPlugin(); !Result.IsOk())
		{
			return Result;
		}
	}
	// Only now, so that the plug-in's start-up still finds a transaction buffer.
	if (!bWithUndo)
	{
		SetAsideTrans = Engine->Trans;
		Engine->Trans = nullptr;
	}
	return FHeadlessResult::Ok();
}

FHeadlessResult FHeadlessEditor::LoadPlugin()
{
	EModuleLoadResult::Type Reason = EModuleLoadResult::Success;
	if (!FModuleManager::Get().LoadModuleWithFailureReason(GetPluginModuleName(), Reason))
	{
		const TCHAR* Why = Reason == EModuleLoadResult::FileNotFound ? TEXT("is not next to the program")
			: Reason == EModuleLoadResult::FailedToInitialize ? TEXT("did not start")
			: TEXT("could not be opened");
		return FHeadlessResult::Fail(EHeadlessFailure::ModuleNotLoaded, FString::Printf(TEXT("lib%s.so %s"), GetPluginModuleName(), Why));
	}
	bPluginLoaded = true;
	return FHeadlessResult::Ok();
}

void FHeadlessEditor::Shutdown(bool bCollectGarbage)
{
	// Set only once Engine exists, so Engine needs no check here.
	if (SetAsideTrans)
	{
		Engine->Trans = SetAsideTrans;
		SetAsideTrans = nullptr;
	}
	if (bPluginLoaded)
	{
		FModuleManager::Get().UnloadModule(GetPluginModuleName());
		bPluginLoaded = false;
	}
	FModuleManager::Get().UnloadModulesAtShutdown();
	if (bSlateCreated)
	{
		FSlateApplication::Shutdown();
		bSlateCreated = false;
	}
	if (Engine)
	{
		// PreExit runs while the globals still point at the engine; they are cleared before it
		// becomes garbage, so none is left pointing at a collected object.
		Engine->PreExit();
		GUndo = nullptr;
		GUnrealEd = nullptr;
		GEditor = nullptr;
		GEngine = nullptr;
		Engine->MarkAsGarbage();
		Engine = nullptr;
		if (bCollectGarbage)
		{
			CollectGarbage();
		}
	}
}

UWorld* FHeadlessEditor::GetWorld() const
{
	// Null before Start has made the engine and again after Shutdown.
	return Engine ? Engine->GetEditorWorldContext(false).World() : nullptr;
}
