#include "NorvakTransformModule.h"
#include "NorvakTransformOp.h"
#include "GenericPlatform/GenericPlatformStricmp.h"
#include "Misc/ITransaction.h"
#include "Modules/ModuleManager.h"

void FNorvakTransformModule::StartupModule()
{
}

void FNorvakTransformModule::ShutdownModule()
{
}

void FNorvakTransformModule::HandleUndoRedo(const FTransactionContext& TransactionContext, bool bSucceeded)
{
	// Only a successful undo or redo of a run's own transaction rebuilds anything.
	if (bSucceeded && FGenericPlatformStricmp::Stricmp(*TransactionContext.Context, TEXT("NorvakTransform")) == 0)
	{
		FNorvakTransformOp::RebuildMeshesAfterUndo();
	}
}

IMPLEMENT_MODULE(FNorvakTransformModule, NorvakTransform)
