/*
 * Lays a UTF-8 string out as glyph quads in the rectangle's local space and hands them to the draw
 * list as triangles. LineWidths measures the lines, Build places the quads by those widths, and
 * RebuildIfChanged runs Build only when its key differs from the last one, then lets the object's
 * modifiers rewrite the mesh. Populate refreshes that mesh, then moves copies of it through the
 * object's matrix and fades them by the canvas group. The font callbacks sit in one static source
 * shared by all texts.
 */
#include "engine/ui/Text.h"

#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <vector>

namespace engine
{

namespace
{
UIFontSource& Source()
{
    static UIFontSource source;
    return source;
}

// Tries the code itself, then the two stand-by glyphs, stopping at the first hit. When it fails,
// callers skip the character: no advance, and the kerning pair forms across it.
bool FindGlyph(int font, char16_t code, UIGlyph& out)
{
    const UIFontSource& src = Source();
    if (!src.m_Glyph)
        return false;
    return src.m_Glyph(font, code, out) || src.m_Glyph(font, u'\u25A1', out) || src.m_Glyph(font, u'?', out);
}

float Kerning(int font, char16_t a, char16_t b)
{
    const UIFontSource& src = Source();
    return src.m_Kerning ? src.m_Kerning(font, a, b) : 0.0f;
}

// The pen advance of each line, in layout units.
std::vector<float> LineWidths(int font, const std::u16string& text)
{
    // Starting with one line means that empty text still yields a width of 0, so MeasureWidth has
    // an element to take the maximum of.
    std::vector<float> widths(1, 0.0f);
    char16_t prev = 0;
    for (char16_t c : text)
    {
        if (c == u'\n')
        {
            widths.push_back(0.0f);
            // No kerning pair reaches across a line feed. Build follows the same rules for
            // skipping, kerning and advance; if the two differed, centred and right lines would be
            // misplaced.
            prev = 0;
            continue;
        }
        UIGlyph g;
        if (!FindGlyph(font, c, g))
            continue;
        if (prev)
            widths.back() += Kerning(font, prev, c);
        widths.back() += g.m_XAdvance;
        prev = c;
    }
    return widths;
}
} // namespace

void Text::SetFontSource(UIFontSource source)
{
    Source() = std::move(source);
}

const UIFontSource& Text::GetFontSource()
{
    return Source();
}

float Text::MeasureWidth(int font, const std::string& text)
{
    const std::vector<float> widths = LineWidths(font, Utf8ToUtf16(text));
    return *std::max_element(widths.begin(), widths.end());
}

void Text::Build(const glm::vec4& r, std::vector<UIVertex>& out) const
{
    out.clear();
    const UIFontSource& src = Source();
    if (m_Text.empty() || !src.m_Glyph)
        return;
    const std::u16string text = Utf8ToUtf16(m_Text);
    const std::vector<float> widths = LineWidths(m_Font, text);
    const float s = m_FontScale;
    const float lineH = src.m_LineHeight * s;
    // Line feeds alone make lines, so the widths also count them. With a line height of 33, scale
    // 1 and two lines the block is 66 high; in a rectangle with r.y = -50 and height 100 the top
    // is 50, 33 or 16 for top, middle and bottom.
    const float blockH = lineH * static_cast<float>(widths.size());
    // y of the first line's top, in the rectangle's local space (y up)
    float top = r.y + r.w;
    if (m_VAlign == VAlign::Middle)
        top = r.y + (r.w + blockH) * 0.5f;
    else if (m_VAlign == VAlign::Bottom)
        top = r.y + blockH;
    auto vertex = [&](glm::vec2 p, glm::vec2 uv) {
        UIVertex v;
        v.position = glm::vec3(p, 0.0f);
        v.uv = uv;
        v.color = m_Color;
        return v;
    };

    size_t line = 0;
    // Widths are unscaled, hence the factor here. A line wider than the rectangle makes the
    // difference negative, so a centred one sticks out equally on both sides.
    auto lineStart = [&](size_t i) {
        const float w = widths[i] * s;
        if (m_Align == Align::Center)
            return r.x + (r.z - w) * 0.5f;
        if (m_Align == Align::Right)
            return r.x + r.z - w;
        return r.x;
    };
    float penX = lineStart(0);
    float penY = top;
    char16_t prev = 0;
    for (char16_t c : text)
    {
        if (c == u'\n')
        {
            ++line;
            penX = lineStart(line);
            penY -= lineH;
            prev = 0;
            continue;
        }
        UIGlyph g;
        if (!FindGlyph(m_Font, c, g))
            continue;
        if (prev)
            penX += Kerning(m_Font, prev, c) * s;
        prev = c;
        if (g.m_Size.x > 0.0f && g.m_Size.y > 0.0f)
        {
            // The offset runs downward while y runs up, so offset and height are both subtracted
            // to reach the bottom edge: pen 33, offset 5, height 20 give 8, and the top is 28.
            const glm::vec2 mn(penX + g.m_Offset.x * s, penY - (g.m_Offset.y + g.m_Size.y) * s);
            const glm::vec2 mx(mn.x + g.m_Size.x * s, mn.y + g.m_Size.y * s);
            // the atlas is stored bottom row first
            const float u0 = g.m_UV.x, u1 = g.m_UV.x + g.m_UVSize.x;
            const float v1 = 1.0f - g.m_UV.y, v0 = 1.0f - (g.m_UV.y + g.m_UVSize.y);
            const UIVertex a = vertex(mn, {u0, v0}), b = vertex({mn.x, mx.y}, {u0, v1}), cc = vertex(mx, {u1, v1}),
                           d = vertex({mx.x, mn.y}, {u1, v0});
            out.insert(out.end(), {a, b, cc, a, cc, d});
        }
        penX += g.m_XAdvance * s;
    }
}

bool Text::RebuildIfChanged() const
{
    const GameObject* go = GetGameObject();
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    const UIFontSource& src = Source();
    // The last field turns true once glyphs can be had, which alone makes the key differ and
    // replaces a mesh built too early.
    MeshKey key{m_Text, m_Color, m_Font, m_FontScale, m_Align, m_VAlign, rt ? rt->GetRect() : glm::vec4(0.0f),
                src.m_Glyph && (!src.m_Ready || src.m_Ready())};
    if (m_bMeshBuilt && key == m_MeshKey)
        return false;
    m_MeshKey = std::move(key);
    m_bMeshBuilt = true;
    ++m_RebuildCount;
    Build(m_MeshKey.m_Rect, m_MeshVertices);
    if (go)
        for (TextMeshModifier* mod : go->GetComponents<TextMeshModifier>())
            if (const auto* c = dynamic_cast<const Component*>(mod); c && c->IsEnabled())
                mod->ModifyMesh(*this, m_MeshVertices);
    return true;
}

const std::vector<UIVertex>& Text::GetMesh() const
{
    return m_MeshVertices;
}

void Text::Populate(UIDrawList& list) const
{
    const GameObject* go = GetGameObject();
    const RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    const UIFontSource& src = Source();
    if (!rt || m_Text.empty() || !src.m_Glyph)
        return;
    const float alpha = CanvasGroup::EffectiveAlpha(go);
    if (m_Color.a * alpha <= 0.0f)
        return;
    // Catches what changed since LateUpdate, such as a rectangle moved by layout.
    RebuildIfChanged();
    const std::shared_ptr<Texture> tex = src.m_Texture ? src.m_Texture(m_Font) : nullptr;
    const glm::mat4 m = go->GetTransform().GetLocalToWorldMatrix();
    const auto& v = m_MeshVertices;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
    {
        // Works on copies: the stored mesh must stay in local space and without the group's alpha,
        // as it is reused until the key changes.
        UIVertex t[3] = {v[i], v[i + 1], v[i + 2]};
        for (UIVertex& x : t)
        {
            x.position = glm::vec3(m * glm::vec4(x.position, 1.0f));
            x.color.a *= alpha;
        }
        list.AddTriangle(tex, t[0], t[1], t[2]);
    }
}

} // namespace engine
