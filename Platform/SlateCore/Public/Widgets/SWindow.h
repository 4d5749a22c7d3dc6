#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

enum class ESizingRule : uint8
{
	FixedSize,
	Autosized,
	UserSized,
};

class SWindow;
DECLARE_DELEGATE_OneParam(FOnWindowClosed, const TSharedRef<SWindow>&);

// A top-level window: a title and one content widget. The stand-in opens no window on a screen;
// whoever shows it (a modal responder, the headless editor) reads the title and the content.
class SWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SWindow)
		: _ClientSize(FVector2D(0.0, 0.0))
		, _SupportsMaximize(true)
		, _SupportsMinimize(true)
		, _SizingRule(ESizingRule::UserSized)
		{}
		SLATE_ATTRIBUTE(FText, Title)
		SLATE_ARGUMENT(FVector2D, ClientSize)
		SLATE_ARGUMENT(bool, SupportsMaximize)
		SLATE_ARGUMENT(bool, SupportsMinimize)
		SLATE_ARGUMENT(ESizingRule, SizingRule)
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	SWindow() = default;

	SLATECORE_API void Construct(const FArguments& InArgs);

	FText GetTitle() const { return Title.Get(); }
	void SetTitle(const FText& InTitle) { Title = InTitle; }
	SLATECORE_API void SetContent(TSharedRef<SWidget> InContent);
	SLATECORE_API TSharedRef<const SWidget> GetContent() const;
	FVector2D GetClientSizeInScreen() const { return ClientSize; }
	ESizingRule GetSizingRule() const { return SizingRule; }

	void SetOnWindowClosed(const FOnWindowClosed& InDelegate) { OnWindowClosed = InDelegate; }
	// Closes the window: the closed delegate runs once.
	SLATECORE_API void RequestDestroyWindow();
	bool IsDestroyRequested() const { return bDestroyRequested; }

private:
	TAttribute<FText> Title;
	FVector2D ClientSize = FVector2D(0.0, 0.0);
	ESizingRule SizingRule = ESizingRule::UserSized;
	FOnWindowClosed OnWindowClosed;
	bool bDestroyRequested = false;
};
