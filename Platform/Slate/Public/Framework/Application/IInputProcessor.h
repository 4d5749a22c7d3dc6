#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"

class FSlateApplication;
class ICursor;

// Sees input before any widget does. A handler that returns true consumes the event; the base
// handlers let everything pass.
class IInputProcessor
{
public:
	IInputProcessor() = default;
	virtual ~IInputProcessor() = default;

	virtual void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) = 0;

	virtual bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
	{
		(void)SlateApp;
		(void)InKeyEvent;
		return false;
	}
	virtual bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
	{
		(void)SlateApp;
		(void)InKeyEvent;
		return false;
	}

	virtual const TCHAR* GetDebugName() const { return TEXT(""); }
};
