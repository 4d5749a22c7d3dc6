/*
 * Wraps callables in two ways: one type owns its target through std::function, the other keeps
 * only an address and a function that knows how to call it. Both accept only targets whose result
 * converts to the declared return type.
 */
#pragma once

#include <functional>
#include <type_traits>
#include "HAL/Platform.h"

// An owning callable, like std::function, with the engine's queries.
template<typename FuncType>
class TFunction;

template<typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> : public std::function<Ret(ParamTypes...)>
{
	using Super = std::function<Ret(ParamTypes...)>;

public:
	TFunction() = default;
	TFunction(TYPE_OF_NULLPTR) {}
	// The is_same test keeps this template from competing with the copy and move constructors.
	template<typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TFunction> && std::is_invocable_r_v<Ret, F&, ParamTypes...>>>
	TFunction(F&& Functor) : Super(std::forward<F>(Functor)) {}

	bool IsSet() const { return static_cast<bool>(*this); }
	void Reset() { Super::operator=(nullptr); }
};

// A non-owning reference to a callable; valid only while the callable lives, so only for
// parameters.
template<typename FuncType>
class TFunctionRef;

template<typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// The address loses its type and constness here, but Invoke is instantiated for the same F and
	// casts back to exactly that type.
	template<typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TFunctionRef> && std::is_invocable_r_v<Ret, F&, ParamTypes...>>>
	TFunctionRef(F&& Functor)
		: Callable(const_cast<void*>(static_cast<const void*>(std::addressof(Functor))))
		, Invoker(&Invoke<std::remove_reference_t<F>>)
	{
	}

	TFunctionRef(const TFunctionRef&) = default;
	TFunctionRef& operator=(const TFunctionRef&) = delete;

	Ret operator()(ParamTypes... Params) const
	{
		return Invoker(Callable, std::forward<ParamTypes>(Params)...);
	}

private:
	template<typename F>
	static Ret Invoke(void* InCallable, ParamTypes... Params)
	{
		return static_cast<Ret>((*static_cast<F*>(InCallable))(std::forward<ParamTypes>(Params)...));
	}

	void* Callable;
	Ret (*Invoker)(void*, ParamTypes...);
};

// As an alias it keeps std::function's demand for copyable targets.
template<typename FuncType>
using TUniqueFunction = TFunction<FuncType>;
