/*
 * Answers a modal dialog by printing it to stdout, choosing a button and returning that button's
 * index. Register installs Respond as the handler, and from then on each dialog passes through it
 * in one go: texts, boxes and buttons are printed and copied into a record, the policy or the
 * terminal picks, and the record joins Prompts. Only the asking policy reads stdin; the others
 * settle on an index without touching the check boxes.
 */
#include "TerminalPrompt.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include "Containers/StringConv.h"
#include "Dialog/ModalDialogResponder.h"
#include "Dialog/SCustomDialog.h"
#include "HeadlessRunRecorder.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Text/STextBlock.h"
#include "Widgets/WidgetTreeQuery.h"

FTerminalPrompt::FTerminalPrompt(EHeadlessAnswerPolicy InPolicy)
	: Policy(InPolicy)
{
}

void FTerminalPrompt::Register()
{
	// The handler holds a bare pointer to this object, so the object must stay at the same address
	// until its destructor runs.
	FModalDialogResponder::Set(FOnRespondToModalDialog::CreateRaw(this, &FTerminalPrompt::Respond));
	bRegistered = true;
}

FTerminalPrompt::~FTerminalPrompt()
{
	// An object that never registered must not clear a handler somebody else set.
	if (bRegistered)
	{
		FModalDialogResponder::Clear();
	}
}

int32 FTerminalPrompt::Respond(SCustomDialog& Dialog)
{
	++NumPrompts;
	const TArray<SCustomDialog::FButton>& Buttons = Dialog.GetButtons();
	const TSharedRef<SWidget> Content = Dialog.GetContentWidget();
	static const FName CheckBoxType(TEXT("SCheckBox"));
	static const FName TextBlockType(TEXT("STextBlock"));
	const TArray<TSharedRef<SCheckBox>> CheckBoxes = FWidgetTreeQuery::FindAllOfType<SCheckBox>(Content, CheckBoxType);

	// The dialog as a person would read it: title, texts, the check box, the buttons. (Log
	// lines on stderr flush stdout first, so the two stay in order.)
	std::printf("\n== %s ==\n", TCHAR_TO_UTF8(*Dialog.GetTitle().ToString()));
	FHeadlessPromptRecord Record;
	// Texts inside a check box are its label. They are gathered first so that the loop below
	// leaves them out of the question and they print once, beside the box.
	TArray<TSharedRef<SWidget>> InBoxes;
	for (const TSharedRef<SCheckBox>& Box : CheckBoxes)
	{
		InBoxes.Append(FWidgetTreeQuery::CollectAll(Box));
	}
	for (const TSharedRef<STextBlock>& Text : FWidgetTreeQuery::FindAllOfType<STextBlock>(Content, TextBlockType))
	{
		const bool bInBox = InBoxes.ContainsByPredicate([&Text](const TSharedRef<SWidget>& Widget) { return &Widget.Get() == &Text.Get(); });
		if (!bInBox)
		{
			const FString Line = Text->GetText().ToString();
			std::printf("%s\n", TCHAR_TO_UTF8(*Line));
			// Lines are joined by one space, and an empty line adds nothing: "A", "", "B" becomes
			// "A B".
			Record.Question += (Record.Question.IsEmpty() || Line.IsEmpty() ? TEXT("") : TEXT(" ")) + Line;
		}
	}
	for (const TSharedRef<SCheckBox>& Box : CheckBoxes)
	{
		FString Label;
		for (const TSharedRef<STextBlock>& Text : FWidgetTreeQuery::FindAllOfType<STextBlock>(Box, TextBlockType))
		{
			Label += Text->GetText().ToString();
		}
		std::printf("[%s] %s\n", Box->IsChecked() ? "x" : " ", TCHAR_TO_UTF8(*Label));
	}
	for (int32 Index = 0; Index < Buttons.Num(); ++Index)
	{
		std::printf("  %d) %s\n", Index + 1, TCHAR_TO_UTF8(*Buttons[Index].ButtonText.Get().ToString()));
		Record.Buttons.Add(Buttons[Index].ButtonText.Get().ToString());
	}

	// Buttons by position: first "Create new asset", last "Cancel", and "Apply to all" between
	// them only when in place is allowed.
	const int32 Last = Buttons.Num() - 1;
	int32 Choice = Last;
	const char* Why = "";
	switch (Policy)
	{
	case EHeadlessAnswerPolicy::Duplicate: Choice = 0; Why = "--answer duplicate"; break;
	case EHeadlessAnswerPolicy::ApplyToAll:
		// With three buttons this is index 1, the middle one. With two, Last is 1 as well, but
		// that is Cancel, hence the different reason.
		Choice = Buttons.Num() >= 3 ? 1 : Last;
		Why = Buttons.Num() >= 3 ? "--answer apply-to-all" : "--answer apply-to-all (not offered here, so Cancel)";
		break;
	case EHeadlessAnswerPolicy::Cancel: Choice = Last; Why = "--answer cancel"; break;
	case EHeadlessAnswerPolicy::AskOrCancel:
		if (isatty(STDIN_FILENO))
		{
			for (;;)
			{
				std::printf("Answer 1-%d%s: ", Buttons.Num(), CheckBoxes.Num() > 0 ? " (x toggles the box)" : "");
				// The question ends without a newline, so it is flushed before the read blocks.
				std::fflush(stdout);
				std::string Line;
				if (!std::getline(std::cin, Line))
				{
					// No further line can come, so asking again would loop forever. -1 matches no
					// button and is recorded as "closed".
					Choice = -1;
					Why = "end of input";
					break;
				}
				if ((Line == "x" || Line == "X") && CheckBoxes.Num() > 0)
				{
					// Only the first box can be toggled, and the question is then asked again.
					const bool bChecked = !CheckBoxes[0]->IsChecked();
					CheckBoxes[0]->SetIsChecked(bChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
					std::printf("[%s]\n", bChecked ? "x" : " ");
					continue;
				}
				// Text that is no number gives 0 and asks again; "2" gives index 1.
				const int32 Number = std::atoi(Line.c_str());
				if (Number >= 1 && Number <= Buttons.Num())
				{
					Choice = Number - 1;
					Why = "terminal";
					break;
				}
			}
		}
		else
		{
			Choice = Last;
			Why = "no terminal and no --answer, so Cancel";
		}
		break;
	}
	Record.Answer = Choice >= 0 && Choice < Buttons.Num() ? Buttons[Choice].ButtonText.Get().ToString() : FString(TEXT("closed"));
	Record.AnsweredBy = UTF8_TO_TCHAR(Why);
	// The plug-in names the asset in quotes.
	Record.Asset = NorvakHeadless::GetQuotedName(Record.Question);
	std::printf("-> %s (%s)\n", TCHAR_TO_UTF8(*Record.Answer), Why);
	// Moving empties the record, so this comes after its last use.
	Prompts.Add(MoveTemp(Record));
	return Choice;
}
