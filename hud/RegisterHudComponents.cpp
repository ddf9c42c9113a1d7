/*
 * Fills the component registry with a factory for each HUD type that scenes and layouts can name,
 * then connects the HUD to the font, save, data and joystick code. Types without settings are
 * registered by name alone; the others get a function that builds the component, copies values out
 * of the JSON fields and may refuse them by returning null with a message in the error string. The
 * connections are static hooks and a font source for engine::Text, whose callbacks hold back until
 * the font manager is there. Registration creates no scene objects.
 */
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
#include "hud/CGIndCommuMessage.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndInfoMessage.h"
#include "hud/CGIndLevelUp.h"
#include "hud/CGIndMinMap.h"
#include "hud/CGIndMinMapAll.h"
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
#include "hud/CPanuComponents.h"
#include "hud/PanuScrollList.h"

#include <nlohmann/json.hpp>

namespace
{
// Texts may draw before the font manager's scene has loaded (start-up): they wait for it quietly.
bool FontManagerLoaded()
{
    // An existing instance answers at once, so the search through the world below is paid only
    // while there is none. The font callbacks make this check on each call.
    if (CFontManager::GetInstance())
        return true;
    engine::World* world = engine::World::Current();
    // Instance() is reached only after a CFontManager has been found in the current world. Before
    // any world or font scene exists the result is simply false.
    return world && world->FindObjectOfType<CFontManager>() && CFontManager::Instance();
}
} // namespace

namespace
{
// Reads an array of exactly four numbers. An absent key, a value that is no array or another
// length gives def as a whole, so [1, 0, 0] is not padded to a colour but ignored.
glm::vec4 Vec4(const nlohmann::json& j, const char* key, const glm::vec4& def)
{
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 4)
        return def;
    return {j[key][0].get<float>(), j[key][1].get<float>(), j[key][2].get<float>(), j[key][3].get<float>()};
}
// Same contract as Vec4 with two numbers: [3, 4] gives (3, 4), while [3] gives def.
glm::vec2 Vec2(const nlohmann::json& j, const char* key, const glm::vec2& def)
{
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2)
        return def;
    return {j[key][0].get<float>(), j[key][1].get<float>()};
}

// The components layouts attach, with the values a layout sets (the others keep their defaults).
void RegisterUiComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register("CPanuImageBlink", [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CPanuImageBlink>();
        // The component's own current colour is the fallback, so a layout without the key keeps
        // the class default and the number is not repeated here.
        c->m_StartColor = Vec4(j, "startColor", c->m_StartColor);
        c->m_EndColor = Vec4(j, "endColor", c->m_EndColor);
        // "curve": [[time, value], ...] by time
        for (const auto& k : j.value("curve", nlohmann::json::array()))
        {
            // One malformed key fails the whole component; the partly filled one is freed with its
            // unique_ptr.
            if (!k.is_array() || k.size() != 2)
            {
                error = "CPanuImageBlink: a \"curve\" key is [time, value]";
                return nullptr;
            }
            // Keys are appended in file order and not sorted here, so the curve has the time order
            // in which the layout lists them.
            c->m_Curve.m_Keys.emplace_back(k[0].get<float>(), k[1].get<float>());
        }
        return c;
    });
    ComponentRegistry::Register("CPanuLanguageAutoAdjust", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CPanuLanguageAutoAdjust>();
        // The fallback's type decides what value() returns: 1.0f reads a float, where a plain 1
        // would cut a layout's 0.5 down to 0. A language the layout leaves out gets 1.0 here and
        // offsets of 0 below.
        c->m_Japne = j.value("japanese", 1.0f);
        c->m_English = j.value("english", 1.0f);
        c->m_French = j.value("french", 1.0f);
        c->m_German = j.value("german", 1.0f);
        c->m_Spanish = j.value("spanish", 1.0f);
        c->m_ScaleType = j.value("scaleType", 0);
        c->m_JapneOfsX = j.value("japaneseOfsX", 0.0f);
        c->m_EnglishOfsX = j.value("englishOfsX", 0.0f);
        c->m_FrenchOfsX = j.value("frenchOfsX", 0.0f);
        c->m_GermanOfsX = j.value("germanOfsX", 0.0f);
        c->m_SpanishOfsX = j.value("spanishOfsX", 0.0f);
        c->m_JapneOfsY = j.value("japaneseOfsY", 0.0f);
        c->m_EnglishOfsY = j.value("englishOfsY", 0.0f);
        c->m_FrenchOfsY = j.value("frenchOfsY", 0.0f);
        c->m_GermanOfsY = j.value("germanOfsY", 0.0f);
        c->m_SpanishOfsY = j.value("spanishOfsY", 0.0f);
        // The fallbacks 0.65, -12.6 and -3.9 are also those of the CTextEffectMultiLineAutoAdjust
        // factory, so a layout that omits them gets equal values from both components.
        c->m_Scale = j.value("scale", 0.65f);
        c->m_OffsetX = j.value("offsetX", -12.6f);
        c->m_OffsetY = j.value("offsetY", -3.9f);
        return c;
    });
    ComponentRegistry::Register("CPanuPlatformOffset", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CPanuPlatformOffset>();
        // A layout gives x and y only; the conversion to vec3 adds a z of 0.
        const glm::vec2 ofs = Vec2(j, "offset", glm::vec2(0.0f));
        c->m_SmOffset = glm::vec3(ofs, 0.0f);
        c->m_SmScale = j.value("scale", 1.0f);
        return c;
    });
    ComponentRegistry::Register("CPanuScroller", [](const nlohmann::json& j, std::string& error) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CPanuScroller>();
        const std::string mode = j.value("mode", std::string("clamp"));
        // Checked before the conversion below, which turns everything but "spring" into Clamp: a
        // misspelt mode would otherwise pass unnoticed.
        if (mode != "clamp" && mode != "spring")
        {
            error = "CPanuScroller: \"mode\" is clamp or spring, not \"" + mode + "\"";
            return nullptr;
        }
        c->Mode = mode == "spring" ? CPanuScroller::ElasticMode::Spring : CPanuScroller::ElasticMode::Clamp;
        // Both powers are read whatever the mode is, so setting springPower in clamp mode is no
        // error.
        c->SpringPower = j.value("springPower", 0.35f);
        c->ElasticPower = j.value("elasticPower", 0.9f);
        c->Min = Vec2(j, "min", c->Min);
        c->Max = Vec2(j, "max", c->Max);
        return c;
    });
    ComponentRegistry::Register("CTextEffectMultiLineAutoAdjust", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CTextEffectMultiLineAutoAdjust>();
        c->m_Scale = j.value("scale", 0.65f);
        c->m_OffsetX = j.value("offsetX", -12.6f);
        c->m_OffsetY = j.value("offsetY", -3.9f);
        c->SetAddX(j.value("addX", 0.0f));
        return c;
    });
    ComponentRegistry::Register("CTextEffectZeroPadding", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CTextEffectZeroPadding>();
        c->m_bShadow = j.value("shadow", false);
        return c;
    });
}
} // namespace

// The strings are the names that scene files and layouts use, so a class can be renamed in code as
// long as its string here stays the same.
void RegisterHudComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CGIndAutoSave>("CGIndAutoSave");
    ComponentRegistry::Register<CGIndSkillGet>("CGIndSkillGet");
    ComponentRegistry::Register<CGIndTapEffect>("CGIndTapEffect");
    ComponentRegistry::Register<CGIndNowLoading>("CGIndNowLoading");
    ComponentRegistry::Register<CGIndPlayerGauge>("CGIndPlayerGauge");
    ComponentRegistry::Register<CGIndPlayerDying>("CGIndPlayerDying");
    ComponentRegistry::Register<CGIndPlayerHUD>("CGIndPlayerHUD");
    ComponentRegistry::Register<CGIndCommuMessage>("CGIndCommuMessage");
    ComponentRegistry::Register<CGIndBulletGauge>("CGIndBulletGauge");
    ComponentRegistry::Register<CGIndMinMap>("CGIndMinMap");
    ComponentRegistry::Register<CGIndMinMapAll>("CGIndMinMapAll");
    // Links the two map classes: CGIndMinMap gets at CGIndMinMapAll::CalcFieldPos through this
    // static pointer, which is set here and not by either component.
    CGIndMinMap::ms_CalcFieldPos = &CGIndMinMapAll::CalcFieldPos;
    ComponentRegistry::Register<CGIndLevelUp>("CGIndLevelUp");
    ComponentRegistry::Register<CGIndExtra>("CGIndExtra");
    ComponentRegistry::Register<CGIndCommonDialog>("CGIndCommonDialog");
    ComponentRegistry::Register<CGIndCaption>("CGIndCaption");
    // The class brings its own factory function, with the same contract as the lambdas: fields in,
    // component or null with an error out.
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
        // Unknown words are refused here because the choice below would silently read them as
        // horizontal.
        if (dir != "vertical" && dir != "horizontal")
        {
            error = "PanuScrollList: \"dir\" is vertical or horizontal, not \"" + dir + "\"";
            return nullptr;
        }
        c->m_Dir = dir == "vertical" ? PanuScrollList::eDir::Vertical : PanuScrollList::eDir::Horizontal;
        // The fallback repeats the initial value of m_VisibleCountMax in PanuScrollList, so the
        // two belong together. Paddings are not read from the layout and stay at the zeros of the
        // class.
        c->SetVisibleCountMax(j.value("visibleCountMax", 7));
        return c;
    });
    ComponentRegistry::Register("CHudShowcaseRow", [](const nlohmann::json& j, std::string&) -> std::unique_ptr<engine::Component> {
        auto c = std::make_unique<CHudShowcaseRow>();
        // Extent of the row along the list's scroll axis; 40 is also what PanuScrollListItem
        // starts with.
        c->m_ScrollSize = j.value("scrollSize", 40.0f);
        return c;
    });
    ComponentRegistry::Register<CHudShowcase>("CHudShowcase");
    RegisterUiComponents();
    ComponentRegistry::Register<CGIndMissionTitle>("CGIndMissionTitle");
    ComponentRegistry::Register<CGIndFieldName>("CGIndFieldName");
    ComponentRegistry::Register<CGIndMissionClear>("CGIndMissionClear");
    ComponentRegistry::Register<CGIndEmergency>("CGIndEmergency");
    ComponentRegistry::Register<CGIndEnemyContact>("CGIndEnemyContact");

    // The UI texts draw with the game's baked fonts.
    engine::UIFontSource fonts;
    // An empty pointer stands for a texture that is not there yet.
    fonts.m_Texture = [](int font) {
        return FontManagerLoaded() ? CFontManager::GetTexture(font) : std::shared_ptr<engine::Texture>();
    };
    fonts.m_Glyph = [](int font, char16_t code, engine::UIGlyph& out) {
        if (!FontManagerLoaded())
            return false;
        // A negative id marks a character without glyph data. The false result leaves out
        // untouched, so its contents count only after true.
        const CFontParamData g = CFontManager::GetFontParam(font, code);
        if (g.m_Id < 0)
            return false;
        // m_XY goes to the UV extent and m_Size to the glyph's size: two separate measures, not to
        // be swapped.
        out.m_UV = g.m_UV;
        out.m_UVSize = g.m_XY;
        out.m_Size = g.m_Size;
        out.m_Offset = g.m_Offset;
        out.m_XAdvance = g.m_XAdvance;
        return true;
    };
    // texts made while the font manager's scene still loads are built again once it is there
    fonts.m_Ready = [] { return FontManagerLoaded(); };
    // Zero until the fonts are there, so pairs get no adjustment instead of an error.
    fonts.m_Kerning = [](int font, char16_t a, char16_t b) {
        return FontManagerLoaded() ? CFontManager::GetFontKerningAMount(font, a, b) : 0.0f;
    };
    // The source is moved away here, so each callback has to be set before this line.
    engine::Text::SetFontSource(std::move(fonts));

    CDataLink::ms_SkillGetOpen = [](int skillId) { return CGIndSkillGet::Open(skillId); };
    CSaveLoad::ms_OpenAutoSaveIndicator = &CGIndAutoSave::Open;
    CVirtualJoystick::ms_MakeTapEffect = [](engine::GameObject* go) {
        // Asking again for the same object adds nothing, so repeated calls do not pile up effects.
        // The object is dereferenced at once and must not be null.
        if (!go->GetComponent<CGIndTapEffect>())
            go->AddComponent<CGIndTapEffect>();
    };
}
