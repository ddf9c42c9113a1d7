/*
 * Turns a text node's string into placed quads and prepares the per-character data for it. The two
 * placement loops walk the text once by UTF-16 code unit and move a pen that a line break sends to
 * the aligned start of the next line. They hand each quad to the caller's sink, shadow before
 * face. Glyphs, kerning and line widths come through the callbacks of the layout struct, so
 * nothing is kept between calls. The lists and the index computed by the helpers count positions
 * in code units, as the loops do.
 */
#include "anim/CMotGfxTextShared.h"

#include "anim/CFontManager.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"

#include <algorithm>

namespace
{
char16_t MapFontCode(char16_t c)
{
    if (c == 0xE020)
        return 0xE00E;
    if (c == 0xE021)
        return 0xE00D;
    return c;
}
} // namespace

void CMotGfxTextShared::BuildFontLists(int fontId, bool bKerning, std::u16string_view text,
                                       std::vector<int32_t>& indexList, std::vector<float>& kerningList)
{
    indexList.clear();
    kerningList.clear();
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char16_t code = MapFontCode(text[i]);
        int idx = CFontManager::GetFontIndex(fontId, code);
        if (idx == -1)
        {
            const std::u16string dummy =
                engine::Utf8ToUtf16(CDataLink::Tables().m_StringParam.GetString(CStringParam::DUMY_FONT));
            if (!dummy.empty())
                idx = CFontManager::GetFontIndex(fontId, dummy[0]);
        }
        // Pushed even when it is -1, and for line breaks too, so both lists keep one entry per
        // code unit.
        indexList.push_back(idx);
        float kern = 24.0f;
        if (bKerning)
        {
            // The term belongs to the pair of previous and current code, so the first code of a
            // line has no partner and gets 0.
            if (i == 0 || text[i - 1] == u'\n')
                kern = 0.0f;
            else
                kern = CFontManager::GetFontKerningAMount(fontId, MapFontCode(text[i - 1]), code);
        }
        kerningList.push_back(kern);
    }
}

int CMotGfxTextShared::ZeroPaddingEnd(std::u16string_view text, bool bZeroPadding)
{
    const int len = static_cast<int>(text.size());
    if (!bZeroPadding)
        return len - 1;
    // Looks for the last digit, so a trailing sign does not count: "000%" gives 2, which keeps the
    // last zero lit. Without a digit the last index is returned, and -1 for an empty text.
    for (int i = len - 1; i >= 0; --i)
        if (text[i] >= u'0' && text[i] <= u'9')
            return i;
    return len - 1;
}

std::string CMotGfxTextShared::CutToCapacity(std::string_view op, const std::string& nodeName, std::string_view text,
                                             const std::string& objectName, int capacity)
{
    std::u16string t16 = engine::Utf8ToUtf16(text);
    if (static_cast<int>(t16.size()) <= capacity)
        return std::string(text);
    engine::Log::Info(std::string(op) + " Buff Over(" + nodeName + "," + std::string(text) + "):" + objectName + "(" +
                      std::to_string(t16.size()) + "/" + std::to_string(capacity) + ")");
    // A negative capacity would turn into a huge size_t, so it is raised to 0 and gives an empty
    // string.
    t16.resize(static_cast<size_t>(std::max(capacity, 0)));
    return engine::Utf16ToUtf8(t16);
}

void CMotGfxTextShared::PlaceFontGlyphs(const sFontLayout& L, const GlyphSink& sink)
{
    constexpr int32_t CENTERING = 1, RIGHT = 2, KERNING = 4, SHADOW = 8;
    auto lineStart = [&](int line) {
        if (!(L.m_Flag & (CENTERING | RIGHT)))
            return L.m_Pivot.x;
        const float w = L.m_LineWidth(line);
        // CENTERING wins when both bits are set. With pivot x 100 and width 40 a line starts at 80
        // centred and at 60 right-aligned.
        return (L.m_Flag & CENTERING) ? L.m_Pivot.x - w * 0.5f : L.m_Pivot.x - w;
    };
    int line = 0;
    glm::vec2 pen(lineStart(0), L.m_Pivot.y);
    for (size_t i = 0; i < L.m_Text.size(); ++i)
    {
        if (L.m_Text[i] == u'\n')
        {
            ++line;
            pen = glm::vec2(lineStart(line), pen.y + L.m_YOffset);
            continue;
        }
        const CFontParamData g = L.m_Glyph(i);
        // Skipped before the pen moves, so a missing glyph leaves no gap.
        if (g.m_Id == -1)
            continue;
        sGlyphQuad q;
        q.m_Size = g.m_Size;
        q.m_UV = {glm::vec2(g.m_UV.x, g.m_UV.y), glm::vec2(g.m_UV.x + g.m_XY.x, g.m_UV.y),
                  glm::vec2(g.m_UV.x, g.m_UV.y + g.m_XY.y), glm::vec2(g.m_UV.x + g.m_XY.x, g.m_UV.y + g.m_XY.y)};
        const glm::vec2 tl = pen + g.m_Offset;
        if (L.m_Flag & SHADOW)
        {
            q.m_Pos = tl + L.m_ShadowOffset;
            q.m_Color = L.m_ShadowColor;
            sink(q);
        }
        q.m_Pos = tl;
        q.m_Color = L.m_Color;
        sink(q);
        // Without KERNING the glyph's own advance is ignored and each takes a fixed cell of 24
        // plus the offset.
        pen.x += (L.m_Flag & KERNING) ? g.m_XAdvance + L.m_XOffset + L.m_Kerning(i) : 24.0f + L.m_XOffset;
    }
}

void CMotGfxTextShared::PlaceAsciiGlyphs(const sAsciiLayout& L, const GlyphSink& sink)
{
    constexpr int32_t CENTERING = 1, RIGHT = 2, SHADOW = 4, ZEROPADDING = 8, EVENSPACE = 16;
    auto lineStart = [&](int line) {
        if (!(L.m_Flag & (CENTERING | RIGHT)))
            return L.m_Pivot.x;
        const float w = L.m_LineWidth(line);
        const int count = lib::libdef::CalcStringEnter(L.m_Text, line);
        // Gaps lie between glyphs, one fewer than count: w 48, count 3 and an offset of 2 give 52.
        const float span = w + L.m_OffsetX * static_cast<float>(count - 1);
        return (L.m_Flag & CENTERING) ? L.m_Pivot.x - span * 0.5f : L.m_Pivot.x - span;
    };
    bool significant = false;
    int line = 0;
    glm::vec2 pen(lineStart(0), L.m_Pivot.y);
    for (size_t i = 0; i < L.m_Text.size(); ++i)
    {
        const char16_t c = L.m_Text[i];
        if (c == u'\n')
        {
            ++line;
            pen = glm::vec2(lineStart(line), pen.y + L.m_OffsetY);
            continue;
        }
        if (c == u' ')
        {
            pen.x += L.m_SpaceSize;
            continue;
        }
        sGlyphQuad q;
        if (!L.m_Atlas(i, q.m_Size, q.m_UV))
            continue;
        bool padding = false;
        if (L.m_Flag & ZEROPADDING)
        {
            // Once set, this holds for the rest of the text, across line breaks too. "0050" with
            // m_ZeroEnd 3 dims the first two zeros; "0000" dims three and lights the last.
            if (!significant && (c != u'0' || static_cast<int>(i) == L.m_ZeroEnd))
                significant = true;
            padding = !significant;
        }
        const glm::vec4 color = padding ? L.m_Color * L.m_ZeroPaddingColor : L.m_Color;
        if (L.m_Flag & SHADOW)
        {
            q.m_Pos = pen + L.m_ShadowOffset;
            q.m_Color = color * L.m_ShadowColor;
            sink(q);
        }
        q.m_Pos = pen;
        q.m_Color = color;
        sink(q);
        pen.x += ((L.m_Flag & EVENSPACE) ? L.m_SpaceSize : q.m_Size.x) + L.m_OffsetX;
    }
}
