#include "hud/RegisterHudComponents.h"

#include "anim/CFontManager.h"
#include "core/CSaveLoad.h"
#include "core/CVirtualJoystick.h"
#include "core/data/CDataLink.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "hud/CGIndAutoSave.h"
#include "hud/CGIndButtonInfo.h"
#include "hud/CGIndBulletGauge.h"
#include "hud/CGIndCaption.h"
#include "hud/CGIndCombatEval.h"
#include "hud/CGIndCommonDialog.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndLevelUp.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndMissionBanner.h"
#include "hud/CGIndNoise.h"
#include "hud/CGIndNowLoading.h"
#include "hud/CGIndPlayerDying.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndPlayerHUD.h"
#include "hud/CGIndScreenManager.h"
#include "hud/CGIndSkillGet.h"
#include "hud/CGIndSpItemGet.h"
#include "hud/CGIndTapEffect.h"
#include "hud/CGIndTutorial.h"
#include "hud/CHudShowcase.h"
#include "hud/CSpokeStandIn.h"
#include "hud/PanuScrollList.h"

#include <nlohmann/json.hpp>

namespace
{
// Texts may draw before the font manager's scene has loaded (start-up): they wait for it quietly.
bool FontManagerLoaded()
{
    if (CFontManager::GetInstance())
        return true;
    engine::World* world = engine::World::Current();
    return world && world->FindObjectOfType<CFontManager>() && CFontManager::Instance();
}
} // namespace

void RegisterHudComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CGIndAutoSave>("CGIndAutoSave");
    ComponentRegistry::Register<CGIndSkillGet>("CGIndSkillGet");
    ComponentRegistry::Register<CGIndTapEffect>("CGIndTapEffect");
    ComponentRegistry::Register<CGIndNowLoading>("CGIndNowLoading");
    ComponentRegistry::Register<CSpokeStandIn>("CSpokeStandIn");
    ComponentRegistry::Register<CGIndPlayerGauge>("CGIndPlayerGauge");
    ComponentRegistry::Register<CGIndPlayerDying>("CGIndPlayerDying");
    ComponentRegistry::Register<CGIndPlayerHUD>("CGIndPlayerHUD");
    ComponentRegistry::Register<CGIndBulletGauge>("CGIndBulletGauge");
    ComponentRegistry::Register<CGIndMinMap>("CGIndMinMap");
    ComponentRegistry::Register<CGIndLevelUp>("CGIndLevelUp");
    ComponentRegistry::Register<CGIndExtra>("CGIndExtra");
    ComponentRegistry::Register<CGIndCommonDialog>("CGIndCommonDialog");
    ComponentRegistry::Register<CGIndCaption>("CGIndCaption");
    ComponentRegistry::Register("CGIndScreenManager", &CGIndScreenManager::FromSceneFields);
    ComponentRegistry::Register<CGIndScreenCanvas>("CGIndScreenCanvas");
    ComponentRegistry::Register<CGIndEnemyGauge>("CGIndEnemyGauge");
    ComponentRegistry::Register<CGIndEnemyGaugeOffScreen>("CGIndEnemyGaugeOffScreen");
    ComponentRegistry::Register<CGIndWorldCanvas>("CGIndWorldCanvas");
    ComponentRegistry::Register<CIndcatorDumyCamera>("CIndcatorDumyCamera");
    ComponentRegistry::Register<CGIndCombatEval>("CGIndCombatEval");
    ComponentRegistry::Register<CGIndTutorial>("CGIndTutorial");
    ComponentRegistry::Register<CGIndButtonInfo>("CGIndButtonInfo");
    ComponentRegistry::Register<CGIndInfoMessage>("CGIndInfoMessage");
    ComponentRegistry::Register<CGIndSpItemGet>("CGIndSpItemGet");
    ComponentRegistry::Register<CGIndNoise>("CGIndNoise");
    ComponentRegistry::Register("PanuScrollList", [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<PanuScrollList>();
        const std::string dir = j.value("dir", std::string("vertical"));
        if (dir != "vertical" && dir != "horizontal")
        {
            error = "PanuScrollList: \"dir\" is vertical or horizontal, not \"" + dir + "\"";
            return nullptr;
        }
        c->m_Dir = dir == "vertical" ? PanuScrollList::eDir::Vertical : PanuScrollList::eDir::Horizontal;
        c->SetVisibleCountMax(j.value("visibleCountMax", 7));
        return c;
    });
    ComponentRegistry::Register("CHudShowcaseRow", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CHudShowcaseRow>();
        c->m_ScrollSize = j.value("scrollSize", 40.0f);
        return c;
    });
    ComponentRegistry::Register<CHudShowcase>("CHudShowcase");
    ComponentRegistry::Register<CGIndMissionTitle>("CGIndMissionTitle");
    ComponentRegistry::Register<CGIndFieldName>("CGIndFieldName");
    ComponentRegistry::Register<CGIndMissionClear>("CGIndMissionClear");
    ComponentRegistry::Register<CGIndEmergency>("CGIndEmergency");
    ComponentRegistry::Register<CGIndEnemyContact>("CGIndEnemyContact");

    // The UI texts draw with the game's baked fonts.
    engine::UIFontSource fonts;
    fonts.m_Texture = [](int font) {
        return FontManagerLoaded() ? CFontManager::GetTexture(font) : std::shared_ptr<engine::Texture>();
    };
    fonts.m_Glyph = [](int font, char16_t code, engine::UIGlyph& out) {
        if (!FontManagerLoaded())
            return false;
        const CFontParamData g = CFontManager::GetFontParam(font, code);
        if (g.m_Id < 0)
            return false;
        out.m_UV = g.m_UV;
        out.m_UVSize = g.m_XY;
        out.m_Size = g.m_Size;
        out.m_Offset = g.m_Offset;
        out.m_XAdvance = g.m_XAdvance;
        return true;
    };
    fonts.m_Kerning = [](int font, char16_t a, char16_t b) {
        return FontManagerLoaded() ? CFontManager::GetFontKerningAMount(font, a, b) : 0.0f;
    };
    engine::Text::SetFontSource(std::move(fonts));

    CDataLink::ms_SkillGetOpen = [](int skillId) { return CGIndSkillGet::Open(skillId); };
    CSaveLoad::ms_OpenAutoSaveIndicator = &CGIndAutoSave::Open;
    CVirtualJoystick::ms_MakeTapEffect = [](engine::GameObject* go) {
        if (!go->GetComponent<CGIndTapEffect>())
            go->AddComponent<CGIndTapEffect>();
    };
}
