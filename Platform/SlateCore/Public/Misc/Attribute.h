/*
 * Lets a property be given as a fixed value or as a getter while its reader calls Get() either
 * way. A bound getter wins over the stored value, and its result is written into that same
 * storage. Whether anything was supplied is tracked separately, so a reader can choose its own
 * fallback.
 */
#pragma once

#include <type_traits>
#include "CoreMinimal.h"

// A value that is either set once or read through a getter each time it is asked for.
template<typename ObjectType>
class TAttribute
{
public:
	DECLARE_DELEGATE_RetVal(ObjectType, FGetter);

	TAttribute() = default;

	// Implicit, so plain values can be passed as attributes. The constraint removes this overload
	// for types that cannot make an ObjectType, leaving the other constructors to be considered.
	template<typename OtherType>
		requires std::is_constructible_v<ObjectType, const OtherType&>
	TAttribute(const OtherType& InInitialValue)
		: Value(InInitialValue)
		, bIsSet(true)
	{
	}

	TAttribute(ObjectType&& InInitialValue)
		: Value(MoveTemp(InInitialValue))
		, bIsSet(true)
	{
	}

	TAttribute(const FGetter& InGetter)
		: bIsSet(true)
		, Getter(InGetter)
	{
	}

	static TAttribute Create(const FGetter& InGetter)
	{
		return TAttribute(InGetter);
	}

	static TAttribute Create(TFunction<ObjectType()>&& InLambda)
	{
		return TAttribute(FGetter::CreateLambda(MoveTemp(InLambda)));
	}

	template<typename FunctorType>
	static TAttribute CreateLambda(FunctorType&& InFunctor)
	{
		return TAttribute(FGetter::CreateLambda(std::forward<FunctorType>(InFunctor)));
	}

	void Set(const ObjectType& InNewValue)
	{
		// Unbound because a getter left in place would overwrite the new value on the next Get().
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}

	bool IsSet() const { return bIsSet; }
	bool IsBound() const { return Getter.IsBound(); }

	// A bound getter is asked afresh on every read.
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			// Stored so that a reference can be returned even from a const read. The next read
			// replaces it, so copy the result if the old value is still needed.
			Value = Getter.Execute();
		}
		return Value;
	}

	const ObjectType& Get(const ObjectType& DefaultValue) const
	{
		// The fallback applies only when nothing was set: unset with 7 gives 7, but an attribute
		// set to 0 gives 0.
		return bIsSet ? Get() : DefaultValue;
	}

	// Marks the attribute as set even if the getter is unbound; Get() then returns the stored
	// value.
	void Bind(const FGetter& InGetter)
	{
		bIsSet = true;
		Getter = InGetter;
	}

	const FGetter& GetBinding() const { return Getter; }

private:
	// Value-initialised, so reading an unset TAttribute<int32> without a fallback gives 0.
	mutable ObjectType Value = ObjectType();
	bool bIsSet = false;
	FGetter Getter;
};

// T has to be written out by the caller, as it cannot be deduced from a lambda that still needs
// converting to TFunction.
template<typename T>
TAttribute<T> MakeAttributeLambda(TFunction<T()>&& InLambda)
{
	return TAttribute<T>::Create(MoveTemp(InLambda));
}
