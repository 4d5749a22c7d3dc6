#pragma once

#include "UObject/UObjectHash.h"

// Walks the live objects of a class (subclasses included, class-default objects left out).
template<class T>
class TObjectIterator
{
public:
	TObjectIterator()
	{
		GetObjectsOfClass(T::StaticClass(), Objects, true, RF_ClassDefaultObject, EInternalObjectFlags::Garbage);
	}
	explicit operator bool() const { return Index < Objects.Num(); }
	TObjectIterator& operator++() { ++Index; return *this; }
	T* operator*() const { return static_cast<T*>(Objects[Index]); }
	T* operator->() const { return static_cast<T*>(Objects[Index]); }

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};
