/*
 * Tests the object system with two small classes and a transaction that only records what it is
 * given. The cases cover names and paths, weak references across garbage collection, class queries
 * and casts, duplication, Modify, and lookup by outer and by class. Each case builds its own
 * objects, in a named package or the transient one, and compares the result with expected values.
 * Objects outlive the statement that made them, and class queries are not limited to one package,
 * so checks on them look for particular objects rather than whole results.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Misc/ITransaction.h"
#include "Misc/PackageName.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/WeakObjectPtr.h"

// Small classes that exercise the object system the way engine classes use it.
class UTestThing : public UObject
{
	DECLARE_UOBJECT_CLASS(UTestThing, UObject)

public:
	int32 Value = 0;
	TObjectPtr<UObject> Reference;
	TArray<TObjectPtr<UObject>> References;

	// Duplication carries over what is serialised here, so a new field must be added to this list
	// to reach the copy. The order must be the same for saving and loading, because the archive
	// stores no field names.
	virtual void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		Ar << Value;
		Ar << Reference;
		Ar << References;
	}
};

// Adds nothing to its parent; it gives the queries and casts a subclass to tell apart.
class UTestSpecialThing : public UTestThing
{
	DECLARE_UOBJECT_CLASS(UTestSpecialThing, UTestThing)
};

IMPLEMENT_UOBJECT_CLASS(UTestThing)
IMPLEMENT_UOBJECT_CLASS(UTestSpecialThing)

namespace
{
	// Records what Modify hands to the open transaction.
	struct FRecordingTransaction : public ITransaction
	{
		TArray<UObject*> Saved;
		// Returning true reports the object as recorded, which the test expects to come back from
		// Modify. AddUnique keeps an object that is modified twice from being listed twice.
		bool SaveObject(UObject* Object) override { Saved.AddUnique(Object); return true; }
		void StoreUndo(UObject*, TUniquePtr<FChange>) override {}
		void SetPrimaryObject(UObject*) override {}
		FTransactionContext GetContext() const override { return FTransactionContext(); }
		bool ContainsObject(const UObject* Object) const override { return Saved.Contains(const_cast<UObject*>(Object)); }
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FObjectNamesTest, "Platform.CoreUObject.Object.NamesPathsAndPackages", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FObjectNamesTest::RunTest(const FString& Parameters)
{
	// The chain is package, asset, Socket, Leaf. It is deep enough to show each separator: '.'
	// after the package, ':' after the asset and '.' again below that.
	UPackage* Package = CreatePackage(TEXT("/Game/Props/SM_NamesTest"));
	UTestThing* Asset = NewObject<UTestThing>(Package, TEXT("SM_NamesTest"), RF_Public | RF_Transactional);
	UTestThing* Inner = NewObject<UTestThing>(Asset, TEXT("Socket"));
	UTestThing* Deeper = NewObject<UTestThing>(Inner, TEXT("Leaf"));
	TestEqual(TEXT("asset path"), Asset->GetPathName(), FString(TEXT("/Game/Props/SM_NamesTest.SM_NamesTest")));
	TestEqual(TEXT("an asset's inner object uses ':'"), Inner->GetPathName(), FString(TEXT("/Game/Props/SM_NamesTest.SM_NamesTest:Socket")));
	TestEqual(TEXT("deeper objects use '.'"), Deeper->GetPathName(), FString(TEXT("/Game/Props/SM_NamesTest.SM_NamesTest:Socket.Leaf")));
	TestTrue(TEXT("outermost is the package"), Deeper->GetOutermost() == Package);
	TestEqual(TEXT("folder of the package"), FPackageName::GetLongPackagePath(Package->GetName()), FString(TEXT("/Game/Props")));
	TestTrue(TEXT("class name without prefix"), UTestThing::StaticClass()->GetName() == TEXT("TestThing"));
	UTestThing* Unnamed = NewObject<UTestThing>(Package);
	TestTrue(TEXT("unnamed objects get ClassName_N"), Unnamed->GetName().StartsWith(TEXT("TestThing_")));
	// With no outer given, the full path alone has to lead to the asset.
	TestTrue(TEXT("find by path"), FindObject<UTestThing>(nullptr, TEXT("/Game/Props/SM_NamesTest.SM_NamesTest")) == Asset);
	TestTrue(TEXT("transient package"), GetTransientPackage()->GetName() == TEXT("/Engine/Transient"));
	TestFalse(TEXT("dirtying the transient package is refused"), NewObject<UTestThing>(GetTransientPackage())->MarkPackageDirty());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FWeakObjectTest, "Platform.CoreUObject.WeakObjectPtr.ReadsNullOnceTheObjectIsGone", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FWeakObjectTest::RunTest(const FString& Parameters)
{
	UTestThing* Thing = NewObject<UTestThing>(GetTransientPackage());
	const FWeakObjectPtr Weak(Thing);
	const TWeakObjectPtr<UTestThing> Typed(Thing);
	TestTrue(TEXT("live"), Weak.Get() == Thing && Typed.Get() == Thing);
	// Marking does not destroy the object. Until the collection below it still exists, which is
	// why Get(true) can return it while plain Get gives null.
	Thing->MarkAsGarbage();
	TestNull(TEXT("garbage reads as null"), Weak.Get());
	TestTrue(TEXT("unless asked for garbage"), Weak.Get(true) == Thing);
	// Thing dangles after this call; from here on only the weak references may be used.
	CollectGarbage();
	TestNull(TEXT("destroyed"), Weak.Get(true));
	// The freed slot is reused by the next object; the serial number keeps them apart.
	UTestThing* Successor = NewObject<UTestThing>(GetTransientPackage());
	TestNull(TEXT("no resurrection through a reused slot"), Weak.Get());
	// Weak was made from a real object, yet it must equal a reference that never had one: equality
	// treats both as null.
	TestTrue(TEXT("two dead references are equal"), Weak == FWeakObjectPtr(static_cast<UObject*>(nullptr)));
	TestFalse(TEXT("a dead and a live reference differ"), Weak == FWeakObjectPtr(Successor));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FObjectClassesTest, "Platform.CoreUObject.Class.EnumerationAndCasts", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FObjectClassesTest::RunTest(const FString& Parameters)
{
	UTestThing* Plain = NewObject<UTestThing>(GetTransientPackage());
	UTestSpecialThing* Special = NewObject<UTestSpecialThing>(GetTransientPackage());
	// Makes sure that the class-default object exists before the search, so that the exclusion
	// check below has something to exclude.
	UTestThing::StaticClass()->GetDefaultObject();
	TArray<UObject*> Found;
	// The true argument asks for subclasses as well, and the flag names the objects to leave out.
	GetObjectsOfClass(UTestThing::StaticClass(), Found, true, RF_ClassDefaultObject, EInternalObjectFlags::None);
	TestTrue(TEXT("subclasses included"), Found.Contains(Plain) && Found.Contains(Special));
	TestFalse(TEXT("class-default object excluded"), Found.Contains(UTestThing::StaticClass()->GetDefaultObject()));
	// Starting from a const pointer also checks that Cast accepts one and gives a const result.
	const UObject* ConstPlain = Plain;
	const UTestSpecialThing* NotSpecial = Cast<UTestSpecialThing>(ConstPlain);
	TestNull(TEXT("cast to a subclass fails"), NotSpecial);
	TestTrue(TEXT("cast to a parent works"), Cast<UTestThing>(static_cast<UObject*>(Special)) == Special);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FObjectDuplicationTest, "Platform.CoreUObject.Duplicate.CopiesInnerObjectsAndRedirectsReferences", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FObjectDuplicationTest::RunTest(const FString& Parameters)
{
	UPackage* Package = CreatePackage(TEXT("/Game/DuplicationTest"));
	UTestThing* Outside = NewObject<UTestThing>(Package, TEXT("Outside"));
	UTestThing* Source = NewObject<UTestThing>(Package, TEXT("Source"), RF_Transactional);
	UTestThing* Part = NewObject<UTestThing>(Source, TEXT("Part"));
	Part->Value = 7;
	Source->Value = 3;
	Source->Reference = Part;
	// One reference points outside Source and one inside it, so the two rules for references are
	// tested in the same array. Part is also held by Reference, which shows whether both uses end
	// up at one copy.
	Source->References = {Outside, Part};

	UTestThing* Copy = DuplicateObject(Source, Package, TEXT("Copy"));
	TestTrue(TEXT("a new object"), Copy && Copy != Source);
	TestEqual(TEXT("state copied"), Copy->Value, 3);
	TestTrue(TEXT("flags kept"), Copy->HasAnyFlags(RF_Transactional));
	UTestThing* CopiedPart = Cast<UTestThing>(Copy->Reference.Get());
	TestTrue(TEXT("the inner object is a separate copy inside the copy"), CopiedPart && CopiedPart != Part && CopiedPart->GetOuter() == Copy);
	TestEqual(TEXT("inner state copied"), CopiedPart ? CopiedPart->Value : 0, 7);
	// The array {Outside, Part} must become {Outside, CopiedPart}, with the same CopiedPart that
	// Reference leads to.
	TestTrue(TEXT("references to outside objects are kept"), Copy->References[0] == Outside && Copy->References[1] == CopiedPart);
	// Changing the copy to 8 while Part stays at 7 shows that the two share no state.
	CopiedPart->Value = 8;
	TestEqual(TEXT("the source's inner object is untouched"), Part->Value, 7);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FObjectModifyTest, "Platform.CoreUObject.Modify.RecordsTransactionalObjectsOnly", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FObjectModifyTest::RunTest(const FString& Parameters)
{
	UPackage* Package = CreatePackage(TEXT("/Game/ModifyTest"));
	UTestThing* Transactional = NewObject<UTestThing>(Package, TEXT("Transactional"), RF_Transactional);
	UTestThing* Plain = NewObject<UTestThing>(Package, TEXT("Plain"));
	// Must run before GUndo is set: this pair of checks covers the case with no open transaction,
	// where Modify returns false and still dirties the package.
	TestFalse(TEXT("nothing recorded without a transaction"), Transactional->Modify());
	TestTrue(TEXT("but the package is dirtied"), Package->IsDirty());

	FRecordingTransaction Transaction;
	// GUndo points at a local object, so it has to be cleared before the function returns. It is
	// cleared before the checks, right after the two calls that need it.
	GUndo = &Transaction;
	const bool bRecorded = Transactional->Modify(true);
	const bool bPlainRecorded = Plain->Modify(true);
	GUndo = nullptr;
	TestTrue(TEXT("a transactional object is recorded"), bRecorded && Transaction.Saved.Contains(Transactional));
	TestFalse(TEXT("an object without RF_Transactional is not"), bPlainRecorded || Transaction.Saved.Contains(Plain));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FObjectHashTest, "Platform.CoreUObject.Hash.ObjectsByOuterAndByClass", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FObjectHashTest::RunTest(const FString& Parameters)
{
	UPackage* Package = CreatePackage(TEXT("/Game/HashTest"));
	UTestThing* Asset = NewObject<UTestThing>(Package, TEXT("Asset"));
	UTestSpecialThing* Part = NewObject<UTestSpecialThing>(Asset, TEXT("Part"));
	UTestThing* Leaf = NewObject<UTestThing>(Part, TEXT("Leaf"));
	// The tree is now Package > Asset, with Part and Doomed in Asset and Leaf in Part. Creation
	// order is Asset, Part, Leaf, Doomed, and the nested query below expects exactly that order,
	// so moving these lines changes the expected array.
	UTestThing* Doomed = NewObject<UTestThing>(Asset, TEXT("Doomed"));

	TArray<UObject*> Found;
	GetObjectsWithOuter(Package, Found, false);
	TestEqual(TEXT("directly inside the package"), Found, TArray<UObject*>({Asset}));
	Found.Reset();
	GetObjectsWithOuter(Package, Found, true);
	TestEqual(TEXT("nested, in the order they were made"), Found, TArray<UObject*>({Asset, Part, Leaf, Doomed}));
	Doomed->MarkAsGarbage();
	Found.Reset();
	// Doomed is marked but not yet collected, so it has to be left out by the Garbage flag.
	GetObjectsWithOuter(Asset, Found, true, RF_NoFlags, EInternalObjectFlags::Garbage);
	TestEqual(TEXT("garbage left out on request"), Found, TArray<UObject*>({Part, Leaf}));

	Found.Reset();
	// False limits the search to the exact class: Part is a UTestSpecialThing, while Asset belongs
	// to the parent class.
	GetObjectsOfClass(UTestSpecialThing::StaticClass(), Found, false, RF_ClassDefaultObject, EInternalObjectFlags::None);
	TestTrue(TEXT("by exact class"), Found.Contains(Part) && !Found.Contains(Asset));
	Found.Reset();
	GetObjectsOfClass(UTestThing::StaticClass(), Found, true, RF_ClassDefaultObject, EInternalObjectFlags::Garbage);
	TestTrue(TEXT("with subclasses, garbage left out"), Found.Contains(Part) && Found.Contains(Leaf) && Found.Contains(Asset) && !Found.Contains(Doomed));

	// A destroyed object leaves both hashes.
	CollectGarbage();
	Found.Reset();
	GetObjectsWithOuter(Asset, Found, true);
	TestEqual(TEXT("gone from its outer"), Found, TArray<UObject*>({Part, Leaf}));
	Found.Reset();
	// None filters out no garbage, so Doomed can be missing only because the collection removed
	// it.
	GetObjectsOfClass(UTestThing::StaticClass(), Found, true, RF_ClassDefaultObject, EInternalObjectFlags::None);
	// The class query can also return objects from elsewhere, so the count is narrowed to this
	// tree: Asset, Part and Leaf make 3, and a leftover Doomed would make 4.
	TestEqual(TEXT("gone from its class"), Found.FilterByPredicate([Asset](const UObject* Object) { return Object->IsIn(Asset) || Object == Asset; }).Num(), 3);
	return true;
}
