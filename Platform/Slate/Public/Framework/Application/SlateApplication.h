#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"

class ICursor;
class IInputProcessor;
class SWidget;

// The application behind every window: it owns the keyboard focus and routes input, first
// through the input pre-processors in their order, then to the focused widget. The stand-in has
// no platform layer; whoever plays the platform (tests, the headless editor) calls the
// Process*Event functions.
class FSlateApplication
{
public:
	static SLATE_API TSharedRef<FSlateApplication> Create();
	static bool IsInitialized() { return CurrentApplication.IsValid(); }
	static FSlateApplication& Get()
	{
		check(IsInitialized());
		return *CurrentApplication;
	}
	// Drops the application with its focus and pre-processors.
	static SLATE_API void Shutdown(bool bShutdownPlatform = true);

	static SLATE_API TSharedPtr<FSlateApplication> CurrentApplication;

	// Adds at the end of the chain; false when it is null or already there.
	SLATE_API bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	// Adds at Index (INDEX_NONE or past the end: at the end); false when null or already there.
	SLATE_API bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index);
	SLATE_API void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	SLATE_API int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const;

	// Focuses the widget; a widget may pass the focus on (a text box to its text). Null clears.
	SLATE_API bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	SLATE_API void ClearKeyboardFocus(const EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	SLATE_API TSharedPtr<SWidget> GetKeyboardFocusedWidget() const;

	// True when a pre-processor or the focused widget handled the event. The chain stops at the
	// first pre-processor that consumes it.
	SLATE_API bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	SLATE_API bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	SLATE_API bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);

	// One frame: ticks the pre-processors.
	SLATE_API void Tick(float DeltaTime = 0.0f);
	SLATE_API TSharedPtr<ICursor> GetPlatformCursor() const;

	SLATE_API ~FSlateApplication();

private:
	FSlateApplication();

	// Runs over a copy, so a pre-processor may unregister itself or others while handling.
	template<typename FunctorType>
	bool RouteThroughPreProcessors(FunctorType&& Handler);

	TArray<TSharedPtr<IInputProcessor>> InputPreProcessors;
	TWeakPtr<SWidget> KeyboardFocusedWidget;
	TSharedPtr<ICursor> PlatformCursor;
};
