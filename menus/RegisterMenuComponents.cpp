/*
 * Gives the component registry a factory for each hub and weapon menu type, under the name that
 * scene files use. The factories copy sprite names, template paths and sizes into the new
 * component as plain values; nothing is loaded or looked up at this point. ReadNames does the
 * checking: the first list that is not an array of strings makes the factory return null, with the
 * message left in error.
 */
#include "menus/RegisterMenuComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "menus/hub/CBaseMenu.h"
#include "menus/hub/CMissionSelectMenu.h"
#include "menus/hub/CSkillTreeCursor.h"
#include "menus/hub/CSkillTreeMenu.h"
#include "menus/hub/CSkillTreeNode.h"
#include "menus/hub/CSkillTreeNodeManager.h"
#include "menus/weapon/CWpnConstMenu.h"
#include "menus/weapon/CWpnConstMenu_ScrollListItem_Inventory.h"

#include <nlohmann/json.hpp>

namespace
{
// A list of names from a scene file's field; false with a message when it is not one.
bool ReadNames(const nlohmann::json& j, const char* key, std::vector<std::string>& out, std::string& error)
{
    auto it = j.find(key);
    // An absent field is no error: out stays as it was and the result is true, which makes each
    // name list optional. An empty array has the same effect.
    if (it == j.end())
        return true;
    if (!it->is_array())
    {
        // The message names the field but not the component, so it reads the same for whichever
        // factory asked.
        error = std::string("\"") + key + "\" must be an array of names";
        return false;
    }
    for (const nlohmann::json& v : *it)
    {
        // Names read before a bad entry stay in out. The factories below drop the whole component
        // on false, so such a partial list goes no further.
        if (!v.is_string())
        {
            error = std::string("\"") + key + "\" must be an array of names";
            return false;
        }
        // File order and duplicates are kept, so an index into out is the position in the scene
        // file's list.
        out.push_back(v.get<std::string>());
    }
    return true;
}
} // namespace

void RegisterMenuComponents()
{
    using engine::ComponentRegistry;
    // CBaseMenu checks its fields itself, list lengths included, so it needs no lambda here.
    ComponentRegistry::Register("CBaseMenu", &CBaseMenu::FromSceneFields);
    ComponentRegistry::Register("CMissionSelectMenu",
                                [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CMissionSelectMenu>();
                                    // A missing path is accepted as an empty string and reported
                                    // neither here nor in error.
                                    c->m_RowTemplatePath = j.value("rowTemplate", std::string());
                                    // The chain stops at the first failure, so error describes the
                                    // first bad list in this order and the later ones are not
                                    // read.
                                    if (!ReadNames(j, "rankIconSprites", c->m_RankIconSpriteNames, error) ||
                                        !ReadNames(j, "rankSprites", c->m_RankSpriteNames, error) ||
                                        !ReadNames(j, "skillCheckSprites", c->m_SkillCheckSpriteNames, error) ||
                                        !ReadNames(j, "zoneTemplates", c->m_ZoneTemplatePaths, error))
                                        return nullptr;
                                    return c;
                                });
    ComponentRegistry::Register("CMissionSelectMenu_ScrollListItem_Mission",
                                [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CMissionSelectMenu_ScrollListItem_Mission>();
                                    // Extent along the list's scroll axis, with the same 40 that
                                    // PanuScrollListItem starts with.
                                    c->m_ScrollSize = j.value("scrollSize", 40.0f);
                                    return c;
                                });
    ComponentRegistry::Register<CMissionSelectZone>("CMissionSelectZone");
    ComponentRegistry::Register(
        "CSkillTreeMenu", [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
            auto c = std::make_unique<CSkillTreeMenu>();
            // Both lists may be absent; the factory fails only on a list that is present and
            // malformed.
            if (!ReadNames(j, "statusIconSprites", c->m_StatusIconSpriteNames, error) ||
                !ReadNames(j, "weaponCategoryIconSprites", c->m_WeaponCategoryIconSpriteNames, error))
                return nullptr;
            return c;
        });
    ComponentRegistry::Register<CSkillTreeCursor>("CSkillTreeCursor");
    ComponentRegistry::Register<CSkillTreeNode>("CSkillTreeNode");
    ComponentRegistry::Register("CSkillTreeNodeManager",
                                [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CSkillTreeNodeManager>();
                                    // Like the mission menu's row template, a missing path becomes
                                    // an empty string without an error.
                                    c->m_NodeTemplatePath = j.value("nodeTemplate", std::string());
                                    if (!ReadNames(j, "skillTypeIconSprites", c->m_SkillTypeIconSpriteNames, error) ||
                                        !ReadNames(j, "skillNodeSprites", c->m_SkillNodeSpriteNames, error))
                                        return nullptr;
                                    return c;
                                });
    ComponentRegistry::Register("CWpnConstMenu",
                                [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CWpnConstMenu>();
                                    // This menu takes a list of row templates, under
                                    // "rowTemplates", where the mission menu takes one path under
                                    // "rowTemplate".
                                    if (!ReadNames(j, "categoryIconSprites", c->m_CategoryIconSpriteNames, error) ||
                                        !ReadNames(j, "rankIconSprites", c->m_RankIconSpriteNames, error) ||
                                        !ReadNames(j, "statusIconSprites", c->m_StatusIconSpriteNames, error) ||
                                        !ReadNames(j, "weaponImageSprites", c->m_WeaponImageSpriteNames, error) ||
                                        !ReadNames(j, "rowTemplates", c->m_RowTemplatePaths, error))
                                        return nullptr;
                                    return c;
                                });
    ComponentRegistry::Register("CWpnConstMenu_ScrollListItem_Inventory",
                                [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CWpnConstMenu_ScrollListItem_Inventory>();
                                    // Read for each template object on its own, so two row
                                    // templates of this class can have different extents in one
                                    // list.
                                    c->m_ScrollSize = j.value("scrollSize", 40.0f);
                                    return c;
                                });
}
