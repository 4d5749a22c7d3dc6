/*
 * Implements callbacks by packing a target, its extra stored arguments and an optional liveness
 * test into one shared binding. The Create functions build delegates through Make, and the Bind
 * functions assign such a delegate over the current one. A multicast delegate keeps a list of
 * these under handles, and Broadcast calls a snapshot of that list. The list has no lock, so use
 * from several threads needs outside synchronisation. The macros at the end give names to delegate
 * and event types.
 */
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>
#include "HAL/Platform.h"
#include "Misc/AssertionMacros.h"
#include "Delegates/IDelegateInstance.h"
#include "Templates/SharedPointer.h"

// Tells whether the UObject a delegate is bound to is still alive; CoreUObject defines it.
template<typename UserClass>
struct TUObjectDelegateLiveness;

// An empty tag that fills the policy parameter; no behaviour here depends on it.
struct FDefaultDelegateUserPolicy {};

// Left undefined so that a FuncType which is not a function signature fails to compile; the
// specialisation below splits the signature into result and parameters.
template<typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;

// A single-cast delegate. Bindings to a shared object or a UObject count as unbound once that
// object is gone; static and lambda bindings stay bound.
template<typename Ret, typename... ParamTypes, typename UserPolicy>
class TDelegate<Ret(ParamTypes...), UserPolicy>
{
public:
	using RetValType = Ret;
	using TFuncType = Ret(ParamTypes...);

	TDelegate() = default;
	// Lets nullptr stand for an unbound delegate in arguments and assignments.
	TDelegate(TYPE_OF_NULLPTR) {}

	// The caller's parameters come first and the stored payload after them: with a void(int32)
	// signature and a payload of 5, Execute(2) calls InFunc(2, 5). The cast to Ret lets a void
	// delegate drop the function's result.
	template<typename FuncPtr, typename... VarTypes>
	static TDelegate CreateStatic(FuncPtr InFunc, VarTypes&&... Vars)
	{
		return Make([InFunc, ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) -> Ret
			{ return static_cast<Ret>(InFunc(std::forward<ParamTypes>(Params)..., Payload...)); }, nullptr, nullptr);
	}
	// The wrapper is mutable so the functor may change its captured state. That state lasts
	// between calls and is shared by copies of the delegate, since they share one binding.
	template<typename FunctorType, typename... VarTypes>
	static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Make([Functor = std::forward<FunctorType>(InFunctor), ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) mutable -> Ret
			{ return static_cast<Ret>(Functor(std::forward<ParamTypes>(Params)..., Payload...)); }, nullptr, nullptr);
	}
	// No liveness test is stored, so the delegate still reports itself bound after the object
	// dies. The owner must unbind or remove it before then; the stored pointer is what lets
	// RemoveAll find it.
	template<typename UserClass, typename MethodPtr, typename... VarTypes>
	static TDelegate CreateRaw(UserClass* InUserObject, MethodPtr InMethod, VarTypes&&... Vars)
	{
		return Make([InUserObject, InMethod, ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) -> Ret
			{ return static_cast<Ret>((InUserObject->*InMethod)(std::forward<ParamTypes>(Params)..., Payload...)); }, nullptr, InUserObject);
	}
	template<typename UserClass, ESPMode Mode, typename MethodPtr, typename... VarTypes>
	static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, MethodPtr InMethod, VarTypes&&... Vars)
	{
		// A weak pointer is captured so that the binding does not keep the object alive.
		TWeakPtr<UserClass, Mode> Weak(InUserObjectRef);
		// The pinned pointer is a temporary that lives until the call ends, so the object cannot
		// be destroyed in the middle of its own method.
		return Make([Weak, InMethod, ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) -> Ret
			{ return static_cast<Ret>((Weak.Pin().Get()->*InMethod)(std::forward<ParamTypes>(Params)..., Payload...)); },
			[Weak]() { return Weak.IsValid(); }, &InUserObjectRef.Get());
	}
	template<typename UserClass, ESPMode Mode, typename MethodPtr, typename... VarTypes>
	static TDelegate CreateSP(const TSharedPtr<UserClass, Mode>& InUserObject, MethodPtr InMethod, VarTypes&&... Vars)
	{
		// A shared reference cannot be null, so InUserObject must be set.
		return CreateSP(InUserObject.ToSharedRef(), InMethod, std::forward<VarTypes>(Vars)...);
	}
	// The object serves only for the liveness test and as the key for removal; the functor is not
	// handed a pointer to it.
	template<typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		TWeakPtr<UserClass, Mode> Weak(InUserObjectRef);
		return Make([Functor = std::forward<FunctorType>(InFunctor), ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) mutable -> Ret
			{ return static_cast<Ret>(Functor(std::forward<ParamTypes>(Params)..., Payload...)); },
			[Weak]() { return Weak.IsValid(); }, &InUserObjectRef.Get());
	}
	// The method is called through the plain pointer, so the liveness test made at bind time is
	// what stops a call on a dead object. Callers reach the function through IsBound for that
	// reason.
	template<typename UserClass, typename MethodPtr, typename... VarTypes>
	static TDelegate CreateUObject(UserClass* InUserObject, MethodPtr InMethod, VarTypes&&... Vars)
	{
		return Make([InUserObject, InMethod, ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) -> Ret
			{ return static_cast<Ret>((InUserObject->*InMethod)(std::forward<ParamTypes>(Params)..., Payload...)); },
			TUObjectDelegateLiveness<UserClass>::Make(InUserObject), InUserObject);
	}
	// Like the shared-object lambda, the functor does not receive the object, whose life merely
	// decides whether the delegate counts as bound.
	template<typename UserClass, typename FunctorType, typename... VarTypes>
	static TDelegate CreateWeakLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Make([Functor = std::forward<FunctorType>(InFunctor), ... Payload = std::forward<VarTypes>(Vars)](ParamTypes... Params) mutable -> Ret
			{ return static_cast<Ret>(Functor(std::forward<ParamTypes>(Params)..., Payload...)); },
			TUObjectDelegateLiveness<UserClass>::Make(InUserObject), InUserObject);
	}

	// Each Bind function replaces the pointer held by this delegate alone; copies made earlier
	// keep the old binding.
	template<typename... Args> void BindStatic(Args&&... InArgs) { *this = CreateStatic(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindLambda(Args&&... InArgs) { *this = CreateLambda(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindRaw(Args&&... InArgs) { *this = CreateRaw(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindSP(Args&&... InArgs) { *this = CreateSP(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindSPLambda(Args&&... InArgs) { *this = CreateSPLambda(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindUObject(Args&&... InArgs) { *this = CreateUObject(std::forward<Args>(InArgs)...); }
	template<typename... Args> void BindWeakLambda(Args&&... InArgs) { *this = CreateWeakLambda(std::forward<Args>(InArgs)...); }
	void Unbind() { Binding.reset(); }

	// A missing IsAlive test counts as alive, which is the case for static, lambda and raw
	// bindings.
	bool IsBound() const { return Binding && (!Binding->IsAlive || Binding->IsAlive()); }
	// Liveness is not asked, so the binding of a dead object can still be matched and removed.
	// Null matches bindings made without an object, such as static ones.
	bool IsBoundToObject(const void* InUserObject) const { return Binding && Binding->UserObject == InUserObject; }
	const void* GetObjectForTimerManager() const { return Binding ? Binding->UserObject : nullptr; }

	// Calling this while unbound is a caller's error, as there may be no Ret value to give back;
	// use ExecuteIfBound or test IsBound first.
	Ret Execute(ParamTypes... Params) const
	{
		checkf(IsBound(), TEXT("Executing an unbound delegate"));
		return Binding->Function(std::forward<ParamTypes>(Params)...);
	}
	// Offered for void delegates only, because a skipped call would have no result to return.
	bool ExecuteIfBound(ParamTypes... Params) const requires std::is_void_v<Ret>
	{
		if (!IsBound())
		{
			return false;
		}
		Binding->Function(std::forward<ParamTypes>(Params)...);
		return true;
	}

private:
	struct FBinding
	{
		std::function<Ret(ParamTypes...)> Function;
		// Left empty when the target has no lifetime to watch.
		std::function<bool()> IsAlive;
		// Used for identity only and not dereferenced by the delegate.
		const void* UserObject = nullptr;
	};

	// Each call allocates a fresh binding, so two delegates made from the same target share no
	// state until one is copied.
	template<typename F>
	static TDelegate Make(F&& Function, std::function<bool()> IsAlive, const void* UserObject)
	{
		TDelegate Result;
		Result.Binding = std::make_shared<FBinding>();
		Result.Binding->Function = std::forward<F>(Function);
		Result.Binding->IsAlive = std::move(IsAlive);
		Result.Binding->UserObject = UserObject;
		return Result;
	}

	// Copying a delegate copies this pointer, not the function object; null means unbound.
	std::shared_ptr<FBinding> Binding;
};

template<typename FuncType, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

// A list of bindings called in turn by Broadcast. Removing a binding may change the order of
// the others, as in the engine.
template<typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy>
{
public:
	using FDelegate = TDelegate<void(ParamTypes...), UserPolicy>;

	// Duplicates are not looked for: adding the same delegate twice gives two handles and two
	// calls per broadcast.
	FDelegateHandle Add(const FDelegate& InNewDelegate)
	{
		FDelegateHandle Handle(FDelegateHandle::GenerateNewHandle);
		Bindings.push_back({Handle, InNewDelegate});
		return Handle;
	}
	template<typename... Args> FDelegateHandle AddStatic(Args&&... InArgs) { return Add(FDelegate::CreateStatic(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddLambda(Args&&... InArgs) { return Add(FDelegate::CreateLambda(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddRaw(Args&&... InArgs) { return Add(FDelegate::CreateRaw(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddSP(Args&&... InArgs) { return Add(FDelegate::CreateSP(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddSPLambda(Args&&... InArgs) { return Add(FDelegate::CreateSPLambda(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddUObject(Args&&... InArgs) { return Add(FDelegate::CreateUObject(std::forward<Args>(InArgs)...)); }
	template<typename... Args> FDelegateHandle AddWeakLambda(Args&&... InArgs) { return Add(FDelegate::CreateWeakLambda(std::forward<Args>(InArgs)...)); }

	// The last entry fills the gap, so removing the first of A, B, C leaves C, B. Returns false
	// when the handle is not in the list.
	bool Remove(FDelegateHandle Handle)
	{
		for (size_t Index = 0; Index < Bindings.size(); ++Index)
		{
			if (Bindings[Index].Handle == Handle)
			{
				Bindings[Index] = Bindings.back();
				Bindings.pop_back();
				return true;
			}
		}
		return false;
	}
	int32 RemoveAll(const void* InUserObject)
	{
		int32 Removed = 0;
		// Walking backwards means the entry moved in from the end has already been tested and none
		// is skipped. An empty list stops at once, since the test sees 0 before the decrement
		// matters.
		for (size_t Index = Bindings.size(); Index-- > 0;)
		{
			if (Bindings[Index].Delegate.IsBoundToObject(InUserObject))
			{
				Bindings[Index] = Bindings.back();
				Bindings.pop_back();
				++Removed;
			}
		}
		return Removed;
	}
	void Clear() { Bindings.clear(); }
	// True only if at least one entry can still be called; entries whose object is gone stay in
	// the list until removed.
	bool IsBound() const
	{
		for (const FEntry& Entry : Bindings)
		{
			if (Entry.Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}
	// Counts dead entries too, so a non-zero count does not imply IsBound.
	int32 Num() const { return static_cast<int32>(Bindings.size()); }

	// Calls every live binding; bindings added or removed by a callee take effect next time.
	void Broadcast(ParamTypes... Params) const
	{
		// A callee may change Bindings, which would invalidate iteration over it. The copy also
		// shares the bindings, so a callee that removes itself does not destroy the function being
		// run.
		const std::vector<FEntry> Snapshot = Bindings;
		for (const FEntry& Entry : Snapshot)
		{
			// Both tests are made just before each call, because an earlier callee may have
			// destroyed an object or removed an entry. If A removes C while A, B, C are being
			// called, C is skipped in this same broadcast; an entry that A adds is not in the
			// snapshot and waits for the next.
			if (Entry.Delegate.IsBound() && StillRegistered(Entry.Handle))
			{
				// The parameters are passed without forwarding, so an earlier callee cannot move a
				// value away from later ones.
				Entry.Delegate.Execute(Params...);
			}
		}
	}

private:
	struct FEntry
	{
		FDelegateHandle Handle;
		FDelegate Delegate;
	};

	// Searches by handle, as a removal may have changed positions. The scan runs once per live
	// entry, so a broadcast's cost grows with the square of the list's length.
	bool StillRegistered(const FDelegateHandle& Handle) const
	{
		for (const FEntry& Entry : Bindings)
		{
			if (Entry.Handle == Handle)
			{
				return true;
			}
		}
		return false;
	}

	std::vector<FEntry> Bindings;
};

using FSimpleDelegate = TDelegate<void()>;
using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

// Passes its arguments through unchanged, so a signature containing commas reaches the event macro
// as one argument.
#define NORVAK_DELEGATE_ARGS(...) __VA_ARGS__

// These macros make plain typedefs, so two names with the same signature are the same type.
#define DECLARE_DELEGATE(DelegateName) typedef TDelegate<void()> DelegateName;
#define DECLARE_DELEGATE_OneParam(DelegateName, P1) typedef TDelegate<void(P1)> DelegateName;
#define DECLARE_DELEGATE_TwoParams(DelegateName, P1, P2) typedef TDelegate<void(P1, P2)> DelegateName;
#define DECLARE_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) typedef TDelegate<void(P1, P2, P3)> DelegateName;
#define DECLARE_DELEGATE_FourParams(DelegateName, P1, P2, P3, P4) typedef TDelegate<void(P1, P2, P3, P4)> DelegateName;
#define DECLARE_DELEGATE_RetVal(Ret, DelegateName) typedef TDelegate<Ret()> DelegateName;
#define DECLARE_DELEGATE_RetVal_OneParam(Ret, DelegateName, P1) typedef TDelegate<Ret(P1)> DelegateName;
#define DECLARE_DELEGATE_RetVal_TwoParams(Ret, DelegateName, P1, P2) typedef TDelegate<Ret(P1, P2)> DelegateName;
#define DECLARE_DELEGATE_RetVal_ThreeParams(Ret, DelegateName, P1, P2, P3) typedef TDelegate<Ret(P1, P2, P3)> DelegateName;
#define DECLARE_DELEGATE_RetVal_FourParams(Ret, DelegateName, P1, P2, P3, P4) typedef TDelegate<Ret(P1, P2, P3, P4)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE(DelegateName) typedef TMulticastDelegate<void()> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_OneParam(DelegateName, P1) typedef TMulticastDelegate<void(P1)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_TwoParams(DelegateName, P1, P2) typedef TMulticastDelegate<void(P1, P2)> DelegateName;
#define DECLARE_MULTICAST_DELEGATE_ThreeParams(DelegateName, P1, P2, P3) typedef TMulticastDelegate<void(P1, P2, P3)> DelegateName;

// An event is a multicast delegate that only its owning type may broadcast.
#define NORVAK_DECLARE_EVENT_IMPL(OwningType, EventName, Signature) \
	class EventName : public TMulticastDelegate<Signature> \
	{ \
		friend class OwningType; \
		using TMulticastDelegate<Signature>::Broadcast; \
	};
// Unlike the typedefs above, each event is a class of its own. Its using-declaration makes
// Broadcast private and the friend line opens it to OwningType, so other code can add and remove
// handlers but cannot call Broadcast through the event type.
#define DECLARE_EVENT(OwningType, EventName) NORVAK_DECLARE_EVENT_IMPL(OwningType, EventName, void())
#define DECLARE_EVENT_OneParam(OwningType, EventName, P1) NORVAK_DECLARE_EVENT_IMPL(OwningType, EventName, void(P1))
#define DECLARE_EVENT_TwoParams(OwningType, EventName, P1, P2) NORVAK_DECLARE_EVENT_IMPL(OwningType, EventName, NORVAK_DELEGATE_ARGS(void(P1, P2)))
#define DECLARE_EVENT_ThreeParams(OwningType, EventName, P1, P2, P3) NORVAK_DECLARE_EVENT_IMPL(OwningType, EventName, NORVAK_DELEGATE_ARGS(void(P1, P2, P3)))
