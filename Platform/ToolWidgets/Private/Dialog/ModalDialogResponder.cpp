#include "Dialog/ModalDialogResponder.h"

namespace
{
	FOnRespondToModalDialog& GetResponderSlot()
	{
		// Never destroyed: a responder may be bound into a module that is gone at exit.
		static FOnRespondToModalDialog* Responder = new FOnRespondToModalDialog();
		return *Responder;
	}
}

void FModalDialogResponder::Set(const FOnRespondToModalDialog& InResponder)
{
	GetResponderSlot() = InResponder;
}

void FModalDialogResponder::Clear()
{
	GetResponderSlot().Unbind();
}

bool FModalDialogResponder::IsSet()
{
	return GetResponderSlot().IsBound();
}

int32 FModalDialogResponder::Respond(SCustomDialog& Dialog)
{
	// A copy, so a responder may replace itself while answering.
	const FOnRespondToModalDialog Responder = GetResponderSlot();
	return Responder.IsBound() ? Responder.Execute(Dialog) : -1;
}

const FOnRespondToModalDialog& FModalDialogResponder::GetResponder()
{
	return GetResponderSlot();
}
