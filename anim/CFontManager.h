#pragma once

#include "anim/CFontParam.h"
#include "core/Singleton.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine
{
class Texture;
}

// The game's two bitmap fonts, in the manager scene "fontmanager". Every glyph and kerning
// question of the text nodes, the puppet renderers and text measuring goes through the static
// operations below, which act on the one instance in the loaded scenes.
class CFontManager : public engine::Cloneable<CFontManager, lib::Singleton<CFontManager>>
{
public:
    static constexpr int FONT_NUM = 2;

    // Indexed by font id; set from the scene. A font may lack its kerning table.
    std::array<std::shared_ptr<engine::Texture>, FONT_NUM> m_FontTexture;
    std::array<std::shared_ptr<const CFontParam>, FONT_NUM> m_FontParam;
    std::array<std::shared_ptr<const CFontKerningParam>, FONT_NUM> m_FontKerningParam;

    static std::shared_ptr<engine::Texture> GetTexture(int id);
    // Index of the glyph with that code in font id's table, or -1.
    static int GetFontIndex(int id, char16_t code);
    // The glyph with that code, or the empty record (m_Id -1, all else 0).
    static CFontParamData GetFontParam(int id, char16_t code);
    // The glyph at an index that GetFontIndex gave; the empty record for -1.
    static CFontParamData GetFontParamFromIdx(int id, int idx);
    // The pair's adjustment; 0 without a kerning table or without the pair.
    static float GetFontKerningAMount(int id, char16_t code0, char16_t code1);

    // Scene fields: "m_FontTexture", "m_FontParam", "m_FontKerningParam", each an array of up to two
    // content names (null or "" for none). A font that does not load is logged and left empty.
    static std::unique_ptr<engine::Component> FromSceneFields(const nlohmann::json& fields, std::string& error);

    void OnDestroy() override;

private:
    static int BinarySearch(const CFontParam& fontParam, int code);
    static const CFontParam* Table(int id);
};
