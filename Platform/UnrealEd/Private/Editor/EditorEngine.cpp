/*
 * Sets up and tears down the editor's undo buffer, selection sets and editor world, and passes
 * transaction calls on to the undo buffer. Init has to run first: until it creates Trans,
 * beginning a transaction gives INDEX_NONE and undo and redo report false. PreExit empties the
 * history before it destroys the worlds. Viewport redraws are only counted, so a caller can check
 * that one was requested.
 */
#include "Editor/EditorEngine.h"
#include "Editor.h"
#include "Editor/TransBuffer.h"
#include "Engine/World.h"
#include "Selection.h"

#include <cstdlib>

IMPLEMENT_UOBJECT_CLASS(UEditorEngine)

namespace
{
	// The undo history's budget in MB: the editor reads it from [Undo] UndoBufferSize of the
	// per-project user settings, 256 as shipped. Without config files, the environment says it.
	int32 GetUndoBufferSizeSetting()
	{
		constexpr int32 DefaultSize = 256;
		const char* Value = std::getenv("NORVAK_UNDO_BUFFER_SIZE");
		if (!Value || !*Value)
		{
			return DefaultSize;
		}
		char* End = nullptr;
		const long Size = std::strtol(Value, &End, 10);
		// The text must be a number to its last character and lie between 0 and 1048576. So 512 is
		// taken, while 512MB stops at the M and gives the default of 256. The upper limit also
		// keeps the cast to int32 from losing bits.
		return *End == 0 && Size >= 0 && Size <= 1024 * 1024 ? int32(Size) : DefaultSize;
	}
}

UEditorEngine* GEditor = nullptr;

UEditorEngine::UEditorEngine() = default;

void UEditorEngine::Init(IEngineLoop* InEngineLoop)
{
	Super::Init(InEngineLoop);
	// What already exists is kept, so a second call does not discard the history, the selections
	// or the world.
	if (!Trans)
	{
		Trans = CreateTrans();
	}
	// The three selection sets are created together, so testing the first one covers them.
	if (!SelectedActors)
	{
		SelectedActors = NewObject<USelection>(this, FName(TEXT("SelectedActors")), RF_Transactional);
		SelectedComponents = NewObject<USelection>(this, FName(TEXT("SelectedComponents")), RF_Transactional);
		SelectedObjects = NewObject<USelection>(this, FName(TEXT("SelectedObjects")), RF_Transactional);
	}
	FWorldContext& Context = GetEditorWorldContext();
	if (!Context.World())
	{
		Context.SetCurrentWorld(UWorld::CreateWorld(EWorldType::Editor, false, FName(TEXT("Untitled"))));
	}
}

void UEditorEngine::PreExit()
{
	if (Trans)
	{
		// Reset also cancels a transaction that is still open, before the worlds its objects may
		// belong to are destroyed.
		Trans->Reset(FText::FromString(TEXT("Editor shut down")));
	}
	GUndo = nullptr;
	for (FWorldContext* Context : GetWorldContexts())
	{
		if (UWorld* World = Context->World())
		{
			World->DestroyWorld(false);
		}
	}
	if (PlayWorld)
	{
		PlayWorld->DestroyWorld(false);
		PlayWorld = nullptr;
	}
	Super::PreExit();
}

FWorldContext& UEditorEngine::GetEditorWorldContext(bool bEnsureIsGWorld)
{
	(void)bEnsureIsGWorld;
	for (FWorldContext* Context : GetWorldContexts())
	{
		if (Context->WorldType == EWorldType::Editor)
		{
			return *Context;
		}
	}
	// Creating the context on demand lets this return a reference even on the first call from
	// Init, which then finds no world in it and adds one.
	return CreateNewWorldContext(EWorldType::Editor);
}

USelection* UEditorEngine::GetSelectedActors() const
{
	return SelectedActors;
}

USelection* UEditorEngine::GetSelectedComponents() const
{
	return SelectedComponents;
}

USelection* UEditorEngine::GetSelectedObjects() const
{
	return SelectedObjects;
}

int32 UEditorEngine::BeginTransaction(const FText& Description)
{
	return BeginTransaction(nullptr, Description, nullptr);
}

int32 UEditorEngine::BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject)
{
	if (!Trans)
	{
		return INDEX_NONE;
	}
	const int32 Index = Trans->Begin(TransactionContext, Description);
	// GUndo is the open transaction, which may be an outer one when calls are nested. It keeps the
	// first primary object it was given, so a nested call cannot replace it.
	if (GUndo && PrimaryObject)
	{
		GUndo->SetPrimaryObject(PrimaryObject);
	}
	return Index;
}

int32 UEditorEngine::EndTransaction()
{
	// Gives the number of levels still open, so 0 means the outermost one has ended.
	return Trans ? Trans->End() : 0;
}

void UEditorEngine::CancelTransaction(int32 Index)
{
	if (Trans)
	{
		Trans->Cancel(Index);
	}
}

bool UEditorEngine::UndoTransaction(bool bCanRedo)
{
	return Trans && Trans->Undo(bCanRedo);
}

bool UEditorEngine::RedoTransaction()
{
	return Trans && Trans->Redo();
}

void UEditorEngine::ResetTransaction(const FText& Reason)
{
	if (Trans)
	{
		Trans->Reset(Reason);
	}
}

void UEditorEngine::RedrawLevelEditingViewports(bool bInvalidateHitProxies)
{
	++RedrawViewportsCount;
	bLastRedrawInvalidatedHitProxies = bInvalidateHitProxies;
}

UTransactor* UEditorEngine::CreateTrans()
{
	UTransBuffer* Buffer = NewObject<UTransBuffer>(this, FName(TEXT("TransBuffer")), RF_Transactional);
	// The cast comes before the multiplication because megabytes turned into bytes soon exceed
	// int32: 2048 MB is already 2147483648 bytes.
	Buffer->Initialize(SIZE_T(GetUndoBufferSizeSetting()) * 1024 * 1024);
	return Buffer;
}
