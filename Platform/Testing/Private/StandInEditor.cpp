/*
 * Builds a working editor engine inside a test process and takes it down again. The constructor
 * records which packages, modules and Slate application already exist, and the destructor uses
 * those records to remove only what came later. In between, the global engine pointers all refer
 * to the one engine held here, which the getters read from.
 */
#include "StandInEditor.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/CoreDelegates.h"
#include "Modules/ModuleManager.h"
#include "Selection.h"
#include "UnrealEdGlobals.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"

namespace
{
	// Leaves out the class default object and packages already marked as garbage.
	TArray<UObject*> AllPackages()
	{
		TArray<UObject*> Packages;
		GetObjectsOfClass(UPackage::StaticClass(), Packages, true, RF_ClassDefaultObject, EInternalObjectFlags::Garbage);
		return Packages;
	}
}

FStandInEditor::FStandInEditor(const FStandInStartupModules& StartupModules)
{
	checkf(!GEditor, TEXT("Only one stand-in editor at a time"));
	// Taken before Slate, modules or the engine can create packages, since whatever is absent from
	// this set is discarded at the end.
	PackagesBefore = TSet<UObject*>(AllPackages());
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
		bCreatedSlateApplication = true;
	}
	FSlateNotificationManager::Get().ClearShownNotifications();
	auto LoadModules = [this](const TArray<FName>& Names)
	{
		for (const FName& Name : Names)
		{
			// Modules loaded by someone else are not recorded, so the destructor leaves them
			// loaded.
			if (!FModuleManager::Get().IsModuleLoaded(Name))
			{
				FModuleManager::Get().LoadModuleChecked(Name);
				LoadedModules.Add(Name);
			}
		}
	};
	LoadModules(StartupModules.DefaultPhase);
	Engine = NewObject<UUnrealEdEngine>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UUnrealEdEngine::StaticClass(), FName(TEXT("UnrealEdEngine"))));
	GEngine = Engine;
	GEditor = Engine;
	GUnrealEd = Engine;
	Engine->Init(nullptr);
	FCoreDelegates::OnPostEngineInit.Broadcast();
	LoadModules(StartupModules.PostEngineInitPhase);
}

FStandInEditor::~FStandInEditor()
{
	// Unloads in reverse load order, while the engine and its globals still exist for the modules'
	// shutdown code.
	for (int32 Index = LoadedModules.Num() - 1; Index >= 0; --Index)
	{
		FModuleManager::Get().UnloadModule(LoadedModules[Index]);
	}
	Engine->PreExit();
	GUndo = nullptr;
	GUnrealEd = nullptr;
	GEditor = nullptr;
	GEngine = nullptr;
	Engine->MarkAsGarbage();
	for (UObject* Package : AllPackages())
	{
		// The transient package is shared by the whole process, so it is kept even if it is
		// missing from the earlier set.
		if (!PackagesBefore.Contains(Package) && Package != GetTransientPackage())
		{
			Package->MarkAsGarbage();
		}
	}
	CollectGarbage();
	if (bCreatedSlateApplication)
	{
		FSlateApplication::Shutdown();
	}
}

UWorld* FStandInEditor::GetWorld() const
{
	return Engine->GetEditorWorldContext(false).World();
}

UTransBuffer* FStandInEditor::GetTransBuffer() const
{
	return Cast<UTransBuffer>(Engine->Trans.Get());
}

USelection* FStandInEditor::GetSelectedActors() const
{
	return Engine->GetSelectedActors();
}
