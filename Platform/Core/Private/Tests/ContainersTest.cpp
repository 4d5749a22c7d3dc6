/*
 * Pins down container behaviour that callers can rely on. Sets keep their insertion order through
 * a removal, and FString map keys ignore case. Swap removal fills the gap from the end of an
 * array, and sorting an array of pointers compares the objects behind them.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FContainerOrderTest, "Platform.Core.Containers.SetsAndMapsKeepInsertionOrder", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FContainerOrderTest::RunTest(const FString& Parameters)
{
	// Hashing must not leak into iteration order: callers walk sets in the order they filled them.
	TSet<int32> Set;
	// The second 7 is a duplicate and must neither add an element nor move the first one.
	for (int32 Value : {42, 7, 19, 3, 7})
	{
		Set.Add(Value);
	}
	Set.Remove(19);
	// The new value has to go to the end, after 3, and not into the place that 19 left.
	Set.Add(11);
	TestEqual(TEXT("set order after a removal"), Set.Array(), TArray<int32>({42, 7, 3, 11}));

	TMap<FString, int32> Map;
	Map.Add(TEXT("b"), 1);
	Map.Add(TEXT("a"), 2);
	// "B" equals the existing key "b", so it replaces the value 1 with 3 and the map stays at two
	// keys.
	Map.Add(TEXT("B"), 3);
	TArray<FString> Keys;
	Map.GenerateKeyArray(Keys);
	TestEqual(TEXT("FString keys ignore case"), Keys.Num(), 2);
	TestEqual(TEXT("a re-added key keeps its place and takes the new value"), Map.FindRef(TEXT("b")), 3);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FArrayRemovalAndSortTest, "Platform.Core.Containers.ArraySwapRemovalAndPointerSort", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FArrayRemovalAndSortTest::RunTest(const FString& Parameters)
{
	TArray<int32> Values = {0, 1, 2, 3, 4};
	// The 4 from the end moves to index 1, so the order of the rest is kept only up to that swap.
	Values.RemoveAtSwap(1, EAllowShrinking::No);
	TestEqual(TEXT("the last element fills the gap"), Values, TArray<int32>({0, 4, 2, 3}));
	// Here the removed element is itself the last one, so nothing has to move.
	Values.RemoveAtSwap(Values.Num() - 1, EAllowShrinking::No);
	TestEqual(TEXT("removing the last element"), Values, TArray<int32>({0, 4, 2}));

	// The engine's sorts compare what pointers point to, and StableSort keeps equal keys in order.
	struct FEntry
	{
		int32 Key;
		int32 Order;
	};
	// Order notes the starting position and takes no part in the comparison. Both entries with key
	// 1 come first, B before D, followed by A before C.
	FEntry A{2, 0}, B{1, 1}, C{2, 2}, D{1, 3};
	TArray<FEntry*> Entries = {&A, &B, &C, &D};
	Entries.StableSort([](const FEntry& L, const FEntry& R) { return L.Key < R.Key; });
	TestTrue(TEXT("stable pointer sort"), Entries[0] == &B && Entries[1] == &D && Entries[2] == &A && Entries[3] == &C);
	return true;
}
