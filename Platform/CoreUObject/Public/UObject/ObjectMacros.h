#pragma once

#include "CoreMinimal.h"

enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_NeedLoad = 0x00000400,
	RF_NeedPostLoad = 0x00001000,
	RF_NeedPostLoadSubobjects = 0x00002000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_ImmutableDefaultObject = 0x04000000,
	RF_MigratingAsset = 0x20000000,
	RF_AllFlags = 0x3fffffff,
};
ENUM_CLASS_FLAGS(EObjectFlags);

// Flags of a package; only those the stand-in acts on.
enum EPackageFlags : uint32
{
	PKG_None = 0x00000000,
	PKG_NewlyCreated = 0x00000001,
	// A package made for a play-in-editor or simulate world; the transaction buffer keeps nothing
	// that touches it.
	PKG_PlayInEditor = 0x00000100,
};
ENUM_CLASS_FLAGS(EPackageFlags);

enum class EInternalObjectFlags : int32
{
	None = 0,
	Garbage = 1 << 21,
	Unreachable = 1 << 28,
	RootSet = 1 << 30,
};
ENUM_CLASS_FLAGS(EInternalObjectFlags);

// Reflection markup of the engine; the stand-in has no header tool, so these expand to nothing.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define GENERATED_BODY(...)
#define GENERATED_UCLASS_BODY(...)
#define GENERATED_USTRUCT_BODY(...)

class UClass;
class UObject;

// Declares the class plumbing the engine's header tool would generate: StaticClass, Super and a
// factory the object system uses to make instances.
#define DECLARE_UOBJECT_CLASS(TClass, TSuperClass) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static UClass* StaticClass(); \
	static UObject* StaticConstructInstance(); \
private:

// The definitions that go with it are stand-in only and live outside the engine's include
// folders (UObject/ClassRegistration.h in CoreUObject/StandIn): the stand-in's own modules,
// tests and programs see them, a plug-in built against the engine's headers does not.
#if __has_include("UObject/ClassRegistration.h")
#include "UObject/ClassRegistration.h"
#endif
