// Text and digit nodes of the runtime puppet: the per-character lists, the setters and the layout
// of each glyph. Every lookup by code or name happens when a string changes, never while drawing.
#include "anim/CMotGfx2.h"

#include "anim/CFontManager.h"
#include "anim/CMotGfxTextShared.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"

namespace
{
constexpr char16_t LF = 10;

std::string ObjectName(const CMotGfx2& mg)
{
    const engine::GameObject* go = mg.GetGameObject();
    return go ? go->GetName() : std::string();
}
} // namespace

std::string CMotGfx2::MakeAsciiCode(std::string_view baseName, char16_t code)
{
    m_StrBuilder.clear();
    m_StrBuilder.append(baseName);
    m_StrBuilder.push_back('_');
    m_StrBuilder.append(engine::Utf16ToUtf8(std::u16string_view(&code, 1)));
    return m_StrBuilder;
}

void CMotGfx2::MakeFontIndexList(CMotGfx2& mg, sFontNodeOption& opt)
{
    opt.m_FontIndexList.clear();
    opt.m_KerningList.clear();
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_FontNodeOption.size()))
        return;
    const CMotGfxData::sFontNodeOption& data = mg.m_Data->m_FontNodeOption[opt.m_DataIndex];
    CMotGfxTextShared::BuildFontLists(data.m_FontId, (data.m_Flag & sFontNodeOption::KERNING) != 0,
                                      engine::Utf8ToUtf16(opt.m_String), opt.m_FontIndexList, opt.m_KerningList);
}

void CMotGfx2::MakeAtlasIndexList(CMotGfx2& mg, sASCIINodeOption& opt)
{
    opt.m_AtlasIndexList.clear();
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_ASCIINodeOption.size()))
        return;
    const std::string& base = mg.m_Data->m_ASCIINodeOption[opt.m_DataIndex].m_BaseName;
    for (char16_t c : engine::Utf8ToUtf16(opt.m_String))
        opt.m_AtlasIndexList.push_back(mg.GetAtlasIndexFromName(MakeAsciiCode(base, c)));
}

int CMotGfx2::CalcZeroPaddingEnd(const CMotGfx2& mg, const sASCIINodeOption& opt)
{
    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    const int len = static_cast<int>(text.size());
    if (!mg.m_Data || opt.m_DataIndex < 0 || opt.m_DataIndex >= static_cast<int>(mg.m_Data->m_ASCIINodeOption.size()))
        return len - 1;
    return CMotGfxTextShared::ZeroPaddingEnd(
        text, (mg.m_Data->m_ASCIINodeOption[opt.m_DataIndex].m_Flag & sASCIINodeOption::ZEROPADDING) != 0);
}

float CMotGfx2::CalcAsciiStringLengthSize(const std::u16string& str, const sASCIINodeOption& opt, float spaceSize,
                                          int lineNo) const
{
    const CMotGfxData::sASCIINodeOption& data = m_Data->m_ASCIINodeOption[opt.m_DataIndex];
    const bool even = (data.m_Flag & sASCIINodeOption::EVENSPACE) != 0;
    float width = 0.0f;
    int line = 0;
    for (size_t i = 0; i < str.size(); ++i)
    {
        if (str[i] == LF)
        {
            if (line == lineNo)
                break;
            ++line;
            continue;
        }
        if (line != lineNo)
            continue;
        if (str[i] == u' ' || even)
        {
            width += spaceSize;
            continue;
        }
        const int a = i < opt.m_AtlasIndexList.size() ? opt.m_AtlasIndexList[i] : -1;
        if (a < 0 || m_Data->m_TextureAtlasBnk.empty())
            continue;
        const auto& regions = m_Data->m_TextureAtlasBnk[0].m_TextureAtlasArray;
        if (a < static_cast<int>(regions.size()) && regions[a].m_bVaild)
            width += regions[a].m_Size.x;
    }
    return width;
}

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
    if (n.m_Type != static_cast<int32_t>(eNODETYPE::FONT) ||
        n.m_OpParamIndex >= static_cast<int>(m_FontNodeOptionList.size()))
    {
        engine::Log::Info("SetFontNodeString:" + name + "はeNODETYPE.FONTではありません");
        return;
    }
    sFontNodeOption& opt = m_FontNodeOptionList[n.m_OpParamIndex];
    opt.m_String = std::string(text);
    const int cap = m_Data->m_FontNodeOption[opt.m_DataIndex].m_BuffNum;
    if (!m_bListDrawChild)
        opt.m_String = CMotGfxTextShared::CutToCapacity("SetFontNodeString", name, text, ObjectName(*this), cap);
    MakeFontIndexList(*this, opt);
}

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

void CMotGfx2::DrawFont(int idx, CMotGfx2* buffMg)
{
    const sMotGfxNode& n = m_NodeList[idx];
    if (n.m_OpParamIndex < 0 || n.m_OpParamIndex >= static_cast<int>(m_FontNodeOptionList.size()))
        return;
    const sFontNodeOption& opt = m_FontNodeOptionList[n.m_OpParamIndex];
    const CMotGfxData::sFontNodeOption& data = m_Data->m_FontNodeOption[opt.m_DataIndex];
    if (!CFontManager::GetTexture(data.m_FontId))
        return;
    buffMg->FlushDrawMesh(buffMg, eNODETYPE::FONT, n.m_Param.m_Flag, -1, data.m_FontId);

    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    const glm::vec2 pivot = m_Data->m_NodeArray[idx].m_Pivot;
    const bool kerning = (data.m_Flag & sFontNodeOption::KERNING) != 0;
    auto lineStart = [&](int line) {
        if (!(data.m_Flag & (sFontNodeOption::CENTERING | sFontNodeOption::RIGHT)))
            return pivot.x;
        const float w = lib::libdef::CalcStringEnterWidthFromIndexList(
            data.m_FontId, std::u16string_view(text), opt.m_FontIndexList, opt.m_KerningList, line, data.m_Flag,
            data.m_XOffset);
        return (data.m_Flag & sFontNodeOption::CENTERING) ? pivot.x - w * 0.5f : pivot.x - w;
    };
    const glm::vec4 nodeColor = n.m_Param.m_Color;
    int line = 0;
    glm::vec2 pen(lineStart(0), pivot.y);
    for (size_t i = 0; i < text.size() && i < opt.m_FontIndexList.size(); ++i)
    {
        if (text[i] == LF)
        {
            ++line;
            pen = glm::vec2(lineStart(line), pen.y + data.m_YOffset);
            continue;
        }
        const CFontParamData g = CFontManager::GetFontParamFromIdx(data.m_FontId, opt.m_FontIndexList[i]);
        if (g.m_Id == -1)
            continue;
        const glm::vec2 tl = pen + g.m_Offset;
        const glm::vec2 uv[4] = {{g.m_UV.x, 1.0f - g.m_UV.y},
                                 {g.m_UV.x + g.m_XY.x, 1.0f - g.m_UV.y},
                                 {g.m_UV.x, 1.0f - (g.m_UV.y + g.m_XY.y)},
                                 {g.m_UV.x + g.m_XY.x, 1.0f - (g.m_UV.y + g.m_XY.y)}};
        auto corners = [&](glm::vec2 o, glm::vec3* c) {
            c[0] = glm::vec3(o, 0.0f);
            c[1] = glm::vec3(o.x + g.m_Size.x, o.y, 0.0f);
            c[2] = glm::vec3(o.x, o.y + g.m_Size.y, 0.0f);
            c[3] = glm::vec3(o + g.m_Size, 0.0f);
        };
        glm::vec3 c[4];
        if (data.m_Flag & sFontNodeOption::SHADOW)
        {
            corners(tl + glm::vec2(data.m_ShadowOffsetX, data.m_ShadowOffsetY), c);
            buffMg->PushQuad(n.m_WorldMtx, c, uv, nodeColor * data.m_ShadowColor);
        }
        corners(tl, c);
        buffMg->PushQuad(n.m_WorldMtx, c, uv, nodeColor * opt.m_Color);
        pen.x += kerning ? g.m_XAdvance + data.m_XOffset + opt.m_KerningList[i] : 24.0f + data.m_XOffset;
    }
}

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
        bnk = -1;
    }
    buffMg->FlushDrawMesh(buffMg, eNODETYPE::ASCII, n.m_Param.m_Flag, bnk, -1);
    if (!valid)
        return;

    const auto& regions = m_Data->m_TextureAtlasBnk[bnk].m_TextureAtlasArray;
    const float spaceSize = start->m_Size.x;
    const int zeroEnd = CalcZeroPaddingEnd(*this, opt);
    const std::u16string text = engine::Utf8ToUtf16(opt.m_String);
    const glm::vec2 pivot = m_Data->m_NodeArray[idx].m_Pivot;
    const int flag = data.m_Flag;
    auto lineStart = [&](int line) {
        if (!(flag & (sASCIINodeOption::CENTERING | sASCIINodeOption::RIGHT)))
            return pivot.x;
        const float w = CalcAsciiStringLengthSize(text, opt, spaceSize, line);
        const int count = lib::libdef::CalcStringEnter(std::u16string_view(text), line);
        const float span = w + data.m_OffsetX * static_cast<float>(count - 1);
        return (flag & sASCIINodeOption::CENTERING) ? pivot.x - span * 0.5f : pivot.x - span;
    };
    const glm::vec4 base = n.m_Param.m_Color * opt.m_Color;
    bool significant = false;
    int line = 0;
    glm::vec2 pen(lineStart(0), pivot.y);
    for (size_t i = 0; i < text.size() && i < opt.m_AtlasIndexList.size(); ++i)
    {
        const char16_t c = text[i];
        if (c == LF)
        {
            ++line;
            pen = glm::vec2(lineStart(line), pen.y + data.m_OffsetY);
            continue;
        }
        if (c == u' ')
        {
            pen.x += spaceSize;
            continue;
        }
        const int a = opt.m_AtlasIndexList[i];
        if (a < 0 || a >= static_cast<int>(regions.size()))
            continue;
        const sTextureAtlas& r = regions[a];
        bool padding = false;
        if (flag & sASCIINodeOption::ZEROPADDING)
        {
            if (!significant && (c != u'0' || static_cast<int>(i) == zeroEnd))
                significant = true;
            padding = !significant;
        }
        const glm::vec4 color = padding ? base * data.m_ZeroPaddingColor : base;
        const glm::vec2 uv[4] = {{r.m_UV[0].x, 1.0f - r.m_UV[0].y},
                                 {r.m_UV[1].x, 1.0f - r.m_UV[1].y},
                                 {r.m_UV[2].x, 1.0f - r.m_UV[2].y},
                                 {r.m_UV[3].x, 1.0f - r.m_UV[3].y}};
        auto corners = [&](glm::vec2 o, glm::vec3* q) {
            q[0] = glm::vec3(o, 0.0f);
            q[1] = glm::vec3(o.x + r.m_Size.x, o.y, 0.0f);
            q[2] = glm::vec3(o.x, o.y + r.m_Size.y, 0.0f);
            q[3] = glm::vec3(o + r.m_Size, 0.0f);
        };
        glm::vec3 q[4];
        if (flag & sASCIINodeOption::SHADOW)
        {
            corners(pen + glm::vec2(data.m_ShadowOffsetX, data.m_ShadowOffsetY), q);
            buffMg->PushQuad(n.m_WorldMtx, q, uv, color * data.m_ShadowColor);
        }
        corners(pen, q);
        buffMg->PushQuad(n.m_WorldMtx, q, uv, color);
        pen.x += ((flag & sASCIINodeOption::EVENSPACE) ? spaceSize : r.m_Size.x) + data.m_OffsetX;
    }
}
