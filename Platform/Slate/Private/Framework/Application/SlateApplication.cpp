/*
 * Keeps the process's shared Slate application, which has no screen, and passes key events to
 * their receivers. Key-down and key-up events go to the input pre-processors first, in list order,
 * and reach the focused widget if none of them claims the event; character events go straight to
 * the widget. Focus is held through a weak pointer, so a destroyed widget simply stops being
 * focused. Create makes the shared application and Shutdown drops it.
 */
#include "Framework/Application/SlateApplication.h"

#include "Framework/Application/IInputProcessor.h"
#include "GenericPlatform/ICursor.h"
#include "Layout/Geometry.h"
#include "Widgets/SWidget.h"

TSharedPtr<FSlateApplication> FSlateApplication::CurrentApplication;

namespace
{
	// A cursor that stays where it is put; there is no screen.
	class FHeadlessCursor : public ICursor
	{
	public:
		virtual FVector2D GetPosition() const override { return Position; }
		virtual void SetPosition(const int32 X, const int32 Y) override { Position = FVector2D(X, Y); }
		virtual void SetType(const EMouseCursor::Type InNewCursor) override { Type = InNewCursor; }
		virtual EMouseCursor::Type GetType() const override { return Type; }
		virtual void Show(bool bShow) override { (void)bShow; }

	private:
		FVector2D Position = FVector2D(0.0, 0.0);
		EMouseCursor::Type Type = EMouseCursor::Default;
	};
}

FSlateApplication::FSlateApplication()
	: PlatformCursor(MakeShared<FHeadlessCursor>())
{
}

FSlateApplication::~FSlateApplication() = default;

TSharedRef<FSlateApplication> FSlateApplication::Create()
{
	// One application per process; creating it again hands back the one that exists.
	if (!CurrentApplication.IsValid())
	{
		CurrentApplication = TSharedPtr<FSlateApplication>(new FSlateApplication());
	}
	return CurrentApplication.ToSharedRef();
}

// Does nothing when no application exists, so it may be called twice. A later Create builds a new
// one with no pre-processors.
void FSlateApplication::Shutdown(bool bShutdownPlatform)
{
	(void)bShutdownPlatform;
	if (CurrentApplication.IsValid())
	{
		// Comes first so that the widget hears of its loss while CurrentApplication is still set.
		CurrentApplication->ClearKeyboardFocus(EFocusCause::Cleared);
		CurrentApplication->InputPreProcessors.Empty();
		CurrentApplication.Reset();
	}
}

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	return RegisterInputPreProcessor(InputProcessor, INDEX_NONE);
}

// Fails on null and on a pre-processor already in the list. A lower index sees events earlier.
// With two registered, index 1 goes between them, 5 is appended and -3 is raised to 0.
bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	if (!InputProcessor.IsValid() || InputPreProcessors.Contains(InputProcessor))
	{
		return false;
	}
	if (Index == INDEX_NONE || Index >= InputPreProcessors.Num())
	{
		InputPreProcessors.Add(InputProcessor);
	}
	else
	{
		InputPreProcessors.Insert(InputProcessor, FMath::Max(Index, 0));
	}
	return true;
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	InputPreProcessors.Remove(InputProcessor);
}

int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor) const
{
	return InputPreProcessors.Find(InputProcessor);
}

// Returns false for null, which clears the focus, and true otherwise. OnFocusReceived runs before
// the new focus is stored, so a widget that asks for the focused widget there still gets the old
// one.
bool FSlateApplication::SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	if (!OptionalWidgetToFocus.IsValid())
	{
		ClearKeyboardFocus(ReasonFocusIsChanging);
		return false;
	}

	TSharedPtr<SWidget> NewFocus = OptionalWidgetToFocus;
	// A widget may hand the focus on once, as a text box does to its text.
	const FReply Reply = NewFocus->OnFocusReceived(FGeometry(), FFocusEvent(ReasonFocusIsChanging, 0));
	if (Reply.GetUserFocusRecepient().IsValid() && Reply.GetUserFocusRecepient() != NewFocus)
	{
		// The second widget's reply is not read: if A names B and B names C, the focus stays on B.
		NewFocus = Reply.GetUserFocusRecepient();
		NewFocus->OnFocusReceived(FGeometry(), FFocusEvent(ReasonFocusIsChanging, 0));
	}

	// Read after OnFocusReceived, so a focus change made inside that call is taken into account.
	// Focusing the same widget again sends it no loss.
	const TSharedPtr<SWidget> OldFocus = KeyboardFocusedWidget.Pin();
	if (OldFocus.IsValid() && OldFocus != NewFocus)
	{
		OldFocus->OnFocusLost(FFocusEvent(ReasonFocusIsChanging, 0));
	}
	KeyboardFocusedWidget = NewFocus;
	return true;
}

void FSlateApplication::ClearKeyboardFocus(const EFocusCause ReasonFocusIsChanging)
{
	const TSharedPtr<SWidget> OldFocus = KeyboardFocusedWidget.Pin();
	// Reset before the widget is told, so OnFocusLost sees no focus and may set a new one without
	// having it wiped here.
	KeyboardFocusedWidget.Reset();
	if (OldFocus.IsValid())
	{
		OldFocus->OnFocusLost(FFocusEvent(ReasonFocusIsChanging, 0));
	}
}

TSharedPtr<SWidget> FSlateApplication::GetKeyboardFocusedWidget() const
{
	return KeyboardFocusedWidget.Pin();
}

template<typename FunctorType>
bool FSlateApplication::RouteThroughPreProcessors(FunctorType&& Handler)
{
	// Handlers may add or remove pre-processors, so the loop walks a copy. One added during this
	// event waits for the next.
	const TArray<TSharedPtr<IInputProcessor>> Snapshot = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& PreProcessor : Snapshot)
	{
		// One unregistered by an earlier handler of this event sees it no more.
		if (InputPreProcessors.Contains(PreProcessor) && Handler(*PreProcessor))
		{
			return true;
		}
	}
	return false;
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	if (RouteThroughPreProcessors([this, &InKeyEvent](IInputProcessor& PreProcessor) { return PreProcessor.HandleKeyDownEvent(*this, InKeyEvent); }))
	{
		return true;
	}
	// Pinned for the call, so the widget stays alive even if its handler moves the focus.
	const TSharedPtr<SWidget> Focused = GetKeyboardFocusedWidget();
	return Focused.IsValid() && Focused->OnKeyDown(FGeometry(), InKeyEvent).IsEventHandled();
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	if (RouteThroughPreProcessors([this, &InKeyEvent](IInputProcessor& PreProcessor) { return PreProcessor.HandleKeyUpEvent(*this, InKeyEvent); }))
	{
		return true;
	}
	const TSharedPtr<SWidget> Focused = GetKeyboardFocusedWidget();
	return Focused.IsValid() && Focused->OnKeyUp(FGeometry(), InKeyEvent).IsEventHandled();
}

// Input pre-processors see no character events: the engine's interface has no handler for them.
bool FSlateApplication::ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent)
{
	const TSharedPtr<SWidget> Focused = GetKeyboardFocusedWidget();
	return Focused.IsValid() && Focused->OnKeyChar(FGeometry(), InCharacterEvent).IsEventHandled();
}

void FSlateApplication::Tick(float DeltaTime)
{
	// The copy keeps the loop valid when a Tick changes the list, and keeps its pre-processors
	// alive until the loop ends.
	const TArray<TSharedPtr<IInputProcessor>> Snapshot = InputPreProcessors;
	for (const TSharedPtr<IInputProcessor>& PreProcessor : Snapshot)
	{
		PreProcessor->Tick(DeltaTime, *this, PlatformCursor.ToSharedRef());
	}
}

TSharedPtr<ICursor> FSlateApplication::GetPlatformCursor() const
{
	return PlatformCursor;
}
