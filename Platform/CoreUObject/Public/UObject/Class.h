/*
 * Describes object classes at run time and limits class pointers to a base. RegisterNativeClass
 * creates a UClass and links it to its parent through SuperClass, the chain IsChildOf follows,
 * while the stored constructor function makes instances. TSubclassOf wraps a class pointer and
 * filters it by that same test.
 */
#pragma once

#include "UObject/ObjectMacros.h"

// The class of an object: its name, its parent class and how to make an instance.
class UClass
{
public:
	using FConstructor = UObject* (*)();

	COREUOBJECT_API static UClass* RegisterNativeClass(const TCHAR* CppName, UClass* SuperClass, FConstructor Constructor);

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	UClass* GetSuperClass() const { return SuperClass; }
	COREUOBJECT_API bool IsChildOf(const UClass* SomeBase) const;
	template<class T>
	bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
	bool HasConstructor() const { return Constructor != nullptr; }
	FConstructor GetConstructor() const { return Constructor; }

	// The class-default object, made on first request.
	COREUOBJECT_API UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template<class T>
	T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

	// Counter for the unique names ClassName_N.
	int32 ClassUnique = 0;

private:
	UClass(FName InName, UClass* InSuperClass, FConstructor InConstructor)
		: Name(InName), SuperClass(InSuperClass), Constructor(InConstructor)
	{
	}

	FName Name;
	UClass* SuperClass;
	FConstructor Constructor;
	// Mutable because the const GetDefaultObject fills it on first request.
	mutable UObject* ClassDefaultObject = nullptr;
};

template<class T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	// Checked on reading, not on assignment: a class outside T's family can be stored but reads
	// back as null.
	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator->() const { return Get(); }

private:
	UClass* Class = nullptr;
};
