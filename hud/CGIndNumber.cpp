#include "hud/CGIndNumber.h"

#include "core/KorvoUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace
{
template <class T>
T* ChildComponent(engine::GameObject* go, const char* path)
{
    engine::Transform* t = go->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}
} // namespace

void CGIndNumber::Awake()
{
    engine::GameObject* go = GetGameObject();
    m_Animator = go->GetComponent<engine::Animator>();
    m_Text = ChildComponent<engine::Text>(go, "pivot/num");
    m_BgImage = ChildComponent<engine::Image>(go, "bg");
    m_BlackBgImage = ChildComponent<engine::Image>(go, "bg_black");
    m_FrameCount = engine::Time::FrameCount();
    ms_Live.push_back(this);
}

void CGIndNumber::SetText(const std::string& text)
{
    if (engine::Text* t = m_Text.Get())
        t->SetText(text);
}

void CGIndNumber::SetTextColor(const glm::vec4& col)
{
    if (engine::Text* t = m_Text.Get())
        t->SetColor(col);
}

void CGIndNumber::SetBgColor(const glm::vec4& col)
{
    if (engine::Image* i = m_BgImage.Get())
        i->SetColor(col);
}

void CGIndNumber::Open()
{
    m_bOpened = true;
    m_FrameCount = engine::Time::FrameCount();
    m_bCounted = true;
    if (m_Type == eTYPE::NUM)
    {
        ++ms_NumberNum;
        if (engine::Animator* anim = m_Animator.Get())
            anim->SetTrigger("num");
        return;
    }
    ++ms_StringNum;
    float width = 0.0f;
    if (engine::Text* t = m_Text.Get())
    {
        const engine::UIFontSource& fonts = engine::Text::GetFontSource();
        for (char16_t c : engine::Utf8ToUtf16(t->GetText()))
        {
            engine::UIGlyph g;
            if (fonts.m_Glyph && fonts.m_Glyph(t->m_Font, c, g))
                width += g.m_XAdvance;
            else
                engine::Log::Error("error");
        }
        // the band is as wide as the text is drawn
        width *= t->m_FontScale;
    }
    if (engine::Animator* anim = m_Animator.Get())
        anim->SetTrigger("string");
    engine::RectTransform* bg = m_BgImage.Get() ? m_BgImage->GetComponent<engine::RectTransform>() : nullptr;
    const float height = bg ? bg->m_SizeDelta.y : 0.0f;
    for (engine::Image* img : {m_BgImage.Get(), m_BlackBgImage.Get()})
        if (img)
            if (engine::RectTransform* rt = img->GetComponent<engine::RectTransform>())
                rt->m_SizeDelta = glm::vec2(width, height);
}

void CGIndNumber::Update()
{
    if (!m_bOpened)
        Open();
    if (m_bDestroy || KorvoUtil::animator::IsEnd(m_Animator.Get(), 0) || !m_Animator.Get())
        engine::GameObject::Destroy(GetGameObject());
}

void CGIndNumber::OnDestroy()
{
    ms_Live.erase(std::remove(ms_Live.begin(), ms_Live.end(), this), ms_Live.end());
    // a number that never saw its first frame was never counted
    if (!m_bCounted)
        return;
    if (m_Type == eTYPE::NUM)
        --ms_NumberNum;
    else
        --ms_StringNum;
}
