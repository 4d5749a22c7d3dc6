#include "GenericPlatform/GenericApplication.h"
#include "Misc/AutomationTest.h"

// FromBools takes Control first while the chord constructor takes Shift first; a swapped pair
// would still compile, so each flag is checked on its own.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FModifierKeyFromBoolsTest, "Platform.ApplicationCore.ModifierKeyFromBoolsOrder", EAutomationTestFlags::EngineFilter)
bool FModifierKeyFromBoolsTest::RunTest(const FString& Parameters)
{
	TestEqual(TEXT("Control"), EModifierKey::FromBools(true, false, false, false), EModifierKey::Control);
	TestEqual(TEXT("Alt"), EModifierKey::FromBools(false, true, false, false), EModifierKey::Alt);
	TestEqual(TEXT("Shift"), EModifierKey::FromBools(false, false, true, false), EModifierKey::Shift);
	TestEqual(TEXT("Command"), EModifierKey::FromBools(false, false, false, true), EModifierKey::Command);
	TestEqual(TEXT("None"), EModifierKey::FromBools(false, false, false, false), EModifierKey::None);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FModifierKeysStateSidesTest, "Platform.ApplicationCore.ModifierKeysStateSides", EAutomationTestFlags::EngineFilter)
bool FModifierKeysStateSidesTest::RunTest(const FString& Parameters)
{
	// Right Control and left Shift: each side query sees only its own key, the combined query either.
	const FModifierKeysState State(true, false, false, true, false, false, false, false, false);
	TestTrue(TEXT("shift down"), State.IsShiftDown());
	TestTrue(TEXT("left shift"), State.IsLeftShiftDown());
	TestFalse(TEXT("right shift"), State.IsRightShiftDown());
	TestTrue(TEXT("control down"), State.IsControlDown());
	TestFalse(TEXT("left control"), State.IsLeftControlDown());
	TestTrue(TEXT("right control"), State.IsRightControlDown());
	TestFalse(TEXT("alt"), State.IsAltDown());
	TestFalse(TEXT("command"), State.IsCommandDown());
	TestTrue(TEXT("control and shift"), State.AreModifersDown(EModifierKey::Control | EModifierKey::Shift));
	TestFalse(TEXT("control and alt"), State.AreModifersDown(EModifierKey::Control | EModifierKey::Alt));
	TestFalse(TEXT("default state holds nothing"), FModifierKeysState().AnyModifiersDown());
	return true;
}
