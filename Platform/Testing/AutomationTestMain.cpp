// Runs every registered automation test as one GoogleTest case, so CTest can list and run each.

#include <gtest/gtest.h>
#include <string>

#include "Containers/StringConv.h"
#include "Misc/AutomationTest.h"

namespace
{
	// Works on UTF-8 bytes, not characters: "A.B c" gives "A_B_c", and a character that takes two
	// bytes gives two underscores.
	std::string Sanitize(const FString& Name)
	{
		std::string Out;
		for (const char Char : UE::String::ToUtf8(*Name))
		{
			const bool bAlnum = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9');
			Out += bAlnum ? Char : '_';
		}
		return Out;
	}

	class FAutomationGTest : public testing::Test
	{
	public:
		FAutomationGTest(FAutomationTestBase* InTest, FString InParameters)
			: Test(InTest), Parameters(std::move(InParameters))
		{
		}

		void TestBody() override
		{
			const bool bPassed = Test->RunAutomationTest(Parameters);
			// ADD_FAILURE does not stop the test body, so every collected error is listed,
			// followed by the warnings and the check of the result.
			for (const FString& Error : Test->GetErrors())
			{
				ADD_FAILURE() << UE::String::ToUtf8(*Error);
			}
			for (const FString& Warning : Test->GetWarnings())
			{
				std::printf("[warning] %s\n", UE::String::ToUtf8(*Warning).c_str());
			}
			EXPECT_TRUE(bPassed) << "RunTest returned false";
		}

	private:
		FAutomationTestBase* Test;
		FString Parameters;
	};
}

int main(int argc, char** argv)
{
	testing::InitGoogleTest(&argc, argv);
	for (FAutomationTestBase* Test : FAutomationTestFramework::Get().GetRegisteredTests())
	{
		const FString Pretty = Test->GetBeautifiedTestName();
		int32 LastDot = INDEX_NONE;
		// "Platform.ToolMenus.Foo" splits at the last dot into suite "Platform_ToolMenus" and leaf
		// "Foo"; a name without a dot goes whole into suite "Automation".
		const bool bHasGroup = Pretty.FindLastChar(L'.', LastDot);
		const std::string Suite = Sanitize(bHasGroup ? Pretty.Left(LastDot) : FString(TEXT("Automation")));
		const std::string Leaf = Sanitize(bHasGroup ? Pretty.Mid(LastDot + 1) : Pretty);
		TArray<FString> Names;
		TArray<FString> Commands;
		FAutomationTestFramework::GetTestCases(*Test, Names, Commands);
		const std::string File = UE::String::ToUtf8(*Test->GetTestSourceFileName());
		for (int32 Index = 0; Index < Names.Num(); ++Index)
		{
			// A complex test has several cases under one test name, so each adds its own case name
			// to the leaf.
			const std::string Name = Test->IsComplexTask() ? Leaf + "_" + Sanitize(Names[Index]) : Leaf;
			const FString Command = Commands.IsValidIndex(Index) ? Commands[Index] : FString();
			// The factory runs later, inside RUN_ALL_TESTS, so it captures the command by value;
			// GoogleTest deletes the object it returns. Registration must be finished before
			// RUN_ALL_TESTS starts.
			testing::RegisterTest(Suite.c_str(), Name.c_str(), nullptr, nullptr, File.c_str(), Test->GetTestSourceFileLine(),
				[Test, Command]() -> testing::Test* { return new FAutomationGTest(Test, Command); });
		}
	}
	return RUN_ALL_TESTS();
}
