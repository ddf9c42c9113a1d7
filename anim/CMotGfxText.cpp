// Text and digit nodes of the editable puppet: the per-character lists and the setters. The list
// rules are shared with the runtime puppet.
#include "anim/CMotGfx.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfxTextShared.h"
#include "core/GLUtil.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <span>

namespace
{
// A puppet without a game object yields an empty name, so the string setters can pass the result
// to CutToCapacity without a check of their own.
std::string ObjectName(const CMotGfx& mg)
{
    const engine::GameObject* go = mg.GetGameObject();
    return go ? go->GetName() : std::string();
}

// The option of the first node of that name when it is of class T; logs and answers null otherwise.
template <class T>
T* FindOption(const CMotGfx& mg, std::string_view op, std::string_view nodeName, std::string_view className)
{
    const std::string name(nodeName);
    CMotGfx::CMotGfxNode* node = mg.GetNodeFromName(nodeName);
    if (!node)
    {
        engine::Log::Info(std::string(op) + ":" + name + "は存在しません");
        return nullptr;
    }
    // The cast gives null both for an option of another class and for a node with no option at
    // all, so the two cases share one message. A missing node has already returned above with its
    // own.
    T* opt = dynamic_cast<T*>(mg.GetNodeOptionParam(node));
    if (!opt)
        engine::Log::Info(std::string(op) + ":" + name + "には" + std::string(className) + "が存在しません");
    return opt;
}
} // namespace

// Rebuilds the glyph index and kerning lists from the string, the font and the KERNING flag. The
// batched path of DrawFont reads these lists instead of looking characters up again, so a change
// to any of the three inputs needs another call before the next draw.
void CMotGfx::MakeFontIndexList(CFontNodeOption& opt)
{
    CMotGfxTextShared::BuildFontLists(opt.m_FontId, (opt.m_Flag & CFontNodeOption::KERNING) != 0,
                                      engine::Utf8ToUtf16(opt.m_String), opt.m_FontIndexList, opt.m_KerningList);
}

// Keeps one entry for each UTF-16 unit of the string. The lookup result is stored even when no
// atlas fits, because DrawAscii pairs character i with entry i and a skipped entry would shift
// every later digit.
void CMotGfx::MakeAtlasIndexList(CASCIINodeOption& opt) const
{
    opt.m_AtlasIndexList.clear();
    for (char16_t c : engine::Utf8ToUtf16(opt.m_String))
        opt.m_AtlasIndexList.push_back(GetAtlasIndexFromName(MakeAsciiCode(opt.m_BaseName, c), true));
}

int CMotGfx::CalcZeroPaddingEnd(const CASCIINodeOption& opt)
{
    return CMotGfxTextShared::ZeroPaddingEnd(engine::Utf8ToUtf16(opt.m_String),
                                             (opt.m_Flag & CASCIINodeOption::ZEROPADDING) != 0);
}

// Brings the derived data of all font and ASCII options in line with their strings and names in
// one pass. The single-node setters repeat just the part that their own change affects.
void CMotGfx::MakeTextLists()
{
    for (const auto& f : m_FontNodeOptionList)
        MakeFontIndexList(*f);
    for (const auto& a : m_ASCIINodeOptionList)
    {
        // The key DrawAscii uses to find the texture bank: base name "num" with start code "0"
        // gives "num_0".
        a->m_BaseNameStartCode = a->m_BaseName + "_" + a->m_StartCode;
        MakeAtlasIndexList(*a);
    }
}

void CMotGfx::SetFontNodeString(std::string_view nodeName, std::string_view text)
{
    auto* opt = FindOption<CFontNodeOption>(*this, "SetFontNodeString", nodeName, "CFontNodeOption");
    if (!opt)
        return;
    // With m_bListDrawChild set the text is stored whole; otherwise it goes through CutToCapacity
    // with the node's m_BuffNum as the limit.
    opt->m_String = m_bListDrawChild ? std::string(text)
                                     : CMotGfxTextShared::CutToCapacity("SetFontNodeString", std::string(nodeName),
                                                                        text, ObjectName(*this), opt->m_BuffNum);
    // Must follow the store above, since the lists are built from m_String and not from the
    // argument.
    MakeFontIndexList(*opt);
}

void CMotGfx::SetFontNodeColor(std::string_view nodeName, const glm::vec4& color)
{
    if (auto* opt = FindOption<CFontNodeOption>(*this, "SetFontNodeColor", nodeName, "CFontNodeOption"))
        opt->m_Color = color;
}

void CMotGfx::SetAsciiNodeString(std::string_view nodeName, std::string_view text)
{
    auto* opt = FindOption<CASCIINodeOption>(*this, "SetAsciiNodeString", nodeName, "CASCIINodeOption");
    if (!opt)
        return;
    opt->m_String = m_bListDrawChild ? std::string(text)
                                     : CMotGfxTextShared::CutToCapacity("SetAsciiNodeString", std::string(nodeName),
                                                                        text, ObjectName(*this), opt->m_BuffNum);
    MakeAtlasIndexList(*opt);
}

void CMotGfx::SetAsciiNodeColor(std::string_view nodeName, const glm::vec4& color)
{
    if (auto* opt = FindOption<CASCIINodeOption>(*this, "SetAsciiNodeColor", nodeName, "CASCIINodeOption"))
        opt->m_Color = color;
}

void CMotGfx::SetAsciiNodeBaseName(std::string_view nodeName, std::string_view baseName)
{
    auto* opt = FindOption<CASCIINodeOption>(*this, "SetAsciiNodeBaseName", nodeName, "CASCIINodeOption");
    if (!opt)
        return;
    opt->m_BaseName = std::string(baseName);
    // Both the start-code key and the index list contain the base name. If the key were left
    // alone, DrawAscii would still pick the bank of the old name while the indices came from the
    // new one.
    opt->m_BaseNameStartCode = opt->m_BaseName + "_" + opt->m_StartCode;
    MakeAtlasIndexList(*opt);
}

// Finds the position by address, not by value, so the argument has to be a reference to the
// element inside this node's own list. A copy with equal contents is not found. The result 0
// stands for the first element, for no match and for a node without a vertex list, so callers
// cannot tell these apart.
int CMotGfx::CMotGfxNode::GetVtxIndex(const CVertexKeyframeParam& param) const
{
    if (!m_Param.m_VertexParam)
        return 0;
    const auto& list = *m_Param.m_VertexParam;
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i] == &param)
            return static_cast<int>(i);
    return 0;
}

namespace
{
// Measures one line by handing the shared width routine a callback that gives each character's
// atlas width. A negative bnk looks the name up without a bank, any other value within that bank.
// A character without an atlas reports 0.
float AsciiLineWidth(const CMotGfx& mg, const CMotGfx::CASCIINodeOption& opt, float spaceSize, int lineNo, int bnk)
{
    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    const bool even = (opt.m_Flag & CMotGfx::CASCIINodeOption::EVENSPACE) != 0;
    return CMotGfxTextShared::AsciiLineWidth(text, lineNo, even, spaceSize, [&](size_t, char16_t c) {
        const std::string name = CMotGfx::MakeAsciiCode(opt.m_BaseName, c);
        const CMotGfx::CTextureAtlas* a = bnk < 0 ? mg.GetAtlasFromName(name) : mg.GetAtlasFromNameAndBnkIdx(name, bnk);
        return a ? a->m_Size.x : 0.0f;
    });
}

glm::vec3 ToWorld(const glm::mat4& m, const glm::vec2& p)
{
    // The w of 1 lets the matrix translation apply. The resulting w is dropped without a divide,
    // which holds for affine node matrices.
    return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
}
} // namespace

float CMotGfx::CMotGfxNode::CalcAsciiStringLengthSize(const CMotGfx& mg, const CASCIINodeOption& opt, float spaceSize,
                                                      int lineNo)
{
    return AsciiLineWidth(mg, opt, spaceSize, lineNo, -1);
}

float CMotGfx::CMotGfxNode::CalcAsciiStringLengthSizeFromBnkIdx(const CMotGfx& mg, const CASCIINodeOption& opt,
                                                                float spaceSize, int lineNo, int bnkIdx)
{
    // A negative index must stop here: passed on, it would select the lookup without a bank
    // instead of giving no width.
    return bnkIdx < 0 ? 0.0f : AsciiLineWidth(mg, opt, spaceSize, lineNo, bnkIdx);
}

namespace
{
// Draws one placed quad at once: the stored texture coordinates, v turned by the immediate drawing.
void DrawGlyphNow(const glm::mat4& mtx, const CMotGfxTextShared::sGlyphQuad& g)
{
    // Static scratch shared by all nodes. Each glyph overwrites the four points, so after a string
    // they hold the last quad drawn.
    auto& q = CMotGfx::CMotGfxNode::ms_tmpPoint;
    const glm::vec2 o = g.m_Pos;
    // The corners run origin, +x, +y, both, and g.m_UV is read in the same order. A position of
    // (10, 20) with size (8, 16) gives (10, 20), (18, 20), (10, 36), (18, 36).
    const glm::vec2 corners[4] = {o, {o.x + g.m_Size.x, o.y}, {o.x, o.y + g.m_Size.y}, o + g.m_Size};
    std::array<lib::GLUtil::sVertex3D, 4> quad;
    for (int k = 0; k < 4; ++k)
    {
        q[k] = ToWorld(mtx, corners[k]);
        quad[k] = {q[k], g.m_UV[k], g.m_Color};
    }
    lib::GLUtil::DrawSpriteVertexLow(std::span<const lib::GLUtil::sVertex3D>(quad), 4);
}

// Fetches a node's option as class T, either through the puppet's lookup or straight from the
// option list by m_NodeIdx. The index is checked against the list first, and an option of another
// class gives null, so callers need just one null test.
template <class T>
const T* NodeOption(const CMotGfx& mg, const CMotGfx::CMotGfxNode& n, bool bByIndex)
{
    if (!bByIndex)
        return dynamic_cast<const T*>(mg.GetNodeOptionParam(&n));
    if (n.m_NodeIdx < 0 || n.m_NodeIdx >= static_cast<int>(mg.m_NodeOptionList.size()))
        return nullptr;
    return dynamic_cast<const T*>(mg.m_NodeOptionList[n.m_NodeIdx]);
}
} // namespace

// Fills one layout description and lets PlaceFontGlyphs walk the text, calling back once per
// placed quad. Immediate mode draws each quad on the spot; otherwise the quads are pushed into
// buffMg, which must then be valid. Immediate mode returns before buffMg is touched.
void CMotGfx::DrawFont(int idx, CMotGfx* buffMg, bool bImmediate)
{
    const CMotGfxNode& n = *m_NodeList[idx];
    const auto* opt = NodeOption<CFontNodeOption>(*this, n, ms_bGameRunning);
    if (!opt)
        return;
    const std::shared_ptr<engine::Texture> tex = CFontManager::GetTexture(opt->m_FontId);
    if (!tex)
        return;
    const std::u16string text = engine::Utf8ToUtf16(opt->m_String);
    CMotGfxTextShared::sFontLayout L;
    L.m_Flag = opt->m_Flag;
    L.m_Pivot = n.m_Pivot;
    L.m_XOffset = opt->m_XOffset;
    L.m_YOffset = opt->m_YOffset;
    L.m_ShadowOffset = glm::vec2(opt->m_ShadowOffsetX, opt->m_ShadowOffsetY);
    L.m_Color = n.DrawColor() * opt->m_Color;
    L.m_ShadowColor = n.DrawColor() * opt->m_ShadowColor;
    const int font = opt->m_FontId;
    if (bImmediate)
    {
        // The tool looks glyphs up by code and takes the kerning pairs while walking.
        if (!SetGLShader(n.m_Flag, tex))
            return;
        // The layout holds a view and the callbacks capture locals by reference, so text must stay
        // alive and unchanged until PlaceFontGlyphs returns.
        L.m_Text = text;
        L.m_Glyph = [&](size_t i) { return CFontManager::GetFontParam(font, text[i]); };
        L.m_Kerning = [&](size_t i) {
            // The first character of the text or of a line has no left neighbour to kern against.
            // The test for i == 0 has to come first, as it also keeps text[i - 1] inside the
            // string.
            return (i == 0 || text[i - 1] == u'\n') ? 0.0f
                                                    : CFontManager::GetFontKerningAMount(font, text[i - 1], text[i]);
        };
        L.m_LineWidth = [&](int line) {
            return lib::libdef::CalcStringEnterWidth(font, std::u16string_view(text), line, opt->m_Flag,
                                                     opt->m_XOffset);
        };
        CMotGfxTextShared::PlaceFontGlyphs(
            L, [&](const CMotGfxTextShared::sGlyphQuad& g) { DrawGlyphNow(n.m_WorldMtx, g); });
        return;
    }
    buffMg->FlushDrawMesh(buffMg, eNODETYPE::FONT, n.m_Flag, -1, font);
    // The glyph callback indexes m_FontIndexList without a check, so the text is cut to the list's
    // length: five characters with three entries place three glyphs.
    L.m_Text = std::u16string_view(text).substr(0, std::min(text.size(), opt->m_FontIndexList.size()));
    L.m_Glyph = [&](size_t i) { return CFontManager::GetFontParamFromIdx(font, opt->m_FontIndexList[i]); };
    // The kerning list may be shorter than the text; positions past its end get no kerning.
    L.m_Kerning = [&](size_t i) { return i < opt->m_KerningList.size() ? opt->m_KerningList[i] : 0.0f; };
    L.m_LineWidth = [&](int line) {
        return lib::libdef::CalcStringEnterWidthFromIndexList(font, std::u16string_view(text), opt->m_FontIndexList,
                                                              opt->m_KerningList, line, opt->m_Flag, opt->m_XOffset);
    };
    CMotGfxTextShared::PlaceFontGlyphs(
        L, [&](const CMotGfxTextShared::sGlyphQuad& g) { buffMg->PushGlyph(n.m_WorldMtx, g); });
}

// Resolves the bank through the start-code atlas, fills the layout and lets PlaceAsciiGlyphs emit
// the quads. As in DrawFont, buffMg is used in batched mode alone. Without a start-code atlas
// nothing is drawn, even if the individual digits exist.
void CMotGfx::DrawAscii(int idx, CMotGfx* buffMg, bool bImmediate)
{
    const CMotGfxNode& n = *m_NodeList[idx];
    const auto* opt = NodeOption<CASCIINodeOption>(*this, n, !bImmediate);
    if (!opt)
        return;
    CTextureAtlasBnk* bank = nullptr;
    int bnk = -1;
    const CTextureAtlas* start = GetAtlasFromName(opt->m_BaseNameStartCode, bank, bnk);
    if (!start || !bank)
    {
        engine::Log::Info(opt->m_BaseName + "に使うStartCode[" + opt->m_StartCode + "]のアトラスが存在しません。");
        return;
    }
    if (!bImmediate)
        buffMg->FlushDrawMesh(this, eNODETYPE::ASCII, n.m_Flag, bnk, -1);
    else
        LoadTextures();
    const std::u16string text = engine::Utf8ToUtf16(opt->m_String);
    CMotGfxTextShared::sAsciiLayout L;
    // Same cut as in DrawFont: the atlas callback reads m_AtlasIndexList[i] unchecked.
    L.m_Text = std::u16string_view(text).substr(0, std::min(text.size(), opt->m_AtlasIndexList.size()));
    L.m_Flag = opt->m_Flag;
    L.m_Pivot = n.m_Pivot;
    // The start-code atlas also sets the width of a space: a region 12 wide makes m_SpaceSize 12.
    L.m_SpaceSize = start->m_Size.x;
    L.m_ZeroEnd = CalcZeroPaddingEnd(*opt);
    L.m_OffsetX = opt->m_OffsetX;
    L.m_OffsetY = opt->m_OffsetY;
    L.m_ShadowOffset = glm::vec2(opt->m_ShadowOffsetX, opt->m_ShadowOffsetY);
    // The node's draw colour is multiplied into the main colour here, while the shadow and padding
    // colours are handed over as stored.
    L.m_Color = n.DrawColor() * opt->m_Color;
    L.m_ShadowColor = opt->m_ShadowColor;
    L.m_ZeroPaddingColor = opt->m_ZeroPaddingColor;
    // The digits come from the bank of the start-code atlas.
    const auto& regions = bank->m_TextureAtlasList;
    L.m_Atlas = [&](size_t i, glm::vec2& size, std::array<glm::vec2, 4>& uv) {
        const int a = opt->m_AtlasIndexList[i];
        // A negative or too large index, or an empty slot, reports no atlas and leaves size and uv
        // untouched.
        if (a < 0 || a >= static_cast<int>(regions.size()) || !regions[a])
            return false;
        size = regions[a]->m_Size;
        uv = regions[a]->m_UV;
        return true;
    };
    L.m_LineWidth = [&](int line) { return CMotGfxNode::CalcAsciiStringLengthSize(*this, *opt, L.m_SpaceSize, line); };
    CMotGfxTextShared::PlaceAsciiGlyphs(L, [&](const CMotGfxTextShared::sGlyphQuad& g) {
        if (bImmediate)
        {
            // The shader is set for every glyph, and a refusal skips that glyph alone.
            if (SetGLShader(n.m_Flag, bank->m_Texture))
                DrawGlyphNow(n.m_WorldMtx, g);
            return;
        }
        buffMg->PushGlyph(n.m_WorldMtx, g);
    });
}
