/*
 * Looks up plug-in commands by name and runs them through the level editor's action list, and
 * walks the generated actor context menu to print it as indented text. Both entry points hand back
 * CommandNotAvailable when the editor lacks what they ask for, so they need the editor and the
 * plug-in started first.
 */
#include "HeadlessLevelEditor.h"

#include <cstdio>
#include "Containers/StringConv.h"
#include "Editor.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Framework/Commands/UICommandList.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

namespace NorvakHeadless
{
	namespace
	{
		const TCHAR* const CommandContext = TEXT("NorvakTransform");
		const TCHAR* const ActorContextMenu = TEXT("LevelEditor.ActorContextMenu");

		// Falls back from the entry's own label to its command's label, then to the entry's name,
		// so an entry without a label can still be told apart in the output.
		FString GetEntryLabel(const FToolMenuEntry& Entry)
		{
			FString Label = Entry.Label.IsSet() ? Entry.Label.Get().ToString() : FString();
			if (Label.IsEmpty() && Entry.GetCommand().IsValid())
			{
				Label = Entry.GetCommand()->GetLabel().ToString();
			}
			return Label.IsEmpty() ? Entry.Name.ToString() : Label;
		}

		// Depth counts steps of two spaces. At Depth 1 a section header is indented by 2 and its
		// entries by 4; a sub-menu is printed at Depth 3, so its headers start at 6, inside the
		// entry that opens it.
		void PrintMenu(UToolMenus& Menus, const UToolMenu& Menu, int32 Depth)
		{
			const std::string Indent(size_t(Depth) * 2, ' ');
			for (const FToolMenuSection& Section : Menu.Sections)
			{
				const FString Label = Section.Label.IsSet() ? Section.Label.Get().ToString() : FString();
				std::printf("%s[%s]%s%s\n", Indent.c_str(), TCHAR_TO_UTF8(*Section.Name.ToString()), Label.IsEmpty() ? "" : " ", TCHAR_TO_UTF8(*Label));
				for (const FToolMenuEntry& Entry : Section.Blocks)
				{
					if (Entry.Type == EMultiBlockType::Separator)
					{
						std::printf("%s  ---\n", Indent.c_str());
						continue;
					}
					FString Chord;
					if (Entry.GetCommand().IsValid())
					{
						Chord = Entry.GetCommand()->GetInputText().ToString();
					}
					std::printf("%s  %s%s%s%s\n", Indent.c_str(), TCHAR_TO_UTF8(*GetEntryLabel(Entry)), Entry.IsSubMenu() ? " >" : "",
						Chord.IsEmpty() ? "" : "    ", TCHAR_TO_UTF8(*Chord));
					if (Entry.IsSubMenu())
					{
						// A sub-menu is generated only here, from its parent and the entry's name;
						// when none comes back, the entry keeps its " >" line with nothing below
						// it.
						if (const UToolMenu* SubMenu = Menus.GenerateSubMenu(&Menu, Entry.Name))
						{
							PrintMenu(Menus, *SubMenu, Depth + 2);
						}
					}
				}
			}
		}
	}

	FHeadlessResult ExecuteLevelEditorCommand(const TCHAR* CommandName)
	{
		const TSharedPtr<FUICommandInfo> Command = FInputBindingManager::Get().FindCommandInContext(CommandContext, CommandName);
		if (!Command.IsValid())
		{
			return FHeadlessResult::Fail(EHeadlessFailure::CommandNotAvailable, FString::Printf(TEXT("the plug-in registered no command %s"), CommandName));
		}
		FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
		const TSharedRef<FUICommandList> Actions = LevelEditor.GetGlobalLevelEditorActions();
		// Being registered is not enough: the command must also be mapped in this list and allowed
		// to execute at this moment.
		if (!Actions->TryExecuteAction(Command.ToSharedRef()))
		{
			return FHeadlessResult::Fail(EHeadlessFailure::CommandNotAvailable, FString::Printf(TEXT("%s is not mapped in the level editor or cannot run now"), CommandName));
		}
		return FHeadlessResult::Ok();
	}

	FHeadlessResult PrintActorContextMenu()
	{
		UToolMenus* Menus = UToolMenus::Get();
		UToolMenu* Menu = Menus ? Menus->GenerateMenu(ActorContextMenu, FToolMenuContext()) : nullptr;
		if (!Menu)
		{
			return FHeadlessResult::Fail(EHeadlessFailure::CommandNotAvailable, TEXT("the actor context menu is not registered"));
		}
		PrintMenu(*Menus, *Menu, 1);
		std::fflush(stdout);
		return FHeadlessResult::Ok();
	}
}
