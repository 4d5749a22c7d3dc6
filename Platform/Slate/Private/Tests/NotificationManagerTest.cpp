/*
 * Tests the default settings of a notification and what the manager records when notifications are
 * added, queued or switched off. The manager is shared by the whole process, so the second test
 * clears its list before and after and turns notifications on again.
 */
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNotificationDefaultsTest, "Platform.Slate.NotificationInfoHasEngineDefaults", EAutomationTestFlags::EngineFilter)
bool FNotificationDefaultsTest::RunTest(const FString& Parameters)
{
	// Only the text is passed, so each value checked below is a default.
	const FNotificationInfo Info(INVTEXT("Baked 1 mesh(es)"));
	TestEqual(TEXT("text"), Info.Text.Get().ToString(), FString(TEXT("Baked 1 mesh(es)")));
	TestEqual(TEXT("expire"), Info.ExpireDuration, 1.0f);
	TestEqual(TEXT("fade in"), Info.FadeInDuration, 0.5f);
	TestEqual(TEXT("fade out"), Info.FadeOutDuration, 2.0f);
	TestTrue(TEXT("fire and forget"), Info.bFireAndForget);
	TestEqual(TEXT("no buttons"), Info.ButtonDetails.Num(), 0);
	TestFalse(TEXT("no hyperlink action"), Info.Hyperlink.IsBound());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNotificationManagerKeepsShownTest, "Platform.Slate.NotificationManagerKeepsWhatItShows", EAutomationTestFlags::EngineFilter)
bool FNotificationManagerKeepsShownTest::RunTest(const FString& Parameters)
{
	FSlateNotificationManager& Manager = FSlateNotificationManager::Get();
	// Entries left by earlier code would upset the count of two below.
	Manager.ClearShownNotifications();

	FNotificationInfo First(INVTEXT("first"));
	First.ExpireDuration = 4.0f;
	TestTrue(TEXT("a shown notification gives a handle"), Manager.AddNotification(First).IsValid());
	// The manager deletes this object, so it must be allocated with new and not touched
	// afterwards.
	Manager.QueueNotification(new FNotificationInfo(INVTEXT("second")));

	// While notifications are off nothing is shown or kept.
	Manager.SetAllowNotifications(false);
	TestFalse(TEXT("no handle while disallowed"), Manager.AddNotification(FNotificationInfo(INVTEXT("hidden"))).IsValid());
	Manager.SetAllowNotifications(true);

	// Refers to the manager's own list, so read it before the final clear empties it.
	const TArray<FNotificationInfo>& Shown = Manager.GetShownNotifications();
	TestEqual(TEXT("two shown"), Shown.Num(), 2);
	// A failed check does not stop the test, so this guard keeps the indexing below within bounds.
	if (Shown.Num() == 2)
	{
		TestEqual(TEXT("in order"), Shown[0].Text.Get().ToString(), FString(TEXT("first")));
		TestEqual(TEXT("settings kept"), Shown[0].ExpireDuration, 4.0f);
		TestEqual(TEXT("queued one shown at once"), Shown[1].Text.Get().ToString(), FString(TEXT("second")));
	}
	Manager.ClearShownNotifications();
	return true;
}
