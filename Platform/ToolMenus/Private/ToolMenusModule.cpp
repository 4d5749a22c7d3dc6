#include "Modules/ModuleManager.h"
#include "ToolMenus.h"

// Brings the menu system up with the module, so start-up callbacks kept until a user interface
// existed run as soon as one does.
class FToolMenusModule : public IModuleInterface
{
public:
	virtual void StartupModule() override
	{
		UToolMenus::Get();
	}
};

IMPLEMENT_MODULE(FToolMenusModule, ToolMenus)
