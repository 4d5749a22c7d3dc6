/*
 * Checks unique naming and duplication through the public IAssetTools interface, using real
 * packages and objects made by MakeAsset. The naming test runs a table of cases against a few
 * names taken beforehand. The duplication test copies one asset, compares the copy with its
 * source, then tries the inputs that must be refused. Its steps depend on order, because the
 * taken-name check relies on the copy made earlier.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "AssetToolsModule.h"
#include "IAssetTools.h"
#include "Modules/ModuleManager.h"
#include "UObject/Package.h"
#include "Templates/Casts.h"

// An asset with an inner object that it points at: a copy that still pointed at the source's
// inner object would not be separate.
class UAssetToolsTestAsset : public UObject
{
	DECLARE_UOBJECT_CLASS(UAssetToolsTestAsset, UObject)

public:
	virtual void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		// Duplication carries state across through Serialize, so a field left out here would keep
		// its default in the copy.
		Ar << Value;
		Ar << Inner;
	}

	// The default differs from the 42 set by MakeAsset, so a value that was not copied shows up.
	int32 Value = 0;
	UObject* Inner = nullptr;
};

IMPLEMENT_UOBJECT_CLASS(UAssetToolsTestAsset)

namespace
{
	UAssetToolsTestAsset* MakeAsset(const TCHAR* PackageName, const TCHAR* AssetName)
	{
		UPackage* Package = CreatePackage(PackageName);
		UAssetToolsTestAsset* Asset = NewObject<UAssetToolsTestAsset>(Package, FName(AssetName), RF_Public | RF_Standalone | RF_Transactional);
		Asset->Value = 42;
		// Making the asset the outer places the inner object inside it, so duplicating the asset
		// has to duplicate this object too.
		Asset->Inner = NewObject<UAssetToolsTestAsset>(Asset, FName(TEXT("Inner")), RF_Transactional);
		return Asset;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAssetToolsUniqueNameTest, "Platform.AssetTools.CreateUniqueAssetName.NumbersATakenName", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FAssetToolsUniqueNameTest::RunTest(const FString& Parameters)
{
	// These names are taken before the cases run; SM_Table_Baked is left free on purpose.
	MakeAsset(TEXT("/Game/Props/SM_Chair_Baked"), TEXT("SM_Chair_Baked"));
	MakeAsset(TEXT("/Game/Props/SM_Chair_Baked1"), TEXT("SM_Chair_Baked1"));
	MakeAsset(TEXT("/Game/Props/Rock07"), TEXT("Rock07"));

	struct FCase
	{
		const TCHAR* Base;
		const TCHAR* Suffix;
		const TCHAR* ExpectedPackage;
		const TCHAR* ExpectedAsset;
	};
	// The second and third cases reach the same name by different routes, which shows that base
	// and suffix are joined before the search. Both skip the plain name and number 1, as those are
	// taken.
	const FCase Cases[] = {
		{TEXT("/Game/Props/SM_Table_Baked"), TEXT(""), TEXT("/Game/Props/SM_Table_Baked"), TEXT("SM_Table_Baked")},
		{TEXT("/Game/Props/SM_Chair_Baked"), TEXT(""), TEXT("/Game/Props/SM_Chair_Baked2"), TEXT("SM_Chair_Baked2")},
		{TEXT("/Game/Props/SM_Chair"), TEXT("_Baked"), TEXT("/Game/Props/SM_Chair_Baked2"), TEXT("SM_Chair_Baked2")},
		// A trailing number is raised, keeping its width.
		{TEXT("/Game/Props/Rock07"), TEXT(""), TEXT("/Game/Props/Rock08"), TEXT("Rock08")},
		// The same name in another folder is free.
		{TEXT("/Game/Other/SM_Chair_Baked"), TEXT(""), TEXT("/Game/Other/SM_Chair_Baked"), TEXT("SM_Chair_Baked")},
	};
	IAssetTools& AssetTools = FModuleManager::LoadModuleChecked<FAssetToolsModule>(TEXT("AssetTools")).Get();
	for (const FCase& Case : Cases)
	{
		FString PackageName;
		FString AssetName;
		// The call creates nothing, so one case cannot take a name from the next.
		AssetTools.CreateUniqueAssetName(Case.Base, Case.Suffix, PackageName, AssetName);
		TestEqual(FString::Printf(TEXT("package for %s%s"), Case.Base, Case.Suffix), PackageName, FString(Case.ExpectedPackage));
		TestEqual(FString::Printf(TEXT("asset for %s%s"), Case.Base, Case.Suffix), AssetName, FString(Case.ExpectedAsset));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FAssetToolsDuplicateTest, "Platform.AssetTools.DuplicateAsset.MakesASeparateCompleteCopy", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
bool FAssetToolsDuplicateTest::RunTest(const FString& Parameters)
{
	UAssetToolsTestAsset* Source = MakeAsset(TEXT("/Game/Props/SM_Crate"), TEXT("SM_Crate"));
	IAssetTools& AssetTools = FAssetToolsModule::GetModule().Get();

	UAssetToolsTestAsset* Copy = Cast<UAssetToolsTestAsset>(AssetTools.DuplicateAsset(TEXT("SM_Crate_Baked"), TEXT("/Game/Props"), Source));
	// The checks below dereference Copy, so the test stops here when there is none.
	if (!TestNotNull(TEXT("copy made"), Copy))
	{
		return false;
	}
	TestEqual(TEXT("path"), Copy->GetPathName(), FString(TEXT("/Game/Props/SM_Crate_Baked.SM_Crate_Baked")));
	TestEqual(TEXT("state copied"), Copy->Value, 42);
	// Being different from the source's inner object is not enough; its outer must also be the
	// copy.
	TestTrue(TEXT("inner object copied, not shared"), Copy->Inner && Copy->Inner != Source->Inner && Copy->Inner->GetOuter() == Copy);
	TestTrue(TEXT("flags kept"), Copy->HasAllFlags(RF_Public | RF_Standalone | RF_Transactional));
	TestTrue(TEXT("new package is dirty"), Copy->GetOutermost()->IsDirty());
	// Writing to the copy and reading the source shows that they do not share state.
	Copy->Value = 7;
	TestEqual(TEXT("source untouched"), Source->Value, 42);

	// The copy made above now holds this name, so a second request must fail.
	TestNull(TEXT("taken name"), AssetTools.DuplicateAsset(TEXT("SM_Crate_Baked"), TEXT("/Game/Props"), Source));
	// This name is free, so the null original is the sole reason for refusal.
	TestNull(TEXT("null original"), AssetTools.DuplicateAsset(TEXT("SM_Null_Baked"), TEXT("/Game/Props"), nullptr));
	return true;
}
