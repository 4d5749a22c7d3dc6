#pragma once

#include "UObject/ObjectMacros.h"

// Stand-in only: defines what DECLARE_UOBJECT_CLASS declares, in place of the engine's header
// tool. A class of the stand-in's own (or of a stand-in test or program) pairs the two.
#define IMPLEMENT_UOBJECT_CLASS(TClass) \
	UObject* TClass::StaticConstructInstance() { return new TClass(); } \
	UClass* TClass::StaticClass() \
	{ \
		static UClass* Class = UClass::RegisterNativeClass(TEXT(#TClass), TClass::Super::StaticClass(), &TClass::StaticConstructInstance); \
		return Class; \
	}

#define IMPLEMENT_ABSTRACT_UOBJECT_CLASS(TClass) \
	UObject* TClass::StaticConstructInstance() { return nullptr; } \
	UClass* TClass::StaticClass() \
	{ \
		static UClass* Class = UClass::RegisterNativeClass(TEXT(#TClass), TClass::Super::StaticClass(), nullptr); \
		return Class; \
	}
