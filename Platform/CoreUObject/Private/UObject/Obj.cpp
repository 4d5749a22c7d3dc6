/*
 * Keeps a process-wide table of live objects and builds object creation, lookup, destruction,
 * duplication and weak references on it. StaticConstructObject_Internal leaves an object's
 * identity in a per-thread record; the UObjectBase constructor takes it from there and claims a
 * table slot, and the name is indexed once the constructor has returned. Destruction undoes this
 * in reverse: the UObject destructor drops the name, then the UObjectBase destructor frees the
 * slot. Marking an object as garbage only sets a flag in its slot, which lookups and weak pointers
 * honour until CollectGarbage deletes the object. Duplication creates all the copies first, then
 * passes each source's state through a byte buffer into its copy.
 */
#include "UObject/Object.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "UObject/NameIndexAccess.h"
#include "UObject/DuplicationInProcess.h"
#include "UObject/WeakObjectPtr.h"
#include "Misc/ITransaction.h"
#include "Misc/PackageName.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "UObjectArray.h"

#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogUObject, Log, All);

// What the next object constructor takes as its identity; the engine passes the same through
// its object initializer.
struct FObjectConstruction
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags Flags = RF_NoFlags;
	// True from the moment StaticConstructObject_Internal fills the record until the base
	// constructor takes it. An object constructed any other way finds it false and fails the check
	// in Apply.
	bool bPending = false;

	static FObjectConstruction& Pending()
	{
		// One record per thread, so constructions running on different threads do not take each
		// other's identity.
		static thread_local FObjectConstruction Construction;
		return Construction;
	}

	static void Apply(UObjectBase& Object)
	{
		FObjectConstruction& Construction = Pending();
		checkf(Construction.bPending, TEXT("Objects must be made with NewObject"));
		// Cleared at once, so one filled record serves exactly one object.
		Construction.bPending = false;
		Object.ClassPrivate = const_cast<UClass*>(Construction.Class);
		Object.OuterPrivate = Construction.Outer;
		Object.NamePrivate = Construction.Name;
		Object.ObjectFlags = Construction.Flags;
		// The object is still being constructed, so it is not a UObject yet: only its address is
		// stored, and UObject starts at the same address as its base.
		Object.InternalIndex = FUObjectArray::Get().Allocate(reinterpret_cast<UObject*>(&Object), Construction.Outer, Construction.Class);
	}
};

FUObjectArray& FUObjectArray::Get()
{
	// Never destroyed, so objects stay reachable (and unreported as leaks) until the end.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

namespace
{
	template<typename KeyType>
	int32 AddToBucket(std::unordered_map<KeyType, std::vector<UObject*>>& Buckets, KeyType Key, UObject* Object)
	{
		// Creates the bucket on first use. The returned position is stored in the object's item,
		// which lets EraseFromBucket remove the entry without searching.
		std::vector<UObject*>& Bucket = Buckets[Key];
		Bucket.push_back(Object);
		return static_cast<int32>(Bucket.size() - 1);
	}
}

// Removes one entry in constant time by moving the last entry into its place, so a bucket's order
// is not stable. With [A, B, C] and slot 0, C moves to the front, the bucket becomes [C, B], and
// C's item must now say slot 0. SlotOf selects which of the item's two slot fields belongs to this
// map.
template<typename KeyType>
void FUObjectArray::EraseFromBucket(std::unordered_map<KeyType, std::vector<UObject*>>& Buckets, KeyType Key, int32 Slot, int32 FUObjectItem::* SlotOf)
{
	const auto It = Buckets.find(Key);
	if (It == Buckets.end() || Slot < 0 || static_cast<size_t>(Slot) >= It->second.size())
	{
		return;
	}
	std::vector<UObject*>& Bucket = It->second;
	UObject* Moved = Bucket.back();
	Bucket[static_cast<size_t>(Slot)] = Moved;
	Bucket.pop_back();
	// When the removed entry was itself the last one, nothing moved into its place and no item
	// needs correcting.
	if (static_cast<size_t>(Slot) < Bucket.size())
	{
		Items[static_cast<size_t>(Moved->GetUniqueID())].*SlotOf = Slot;
	}
	// An empty bucket is dropped, so the map keeps no key for an outer or class without objects,
	// and FindObjectsWithOuter can answer null.
	if (Bucket.empty())
	{
		Buckets.erase(It);
	}
}

int32 FUObjectArray::Allocate(UObject* Object, const UObject* Outer, const UClass* Class)
{
	int32 Index;
	// Indices of freed slots are reused, the latest freed first. An index alone therefore does not
	// identify an object over time; weak pointers pair it with a serial number.
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Items.size());
		Items.emplace_back();
	}
	Items[static_cast<size_t>(Index)] = FUObjectItem{Object, 0, false, Outer, Class, AddToBucket(ByOuter, Outer, Object), AddToBucket(ByClass, Class, Object)};
	return Index;
}

void FUObjectArray::Free(int32 Index)
{
	if (Index >= 0 && Index < Num())
	{
		FUObjectItem& Item = Items[static_cast<size_t>(Index)];
		// The buckets are found through the outer, class and positions stored in the item, so both
		// removals must come before the item is reset. The outer serves only as a key and is not
		// dereferenced.
		EraseFromBucket(ByOuter, Item.Outer, Item.OuterSlot, &FUObjectItem::OuterSlot);
		EraseFromBucket(ByClass, Item.Class, Item.ClassSlot, &FUObjectItem::ClassSlot);
		Item = FUObjectItem();
		FreeSlots.push_back(Index);
	}
}

// Gives a slot its number the first time a weak pointer asks for it and returns the same one
// afterwards. 0 means that no number has been given yet, or that the index is out of range.
int32 FUObjectArray::AllocateSerialNumber(int32 Index)
{
	FUObjectItem* Item = IndexToObject(Index);
	if (!Item)
	{
		return 0;
	}
	if (Item->SerialNumber == 0)
	{
		Item->SerialNumber = NextSerialNumber++;
	}
	return Item->SerialNumber;
}

// The result points into the table itself, or is null if nothing has this outer. Creating or
// destroying an object inside the outer can move or erase the list, so copy it before doing
// either.
const std::vector<UObject*>* FUObjectArray::FindObjectsWithOuter(const UObject* Outer) const
{
	const auto It = ByOuter.find(Outer);
	return It == ByOuter.end() ? nullptr : &It->second;
}

// An index in range may still name a freed slot, so callers also check the item's Object. The
// pointer must not be kept while objects are created, because the item array may grow and move.
FUObjectItem* FUObjectArray::IndexToObject(int32 Index)
{
	return (Index >= 0 && Index < Num()) ? &Items[static_cast<size_t>(Index)] : nullptr;
}

// The key is the outer together with the name's comparison index, so the same name can be used
// under different outers. An object's outer and name must not change while it is indexed, or
// RemoveName would look under the wrong key.
void FUObjectArray::AddName(UObject* Object)
{
	ByName.emplace(FNameKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()}, Object);
}

void FUObjectArray::RemoveName(UObject* Object)
{
	auto Range = ByName.equal_range(FNameKey{Object->GetOuter(), Object->GetFName().GetComparisonIndex()});
	for (auto It = Range.first; It != Range.second; ++It)
	{
		// Compares the object itself and not just the key, so an entry that another object holds
		// under the same key stays.
		if (It->second == Object)
		{
			ByName.erase(It);
			return;
		}
	}
}

// Finds garbage objects too, as they stay indexed until they are deleted. Callers that want only
// live objects test for garbage themselves.
UObject* FUObjectArray::FindByOuterAndName(const UObject* Outer, FName Name) const
{
	const auto It = ByName.find(FNameKey{Outer, Name.GetComparisonIndex()});
	return It == ByName.end() ? nullptr : It->second;
}

// ---------------------------------------------------------------------------------------------
// Classes

UClass* UClass::RegisterNativeClass(const TCHAR* CppName, UClass* SuperClass, FConstructor Constructor)
{
	// The engine names classes without their C++ prefix: UStaticMesh is "StaticMesh".
	const TCHAR* Name = CppName;
	// The second letter must also be a capital, so "AActor" becomes "Actor" while a name such as
	// "Actor" keeps its first letter.
	if (Name[0] && Name[1] && (Name[0] == L'U' || Name[0] == L'A') && Name[1] >= L'A' && Name[1] <= L'Z')
	{
		++Name;
	}
	return new UClass(FName(Name), SuperClass, Constructor);
}

// A class counts as a child of itself. A null base gives false, because the walk stops before
// comparing null.
bool UClass::IsChildOf(const UClass* SomeBase) const
{
	for (const UClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == SomeBase)
		{
			return true;
		}
	}
	return false;
}

// Creates the default object on first request and keeps it. A class registered without a
// constructor, such as UObject, gives null. For StaticMesh the object is named
// "Default__StaticMesh" and lives in the transient package.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded && Constructor)
	{
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetTransientPackage();
		Params.Name = FName(*(FString(TEXT("Default__")) + GetName()));
		Params.SetFlags = RF_ClassDefaultObject | RF_Public;
		ClassDefaultObject = StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

// ---------------------------------------------------------------------------------------------
// Object base

UObjectBase::UObjectBase()
{
	FObjectConstruction::Apply(*this);
}

UObjectBase::~UObjectBase()
{
	FUObjectArray::Get().Free(InternalIndex);
}

// True while the table slot at this object's index still points back to this object.
bool UObjectBase::IsValidLowLevel() const
{
	FUObjectItem* Item = FUObjectArray::Get().IndexToObject(InternalIndex);
	return Item && Item->Object == this;
}

// Builds the path from the outermost name inwards. An object Body in the asset SM_Chair gives
// "/Game/Props/SM_Chair.SM_Chair:Body", and anything inside Body is joined with '.' again.
// StopOuter and what lies above it are left out, so stopping at the package gives "SM_Chair:Body".
FString UObjectBaseUtility::GetPathName(const UObject* StopOuter) const
{
	FString Result;
	const UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		// ':' marks an object whose outer is an asset rather than a package.
		const bool bOuterIsAsset = !Outer->IsA(UPackage::StaticClass()) && Outer->GetOuter() && Outer->GetOuter()->IsA(UPackage::StaticClass());
		Result += bOuterIsAsset ? TEXT(":") : TEXT(".");
	}
	Result += GetName();
	return Result;
}

FString UObjectBaseUtility::GetFullName(const UObject* StopOuter) const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName(StopOuter);
}

// Gives null when the top of the outer chain is not a package. Called on a package without an
// outer, it returns that package.
UPackage* UObjectBaseUtility::GetOutermost() const
{
	const UObjectBase* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	const UObject* TopObject = static_cast<const UObject*>(Top);
	return TopObject->IsA(UPackage::StaticClass()) ? const_cast<UPackage*>(static_cast<const UPackage*>(TopObject)) : nullptr;
}

// Stops just below the package: for Body in SM_Chair in a package the result is SM_Chair. A
// package without an outer returns itself.
UObject* UObjectBaseUtility::GetOutermostObject() const
{
	const UObjectBase* Top = this;
	while (Top->GetOuter() && !Top->GetOuter()->IsA(UPackage::StaticClass()))
	{
		Top = Top->GetOuter();
	}
	return const_cast<UObject*>(static_cast<const UObject*>(Top));
}

// An object is not in itself, since the walk starts at its outer. A null SomeOuter matches nothing
// on the way up and gives true for any object.
bool UObjectBaseUtility::IsIn(const UObject* SomeOuter) const
{
	for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return SomeOuter == nullptr;
}

// The search starts at the outer, so the object itself is not returned even if it has the wanted
// class.
UObject* UObjectBaseUtility::GetTypedOuter(UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObjectBaseUtility::IsA(const UClass* SomeBase) const
{
	return GetClass() && GetClass()->IsChildOf(SomeBase);
}

bool UObjectBaseUtility::IsGarbage() const
{
	FUObjectItem* Item = FUObjectArray::Get().IndexToObject(GetUniqueID());
	return Item && Item->bGarbage;
}

// Only sets the flag in the table. The object keeps its memory, name and slot until CollectGarbage
// runs, and ClearGarbage can take the mark back before then.
void UObjectBaseUtility::MarkAsGarbage()
{
	if (FUObjectItem* Item = FUObjectArray::Get().IndexToObject(GetUniqueID()))
	{
		Item->bGarbage = true;
	}
}

void UObjectBaseUtility::ClearGarbage()
{
	if (FUObjectItem* Item = FUObjectArray::Get().IndexToObject(GetUniqueID()))
	{
		Item->bGarbage = false;
	}
}

bool UObjectBaseUtility::MarkPackageDirty() const
{
	UPackage* Package = GetOutermost();
	// Transient state does not dirty a package. False means that nothing was marked, also when the
	// object has no package at all.
	if (!Package || Package == GetTransientPackage() || Package->HasAnyFlags(RF_Transient) || HasAnyFlags(RF_Transient))
	{
		return false;
	}
	Package->SetDirtyFlag(true);
	return true;
}

// ---------------------------------------------------------------------------------------------
// UObject

UClass* UObject::StaticClass()
{
	// The null superclass ends the walk in IsChildOf, and without a constructor GetDefaultObject
	// makes nothing for this class.
	static UClass* Class = UClass::RegisterNativeClass(TEXT("UObject"), nullptr, nullptr);
	return Class;
}

UObject::UObject() = default;

UObject::~UObject()
{
	// Must happen here, while the object's outer and name can still be read to form the key. The
	// base destructor frees the table slot afterwards.
	FUObjectArray::Get().RemoveName(this);
}

void UObject::Serialize(FArchive& Ar)
{
	(void)Ar;
}

// Default objects and garbage are neither recorded in a transaction nor able to dirty their
// package through Modify.
bool UObject::CanModify() const
{
	return !HasAnyFlags(RF_ClassDefaultObject) && !IsGarbage();
}

// Call it before changing the object, so that the open transaction saves the old state. The result
// says whether the transaction recorded the object; the package can be marked dirty even when it
// is false.
bool UObject::Modify(bool bAlwaysMarkDirty)
{
	bool bSavedToTransactionBuffer = false;
	if (CanModify())
	{
		if (GUndo && HasAnyFlags(RF_Transactional))
		{
			bSavedToTransactionBuffer = GUndo->SaveObject(this);
		}
		if (bAlwaysMarkDirty)
		{
			MarkPackageDirty();
		}
	}
	return bSavedToTransactionBuffer;
}

void UObject::PostEditChange()
{
	++PostEditChangeCount;
	// An event without a property stands for a change to the object as a whole.
	FPropertyChangedEvent WholeObject(nullptr);
	PostEditChangeProperty(WholeObject);
}

void UObject::PreEditUndo()
{
	PreEditChange(nullptr);
}

void UObject::PostEditUndo()
{
	// Undoing the creation of an object can leave it as garbage, and such an object gets no change
	// notification.
	if (IsValidChecked(this))
	{
		PostEditChange();
	}
}

// Passes the question up the outer chain and gives null at the top if no outer supplies a world.
UWorld* UObject::GetWorld() const
{
	UObject* Outer = GetOuter();
	return Outer ? Outer->GetWorld() : nullptr;
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Set before the call, so BeginDestroy cannot be entered a second time, even if it leads back
	// here.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool IsValid(const UObject* Test)
{
	return Test && !Test->IsGarbage();
}

IMPLEMENT_UOBJECT_CLASS(UPackage)

// ---------------------------------------------------------------------------------------------
// Construction, lookup, packages

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
	UClass* MutableClass = const_cast<UClass*>(Class);
	while (true)
	{
		// The counter belongs to the class and is shared by all outers and base names. With the
		// counter at 7, base "Chair" tries "Chair_7"; if Outer already holds that name it tries
		// "Chair_8", and the next call starts at 9.
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *Base, MutableClass->ClassUnique++));
		if (!FUObjectArray::Get().FindByOuterAndName(Outer, Candidate))
		{
			return Candidate;
		}
	}
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	checkf(Params.Class && Params.Class->HasConstructor(), TEXT("Cannot construct an object of an abstract class"));
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Params.Outer, Params.Class);
	}
	else if (UObject* Existing = FUObjectArray::Get().FindByOuterAndName(Params.Outer, Name))
	{
		// The lookup also finds garbage, so a name stays taken after its object is marked and
		// becomes free only when the object is deleted.
		UE_LOG(LogUObject, Error, TEXT("An object named %s already exists in %s"), *Name.ToString(), Params.Outer ? *Params.Outer->GetPathName() : TEXT("None"));
		checkf(false, TEXT("Object name collision"));
		return Existing;
	}
	FObjectConstruction& Construction = FObjectConstruction::Pending();
	// A constructor may create objects of its own through this function, on the same per-thread
	// record. Each call puts back what it found there.
	const FObjectConstruction Saved = Construction;
	Construction.Class = Params.Class;
	Construction.Outer = Params.Outer;
	Construction.Name = Name;
	Construction.Flags = Params.SetFlags;
	Construction.bPending = true;
	UObject* Object = Params.Class->GetConstructor()();
	Construction = Saved;
	// The name is indexed only after the constructor has finished, so the object cannot be found
	// by name while half built. PostInitProperties already runs on an object that can be found.
	FUObjectArray::Get().AddName(Object);
	Object->PostInitProperties();
	return Object;
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = nullptr;
	if (!Transient)
	{
		FStaticConstructObjectParameters Params(UPackage::StaticClass());
		Params.Name = FName(TEXT("/Engine/Transient"));
		// The transient flag, like the package's identity, makes MarkPackageDirty refuse objects
		// in it.
		Params.SetFlags = RF_Transient | RF_Public;
		Transient = static_cast<UPackage*>(StaticConstructObject_Internal(Params));
	}
	return Transient;
}

// FNAME_Find only looks the name up, so asking for an unknown package does not add to the name
// table. A package marked as garbage counts as not found.
UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	UObject* Found = FUObjectArray::Get().FindByOuterAndName(InOuter, FName(PackageName, FNAME_Find));
	return (Found && Found->IsA(UPackage::StaticClass()) && !Found->IsGarbage()) ? static_cast<UPackage*>(Found) : nullptr;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	if (UPackage* Existing = FindPackage(nullptr, PackageName))
	{
		return Existing;
	}
	return NewObject<UPackage>(nullptr, FName(PackageName), RF_Public);
}

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool bExactClass)
{
	UObject* Found = FUObjectArray::Get().FindByOuterAndName(InOuter, InName);
	if (!Found || Found->IsGarbage())
	{
		return nullptr;
	}
	// A null Class accepts any object. Otherwise bExactClass decides whether objects of derived
	// classes are refused.
	if (Class && (bExactClass ? Found->GetClass() != Class : !Found->IsA(Class)))
	{
		return nullptr;
	}
	return Found;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	if (!InOuter)
	{
		// A full path: "/Game/Props/SM_Chair.SM_Chair" names an object inside a package.
		FString Path(Name);
		FString PackageName;
		FString ObjectName;
		if (Path.Split(TEXT("."), &PackageName, &ObjectName))
		{
			// For the path above, the package is "/Game/Props/SM_Chair" and the object looked for
			// in it is "SM_Chair".
			UPackage* Package = FindPackage(nullptr, *PackageName);
			return Package ? StaticFindObjectFast(Class, Package, FName(*ObjectName, FNAME_Find), bExactClass) : nullptr;
		}
	}
	// Reached with an outer given, or with a path that has no dot. In the second case the name is
	// looked up among objects without an outer, which is how a package is found by its own name.
	return StaticFindObjectFast(Class, InOuter, FName(Name, FNAME_Find), bExactClass);
}

// ---------------------------------------------------------------------------------------------
// Garbage collection

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	// Nothing here looks for unreferenced objects: an object goes only if it is marked as garbage
	// or lies inside one that goes. Weak pointers to deleted objects then give null, because
	// freeing the slot resets it.
	FUObjectArray& Array = FUObjectArray::Get();
	// An object inside a destroyed object goes with it, so no outer pointer dangles.
	TArray<UObject*> Doomed;
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		FUObjectItem* Item = Array.IndexToObject(Index);
		// KeepFlags spares marked objects that carry one of these flags. Freed slots have no
		// object and are skipped.
		if (Item->Object && Item->bGarbage && !Item->Object->HasAnyFlags(KeepFlags))
		{
			Doomed.Add(Item->Object);
		}
	}
	TSet<UObject*> DoomedSet(Doomed);
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		UObject* Object = Array.IndexToObject(Index)->Object;
		if (!Object || DoomedSet.Contains(Object))
		{
			continue;
		}
		// Checks the whole outer chain, so the result does not depend on the order of indices in
		// the table. Objects added here go regardless of their own garbage mark and of KeepFlags.
		for (UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
		{
			if (DoomedSet.Contains(Outer))
			{
				Doomed.Add(Object);
				DoomedSet.Add(Object);
				break;
			}
		}
	}
	for (UObject* Object : Doomed)
	{
		// Runs for all doomed objects before the first is deleted, so BeginDestroy may still touch
		// another object that is about to go.
		Object->ConditionalBeginDestroy();
	}
	// Inner objects first: a destructor may still look at its outer.
	for (int32 Index = Doomed.Num() - 1; Index >= 0; --Index)
	{
		delete Doomed[Index];
	}
}

// ---------------------------------------------------------------------------------------------
// Duplication

namespace
{
	// Writes or reads state while redirecting references to the source's inner objects onto
	// their copies.
	class FDuplicateDataReader : public FMemoryReader
	{
	public:
		FDuplicateDataReader(const TArray<uint8>& InBytes, const std::unordered_map<const UObject*, UObject*>& InMap)
			: FMemoryReader(InBytes), Map(InMap)
		{
			ArIsDuplicating = true;
		}

		virtual FArchive& operator<<(UObject*& Value) override
		{
			FMemoryReader::operator<<(Value);
			// References to objects outside the copied set are not in the map and stay as they
			// are, so the copy shares those objects with its source.
			const auto It = Map.find(Value);
			if (It != Map.end())
			{
				Value = It->second;
			}
			return *this;
		}
		virtual FArchive& operator<<(FName& Value) override
		{
			int32 Index = 0;
			*this << Index;
			// An index the name table did not hand out is read as no name.
			Value = FNameIndexAccess::FromIndex(Index);
			return *this;
		}
		using FMemoryReader::operator<<;

	private:
		// Held by reference, so the map must outlive the reader.
		const std::unordered_map<const UObject*, UObject*>& Map;
	};

	constexpr int32 SharedBytesSize = 1 << 20;

	// What StaticDuplicateObject is doing on this thread, for FDuplicationInProcess.
	thread_local const UObject* GDuplicateWriting = nullptr;
	thread_local const UObject* GDuplicateReadingSource = nullptr;
	thread_local const UObject* GDuplicateReadingCopy = nullptr;

	// Names go as their index in the name table: the copy is read back in the same process.
	class FDuplicateDataWriter : public FMemoryWriter
	{
	public:
		// Writes at most Limit bytes; past it the writer only notes that the object did not fit.
		FDuplicateDataWriter(TArray<uint8>& InBytes, int64 InLimit)
			: FMemoryWriter(InBytes)
			, Limit(InLimit)
		{
			ArIsDuplicating = true;
		}

		virtual void Serialize(void* Data, int64 Num) override
		{
			// Once a write does not fit, all later ones are dropped too, even small ones that
			// would fit, so the buffer never has a gap in the middle. At byte 1,048,570 of
			// 1,048,576 an 8-byte write overflows, and a 2-byte write after it is ignored as well.
			if (bOverflowed || Tell() + Num > Limit)
			{
				bOverflowed = true;
				return;
			}
			FMemoryWriter::Serialize(Data, Num);
		}

		virtual FArchive& operator<<(FName& Value) override
		{
			// Must match the reader's FName operator, and its four bytes must match what
			// FDuplicateSizeArchive counts for a name.
			int32 Index = FNameIndexAccess::GetIndex(Value);
			*this << Index;
			return *this;
		}
		using FMemoryWriter::operator<<;

		bool HasOverflowed() const { return bOverflowed; }

	private:
		int64 Limit;
		bool bOverflowed = false;
	};

	// Measures what an object writes, so a large object's bytes are allocated once at their
	// final size rather than grown (and copied) while a large mesh is written.
	class FDuplicateSizeArchive : public FArchive
	{
	public:
		FDuplicateSizeArchive()
		{
			// Marked as saving and duplicating like the real writer, so a Serialize method that
			// tests these flags takes the same branches and the measured size agrees with the
			// bytes written.
			ArIsSaving = true;
			ArIsDuplicating = true;
		}
		virtual void Serialize(void*, int64 Length) override { Size += Length; }
		virtual FArchive& operator<<(FName&) override
		{
			Size += sizeof(int32);
			return *this;
		}
		using FArchive::operator<<;
		int64 Size = 0;
	};
}

// Lets a Serialize method learn that its object is the source of a running duplication on this
// thread. It stays true through measuring, writing and the reading into the copy.
bool FDuplicationInProcess::IsWriting(const UObject* Source)
{
	return Source && Source == GDuplicateWriting;
}

// Gives a copy access to its source while the copy reads its state, and null at any other time or
// for any other object.
const UObject* FDuplicationInProcess::GetSource(const UObject* Copy)
{
	return Copy && Copy == GDuplicateReadingCopy ? GDuplicateReadingSource : nullptr;
}

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName, EObjectFlags FlagMask, UClass* DestClass)
{
	if (!SourceObject)
	{
		return nullptr;
	}
	// With a different DestClass, that class's Serialize reads the bytes the source's class wrote,
	// so both must handle the same fields in the same order.
	UClass* Class = DestClass ? DestClass : SourceObject->GetClass();
	if (!Class->HasConstructor())
	{
		return nullptr;
	}
	// Flags that describe the source's own role or its destruction are not passed on. FlagMask
	// narrows only the root's flags; inner copies keep theirs apart from the destruction flags.
	const EObjectFlags CopyFlags = SourceObject->GetFlags() & FlagMask & ~(RF_ClassDefaultObject | RF_BeginDestroyed | RF_FinishDestroyed);

	std::unordered_map<const UObject*, UObject*> Map;
	TArray<TPair<const UObject*, UObject*>> Pairs;
	UObject* Root = NewObject<UObject>(DestOuter ? DestOuter : GetTransientPackage(), Class, DestName, CopyFlags);
	Map.emplace(SourceObject, Root);
	Pairs.Add(TPair<const UObject*, UObject*>(SourceObject, Root));

	// Inner objects are copied too, outers before the objects inside them. A constructor may
	// already have made a default sub-object of the same name; that one takes the state.
	TArray<UObject*> Inners;
	GetObjectsWithOuter(SourceObject, Inners, true, RF_NoFlags, EInternalObjectFlags::Garbage);
	Inners.StableSort([](const UObject& A, const UObject& B)
	{
		int32 DepthA = 0;
		int32 DepthB = 0;
		for (const UObject* O = A.GetOuter(); O; O = O->GetOuter()) { ++DepthA; }
		for (const UObject* O = B.GetOuter(); O; O = O->GetOuter()) { ++DepthB; }
		// Fewer outers means closer to the root, so each object comes after the one that contains
		// it.
		return DepthA < DepthB;
	});
	for (UObject* Inner : Inners)
	{
		// Needs the outer's copy to be in the map already, which is why the list was sorted by
		// depth; at() throws for a missing key.
		UObject* NewOuter = Map.at(Inner->GetOuter());
		UObject* Copy = StaticFindObjectFast(Inner->GetClass(), NewOuter, Inner->GetFName(), true);
		if (!Copy)
		{
			Copy = NewObject<UObject>(NewOuter, Inner->GetClass(), Inner->GetFName(), Inner->GetFlags() & ~(RF_BeginDestroyed | RF_FinishDestroyed));
		}
		Map.emplace(Inner, Copy);
		Pairs.Add(TPair<const UObject*, UObject*>(Inner, Copy));
	}

	// A small object's bytes go through one buffer kept from copy to copy, so duplicating
	// thousands of small meshes neither measures nor allocates each one. An object that does
	// not fit is measured and written again into bytes of its own, allocated once at its size.
	static TArray<uint8> SharedBytes;
	static bool bSharedBytesInUse = false;
	// Read before the guard sets the flag. If a Serialize method starts another duplication, that
	// inner call sees the buffer in use and works with its own bytes, leaving the outer call's
	// data alone.
	const bool bUseSharedBytes = !bSharedBytesInUse;
	TGuardValue<bool> SharedBytesInUse(bSharedBytesInUse, true);
	// Every copy exists and is in the map by now, so a reference to any copied object can be
	// redirected, whichever object is read first.
	for (const TPair<const UObject*, UObject*>& Pair : Pairs)
	{
		UObject* Source = const_cast<UObject*>(Pair.Key);
		TGuardValue<const UObject*> Writing(GDuplicateWriting, Source);
		TArray<uint8> OwnBytes;
		TArray<uint8>* Bytes = &OwnBytes;
		bool bWritten = false;
		if (bUseSharedBytes)
		{
			SharedBytes.Reset(SharedBytesSize);
			FDuplicateDataWriter Writer(SharedBytes, SharedBytesSize);
			Source->Serialize(Writer);
			bWritten = !Writer.HasOverflowed();
			Bytes = &SharedBytes;
		}
		// Taken when the shared buffer overflowed and also when it was not available. The partial
		// bytes are given up and the source is serialised from the start.
		if (!bWritten)
		{
			FDuplicateSizeArchive SizeArchive;
			Source->Serialize(SizeArchive);
			// Array sizes are 32-bit, so the measured size is capped before the conversion.
			OwnBytes.Reserve(static_cast<int32>(FMath::Min<int64>(SizeArchive.Size, static_cast<int64>(INT32_MAX))));
			FDuplicateDataWriter Writer(OwnBytes, INT64_MAX);
			Source->Serialize(Writer);
			Bytes = &OwnBytes;
		}
		FDuplicateDataReader Reader(*Bytes, Map);
		TGuardValue<const UObject*> ReadingSource(GDuplicateReadingSource, Source);
		TGuardValue<const UObject*> ReadingCopy(GDuplicateReadingCopy, Pair.Value);
		Pair.Value->Serialize(Reader);
	}
	for (const TPair<const UObject*, UObject*>& Pair : Pairs)
	{
		// Called only after all copies have read their state, so PostDuplicate can rely on the
		// other copies being filled in.
		Pair.Value->PostDuplicate(false);
	}
	return Root;
}

UObject* DuplicateObject_Internal(UClass* Class, const UObject* SourceObject, UObject* Outer, const FName Name)
{
	if (!SourceObject || (Class && !SourceObject->IsA(Class)))
	{
		return nullptr;
	}
	// No destination class is passed on, so the copy has the source's actual class even when Class
	// is only a base of it.
	return StaticDuplicateObject(SourceObject, Outer, Name, RF_AllFlags, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Weak references

void FWeakObjectPtr::operator=(const UObject* Object)
{
	FUObjectItem* Item = Object ? FUObjectArray::Get().IndexToObject(Object->GetUniqueID()) : nullptr;
	// Stores the object only if its slot still points back to it; null or any other object resets
	// the pointer.
	if (Item && Item->Object == Object)
	{
		ObjectIndex = Object->GetUniqueID();
		ObjectSerialNumber = FUObjectArray::Get().AllocateSerialNumber(ObjectIndex);
	}
	else
	{
		Reset();
	}
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	FUObjectItem* Item = FUObjectArray::Get().IndexToObject(ObjectIndex);
	// The serial number tells a reused slot from the original one. A pointer holding index 5 and
	// number 12 gives null once that object is deleted, even if a new object takes slot 5, because
	// the new item starts again without a number.
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
	{
		return nullptr;
	}
	if (Item->bGarbage && !bEvenIfGarbage)
	{
		return nullptr;
	}
	return Item->Object;
}

// Stale means that the pointer once had an object and can no longer reach it; a null pointer is
// not stale. With bIncludingGarbage set, an object marked as garbage already counts as lost.
bool FWeakObjectPtr::IsStale(bool bIncludingGarbage) const
{
	if (IsExplicitlyNull())
	{
		return false;
	}
	return Get(!bIncludingGarbage) == nullptr;
}

// ---------------------------------------------------------------------------------------------
// Package names

FString FPackageName::GetLongPackagePath(const FString& InLongPackageName)
{
	int32 Slash = INDEX_NONE;
	// "/Game/Props/SM_Chair" gives "/Game/Props". A name without a slash comes back unchanged.
	return InLongPackageName.FindLastChar(L'/', Slash) ? InLongPackageName.Left(Slash) : InLongPackageName;
}

FString FPackageName::GetShortName(const FString& LongName)
{
	int32 Slash = INDEX_NONE;
	// Cuts after the last slash first, then at the first dot: "/Game/Props/SM_Chair.SM_Chair"
	// gives "SM_Chair".
	FString Short = LongName.FindLastChar(L'/', Slash) ? LongName.Mid(Slash + 1) : LongName;
	int32 Dot = INDEX_NONE;
	return Short.FindChar(L'.', Dot) ? Short.Left(Dot) : Short;
}

bool FPackageName::IsValidLongPackageName(const FString& InLongPackageName, bool bIncludeReadOnlyRoots, FText* OutReason)
{
	(void)bIncludeReadOnlyRoots;
	// Checks only the form of the name, not whether such a package exists. "/Game/Props/SM_Chair"
	// passes, while an object path fails because of its dot.
	const bool bValid = InLongPackageName.StartsWith(TEXT("/")) && !InLongPackageName.EndsWith(TEXT("/")) && !InLongPackageName.Contains(TEXT("//"))
		&& !InLongPackageName.Contains(TEXT(".")) && !InLongPackageName.Contains(TEXT(":"));
	if (!bValid && OutReason)
	{
		*OutReason = FText::FromString(FString(TEXT("Not a long package name: ")) + InLongPackageName);
	}
	return bValid;
}

bool FPackageName::DoesPackageExist(const FString& LongPackageName)
{
	// Only packages in memory that are not garbage count; the disk is not searched.
	return FindPackage(nullptr, *LongPackageName) != nullptr;
}

FString FPackageName::ObjectPathToPackageName(const FString& InObjectPath)
{
	int32 Dot = INDEX_NONE;
	// Keeps what precedes the first dot, so "/Game/Props/SM_Chair.SM_Chair:Body" gives
	// "/Game/Props/SM_Chair", and a plain package name is returned as it is.
	return InObjectPath.FindChar(L'.', Dot) ? InObjectPath.Left(Dot) : InObjectPath;
}
