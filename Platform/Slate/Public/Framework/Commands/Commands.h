#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/InputChord.h"
#include "Framework/Commands/UICommandInfo.h"

// The command creation behind UI_COMMAND. The label's and tooltip's localisation namespace is
// "UICommands." followed by InSubNamespace; their keys are the command name and the command name
// with "_ToolTip". The icon is named after the context and the dotted command name.
SLATE_API void MakeUICommand_InternalUseOnly(FBindingContext* This, TSharedPtr<FUICommandInfo>& OutCommand, const TCHAR* InSubNamespace, const TCHAR* InCommandName, const TCHAR* InCommandNameUnderscoreTooltip, const ANSICHAR* DotCommandName, const TCHAR* FriendlyName, const TCHAR* InDescription, const EUserInterfaceActionType CommandType, const FInputChord& InDefaultChord, const FInputChord& InAlternateDefaultChord = FInputChord());

#define UI_COMMAND(CommandId, FriendlyName, InDescription, CommandType, InDefaultChord, ...) \
	MakeUICommand_InternalUseOnly(this, CommandId, TEXT(LOCTEXT_NAMESPACE), TEXT(#CommandId), TEXT(#CommandId) TEXT("_ToolTip"), "." #CommandId, TEXT(FriendlyName), TEXT(InDescription), CommandType, InDefaultChord, ##__VA_ARGS__);

// A set of commands registered once per process under its context name. The input binding
// manager owns the registered set; the instance pointer only observes it.
template<typename CommandContextType>
class TCommands : public FBindingContext
{
public:
	// Does nothing when registered already. When the binding manager holds a context of the
	// same name (registered by another copy of this code), that context becomes the instance;
	// otherwise a new set is made, its commands created and the change broadcast.
	static void Register()
	{
		TWeakPtr<CommandContextType>& Instance = GetInstance();
		if (!Instance.IsValid())
		{
			TSharedRef<CommandContextType> NewInstance = MakeShareable(new CommandContextType());
			TSharedPtr<FBindingContext> ExistingBindingContext = FInputBindingManager::Get().GetContextByName(NewInstance->GetContextName());
			if (ExistingBindingContext.IsValid())
			{
				Instance = StaticCastSharedPtr<CommandContextType>(ExistingBindingContext);
			}
			else
			{
				Instance = NewInstance;
				// Creating the first command hands the set to the binding manager, which keeps it.
				NewInstance->RegisterCommands();
				CommandsChanged.Broadcast(*NewInstance);
			}
		}
	}

	// Removes the context from the binding manager, broadcasts the change and lets the set go.
	static FORCENOINLINE void Unregister()
	{
		if (GetInstance().IsValid())
		{
			TSharedPtr<CommandContextType> InstancePtr = GetInstance().Pin();
			FInputBindingManager::Get().RemoveContextByName(InstancePtr->GetContextName());
			CommandsChanged.Broadcast(*InstancePtr);
			InstancePtr.Reset();
		}
	}

	static FORCENOINLINE bool IsRegistered()
	{
		return GetInstance().IsValid();
	}

	static CommandContextType& Get()
	{
		checkf(GetInstance().IsValid(), TEXT("The command set is not registered"));
		return *(GetInstance().Pin());
	}

	static const FBindingContext& GetContext()
	{
		checkf(GetInstance().IsValid(), TEXT("The command set is not registered"));
		return *(GetInstance().Pin());
	}

protected:
	static TWeakPtr<CommandContextType>& GetInstance()
	{
		static TWeakPtr<CommandContextType> Instance;
		return Instance;
	}

	virtual ~TCommands() override = default;

	TCommands(const FName InContextName, const FText& InContextDesc, const FName InContextParent, const FName InStyleSetName)
		: FBindingContext(InContextName, InContextDesc, InContextParent, InStyleSetName)
	{
	}

	virtual void RegisterCommands() = 0;
};
