#include "anim/RegisterAnimComponents.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfxManager.h"
#include "core/libdef.h"
#include "engine/scene/ComponentRegistry.h"

namespace
{
bool GlyphAdvance(const CFontParamData& glyph, float& advance)
{
    advance = glyph.m_XAdvance;
    return glyph.m_Id != -1;
}
} // namespace

void RegisterAnimComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register("CFontManager", &CFontManager::FromSceneFields);
    ComponentRegistry::Register<CMotGfxManager>("CMotGfxManager");

    lib::libdef::ms_TextFont.m_Advance = [](int fontId, char16_t code, float& advance) {
        return GlyphAdvance(CFontManager::GetFontParam(fontId, code), advance);
    };
    lib::libdef::ms_TextFont.m_AdvanceAt = [](int fontId, int idx, float& advance) {
        return GlyphAdvance(CFontManager::GetFontParamFromIdx(fontId, idx), advance);
    };
    lib::libdef::ms_TextFont.m_Kerning = &CFontManager::GetFontKerningAMount;
}
