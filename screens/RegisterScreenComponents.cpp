#include "screens/RegisterScreenComponents.h"

#include "chara/field/CCharaEventScriptWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "mission/CSceneManager.h"
#include "screens/CCharaMakeMenu.h"
#include "screens/CDebugMenu.h"
#include "screens/CGIndJournalMenu.h"
#include "screens/CMissionFaild.h"
#include "screens/CPauseMenu.h"
#include "screens/CResult.h"
#include "screens/CStaffRoll.h"
#include "screens/CSystemMenu.h"
#include "screens/CTitle.h"
#include "stage/CEffectManager.h"

#include <nlohmann/json.hpp>

void RegisterScreenComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CTitle>("CTitle");
    ComponentRegistry::Register<CSystemMenu>("CSystemMenu");
    ComponentRegistry::Register("CResult", &CResult::FromSceneFields);
    ComponentRegistry::Register<CMissionFaild>("CMissionFaild");
    ComponentRegistry::Register<CStaffRoll>("CStaffRoll");
    ComponentRegistry::Register<CComingSoom>("CComingSoom");
    ComponentRegistry::Register<CEndingLocalize>("CEndingLocalize");
    ComponentRegistry::Register<CEndingTest>("CEndingTest");
    ComponentRegistry::Register("CShowAfterStartUp",
                                [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CShowAfterStartUp>();
                                    c->m_Target = j.value("target", std::string());
                                    if (c->m_Target.empty())
                                    {
                                        error = "CShowAfterStartUp: \"target\" names the object to show";
                                        return nullptr;
                                    }
                                    return c;
                                });
    ComponentRegistry::Register("CCharaMakeMenu", &CCharaMakeMenu::FromSceneFields);
    ComponentRegistry::Register("CGIndJournalMenu", &CGIndJournalMenu::FromSceneFields);
    ComponentRegistry::Register("CGIndJournalMenu_ScrollListItem_Journal",
                                [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
                                    auto c = std::make_unique<CGIndJournalMenu_ScrollListItem_Journal>();
                                    c->m_ScrollSize = j.value("scrollSize", 40.0f);
                                    return c;
                                });
    CCharaEventScriptWorld::ms_BookResult = [] {
        CResult::SetResult();
        if (CResult::CheckOnlineScoreEntry())
            CResult::SetOnlineRanking();
    };
    ComponentRegistry::Register<CPauseMenu>("CPauseMenu");
    CSceneManager::ms_OpenPauseMenu = &CPauseMenu::Open;
    CDebugGUIList::ms_EffectTemplates = [] {
        const CEffectManager* effects = CEffectManager::GetInstance();
        std::vector<std::string> names(CEffectManager::NUM);
        if (effects)
            names.assign(effects->m_Template.begin(), effects->m_Template.end());
        return names;
    };
}
