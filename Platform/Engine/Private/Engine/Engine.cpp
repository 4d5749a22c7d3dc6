/*
 * Keeps the engine's world contexts and finds them by world with a linear search. WorldList owns
 * the contexts; callers get plain references or pointers, which last until DestroyWorldContext or
 * PreExit drops the context.
 */
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "StaticMeshCompiler.h"

IMPLEMENT_UOBJECT_CLASS(UEngine)

UEngine* GEngine = nullptr;

UEngine::UEngine() = default;

UEngine::~UEngine()
{
	// Destroying an engine that is not the global one leaves GEngine alone.
	if (GEngine == this)
	{
		GEngine = nullptr;
	}
}

void UEngine::Init(IEngineLoop* InEngineLoop)
{
	(void)InEngineLoop;
}

void UEngine::PreExit()
{
	// No build may outlive the objects it reads.
	FStaticMeshCompilingManager::Get().FinishAllCompilation();
	WorldList.Reset();
}

FWorldContext& UEngine::CreateNewWorldContext(EWorldType::Type WorldType)
{
	TUniquePtr<FWorldContext> Context(new FWorldContext());
	Context->WorldType = WorldType;
	Context->ContextHandle = FName(*FString::Printf(TEXT("Context_%d"), NextWorldContextHandle++));
	// Taken before the move empties Context. It refers to the heap object, not to the list entry,
	// so it stays valid when WorldList grows.
	FWorldContext& Result = *Context;
	WorldList.Add(MoveTemp(Context));
	return Result;
}

void UEngine::DestroyWorldContext(UWorld* InWorld)
{
	for (int32 Index = 0; Index < WorldList.Num(); ++Index)
	{
		if (WorldList[Index]->World() == InWorld)
		{
			WorldList.RemoveAt(Index);
			return;
		}
	}
}

FWorldContext* UEngine::GetWorldContextFromWorld(const UWorld* InWorld)
{
	for (const TUniquePtr<FWorldContext>& Context : WorldList)
	{
		if (Context->World() == InWorld)
		{
			return Context.Get();
		}
	}
	return nullptr;
}

TArray<FWorldContext*> UEngine::GetWorldContexts()
{
	TArray<FWorldContext*> Contexts;
	for (const TUniquePtr<FWorldContext>& Context : WorldList)
	{
		Contexts.Add(Context.Get());
	}
	return Contexts;
}
