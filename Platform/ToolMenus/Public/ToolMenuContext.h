#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "Templates/Casts.h"

class FUICommandInfo;
class FUICommandList;
struct FUIAction;

// What a menu is generated for: the command lists its command entries may be bound through and
// any objects that describe the situation.
USTRUCT(BlueprintType)
struct FToolMenuContext
{
	GENERATED_BODY()

	FToolMenuContext() = default;
	TOOLMENUS_API explicit FToolMenuContext(TSharedPtr<FUICommandList> InCommandList, UObject* InContext = nullptr);
	TOOLMENUS_API explicit FToolMenuContext(UObject* InContext);

	TOOLMENUS_API void AppendCommandList(const TSharedRef<FUICommandList>& InCommandList);
	TOOLMENUS_API void AppendCommandList(const TSharedPtr<FUICommandList>& InCommandList);
	TOOLMENUS_API void AddObject(UObject* InObject);
	void Empty() { CommandLists.Empty(); ContextObjects.Empty(); }

	// The first of the context's command lists that maps the command.
	TOOLMENUS_API const FUIAction* GetActionForCommand(TSharedPtr<const FUICommandInfo> Command, TSharedPtr<const FUICommandList>& OutCommandList) const;

	template<typename TContextType>
	TContextType* FindContext() const
	{
		for (UObject* Object : ContextObjects)
		{
			if (TContextType* Typed = Cast<TContextType>(Object))
			{
				return Typed;
			}
		}
		return nullptr;
	}

private:
	TArray<TSharedPtr<FUICommandList>> CommandLists;
	TArray<UObject*> ContextObjects;
};
