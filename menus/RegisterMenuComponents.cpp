#include "menus/RegisterMenuComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "menus/hub/CBaseMenu.h"
#include "menus/hub/CMissionSelectMenu.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/weapon/CWpnConstMenu.h"

void RegisterMenuComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CBaseMenu>("CBaseMenu");
    ComponentRegistry::Register<CMissionSelectMenu>("CMissionSelectMenu");
    ComponentRegistry::Register<CSkillTreeMenu>("CSkillTreeMenu");
    ComponentRegistry::Register<CWpnConstMenu>("CWpnConstMenu");
}
