/*
 * Feeds full warning lines to the function that turns a text into a short code, and then asks
 * whether that code stands for an approximate result. The table ties the wording of a warning to
 * its code, so rewording a message shows up here when its code is no longer found.
 */
#include "Misc/AutomationTest.h"
#include "HeadlessRunRecorder.h"

// Three of the codes count as approximations: the rotated socket and the two collision ones. The
// last line matches no known warning and must get the general code "warning" instead of an empty
// one.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FHeadlessWarningCodeTest, "NorvakHeadless.RunRecorder.GivesEveryKnownWarningItsStableCode",
	EAutomationTestFlags::ProgramContext | EAutomationTestFlags::EngineFilter)
bool FHeadlessWarningCodeTest::RunTest(const FString&)
{
	struct FCase
	{
		const TCHAR* Text;
		const TCHAR* Code;
		bool bApproximation;
	};
	// The lines as the plug-in and the importer and exporter write them.
	const FCase Cases[] = {
		{TEXT("SM_Crate: socket 'Handle' is rotated and the bake scale is non-uniform -- result is approximate"), TEXT("socket-rotated-nonuniform"), true},
		{TEXT("SM_Post: non-uniform scale (X=0.500 Y=1.000 Z=2.000) -- sphere / capsule / rotated box collision is approximate"), TEXT("collision-nonuniform"), true},
		{TEXT("SM_Post: 2 collision element(s) (tapered capsule / level set / skinned) were not transformed -- they keep their old transform"), TEXT("collision-untransformed"), true},
		{TEXT("/Game/L.L:PersistentLevel.Leaf.StaticMeshComponent0: parent combines non-uniform scale with rotation -- the residual cannot be represented as an FTransform, skipped"), TEXT("unrepresentable-parent"), false},
		{TEXT("SM_Box: duplicate could not be created -- skipped"), TEXT("duplicate-not-created"), false},
		{TEXT("/Game/L/SM_Box_Baked.SM_Box_Baked: bake failed -- the duplicate that was created is left behind, unused"), TEXT("duplicate-left-unused"), false},
		{TEXT("SM_Box: zero scale (X=0.000 Y=1.000 Z=1.000) -- bake cancelled"), TEXT("zero-scale"), false},
		{TEXT("SM_Box: no source geometry to bake (neither LOD nor HiRes) -- left untouched"), TEXT("no-source-geometry"), false},
		{TEXT("node 'Sheared' has a matrix with shear; it and its children are kept as they are and not offered to the commands"), TEXT("sheared-node"), false},
		{TEXT("something else entirely"), TEXT("warning"), false},
	};
	for (const FCase& Case : Cases)
	{
		const FString Code = NorvakHeadless::GetWarningCode(Case.Text);
		TestEqual(FString::Printf(TEXT("code of '%s'"), Case.Text), Code, FString(Case.Code));
		// Asks about the code that was found, not the expected one, so a text with the wrong code
		// can fail both checks.
		TestEqual(FString::Printf(TEXT("'%s' is an approximation"), Case.Code), NorvakHeadless::IsApproximation(Code), Case.bApproximation);
	}
	return true;
}
