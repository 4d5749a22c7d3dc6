#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);

// A one-line text field. It takes the keyboard focus and types the characters of the key presses
// that reach it; Backspace deletes the last character and Enter commits.
class SEditableText : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SEditableText)
		: _IsReadOnly(false)
		{}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
		// Sees every key press first; a handled reply keeps it from the text.
		SLATE_EVENT(FOnKeyDown, OnKeyDownHandler)
	SLATE_END_ARGS()

	SEditableText() = default;

	SLATE_API void Construct(const FArguments& InArgs);

	FText GetText() const { return FText::FromString(EditedText); }
	SLATE_API void SetText(const TAttribute<FText>& InNewText);
	FText GetHintText() const { return HintText.Get(); }

	virtual bool SupportsKeyboardFocus() const override { return true; }
	SLATE_API virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	SLATE_API virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) override;

private:
	bool TypeCharacter(TCHAR Character);

	FString EditedText;
	TAttribute<FText> HintText;
	TAttribute<bool> bIsReadOnly = false;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
	FOnKeyDown OnKeyDownHandler;
};
