#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateStructs.h"
#include "Widgets/SCompoundWidget.h"

class INotificationWidget;
class SWindow;
struct FSlateBrush;

// A notification on screen; the manager gives one back for every notification it shows.
class SNotificationItem : public SCompoundWidget
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};

	virtual void SetText(const TAttribute<FText>& InText) = 0;
	virtual void SetSubText(const TAttribute<FText>& InSubText) = 0;
	virtual void SetHyperlink(const FSimpleDelegate& InHyperlink, const TAttribute<FText>& InHyperlinkText = TAttribute<FText>()) = 0;
	virtual void SetExpireDuration(float ExpireDuration) = 0;
	virtual void SetFadeInDuration(float FadeInDuration) = 0;
	virtual void SetFadeOutDuration(float FadeOutDuration) = 0;
	virtual ECompletionState GetCompletionState() const = 0;
	virtual void SetCompletionState(ECompletionState NewState) = 0;
	virtual void ExpireAndFadeout() = 0;
	virtual void Fadeout() = 0;
	virtual void Pulse(const FLinearColor& GlowColor) = 0;

protected:
	SNotificationItem() = default;
};

// A button shown on a notification while it is in the given state.
struct FNotificationButtonInfo
{
	FNotificationButtonInfo(const FText& InText, const FText& InToolTip, FSimpleDelegate InCallback, SNotificationItem::ECompletionState VisibleInState = SNotificationItem::CS_Pending)
		: Text(InText)
		, ToolTip(InToolTip)
		, Callback(InCallback)
		, VisibleInState(VisibleInState)
	{
	}

	FText Text;
	FText ToolTip;
	FSimpleDelegate Callback;
	SNotificationItem::ECompletionState VisibleInState;
};

// What a notification shows and how long. The defaults are the engine's: one second on screen,
// half a second to fade in, two to fade out, gone by itself, no buttons and no hyperlink.
struct FNotificationInfo
{
	FNotificationInfo(const FText& InText)
		: Text(InText)
	{
	}

	FNotificationInfo(TSharedPtr<INotificationWidget> InContentWidget)
		: ContentWidget(InContentWidget)
	{
	}

	TSharedPtr<INotificationWidget> ContentWidget;
	TAttribute<FText> Text;
	TAttribute<FText> SubText;
	TArray<FNotificationButtonInfo> ButtonDetails;
	const FSlateBrush* Image = nullptr;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.0f;
	float ExpireDuration = 1.0f;
	bool bUseThrobber = false;
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	FOptionalSize WidthOverride;
	bool bFireAndForget = true;
	TAttribute<ECheckBoxState> CheckBoxState = ECheckBoxState::Unchecked;
	FOnCheckStateChanged CheckBoxStateChanged;
	TAttribute<FText> CheckBoxText;
	FSimpleDelegate Hyperlink;
	TAttribute<FText> HyperlinkText;
	bool bAllowThrottleWhenFrameRateIsLow = true;
	TSharedPtr<SWindow> ForWindow;
};
