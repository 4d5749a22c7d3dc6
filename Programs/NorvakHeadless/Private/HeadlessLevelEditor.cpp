#include "HeadlessLevelEditor.h"

namespace NorvakHeadless
{
	FHeadlessResult ExecuteLevelEditorCommand(const TCHAR* CommandName)
	{
		return FHeadlessResult::Fail(EHeadlessFailure::CommandNotAvailable, CommandName);
	}

	FHeadlessResult PrintActorContextMenu()
	{
		return FHeadlessResult::Fail(EHeadlessFailure::CommandNotAvailable, TEXT("menu"));
	}
}
