/*
 * Casts object pointers by asking the object's class through IsA, without C++ run-time type
 * information. For raw pointers, const on the source carries over to the result.
 */
#pragma once

#include <type_traits>
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

template<typename From, typename To>
using TCopyQualifiersFromTo_T = std::conditional_t<std::is_const_v<From>, const To, To>;

// Type-safe downcast of objects: null when the object is not a To (or a subclass).
template<typename To, typename From>
TCopyQualifiersFromTo_T<From, To>* Cast(From* Src)
{
	if (Src && Src->IsA(To::StaticClass()))
	{
		return static_cast<TCopyQualifiersFromTo_T<From, To>*>(Src);
	}
	return nullptr;
}

template<typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template<typename To, typename From>
TCopyQualifiersFromTo_T<From, To>* CastChecked(From* Src)
{
	// A null Src fails the check as well, not just an object of the wrong class.
	TCopyQualifiersFromTo_T<From, To>* Result = Cast<To>(Src);
	checkf(Result, TEXT("Cast failed"));
	return Result;
}

template<typename To, typename From>
TCopyQualifiersFromTo_T<From, To>* ExactCast(From* Src)
{
	// Unlike Cast, an object of a subclass of To gives null here.
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<TCopyQualifiersFromTo_T<From, To>*>(Src) : nullptr;
}
