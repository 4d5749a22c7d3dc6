/*
 * Gives widgets their identity and their default answers to input. SetDebugInfo records type and
 * source position at creation, and ToString later joins them into a label for logs and messages.
 * SWidgetConstruct takes over the arguments common to widgets, while the key and focus handlers
 * here decline what they are given.
 */
#include "Widgets/SWidget.h"

#include "Widgets/DeclarativeSyntaxSupport.h"

SWidget::SWidget() = default;

SWidget::~SWidget() = default;

FString SWidget::ToString() const
{
	return FString::Printf(TEXT("%s [%s]"), *GetTypeAsString(), *GetReadableLocation());
}

FString SWidget::GetReadableLocation() const
{
	int32 SlashIndex = INDEX_NONE;
	const FString File = CreatedInFile.FindLastChar(TEXT('/'), SlashIndex) ? CreatedInFile.RightChop(SlashIndex + 1) : CreatedInFile;
	return FString::Printf(TEXT("%s(%d)"), *File, CreatedOnLine);
}

FReply SWidget::OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	(void)MyGeometry;
	(void)InKeyEvent;
	return FReply::Unhandled();
}

FReply SWidget::OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent)
{
	(void)MyGeometry;
	(void)InKeyEvent;
	return FReply::Unhandled();
}

FReply SWidget::OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent)
{
	(void)MyGeometry;
	(void)InCharacterEvent;
	return FReply::Unhandled();
}

FReply SWidget::OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent)
{
	(void)MyGeometry;
	(void)InFocusEvent;
	return FReply::Unhandled();
}

void SWidget::OnFocusLost(const FFocusEvent& InFocusEvent)
{
	(void)InFocusEvent;
}

void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t InAllocSize)
{
	(void)InAllocSize;
	TypeOfWidget = FName(InType);
	CreatedInFile = FString(InFile);
	CreatedOnLine = OnLine;
}

// SNew's machinery calls this before the widget's own Construct, which can therefore read or
// replace these values.
void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	ToolTipText = Args._ToolTipText;
	EnabledState = Args._IsEnabled;
	Tag = Args._Tag;
}
