/*
 * Checks how delegates bind, call and expire. A static binding carries a payload, a shared-pointer
 * binding goes dead with its object, and an event runs its lambdas until one is removed by handle.
 * The helpers give the test a function, a listener and an event owner to work with.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"

namespace
{
	int32 AddPayload(int32 Value, int32 Payload)
	{
		return Value + Payload;
	}

	struct FListener : public TSharedFromThis<FListener>
	{
		int32 Calls = 0;
		void OnEvent(int32 Value) { Calls += Value; }
	};

	// A class: the event befriends its owner as a class, and Clang warns at a struct.
	class FEventOwner
	{
	public:
		DECLARE_EVENT_OneParam(FEventOwner, FOnChanged, int32);
		FOnChanged Changed;
		void Fire(int32 Value) { Changed.Broadcast(Value); }
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FDelegateBindingTest, "Platform.Core.Delegates.BindingsAndLifetimes", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FDelegateBindingTest::RunTest(const FString& Parameters)
{
	DECLARE_DELEGATE_RetVal_OneParam(int32, FAddDelegate, int32);
	const FAddDelegate Static = FAddDelegate::CreateStatic(&AddPayload, 10);
	// The caller's argument comes first and the stored payload after it: AddPayload(5, 10) gives
	// 15.
	TestEqual(TEXT("static binding with a payload"), Static.Execute(5), 15);
	TestFalse(TEXT("a default delegate is unbound"), FAddDelegate().IsBound());

	TDelegate<void(int32)> ToListener;
	{
		// This is the only shared reference, so the listener dies at the end of the block. The
		// delegate must not keep it alive.
		TSharedRef<FListener> Listener = MakeShared<FListener>();
		ToListener.BindSP(Listener, &FListener::OnEvent);
		ToListener.ExecuteIfBound(3);
		TestEqual(TEXT("shared-pointer binding calls through"), Listener->Calls, 3);
	}
	TestFalse(TEXT("a binding to a dead shared object is unbound"), ToListener.IsBound());
	// With a dead target the call is left out and reported as false instead of reaching freed
	// memory.
	TestFalse(TEXT("ExecuteIfBound skips it"), ToListener.ExecuteIfBound(1));

	FEventOwner Owner;
	int32 Sum = 0;
	const FDelegateHandle First = Owner.Changed.AddLambda([&Sum](int32 Value) { Sum += Value; });
	// The factor 100 lets Sum show which lambdas ran: the first round adds 1 + 100, the second
	// only 100, which makes 201.
	Owner.Changed.AddLambda([&Sum](int32 Value) { Sum += 100 * Value; });
	Owner.Fire(1);
	TestEqual(TEXT("both bindings ran"), Sum, 101);
	TestTrue(TEXT("remove by handle"), Owner.Changed.Remove(First));
	TestFalse(TEXT("removing twice fails"), Owner.Changed.Remove(First));
	Owner.Fire(1);
	TestEqual(TEXT("only the second ran"), Sum, 201);
	// Validity says that the handle was once assigned, not that its binding still exists; a second
	// Remove is what reveals that.
	TestTrue(TEXT("a handle stays valid after removal"), First.IsValid());
	return true;
}
