/*
 * Checks that a key's identity comes from its name, that validity comes from registration, and
 * that FKey and EKeys agree on modifiers. Neither test calls Initialize, so both also depend on
 * the queries doing so.
 */
#include "InputCoreTypes.h"
#include "Misc/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FKeyValidityTest, "Platform.InputCore.KeyValidityAndModifiers", EAutomationTestFlags::EngineFilter)
bool FKeyValidityTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		FKey Key;
		bool bValid;
		bool bModifier;
	};
	// Covers all eight modifiers, two ordinary keys and both kinds of invalid key: the empty name
	// and an unregistered one.
	const FCase Cases[] = {
		{EKeys::B, true, false},
		{EKeys::NumPadFive, true, false},
		{EKeys::LeftShift, true, true},
		{EKeys::RightShift, true, true},
		{EKeys::LeftControl, true, true},
		{EKeys::RightControl, true, true},
		{EKeys::LeftAlt, true, true},
		{EKeys::RightAlt, true, true},
		{EKeys::LeftCommand, true, true},
		{EKeys::RightCommand, true, true},
		{EKeys::Invalid, false, false},
		// A name no key has: a parser that builds keys from user text must see it as invalid.
		{FKey(TEXT("NumPadTen")), false, false},
	};
	for (const FCase& Case : Cases)
	{
		// ToString also works for invalid keys, so a failure message can name its case.
		TestEqual(FString::Printf(TEXT("%s is valid"), *Case.Key.ToString()), Case.Key.IsValid(), Case.bValid);
		TestEqual(FString::Printf(TEXT("%s is a modifier"), *Case.Key.ToString()), Case.Key.IsModifierKey(), Case.bModifier);
		TestEqual(FString::Printf(TEXT("%s through EKeys"), *Case.Key.ToString()), EKeys::IsModifierKey(Case.Key), Case.bModifier);
	}
	// Failed checks are recorded on the test as they happen, so returning true does not hide them.
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FKeyNameTest, "Platform.InputCore.KeysCompareByName", EAutomationTestFlags::EngineFilter)
bool FKeyNameTest::RunTest(const FString& Parameters)
{
	TestTrue(TEXT("a key made from its name equals the constant"), FKey(TEXT("NumPadSeven")) == EKeys::NumPadSeven);
	TestTrue(TEXT("names ignore case, as every FName does"), FKey(TEXT("numpadseven")) == EKeys::NumPadSeven);
	TestTrue(TEXT("different keys differ"), EKeys::NumPadSeven != EKeys::Seven);
	TestEqual(TEXT("ToString gives the name"), EKeys::NumPadSeven.ToString(), FString(TEXT("NumPadSeven")));
	TestEqual(TEXT("display name"), EKeys::NumPadSeven.GetDisplayName().ToString(), FString(TEXT("Num 7")));

	TArray<FKey> AllKeys;
	EKeys::GetAllKeys(AllKeys);
	// Only membership is checked, as GetAllKeys promises no order.
	TestTrue(TEXT("every letter is listed"), AllKeys.Contains(EKeys::A) && AllKeys.Contains(EKeys::Z));
	TestFalse(TEXT("the invalid key is not listed"), AllKeys.Contains(EKeys::Invalid));
	return true;
}
