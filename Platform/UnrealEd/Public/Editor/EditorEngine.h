#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "Engine/Engine.h"

class UWorld;
class USelection;
class UTransactor;

// The engine object of the editor: the level editor's world, the play world, the selection and
// the transaction buffer.
UCLASS()
class UEditorEngine : public UEngine
{
	DECLARE_UOBJECT_CLASS(UEditorEngine, UEngine)

public:
	UNREALED_API UEditorEngine();

	// Makes the editor world and its context, the transaction buffer and the selection sets.
	UNREALED_API virtual void Init(IEngineLoop* InEngineLoop) override;
	// Ends any open transaction, destroys the editor world and drops the buffer.
	UNREALED_API virtual void PreExit() override;

	// The level editor's world context; there is exactly one.
	UNREALED_API FWorldContext& GetEditorWorldContext(bool bEnsureIsGWorld = false);

	UNREALED_API virtual USelection* GetSelectedActors() const;
	UNREALED_API virtual USelection* GetSelectedComponents() const;
	UNREALED_API virtual USelection* GetSelectedObjects() const;

	UNREALED_API int32 BeginTransaction(const FText& Description);
	UNREALED_API virtual int32 BeginTransaction(const TCHAR* TransactionContext, const FText& Description, UObject* PrimaryObject);
	UNREALED_API int32 EndTransaction();
	UNREALED_API void CancelTransaction(int32 Index);
	UNREALED_API bool UndoTransaction(bool bCanRedo = true);
	UNREALED_API bool RedoTransaction();
	UNREALED_API void ResetTransaction(const FText& Reason);
	bool CanTransact() { return Trans != nullptr; }

	// The stand-in has no viewports: it counts the requests and keeps the last flag.
	UNREALED_API virtual void RedrawLevelEditingViewports(bool bInvalidateHitProxies = true);

	// The play-in-editor or simulate world; null while not playing.
	TObjectPtr<UWorld> PlayWorld;
	// The undo buffer; a UTransBuffer.
	TObjectPtr<UTransactor> Trans;

protected:
	UNREALED_API virtual UTransactor* CreateTrans();

private:
	// Stand-in only: tests read the counters through FStandInEditorProbe, which the plug-in cannot see.
	friend struct FStandInEditorProbe;
	TObjectPtr<USelection> SelectedActors;
	TObjectPtr<USelection> SelectedComponents;
	TObjectPtr<USelection> SelectedObjects;
	int32 RedrawViewportsCount = 0;
	bool bLastRedrawInvalidatedHitProxies = false;
};
