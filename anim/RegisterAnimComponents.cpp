#include "anim/RegisterAnimComponents.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfx.h"
#include "anim/CMotGfxManager.h"
#include "core/libdef.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

#include <nlohmann/json.hpp>

namespace
{
bool GlyphAdvance(const CFontParamData& glyph, float& advance)
{
    advance = glyph.m_XAdvance;
    return glyph.m_Id != -1;
}

// An editable puppet of a scene: "data" names its file (puppets/*.edit.json); "draw" has the
// manager draw it from the start (a demo's backgrounds; the demo prepares its own puppets);
// "queue" raises its batches' render queues, so that puppets of one scene overlap in a set order.
std::unique_ptr<engine::Component> EditablePuppetFromFields(const nlohmann::json& j, std::string& error)
{
    std::string data;
    bool draw = false;
    int queue = 0;
    if (!engine::JsonFields::Get(j, "data", data, error) || !engine::JsonFields::Get(j, "draw", draw, error) ||
        !engine::JsonFields::GetInRange(j, "queue", queue, 0, 999, error))
        return nullptr;
    if (data.empty())
    {
        error = "CMotGfx: data must name a puppet file";
        return nullptr;
    }
    auto mg = std::make_unique<CMotGfx>();
    if (!mg->LoadContent(data, &error))
        return nullptr;
    mg->SetMeshRender(draw);
    mg->SetManagerDraw(draw);
    mg->m_BaseRenderQueuePrw = queue;
    return mg;
}
} // namespace

void RegisterAnimComponents()
{
    using engine::ComponentRegistry;
    ComponentRegistry::Register("CFontManager", &CFontManager::FromSceneFields);
    ComponentRegistry::Register<CMotGfxManager>("CMotGfxManager");
    ComponentRegistry::Register("CMotGfx", &EditablePuppetFromFields);

    lib::libdef::ms_TextFont.m_Advance = [](int fontId, char16_t code, float& advance) {
        return GlyphAdvance(CFontManager::GetFontParam(fontId, code), advance);
    };
    lib::libdef::ms_TextFont.m_AdvanceAt = [](int fontId, int idx, float& advance) {
        return GlyphAdvance(CFontManager::GetFontParamFromIdx(fontId, idx), advance);
    };
    lib::libdef::ms_TextFont.m_Kerning = &CFontManager::GetFontKerningAMount;
}
