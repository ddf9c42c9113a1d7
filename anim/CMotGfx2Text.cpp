// Text and digit nodes of the runtime puppet: the per-character lists, the setters and the layout
// of each glyph. Every lookup by code or name happens when a string changes, never while drawing.
#include "anim/CMotGfx2.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfxTextShared.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace
{
constexpr char16_t LF = 10;

// Passed to CutToCapacity by both string setters, so a puppet without a game object still gets a
// valid, empty name there.
std::string ObjectName(const CMotGfx2& mg)
{
    const engine::GameObject* go = mg.GetGameObject();
    return go ? go->GetName() : std::string();
}
} // namespace

// Turns m_String into one glyph index list and one kerning list. The draw reads both by character
// position, so whoever changes the string has to call this afterwards.
void CMotGfx2::MakeFontIndexList(CMotGfx2& mg, sFontNodeOption& opt)
{
    // Cleared before the checks, so the early return leaves empty lists and no indices of the
    // former string.
    opt.m_FontIndexList.clear();
    opt.m_KerningList.clear();
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_FontNodeOption.size()))
        return;
    const CMotGfxData::sFontNodeOption& data = mg.m_Data->m_FontNodeOption[opt.m_DataIndex];
    CMotGfxTextShared::BuildFontLists(data.m_FontId, (data.m_Flag & sFontNodeOption::KERNING) != 0,
                                      engine::Utf8ToUtf16(opt.m_String), opt.m_FontIndexList, opt.m_KerningList);
}

// Makes the digit node's list of atlas indices by joining the base name and each character into a
// name and looking that up. A character without an atlas still takes its place in the list, so
// entry i belongs to character i: "12" gives two entries even if the lookup of '1' fails.
void CMotGfx2::MakeAtlasIndexList(CMotGfx2& mg, sASCIINodeOption& opt)
{
    opt.m_AtlasIndexList.clear();
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_ASCIINodeOption.size()))
        return;
    const std::string& base = mg.m_Data->m_ASCIINodeOption[opt.m_DataIndex].m_BaseName;
    for (char16_t c : engine::Utf8ToUtf16(opt.m_String))
        opt.m_AtlasIndexList.push_back(mg.GetAtlasIndexFromName(MakeAsciiCode(base, c)));
}

// Gives the character index that DrawAscii hands to the layout as m_ZeroEnd. Without data for the
// node it is the last index: 2 for a text of three characters, -1 for an empty one.
int CMotGfx2::CalcZeroPaddingEnd(const CMotGfx2& mg, const sASCIINodeOption& opt)
{
    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    const int len = static_cast<int>(text.size());
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_ASCIINodeOption.size()))
        return len - 1;
    return CMotGfxTextShared::ZeroPaddingEnd(
        text, (mg.m_Data->m_ASCIINodeOption[opt.m_DataIndex].m_Flag & sASCIINodeOption::ZEROPADDING) != 0);
}

// Width of one line of a digit node, summed by the shared layout code from the region widths given
// here. The index i counts through the whole string, not the line, since it also picks the entry
// in m_AtlasIndexList. The data index isn't tested here, so the caller must hold a valid one.
float CMotGfx2::CalcAsciiStringLengthSize(const std::u16string& str, const sASCIINodeOption& opt, float spaceSize,
                                          int lineNo) const
{
    const CMotGfxData::sASCIINodeOption& data = m_Data->m_ASCIINodeOption[opt.m_DataIndex];
    const bool even = (data.m_Flag & sASCIINodeOption::EVENSPACE) != 0;
    return CMotGfxTextShared::AsciiLineWidth(str, lineNo, even, spaceSize, [&](size_t i, char16_t) {
        // A character past the end of the list, or with a negative index, adds no region width.
        const int a = i < opt.m_AtlasIndexList.size() ? opt.m_AtlasIndexList[i] : -1;
        if (a < 0 || m_Data->m_TextureAtlasBnk.empty())
            return 0.0f;
        const auto& regions = m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray;
        return a < static_cast<int>(regions.size()) && regions[a].m_bVaild ? regions[a].m_Size.x : 0.0f;
    });
}

// Replaces the text of a font node and remakes its lists at once. An unknown name or a node of
// another type is logged and changes nothing.
void CMotGfx2::SetFontNodeString(std::string_view nodeName, std::string_view text)
{
    const std::string name(nodeName);
    const int idx = GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0)
    {
        engine::Log::Info("SetFontNodeString:" + name + "は存在しません");
        return;
    }
    const sMotGfxNode& n = m_NodeList[idx];
    // m_OpParamIndex counts within the option list of the node's own type, so the type has to
    // match before the index means anything in this list.
    if (n.m_Type != static_cast<int32_t>(eNODETYPE::FONT) ||
        n.m_OpParamIndex >= static_cast<int>(m_FontNodeOptionList.size()))
    {
        engine::Log::Info("SetFontNodeString:" + name + "はeNODETYPE.FONTではありません");
        return;
    }
    sFontNodeOption& opt = m_FontNodeOptionList[n.m_OpParamIndex];
    opt.m_String = std::string(text);
    const int cap = m_Data->m_FontNodeOption[opt.m_DataIndex].m_BuffNum;
    // The cut starts again from the full text passed in and replaces the copy stored above; with
    // m_bListDrawChild set, the uncut copy stays.
    if (!m_bListDrawChild)
        opt.m_String = CMotGfxTextShared::CutToCapacity("SetFontNodeString", name, text, ObjectName(*this), cap);
    // Has to follow the cut: lists made from the longer text would not match the stored string.
    MakeFontIndexList(*this, opt);
}

// Only stores the colour. DrawFont multiplies it with the node's colour at each draw, so the lists
// need no remake: an alpha of 0.5 on a node drawn at 0.5 gives 0.25.
void CMotGfx2::SetFontNodeColor(std::string_view nodeName, const glm::vec4& color)
{
    const std::string name(nodeName);
    const int idx = GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0)
    {
        engine::Log::Info("SetFontNodeColor:" + name + "は存在しません");
        return;
    }
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_Type != static_cast<int32_t>(eNODETYPE::FONT) ||
        n.m_OpParamIndex >= static_cast<int>(m_FontNodeOptionList.size()))
    {
        engine::Log::Info("SetFontNodeColor:" + name + "はeNODETYPE.FONTではありません");
        return;
    }
    m_FontNodeOptionList[n.m_OpParamIndex].m_Color = color;
}

// The digit counterpart of SetFontNodeString: same checks and same cut, but the characters resolve
// to atlas indices instead of font glyphs.
void CMotGfx2::SetAsciiNodeString(std::string_view nodeName, std::string_view text)
{
    const std::string name(nodeName);
    const int idx = GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0)
    {
        engine::Log::Info("SetAsciiNodeString:" + name + "は存在しません");
        return;
    }
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_Type != static_cast<int32_t>(eNODETYPE::ASCII) ||
        n.m_OpParamIndex >= static_cast<int>(m_ASCIINodeOptionList.size()))
    {
        engine::Log::Info("SetAsciiNodeString:" + name + "にはeNODETYPE.ASCIIではありません");
        return;
    }
    sASCIINodeOption& opt = m_ASCIINodeOptionList[n.m_OpParamIndex];
    opt.m_String = std::string(text);
    const int cap = m_Data->m_ASCIINodeOption[opt.m_DataIndex].m_BuffNum;
    if (!m_bListDrawChild)
        opt.m_String = CMotGfxTextShared::CutToCapacity("SetAsciiNodeString", name, text, ObjectName(*this), cap);
    // Made from the string as stored after the cut, so list and string have matching positions.
    MakeAtlasIndexList(*this, opt);
}

void CMotGfx2::SetAsciiNodeColor(std::string_view nodeName, const glm::vec4& color)
{
    const std::string name(nodeName);
    const int idx = GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0)
    {
        engine::Log::Info("SetAsciiNodeColor:" + name + "は存在しません");
        return;
    }
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_Type != static_cast<int32_t>(eNODETYPE::ASCII) ||
        n.m_OpParamIndex >= static_cast<int>(m_ASCIINodeOptionList.size()))
    {
        engine::Log::Info("SetAsciiNodeColor:" + name + "にはeNODETYPE.ASCIIではありません");
        return;
    }
    m_ASCIINodeOptionList[n.m_OpParamIndex].m_Color = color;
}

// Lays out the text of node idx and pushes its quads into buffMg. Text, colours and matrix come
// from this puppet; only the mesh being filled belongs to buffMg, which may be another one.
void CMotGfx2::DrawFont(int idx, CMotGfx2* buffMg)
{
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_OpParamIndex < 0 || n.m_OpParamIndex >= static_cast<int>(m_FontNodeOptionList.size()))
        return;
    const sFontNodeOption& opt = m_FontNodeOptionList[n.m_OpParamIndex];
    const CMotGfxData::sFontNodeOption& data = m_Data->m_FontNodeOption[opt.m_DataIndex];
    // Leaves before the flush, so a font without a texture doesn't touch buffMg.
    if (!CFontManager::GetTexture(data.m_FontId))
        return;
    // Comes before the first PushGlyph, with the type, flags and font of the glyphs that follow.
    // The -1 takes the place of the atlas bank, which a font node doesn't have.
    buffMg->FlushDrawMesh(buffMg, eNODETYPE::FONT, n.m_Param.m_Flag, -1, data.m_FontId);

    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    // m_Glyph below reads m_FontIndexList without a range test, so the text is cut to the list:
    // five characters with three indices show three. This is a view into text, which must live
    // until the glyphs are placed.
    const std::u16string_view shown =
        std::u16string_view(text).substr(0, std::min(text.size(), opt.m_FontIndexList.size()));
    CMotGfxTextShared::sFontLayout L;
    L.m_Text = shown;
    L.m_Flag = data.m_Flag;
    L.m_Pivot = m_Data->m_NodeArray[idx].m_Pivot;
    L.m_XOffset = data.m_XOffset;
    L.m_YOffset = data.m_YOffset;
    L.m_ShadowOffset = glm::vec2(data.m_ShadowOffsetX, data.m_ShadowOffsetY);
    L.m_Color = n.DrawColor() * opt.m_Color;
    // The shadow follows the node's colour and alpha, but not the colour set by SetFontNodeColor.
    L.m_ShadowColor = n.DrawColor() * data.m_ShadowColor;
    L.m_Glyph = [&](size_t i) { return CFontManager::GetFontParamFromIdx(data.m_FontId, opt.m_FontIndexList[i]); };
    // The kerning list may be shorter than the text; a missing entry counts as no kerning.
    L.m_Kerning = [&](size_t i) { return i < opt.m_KerningList.size() ? opt.m_KerningList[i] : 0.0f; };
    L.m_LineWidth = [&](int line) {
        return lib::libdef::CalcStringEnterWidthFromIndexList(data.m_FontId, std::u16string_view(text),
                                                              opt.m_FontIndexList, opt.m_KerningList, line, data.m_Flag,
                                                              data.m_XOffset);
    };
    // Each quad goes out with the node's world matrix, so the matrix pass for this pose has to run
    // before the draw.
    CMotGfxTextShared::PlaceFontGlyphs(
        L, [&](const CMotGfxTextShared::sGlyphQuad& q) { buffMg->PushGlyph(n.m_WorldMtx, q); });
}

// Draws a digit node from atlas regions. The atlas of the start code decides two things for the
// whole string: the bank all regions are read from, and the width of a space.
void CMotGfx2::DrawAscii(int idx, CMotGfx2* buffMg)
{
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_OpParamIndex < 0 || n.m_OpParamIndex >= static_cast<int>(m_ASCIINodeOptionList.size()))
        return;
    const sASCIINodeOption& opt = m_ASCIINodeOptionList[n.m_OpParamIndex];
    const CMotGfxData::sASCIINodeOption& data = m_Data->m_ASCIINodeOption[opt.m_DataIndex];
    int bnk = -1;
    const sTextureAtlas* start = FindAtlas(opt.m_BaseNameStartCode, &bnk);
    const bool valid = start && start->m_bVaild;
    if (!valid)
    {
        engine::Log::Info(data.m_BaseName + "に使うStartCode[" + data.m_StartCode + "]のアトラスが存在しません。");
        // FindAtlas may have set a bank for an atlas that isn't valid; the flush below must not
        // get it.
        bnk = -1;
    }
    // Runs even when the atlas is missing, then with bank -1; only the glyphs are left out.
    buffMg->FlushDrawMesh(buffMg, eNODETYPE::ASCII, n.m_Param.m_Flag, bnk, -1);
    if (!valid)
        return;

    const auto& regions = m_Data->m_TextureAtlasBnk[bnk].m_TextureAtlasArray;
    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    CMotGfxTextShared::sAsciiLayout L;
    // Cut to the index list for the same reason as in DrawFont: m_Atlas reads the list by position
    // without a test.
    L.m_Text = std::u16string_view(text).substr(0, std::min(text.size(), opt.m_AtlasIndexList.size()));
    L.m_Flag = data.m_Flag;
    L.m_Pivot = m_Data->m_NodeArray[idx].m_Pivot;
    L.m_SpaceSize = start->m_Size.x;
    L.m_ZeroEnd = CalcZeroPaddingEnd(*this, opt);
    L.m_OffsetX = data.m_OffsetX;
    L.m_OffsetY = data.m_OffsetY;
    L.m_ShadowOffset = glm::vec2(data.m_ShadowOffsetX, data.m_ShadowOffsetY);
    L.m_Color = n.DrawColor() * opt.m_Color;
    L.m_ShadowColor = data.m_ShadowColor;
    L.m_ZeroPaddingColor = data.m_ZeroPaddingColor;
    L.m_Atlas = [&](size_t i, glm::vec2& size, std::array<glm::vec2, 4>& uv) {
        const int a = opt.m_AtlasIndexList[i];
        // False tells the layout that this character has no region; size and uv are then left as
        // they were.
        if (a < 0 || a >= static_cast<int>(regions.size()))
            return false;
        size = regions[a].m_Size;
        for (int k = 0; k < 4; ++k)
            uv[k] = regions[a].m_UV[k];
        return true;
    };
    // Measures the uncut text; the width function tests the list length itself.
    L.m_LineWidth = [&](int line) { return CalcAsciiStringLengthSize(text, opt, L.m_SpaceSize, line); };
    CMotGfxTextShared::PlaceAsciiGlyphs(
        L, [&](const CMotGfxTextShared::sGlyphQuad& q) { buffMg->PushGlyph(n.m_WorldMtx, q); });
}
