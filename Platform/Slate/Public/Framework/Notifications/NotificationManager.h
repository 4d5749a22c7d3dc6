#pragma once

#include "CoreMinimal.h"
#include "Widgets/Notifications/SNotificationList.h"

// Shows notifications in the corner of the editor. The stand-in keeps every notification it was
// asked to show, in order, so that tests and the headless editor can read them.
class FSlateNotificationManager
{
public:
	static SLATE_API FSlateNotificationManager& Get();

	// Shows the notification; gives nothing back while notifications are not allowed.
	SLATE_API TSharedPtr<SNotificationItem> AddNotification(const FNotificationInfo& Info);
	// The thread-safe form: takes ownership of Info. The stand-in has one thread, so it shows it at once.
	SLATE_API void QueueNotification(FNotificationInfo* Info);
	SLATE_API void SetAllowNotifications(const bool bAllowNotifications);
	bool AreNotificationsAllowed() const { return bAllowNotifications; }

	// Stand-in only: what was shown, oldest first, and a way to start afresh.
	const TArray<FNotificationInfo>& GetShownNotifications() const { return ShownNotifications; }
	void ClearShownNotifications() { ShownNotifications.Reset(); }
	// Stand-in only: runs for every notification shown, for a program that prints them as they come.
	DECLARE_MULTICAST_DELEGATE_OneParam(FOnNotificationShown, const FNotificationInfo&);
	FOnNotificationShown& OnNotificationShown() { return NotificationShownEvent; }

private:
	FSlateNotificationManager() = default;

	TArray<FNotificationInfo> ShownNotifications;
	FOnNotificationShown NotificationShownEvent;
	bool bAllowNotifications = true;
};
