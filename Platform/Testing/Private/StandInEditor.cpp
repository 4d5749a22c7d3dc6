#include "StandInEditor.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/World.h"
#include "Selection.h"
#include "UnrealEdGlobals.h"
#include "UObject/Package.h"

FStandInEditor::FStandInEditor()
{
	checkf(!GEditor, TEXT("Only one stand-in editor at a time"));
	Engine = NewObject<UUnrealEdEngine>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UUnrealEdEngine::StaticClass(), FName(TEXT("UnrealEdEngine"))));
	GEngine = Engine;
	GEditor = Engine;
	GUnrealEd = Engine;
	Engine->Init(nullptr);
}

FStandInEditor::~FStandInEditor()
{
	Engine->PreExit();
	GUndo = nullptr;
	GUnrealEd = nullptr;
	GEditor = nullptr;
	GEngine = nullptr;
	Engine->MarkAsGarbage();
	CollectGarbage();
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
