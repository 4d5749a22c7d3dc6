/*
 * Checks when a key press is taken by the plug-in's interceptor and when it passes on to the
 * focused widget. Most presses go through Slate's own key-down path, and the checks read two
 * signals: the returned handled flag and the number of notifications, since a run shows one. The
 * tests lean on global state (keyboard focus, GEditor, PlayWorld, loaded modules), so they change
 * one condition at a time and put it back before the next check. The last test leaves Slate's
 * routing out and asks a pre-processor object directly.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Components/InstancedStaticMeshComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Editor.h"
#include "Editor/UnrealEdEngine.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Modules/ModuleManager.h"
#include "NorvakInputPreProcessor.h"
#include "NorvakTestWorld.h"
#include "NorvakTransformCommands.h"
#include "NorvakTransformModule.h"
#include "Selection.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SBoxPanel.h"

using namespace NorvakTestWorld;

namespace
{
	// Designated initializers name just the keys that are down; the rest stay false. bRepeat is no
	// modifier: Press hands it to the key event itself.
	struct FKeys
	{
		bool bLeftShift = false;
		bool bRightShift = false;
		bool bLeftControl = false;
		bool bRightControl = false;
		bool bLeftAlt = false;
		bool bRepeat = false;
	};

	// What the platform sends when the key goes down with those modifiers held.
	bool Press(const FKey Key, const FKeys& Held)
	{
		// The four trailing false values are right Alt, the two Command keys and Caps Lock.
		const FModifierKeysState Modifiers(Held.bLeftShift, Held.bRightShift, Held.bLeftControl, Held.bRightControl, Held.bLeftAlt, false, false, false, false);
		// True means that something handled the key, be it a pre-processor or a widget, so callers
		// also read the notification count to learn whether a command ran.
		return FSlateApplication::Get().ProcessKeyDownEvent(FKeyEvent(Key, Modifiers, 0, Held.bRepeat, 0, 0));
	}

	// Earlier notifications may still be in the list, so callers take the count before a press and
	// compare the difference.
	int32 NotificationCount()
	{
		return FSlateNotificationManager::Get().GetShownNotifications().Num();
	}

	const FKeys CtrlShift = {.bLeftShift = true, .bLeftControl = true};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakChordsTest, "NorvakTransform.Interception.ChordsRunFromAnyFocusButText", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakChordsTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FModuleManager::Get().LoadModule(TEXT("NorvakTransform"));
	UWorld* World = Editor.GetWorld();
	USelection* Selection = Editor.GetSelectedActors();
	AStaticMeshActor* Chair = SpawnMeshActor(World, MakeMesh(TEXT("Props"), TEXT("SM_ChordChair")), FTransform(FVector(0, 0, 50)));
	Selection->Select(Chair);

	// Focus in a viewport-like panel: the chord runs the bake, which ends the key press.
	const TSharedRef<SVerticalBox> Viewport = SNew(SVerticalBox);
	FSlateApplication::Get().SetKeyboardFocus(Viewport);
	int32 Shown = NotificationCount();
	TestTrue(TEXT("Ctrl+Shift+B is consumed"), Press(EKeys::B, CtrlShift));
	TestEqual(TEXT("and runs the bake"), NotificationCount(), Shown + 1);

	struct FCase
	{
		const TCHAR* What;
		FKey Key;
		FKeys Held;
		bool bRuns;
	};
	// bRuns sets both expectations: true means consumed and one more notification, false means
	// passed on and no change. Ctrl+Alt+Shift+B must fail because the extra modifier makes it a
	// different chord, and the repeat must fail although its keys are those of a chord that ran.
	const FCase Cases[] = {
		{TEXT("right-hand Control and Shift"), EKeys::B, {.bRightShift = true, .bRightControl = true}, true},
		{TEXT("a repeat of a held chord"), EKeys::B, {.bLeftShift = true, .bLeftControl = true, .bRepeat = true}, false},
		{TEXT("Ctrl+Alt+Shift+B"), EKeys::B, {.bLeftShift = true, .bLeftControl = true, .bLeftAlt = true}, false},
		{TEXT("Shift+B"), EKeys::B, {.bLeftShift = true}, false},
		{TEXT("Control alone"), EKeys::LeftControl, {.bLeftControl = true}, false},
		{TEXT("Ctrl+NumPad5"), EKeys::NumPadFive, {.bLeftControl = true}, true},
	};
	for (const FCase& Case : Cases)
	{
		Shown = NotificationCount();
		TestEqual(FString(Case.What) + TEXT(": consumed"), Press(Case.Key, Case.Held), Case.bRuns);
		TestEqual(FString(Case.What) + TEXT(": ran"), NotificationCount() - Shown, Case.bRuns ? 1 : 0);
	}

	// A secondary chord the user adds works like the primary one.
	const TSharedPtr<FUICommandInfo> Bake = FNorvakTransformCommands::Get().BakeTransform;
	// The four flags are Shift, Control, Alt and Command, so this is Ctrl+M. It is bound after the
	// module has loaded and must work without a reload.
	Bake->SetActiveChord(FInputChord(EKeys::M, false, true, false, false), EMultipleKeyBindingIndex::Secondary);
	Shown = NotificationCount();
	// The press stands left of && because the count has to be read after it.
	TestTrue(TEXT("the user's Ctrl+M"), Press(EKeys::M, {.bLeftControl = true}) && NotificationCount() == Shown + 1);
	Bake->RemoveActiveChord(EMultipleKeyBindingIndex::Secondary);
	TestFalse(TEXT("Ctrl+M once removed"), Press(EKeys::M, {.bLeftControl = true}));

	// Typing in a text field: the chord reaches the field instead.
	TArray<FKey> FieldKeys;
	// The handler notes the key and answers Unhandled, so the box goes on with its normal
	// handling. FieldKeys is captured by reference and has to live as long as the field can
	// receive keys.
	const TSharedRef<SEditableTextBox> NameField = SNew(SEditableTextBox)
		.Text(INVTEXT("SM_ChordChair"))
		.OnKeyDownHandler(FOnKeyDown::CreateLambda([&FieldKeys](const FGeometry&, const FKeyEvent& Event) {
			FieldKeys.Add(Event.GetKey());
			return FReply::Unhandled();
		}));
	FSlateApplication::Get().SetKeyboardFocus(NameField);
	Shown = NotificationCount();
	// This chord ran a command in the table above, so the focus is what differs. The result is
	// ignored because the text box may handle the key itself.
	Press(EKeys::NumPadFive, {.bLeftControl = true});
	TestEqual(TEXT("not intercepted in a text field"), NotificationCount(), Shown);
	TestTrue(TEXT("the field got the key"), FieldKeys.Num() == 1 && FieldKeys[0] == EKeys::NumPadFive);
	// With the focus back on the panel, a refusal further down cannot be put down to the text
	// field.
	FSlateApplication::Get().SetKeyboardFocus(Viewport);

	// Playing in the editor.
	Editor.GetEngine()->PlayWorld = World;
	TestFalse(TEXT("not during play in the editor"), Press(EKeys::B, CtrlShift));
	Editor.GetEngine()->PlayWorld = nullptr;

	// Only a component without a mesh selected: nothing to do, so the key passes.
	Selection->DeselectAll();
	Selection->Select(SpawnMeshActor(World, nullptr, FTransform::Identity));
	TestFalse(TEXT("not without a static mesh"), Press(EKeys::B, CtrlShift));

	// An instanced component with a mesh lets it through; the workflow reports the skip.
	AActor* Forest = World->SpawnActor<AActor>();
	// The component is neither attached nor registered; having Forest as its outer is what makes
	// it one of the actor's components.
	NewObject<UInstancedStaticMeshComponent>(Forest, FName(TEXT("Trees")), RF_Transactional)->SetStaticMesh(MakeMesh(TEXT("Props"), TEXT("SM_ChordTree")));
	Selection->DeselectAll();
	Selection->Select(Forest);
	TestTrue(TEXT("an instanced mesh counts"), Press(EKeys::B, CtrlShift));
	TestEqual(TEXT("reported as skipped"), FSlateNotificationManager::Get().GetShownNotifications().Last().Text.Get().ToString(), FString(TEXT("Baked 0 mesh(es) \u00B7 1 instanced component(s) skipped")));

	FModuleManager::Get().UnloadModule(TEXT("NorvakTransform"));
	// Forest is still selected and the same press was consumed above, so the unload alone explains
	// the refusal.
	TestFalse(TEXT("nothing intercepted after shut-down"), Press(EKeys::B, CtrlShift));
	return true;
}

namespace
{
	// An editor engine that counts the looks at its selection.
	class UNorvakCountingEditorEngine : public UEditorEngine
	{
		DECLARE_UOBJECT_CLASS(UNorvakCountingEditorEngine, UEditorEngine)

	public:
		virtual USelection* GetSelectedActors() const override
		{
			++Looks;
			return Selection;
		}

		USelection* Selection = nullptr;
		// Mutable because the overridden getter is const. The count runs on through the whole test
		// and is not reset between presses.
		mutable int32 Looks = 0;
	};
}
IMPLEMENT_UOBJECT_CLASS(UNorvakCountingEditorEngine)

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakCheapTestsFirstTest, "NorvakTransform.Interception.CheapTestsComeBeforeTheSelection", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakCheapTestsFirstTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	FModuleManager::Get().LoadModule(TEXT("NorvakTransform"));
	UNorvakCountingEditorEngine* Counting = NewObject<UNorvakCountingEditorEngine>(GetTransientPackage(), MakeUniqueObjectName(GetTransientPackage(), UNorvakCountingEditorEngine::StaticClass(), FName(TEXT("CountingEditor"))));
	// An empty selection, so a matched chord is looked at but never runs the bake.
	Counting->Selection = Editor.GetSelectedActors();
	UEditorEngine* RealEditor = GEditor;
	GEditor = Counting;

	Press(EKeys::B, {.bLeftShift = true, .bLeftControl = true, .bRepeat = true});
	TestEqual(TEXT("a repeat costs no look"), Counting->Looks, 0);
	Press(EKeys::Q, {.bLeftControl = true});
	TestEqual(TEXT("a chord of no command costs no look"), Counting->Looks, 0);
	TestFalse(TEXT("a matched chord without a mesh passes"), Press(EKeys::B, CtrlShift));
	// Exactly one look: the two earlier presses added none, and the matched chord reads the
	// selection once.
	TestEqual(TEXT("after the look"), Counting->Looks, 1);

	GEditor = RealEditor;
	// Nothing may use Counting from here on; garbage collection can now reclaim it.
	Counting->MarkAsGarbage();
	FModuleManager::Get().UnloadModule(TEXT("NorvakTransform"));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FNorvakNoLevelEditorTest, "NorvakTransform.Interception.NothingWithoutTheLevelEditor", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FNorvakNoLevelEditorTest::RunTest(const FString& Parameters)
{
	FStandInEditor Editor;
	Editor.GetSelectedActors()->Select(SpawnMeshActor(Editor.GetWorld(), MakeMesh(TEXT("Props"), TEXT("SM_Lonely")), FTransform::Identity));
	// The commands are registered by hand because this test does not load the plug-in module, and
	// the chord needs a command to match.
	FNorvakTransformCommands::Register();
	FModuleManager::Get().UnloadModule(TEXT("LevelEditor"));

	FNorvakInputPreProcessor PreProcessor;
	const FModifierKeysState Modifiers(true, false, true, false, false, false, false, false, false);
	// Shows that the captured state is no obstacle, so the refusal below comes from the missing
	// level editor.
	TestTrue(TEXT("the state would allow it"), FNorvakInputPreProcessor::CaptureInterceptState().ShouldIntercept());
	TestFalse(TEXT("but there is no level editor"), PreProcessor.HandleKeyDownEvent(FSlateApplication::Get(), FKeyEvent(EKeys::B, Modifiers, 0, false, 0, 0)));
	TestEqual(TEXT("nothing ran"), FSlateNotificationManager::Get().GetShownNotifications().Num(), 0);

	// Pairs with Register above; the command set is global and would otherwise leak into later
	// tests.
	FNorvakTransformCommands::Unregister();
	return true;
}
