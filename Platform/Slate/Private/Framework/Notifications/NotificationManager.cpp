/*
 * Records and announces notifications through one shared manager, and hands out an item through
 * which the caller can change what it was given. Each accepted notification is copied twice, into
 * the manager's list and into the item, so later changes through the item leave the recorded entry
 * as it was added. Queued notifications take the same path, but their item is dropped.
 */
#include "Framework/Notifications/NotificationManager.h"

#include "Widgets/DeclarativeSyntaxSupport.h"

namespace
{
	// The notification as shown: it keeps its own copy of the settings, which the handle changes.
	class SNotificationItemImpl : public SNotificationItem
	{
	public:
		SLATE_BEGIN_ARGS(SNotificationItemImpl) {}
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, const FNotificationInfo& InInfo)
		{
			(void)InArgs;
			// The setters below dereference this pointer without a test, so Construct must run
			// first; SNew sees to that.
			Info = MakeUnique<FNotificationInfo>(InInfo);
		}

		virtual void SetText(const TAttribute<FText>& InText) override { Info->Text = InText; }
		virtual void SetSubText(const TAttribute<FText>& InSubText) override { Info->SubText = InSubText; }
		virtual void SetHyperlink(const FSimpleDelegate& InHyperlink, const TAttribute<FText>& InHyperlinkText) override
		{
			Info->Hyperlink = InHyperlink;
			Info->HyperlinkText = InHyperlinkText;
		}
		virtual void SetExpireDuration(float ExpireDuration) override { Info->ExpireDuration = ExpireDuration; }
		virtual void SetFadeInDuration(float FadeInDuration) override { Info->FadeInDuration = FadeInDuration; }
		virtual void SetFadeOutDuration(float FadeOutDuration) override { Info->FadeOutDuration = FadeOutDuration; }
		virtual ECompletionState GetCompletionState() const override { return CompletionState; }
		virtual void SetCompletionState(ECompletionState NewState) override { CompletionState = NewState; }
		virtual void ExpireAndFadeout() override { bFadedOut = true; }
		virtual void Fadeout() override { bFadedOut = true; }
		virtual void Pulse(const FLinearColor& GlowColor) override { (void)GlowColor; }

	private:
		TUniquePtr<FNotificationInfo> Info;
		ECompletionState CompletionState = CS_None;
		bool bFadedOut = false;
	};
}

FSlateNotificationManager& FSlateNotificationManager::Get()
{
	// Never destroyed: notifications may carry delegates into modules unloaded before exit.
	static FSlateNotificationManager* Instance = new FSlateNotificationManager();
	return *Instance;
}

TSharedPtr<SNotificationItem> FSlateNotificationManager::AddNotification(const FNotificationInfo& Info)
{
	// Callers must be ready for a null handle. In this case nothing is recorded or broadcast
	// either.
	if (!bAllowNotifications)
	{
		return nullptr;
	}
	// Recorded before the broadcast, so a listener that looks at the shown notifications already
	// finds this one.
	ShownNotifications.Add(Info);
	NotificationShownEvent.Broadcast(Info);
	return SNew(SNotificationItemImpl, Info);
}

// Takes ownership: Info must come from new, and it is deleted even when notifications are off and
// it was not shown. Null is ignored.
void FSlateNotificationManager::QueueNotification(FNotificationInfo* Info)
{
	if (Info)
	{
		AddNotification(*Info);
		delete Info;
	}
}

void FSlateNotificationManager::SetAllowNotifications(const bool bInAllowNotifications)
{
	bAllowNotifications = bInAllowNotifications;
}
