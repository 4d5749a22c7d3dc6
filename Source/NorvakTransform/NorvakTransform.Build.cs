using UnrealBuildTool;

public class NorvakTransform : ModuleRules
{
	public NorvakTransform(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[]
		{
			"Core",
			"CoreUObject",
			"Engine",
		});

		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"MeshDescription",
			"StaticMeshDescription",
			"UnrealEd",
			"AssetTools",
			"LevelEditor",
			"Slate",
			"SlateCore",
			"InputCore",
			"ToolMenus",
			"ToolWidgets",
		});
	}
}
