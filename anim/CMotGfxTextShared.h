#pragma once

#include "anim/CFontParam.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Text-node rules shared by the editable and the runtime puppet: the glyph lists, the end of the
// dimmed leading zeros and the capacity cut of a new string.
class CMotGfxTextShared
{
public:
    // One placed quad in the node's layout space: top-left corner, size, the texture coordinates
    // of the four corners as stored (v from the top) and the final colour.
    struct sGlyphQuad
    {
        glm::vec2 m_Pos{0.0f};
        glm::vec2 m_Size{0.0f};
        std::array<glm::vec2, 4> m_UV{};
        glm::vec4 m_Color{1.0f};
    };
    using GlyphSink = std::function<void(const sGlyphQuad&)>;

    // Text node settings; the colours are already multiplied by the node colour.
    struct sFontLayout
    {
        std::u16string_view m_Text;
        int32_t m_Flag = 0; // CENTERING 1, RIGHT 2, KERNING 4, SHADOW 8
        glm::vec2 m_Pivot{0.0f};
        float m_XOffset = 0.0f;
        float m_YOffset = 0.0f;
        glm::vec2 m_ShadowOffset{0.0f};
        glm::vec4 m_Color{1.0f};
        glm::vec4 m_ShadowColor{1.0f};
        std::function<CFontParamData(size_t i)> m_Glyph; // glyph of code unit i (m_Id -1: none)
        std::function<float(size_t i)> m_Kerning;        // kerning term after code unit i
        std::function<float(int line)> m_LineWidth;      // width of one line, for alignment
    };
    static void PlaceFontGlyphs(const sFontLayout& layout, const GlyphSink& sink);

    // Digit node settings; m_Color is node colour x option colour.
    struct sAsciiLayout
    {
        std::u16string_view m_Text;
        int32_t m_Flag = 0; // CENTERING 1, RIGHT 2, SHADOW 4, ZEROPADDING 8, EVENSPACE 16
        glm::vec2 m_Pivot{0.0f};
        float m_SpaceSize = 0.0f;
        int m_ZeroEnd = -1;
        float m_OffsetX = 0.0f;
        float m_OffsetY = 0.0f;
        glm::vec2 m_ShadowOffset{0.0f};
        glm::vec4 m_Color{1.0f};
        glm::vec4 m_ShadowColor{1.0f};
        glm::vec4 m_ZeroPaddingColor{1.0f};
        // Atlas of code unit i: false when it has none.
        std::function<bool(size_t i, glm::vec2& size, std::array<glm::vec2, 4>& uv)> m_Atlas;
        std::function<float(int line)> m_LineWidth; // width from the digit-width rule
    };
    static void PlaceAsciiGlyphs(const sAsciiLayout& layout, const GlyphSink& sink);

    // Glyph index and kerning term per code unit; a code without a glyph takes the stand-by glyph.
    static void BuildFontLists(int fontId, bool bKerning, std::u16string_view text, std::vector<int32_t>& indexList,
                               std::vector<float>& kerningList);
    // Index of the last code unit that is never dimmed.
    static int ZeroPaddingEnd(std::u16string_view text, bool bZeroPadding);
    // Cuts text to capacity code units, writing the "Buff Over" line when it is longer.
    static std::string CutToCapacity(std::string_view op, const std::string& nodeName, std::string_view text,
                                     const std::string& objectName, int capacity);

    // Width of line lineNo of a digit string: a space (or, with even spacing, every glyph) takes
    // spaceSize, any other glyph glyphWidth(position in text, code unit).
    template <class GlyphWidth>
    static float AsciiLineWidth(std::u16string_view text, int lineNo, bool bEven, float spaceSize,
                                GlyphWidth glyphWidth)
    {
        float width = 0.0f;
        int line = 0;
        for (size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == u'\n')
            {
                if (line == lineNo)
                    break;
                ++line;
                continue;
            }
            if (line != lineNo)
                continue;
            if (text[i] == u' ' || bEven)
            {
                width += spaceSize;
                continue;
            }
            width += glyphWidth(i, text[i]);
        }
        return width;
    }
};
