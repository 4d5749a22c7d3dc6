#pragma once

#include "CoreMinimal.h"

class SCustomDialog;

// Stand-in only: answers modal dialogs for the person in front of the editor. A test or the
// headless editor sets one; SCustomDialog::ShowModal hands it the dialog, and it returns the
// index of the button to press (negative: close the window without a button). It may change the
// dialog's content first, for example tick a check box.
DECLARE_DELEGATE_RetVal_OneParam(int32, FOnRespondToModalDialog, SCustomDialog&);

class FModalDialogResponder
{
public:
	static TOOLWIDGETS_API void Set(const FOnRespondToModalDialog& InResponder);
	static TOOLWIDGETS_API void Clear();
	static TOOLWIDGETS_API bool IsSet();
	static TOOLWIDGETS_API int32 Respond(SCustomDialog& Dialog);
	static TOOLWIDGETS_API const FOnRespondToModalDialog& GetResponder();
};

// Sets a responder for a scope and gives the previous one back at its end.
class FScopedModalDialogResponder
{
public:
	explicit FScopedModalDialogResponder(const FOnRespondToModalDialog& InResponder)
		: Previous(FModalDialogResponder::GetResponder())
	{
		FModalDialogResponder::Set(InResponder);
	}

	template<typename FunctorType>
	explicit FScopedModalDialogResponder(FunctorType&& InFunctor)
		requires(!std::is_same_v<std::decay_t<FunctorType>, FOnRespondToModalDialog>)
		: FScopedModalDialogResponder(FOnRespondToModalDialog::CreateLambda(std::forward<FunctorType>(InFunctor)))
	{
	}

	~FScopedModalDialogResponder()
	{
		FModalDialogResponder::Set(Previous);
	}

	FScopedModalDialogResponder(const FScopedModalDialogResponder&) = delete;
	FScopedModalDialogResponder& operator=(const FScopedModalDialogResponder&) = delete;

private:
	FOnRespondToModalDialog Previous;
};
