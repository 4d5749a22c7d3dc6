#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Layout/Children.h"
#include "Layout/Geometry.h"
#include "Misc/Attribute.h"

struct FSlateBaseNamedArgs;

DECLARE_DELEGATE_RetVal_TwoParams(FReply, FOnKeyDown, const FGeometry&, const FKeyEvent&);

// The base of every widget. The stand-in draws nothing: a widget is its type name, its children
// and its answers to input events, which is what tests and the headless editor look at.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;
	SLATECORE_API virtual ~SWidget();

	// The class the widget was made as through SNew or SAssignNew, e.g. "SEditableText".
	FName GetType() const { return TypeOfWidget; }
	FString GetTypeAsString() const { return TypeOfWidget.ToString(); }
	SLATECORE_API virtual FString ToString() const;
	// Where in the source the widget was made, as "File(Line)".
	SLATECORE_API FString GetReadableLocation() const;
	FName GetTag() const { return Tag; }

	virtual FChildren* GetChildren() = 0;

	virtual bool SupportsKeyboardFocus() const { return false; }
	SLATECORE_API virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	SLATECORE_API virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	SLATECORE_API virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	SLATECORE_API virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	SLATECORE_API virtual void OnFocusLost(const FFocusEvent& InFocusEvent);

	bool IsEnabled() const { return EnabledState.Get(true); }
	void SetEnabled(const TAttribute<bool>& InEnabledState) { EnabledState = InEnabledState; }
	void SetToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }

	// Called by SNew and SAssignNew before the widget's own Construct.
	SLATECORE_API void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t InAllocSize);
	SLATECORE_API void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

protected:
	SLATECORE_API SWidget();

private:
	FName TypeOfWidget;
	// A literal (__FILE__): spelt out only when asked for.
	const ANSICHAR* CreatedInFile = "";
	int32 CreatedOnLine = 0;
	FName Tag;
	TAttribute<bool> EnabledState = true;
	TAttribute<FText> ToolTipText;
};
