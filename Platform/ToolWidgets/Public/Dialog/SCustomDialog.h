#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWindow.h"

// A dialog with a title, any content and a row of buttons. Shown modally it returns the index
// of the pressed button, or a negative number when it was closed without one.
//
// The stand-in opens no window: ShowModal hands the dialog to the modal dialog responder
// (Dialog/ModalDialogResponder.h), which reads it and answers for the person. With no responder
// it returns the default value, as the engine does when it runs unattended.
class SCustomDialog : public SWindow
{
public:
	struct FButton
	{
		// Button roles (Cancel/Confirm hotkeys) exist only in later engine versions than the
		// oldest this mirrors, so the stand-in has none.
		FButton(TAttribute<FText> InButtonText, FSimpleDelegate InOnClicked = FSimpleDelegate())
			: ButtonText(InButtonText)
			, OnClicked(InOnClicked)
		{
		}

		FButton& SetPrimary(bool bValue) { bIsPrimary = bValue; return *this; }
		FButton& SetFocus() { bShouldFocus = true; return *this; }
		FButton& SetOnClicked(FSimpleDelegate InOnClicked) { OnClicked = InOnClicked; return *this; }
		FButton& SetIsEnabled(TAttribute<bool> InIsEnabled) { ButtonIsEnabled = InIsEnabled; return *this; }
		FButton& SetToolTipText(TAttribute<FText> InToolTipText) { ButtonToolTipText = InToolTipText; return *this; }

		TAttribute<FText> ButtonText;
		TAttribute<FText> ButtonToolTipText;
		TAttribute<bool> ButtonIsEnabled = true;
		FSimpleDelegate OnClicked;
		bool bIsPrimary = false;
		bool bShouldFocus = false;
	};

	SLATE_BEGIN_ARGS(SCustomDialog)
		: _UseScrollBox(true)
		, _ScrollBoxMaxHeight(300)
		, _ButtonAreaPadding(FMargin(20.0f, 20.0f, 0.0f, 0.0f))
		, _ContentAreaPadding(FMargin(0.0f))
		, _RootPadding(FMargin(4.0f))
		, _HAlignContent(HAlign_Left)
		, _VAlignContent(VAlign_Center)
		, _AutoCloseOnButtonPress(true)
		{}
		SLATE_ATTRIBUTE(FText, Title)
		SLATE_NAMED_SLOT(FArguments, Content)
		SLATE_NAMED_SLOT(FArguments, BeforeButtons)
		SLATE_ARGUMENT(TArray<FButton>, Buttons)
		SLATE_ARGUMENT(bool, UseScrollBox)
		SLATE_ARGUMENT(int32, ScrollBoxMaxHeight)
		SLATE_ATTRIBUTE(FMargin, ButtonAreaPadding)
		SLATE_ATTRIBUTE(FMargin, ContentAreaPadding)
		SLATE_ATTRIBUTE(FMargin, RootPadding)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlignContent)
		SLATE_ARGUMENT(EVerticalAlignment, VAlignContent)
		// Pressing any button closes the dialog; without it a button's action has to.
		SLATE_ARGUMENT(bool, AutoCloseOnButtonPress)
		SLATE_ARGUMENT(SWindow::FArguments, WindowArguments)
		SLATE_EVENT(FSimpleDelegate, OnClosed)
	SLATE_END_ARGS()

	SCustomDialog() = default;

	TOOLWIDGETS_API void Construct(const FArguments& InArgs);

	// Blocks until the dialog closes; the pressed button's index, or a negative number.
	TOOLWIDGETS_API int32 ShowModal(const int32 InDefaultReturnValue = -1);
	// Shows the dialog without waiting; the answer goes to the buttons' actions only.
	TOOLWIDGETS_API void Show();

	// Stand-in only: what a responder reads.
	const TArray<FButton>& GetButtons() const { return Buttons; }
	TSharedRef<SWidget> GetContentWidget() const { return ContentWidget; }
	TSharedRef<SWidget> GetBeforeButtonsWidget() const { return BeforeButtonsWidget; }
	// The button that has the keyboard focus when the dialog opens: the last that asked for it,
	// else the last primary one, else the last button.
	TOOLWIDGETS_API int32 GetInitiallyFocusedButtonIndex() const;
	bool GetAutoCloseOnButtonPress() const { return bAutoCloseOnButtonPress; }

protected:
	bool bAutoCloseOnButtonPress = true;
	int32 LastPressedButton = -1;
	FSimpleDelegate OnClosed;

private:
	int32 RunWithResponder();

	TArray<FButton> Buttons;
	TSharedRef<SWidget> ContentWidget = SNullWidget::NullWidget;
	TSharedRef<SWidget> BeforeButtonsWidget = SNullWidget::NullWidget;
};
