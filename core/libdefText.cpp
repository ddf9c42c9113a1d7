// Text line measuring and scene-tree operations of libdef.
#include "core/libdef.h"

#include "engine/base/Utf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace lib
{

namespace
{

constexpr char16_t LINE_FEED = 10;
// The text node's KERNING option bit; without it every glyph takes the fixed pitch.
constexpr int FLAG_KERNING = 4;
constexpr float FIXED_PITCH = 24.0f;
// Render-queue bands: offsets are kept from the base of the band a material is in.
constexpr int QUEUE_BASE_LOW = 3003;
constexpr int QUEUE_BASE_HIGH = 3900;

// Calls fn(position in text, code unit) for each code unit of line lineNo; nothing for a line
// that does not exist.
template <class Fn>
void ForEachOnLine(std::u16string_view text, int lineNo, Fn&& fn)
{
    if (lineNo < 0)
        return;
    int line = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == LINE_FEED)
        {
            if (++line > lineNo)
                return;
            continue;
        }
        if (line == lineNo)
            fn(i, text[i]);
    }
}

} // namespace

libdef::sTextFont libdef::ms_TextFont;

int libdef::CalcEnterNum(std::u16string_view text)
{
    int count = 0;
    for (char16_t c : text)
        if (c == LINE_FEED)
            ++count;
    return count;
}

int libdef::CalcEnterNum(std::string_view text)
{
    // Line feeds are single bytes in UTF-8 and never part of another character.
    int count = 0;
    for (char c : text)
        if (c == '\n')
            ++count;
    return count;
}

int libdef::CalcStringEnter(std::u16string_view text, int lineNo)
{
    int line = 0;
    int count = 0;
    for (char16_t c : text)
    {
        if (c == LINE_FEED)
        {
            if (line == lineNo)
                return count;
            ++line;
            count = 0;
            continue;
        }
        ++count;
    }
    // Line lineNo is the last one, or there is no such line: either way the last line's count.
    return count;
}

int libdef::CalcStringEnter(std::string_view text, int lineNo)
{
    return CalcStringEnter(engine::Utf8ToUtf16(text), lineNo);
}

float libdef::CalcStringEnterWidth(int fontId, std::u16string_view text, int lineNo, int flag, float kerning)
{
    float width = 0.0f;
    bool hasPrev = false;
    char16_t prev = 0;
    const bool useKerning = (flag & FLAG_KERNING) != 0;
    ForEachOnLine(text, lineNo, [&](size_t, char16_t c) {
        float advance = 0.0f;
        if (!ms_TextFont.m_Advance || !ms_TextFont.m_Advance(fontId, c, advance))
            return; // the font lacks it: no width, and the pair is taken across it
        if (useKerning)
        {
            const float pair = hasPrev ? ms_TextFont.m_Kerning(fontId, prev, c) : 0.0f;
            width += advance + kerning + pair;
        }
        else
            width += kerning + FIXED_PITCH;
        prev = c;
        hasPrev = true;
    });
    return width;
}

float libdef::CalcStringEnterWidth(int fontId, std::string_view text, int lineNo, int flag, float kerning)
{
    return CalcStringEnterWidth(fontId, engine::Utf8ToUtf16(text), lineNo, flag, kerning);
}

float libdef::CalcStringEnterWidthFromIndexList(int fontId, std::u16string_view text,
                                                std::span<const int32_t> indexList, std::span<const float> kerningList,
                                                int lineNo, int flag, float kerning)
{
    float width = 0.0f;
    const bool useKerning = (flag & FLAG_KERNING) != 0;
    ForEachOnLine(text, lineNo, [&](size_t i, char16_t) {
        // Lists shorter than the text (a string changed without a rebuild) count the rest as missing.
        if (i >= indexList.size())
            return;
        float advance = 0.0f;
        if (!ms_TextFont.m_AdvanceAt || !ms_TextFont.m_AdvanceAt(fontId, indexList[i], advance))
            return;
        if (useKerning)
            width += advance + kerning + (i < kerningList.size() ? kerningList[i] : 0.0f);
        else
            width += kerning + FIXED_PITCH;
    });
    return width;
}

float libdef::CalcStringEnterWidthFromIndexList(int fontId, std::string_view text, std::span<const int32_t> indexList,
                                                std::span<const float> kerningList, int lineNo, int flag, float kerning)
{
    return CalcStringEnterWidthFromIndexList(fontId, engine::Utf8ToUtf16(text), indexList, kerningList, lineNo, flag,
                                             kerning);
}

engine::Transform* libdef::FindChildAll(std::string_view name, engine::Transform* ts)
{
    if (!ts)
        return nullptr;
    for (engine::Transform* child : ts->GetChildren())
    {
        if (child->GetGameObject()->GetName() == name)
            return child;
        if (engine::Transform* found = FindChildAll(name, child))
            return found;
    }
    return nullptr;
}

void libdef::SetMaterialRenderQueue(engine::Material* mat, int queue)
{
    if (!mat)
        return;
    const int q = mat->RenderQueue();
    mat->SetRenderQueue(q < QUEUE_BASE_HIGH ? queue + q - QUEUE_BASE_LOW : queue + q - QUEUE_BASE_HIGH);
}

void libdef::SetRenderQueueAll(engine::Transform* ts, int queue)
{
    if (!ts)
        return;
    for (engine::MeshRenderer* renderer : ts->GetGameObject()->GetComponents<engine::MeshRenderer>())
    {
        const std::shared_ptr<engine::Material>& shared = renderer->GetMaterial();
        if (!shared)
            continue;
        // The object's own material: one that others hold too is copied first, so moving this
        // object never moves theirs.
        if (shared.use_count() > 1)
            renderer->SetMaterial(std::make_shared<engine::Material>(*shared));
        SetMaterialRenderQueue(renderer->GetMaterial().get(), queue);
    }
    for (engine::Transform* child : ts->GetChildren())
        SetRenderQueueAll(child, queue);
}

} // namespace lib
