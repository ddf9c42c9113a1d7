// Text and digit nodes of the editable puppet: the per-character lists and the setters. The list
// rules are shared with the runtime puppet.
#include "anim/CMotGfx.h"

#include "anim/CMotGfxTextShared.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"

namespace
{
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
    T* opt = dynamic_cast<T*>(mg.GetNodeOptionParam(node));
    if (!opt)
        engine::Log::Info(std::string(op) + ":" + name + "には" + std::string(className) + "が存在しません");
    return opt;
}
} // namespace

std::string CMotGfx::MakeAsciiCode(std::string_view baseName, char16_t code)
{
    m_StrBuilder.clear();
    m_StrBuilder.append(baseName);
    m_StrBuilder.push_back('_');
    m_StrBuilder.append(engine::Utf16ToUtf8(std::u16string_view(&code, 1)));
    return m_StrBuilder;
}

void CMotGfx::MakeFontIndexList(CFontNodeOption& opt)
{
    CMotGfxTextShared::BuildFontLists(opt.m_FontId, (opt.m_Flag & CFontNodeOption::KERNING) != 0,
                                      engine::Utf8ToUtf16(opt.m_String), opt.m_FontIndexList, opt.m_KerningList);
}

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

void CMotGfx::MakeTextLists()
{
    for (const auto& f : m_FontNodeOptionList)
        MakeFontIndexList(*f);
    for (const auto& a : m_ASCIINodeOptionList)
    {
        a->m_BaseNameStartCode = a->m_BaseName + "_" + a->m_StartCode;
        MakeAtlasIndexList(*a);
    }
}

void CMotGfx::SetFontNodeString(std::string_view nodeName, std::string_view text)
{
    auto* opt = FindOption<CFontNodeOption>(*this, "SetFontNodeString", nodeName, "CFontNodeOption");
    if (!opt)
        return;
    opt->m_String = m_bListDrawChild ? std::string(text)
                                     : CMotGfxTextShared::CutToCapacity("SetFontNodeString", std::string(nodeName),
                                                                        text, ObjectName(*this), opt->m_BuffNum);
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
    opt->m_BaseNameStartCode = opt->m_BaseName + "_" + opt->m_StartCode;
    MakeAtlasIndexList(*opt);
}
