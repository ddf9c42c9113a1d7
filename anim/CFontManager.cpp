/*
 * Answers glyph, kerning and texture queries for bitmap fonts addressed by a small id, and builds
 * the component that holds them from scene JSON. FromSceneFields reads the name arrays, loads each
 * named resource and stores it under its font id. The static queries then go through Instance()
 * and give an empty result (null, -1, 0 or the empty record) when the id is out of range, no
 * instance exists or that font's slot is empty. Glyph queries rely on tables sorted by code, an
 * order CFontParam's loader enforces.
 */
#include "anim/CFontManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace
{

// Guards the unchecked std::array indexing in the queries: with FONT_NUM at 2, ids 0 and 1 pass.
bool ValidId(int id)
{
    return id >= 0 && id < CFontManager::FONT_NUM;
}

// Reads one of the name arrays; false (with a message) when the field has the wrong shape.
bool ReadNames(const nlohmann::json& fields, const char* key, std::array<std::string, CFontManager::FONT_NUM>& out,
               std::string& error)
{
    const auto it = fields.find(key);
    // An absent field is no error: out keeps its empty strings, which FromSceneFields takes as
    // nothing to load.
    if (it == fields.end())
        return true;
    if (!it->is_array() || it->size() > CFontManager::FONT_NUM)
    {
        error = std::string("CFontManager: \"") + key + "\" must be an array of at most two content names";
        return false;
    }
    for (size_t i = 0; i < it->size(); ++i)
    {
        const auto& v = (*it)[i];
        // A null still takes up its position, so [null, "b"] leaves font 0 without a name and
        // gives "b" to font 1.
        if (v.is_null())
            continue;
        if (!v.is_string())
        {
            error = std::string("CFontManager: \"") + key + "\"[" + std::to_string(i) + "] is not a name";
            return false;
        }
        out[i] = v.get<std::string>();
    }
    return true;
}

} // namespace

// The pointer is borrowed from the instance's shared_ptr, so use it at once and do not keep it
// beyond the manager's life.
const CFontParam* CFontManager::Table(int id)
{
    if (!ValidId(id))
        return nullptr;
    CFontManager* self = Instance();
    return self ? self->m_FontParam[id].get() : nullptr;
}

std::shared_ptr<engine::Texture> CFontManager::GetTexture(int id)
{
    if (!ValidId(id))
        return nullptr;
    CFontManager* self = Instance();
    return self ? self->m_FontTexture[id] : nullptr;
}

int CFontManager::GetFontIndex(int id, char16_t code)
{
    const CFontParam* table = Table(id);
    return table ? BinarySearch(*table, code) : -1;
}

CFontParamData CFontManager::GetFontParam(int id, char16_t code)
{
    const CFontParam* table = Table(id);
    if (!table)
        return {};
    const int idx = BinarySearch(*table, code);
    return idx < 0 ? CFontParamData{} : table->m_Param[idx];
}

CFontParamData CFontManager::GetFontParamFromIdx(int id, int idx)
{
    if (idx == -1)
        return {};
    const CFontParam* table = Table(id);
    // An index from another font or a stale list must not read past the table.
    if (!table || idx < 0 || static_cast<size_t>(idx) >= table->m_Param.size())
        return {};
    return table->m_Param[idx];
}

float CFontManager::GetFontKerningAMount(int id, char16_t code0, char16_t code1)
{
    if (!ValidId(id))
        return 0.0f;
    CFontManager* self = Instance();
    const CFontKerningParam* kerning = self ? self->m_FontKerningParam[id].get() : nullptr;
    if (!kerning)
        return 0.0f;
    // The scan is linear, so a pair without kerning costs a pass over the whole table.
    for (const CFontKerningParamData& pair : kerning->m_Param)
        if (pair.m_First == code0 && pair.m_Second == code1)
            return pair.m_AMount;
    return 0.0f;
}

// With codes 65, 66, 70 a search for 70 tries index 1 (66, too small), then index 2 and returns 2.
// A search for 67 goes the same way, finds 70 too large, sets hi to 1 below lo 2 and returns -1.
int CFontManager::BinarySearch(const CFontParam& fontParam, int code)
{
    const std::vector<CFontParamData>& param = fontParam.m_Param;
    int lo = 0;
    // Signed on purpose: an empty table gives hi = -1 and the loop is skipped, where an unsigned
    // size would wrap around.
    int hi = static_cast<int>(param.size()) - 1;
    while (lo <= hi)
    {
        const int mid = lo + (hi - lo) / 2;
        const int32_t at = param[mid].m_Id;
        if (at == code)
            return mid;
        if (at < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

void CFontManager::OnDestroy()
{
    ClearInstance();
}

std::unique_ptr<engine::Component> CFontManager::FromSceneFields(const nlohmann::json& fields, std::string& error)
{
    std::array<std::string, FONT_NUM> textures, params, kernings;
    // A field of the wrong shape fails the whole component, and the first one found ends the
    // reading. A well-formed name whose content does not load only costs that font its resource.
    if (!ReadNames(fields, "m_FontTexture", textures, error) || !ReadNames(fields, "m_FontParam", params, error) ||
        !ReadNames(fields, "m_FontKerningParam", kernings, error))
        return nullptr;

    auto manager = std::make_unique<CFontManager>();
    for (int i = 0; i < FONT_NUM; ++i)
    {
        std::string loadError;
        if (!textures[i].empty())
        {
            std::vector<uint8_t> bytes;
            if (engine::Content::ReadBytes(textures[i], bytes, &loadError))
                manager->m_FontTexture[i] = engine::Texture::FromPng(bytes.data(), bytes.size(), &loadError);
            // Testing the pointer covers both steps: it stays null when the bytes cannot be read,
            // and is null when FromPng gives nothing.
            if (manager->m_FontTexture[i])
            {
                manager->m_FontTexture[i]->m_Name = textures[i];
                // Glyphs at the atlas edge must not sample the opposite edge.
                manager->m_FontTexture[i]->SetWrapMode(engine::WrapMode::Clamp);
            }
            else
                engine::Log::Error("CFontManager: font " + std::to_string(i) + " texture " + textures[i] + ": " +
                                   loadError);
        }
        // The empty-name test comes first, so an unnamed table is neither loaded nor logged. The
        // assignment inside the condition leaves null in the slot after a failed load, which the
        // queries treat as a missing table.
        if (!params[i].empty() && !(manager->m_FontParam[i] = CFontParam::Load(params[i], &loadError)))
            engine::Log::Error("CFontManager: font " + std::to_string(i) + ": " + loadError);
        if (!kernings[i].empty() &&
            !(manager->m_FontKerningParam[i] = CFontKerningParam::Load(kernings[i], &loadError)))
            engine::Log::Error("CFontManager: font " + std::to_string(i) + " kerning: " + loadError);
    }
    return manager;
}
