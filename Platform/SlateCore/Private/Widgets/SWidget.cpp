/*
 * Gives widgets their shared base behaviour: a creation record for debug text, the common
 * arguments, and default input answers. SetDebugInfo stores the type and source position that
 * ToString and GetReadableLocation later format. The input handlers decline every event, so a
 * derived widget overrides just those it reacts to.
 */
#include "Widgets/SWidget.h"

#include <unordered_map>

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
	const FString CreatedIn(CreatedInFile);
	const FString File = CreatedIn.FindLastChar(TEXT('/'), SlashIndex) ? CreatedIn.RightChop(SlashIndex + 1) : CreatedIn;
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
	// SNew passes the same literal for a widget type every time: its name is made once.
	static std::unordered_map<const ANSICHAR*, FName> TypeNames;
	// The lookup compares addresses, not characters, so InType must stay valid and unchanged for
	// the whole run.
	auto Found = TypeNames.find(InType);
	if (Found == TypeNames.end())
	{
		Found = TypeNames.emplace(InType, FName(InType)).first;
	}
	TypeOfWidget = Found->second;
	// Only the pointer is kept, so the file string must outlive the widget; null becomes an empty
	// string.
	CreatedInFile = InFile ? InFile : "";
	CreatedOnLine = OnLine;
}

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	ToolTipText = Args._ToolTipText;
	// Overwrites the member's default of true; if the argument was left unset, IsEnabled still
	// answers true through its Get(true) fallback.
	EnabledState = Args._IsEnabled;
	Tag = Args._Tag;
}
