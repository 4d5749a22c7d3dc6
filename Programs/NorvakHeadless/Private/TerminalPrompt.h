#pragma once

#include "CoreMinimal.h"
#include "HeadlessOptions.h"
#include "HeadlessRunRecord.h"

class SCustomDialog;

// Answers the editor's modal dialogs: by the --answer policy, or by asking the person at the
// terminal (the dialog's title, texts, check box and buttons) when stdin is a terminal and no
// answer was given, or with Cancel when neither. Every prompt and its answer is printed.
class FTerminalPrompt
{
public:
	explicit FTerminalPrompt(EHeadlessAnswerPolicy InPolicy);

	// Registers with the dialog toolkit; the destructor takes the registration back.
	void Register();
	~FTerminalPrompt();

	int32 Respond(SCustomDialog& Dialog);
	int32 GetNumPrompts() const { return NumPrompts; }
	// Every prompt answered so far, in order.
	const TArray<FHeadlessPromptRecord>& GetPrompts() const { return Prompts; }

private:
	EHeadlessAnswerPolicy Policy;
	bool bRegistered = false;
	int32 NumPrompts = 0;
	TArray<FHeadlessPromptRecord> Prompts;
};
