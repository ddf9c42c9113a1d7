/*
 * Drives markers drawn on the canvas: numbers and strings, exclamations, attention texts, flags,
 * landing areas and field-change signs. Awake finds a marker's parts, and Update then runs it,
 * with PlaceAt turning the world point into a canvas position for every kind but the number.
 * Numbers, exclamations, attentions and landing areas destroy their own object when their
 * animation or time is over. Numbers and flags also register in a static list, which OnDestroy
 * must take them out of again.
 */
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
#include "hud/CGIndNowLoading.h"
#include "stage/CCameraHelper.h"
#include "stage/CCameraTarget.h"
#include "stage/CFade.h"
#include "core/libdef.h"

#include <algorithm>

namespace
{
template <class T>
T* ChildComponent(engine::GameObject* go, const char* path)
{
    engine::Transform* t = go->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}

engine::GameObject* ChildObject(engine::GameObject* go, const char* path)
{
    engine::Transform* t = go->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

// Where the world point shows on the canvas the marker hangs under.
void PlaceAt(engine::GameObject* go, const glm::vec3& pos)
{
    // A marker that is not under a canvas rect has no space to convert into, so it stays where it
    // is.
    engine::RectTransform* rt = go->GetComponent<engine::RectTransform>();
    if (rt && rt->GetParentRect())
        CCameraHelper::CalcWorldToCanvas(rt, pos, nullptr);
}

bool AnimEnded(const engine::WeakRef<engine::Animator>& anim)
{
    // a marker without its clip has nothing to wait for
    return !anim.Get() || KorvoUtil::animator::IsEnd(anim.Get(), 0);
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

// Runs from the first Update rather than from Awake, so the type and the text can still be set in
// between. A number only fires its trigger; a string also sizes its band to the text.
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
        // A character without a glyph is logged and adds no width. Advances of 20, 20 and 10 at a
        // font scale of 0.5 make a band 25 wide.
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
    // The type must not change after Open, since it picks the counter to take back here.
    if (m_Type == eTYPE::NUM)
        --ms_NumberNum;
    else
        --ms_StringNum;
}

void CGIndExclamation::Awake()
{
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
}

void CGIndExclamation::Update()
{
    // Id 0 means that no character is followed: the marker stays where it was put and ends with
    // its animation alone.
    if (m_UniqueId != 0)
    {
        sExclamationChara chara;
        // The marker also goes when its character cannot be found or, with the attack check on, as
        // soon as the character is not attacking.
        if (!ms_FindChara || !ms_FindChara(m_UniqueId, chara) || (m_bAttackCheck && !chara.m_bAttacking))
        {
            engine::GameObject::Destroy(GetGameObject());
            return;
        }
        // A node at (2, 3, 0) with an offset of (0, 1, 0) puts the marker at (2, 4, -1).
        PlaceAt(GetGameObject(), chara.m_NodePos + glm::vec3(0.0f, 0.0f, -1.0f) + m_Offset);
    }
    if (AnimEnded(m_Animator))
        engine::GameObject::Destroy(GetGameObject());
}

void CGIndAttention::Awake()
{
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    m_Text = ChildComponent<engine::Text>(GetGameObject(), "base/text");
}

void CGIndAttention::Update()
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        if (engine::Text* t = m_Text.Get())
            t->SetText(m_Name);
    }
    if (AnimEnded(m_Animator))
    {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    PlaceAt(GetGameObject(), m_Pos);
}

void CGIndFlag::SetEanble(bool enable, int id)
{
    // Flags with id -1 answer to every call: SetEanble(false, 3) reaches flags 3 and -1 but not
    // flag 4.
    for (CGIndFlag* f : ms_Live)
        if (f->m_Id == -1 || f->m_Id == id)
            f->m_bEnable = enable;
}

void CGIndFlag::Awake()
{
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
    ms_Live.push_back(this);
}

void CGIndFlag::Update()
{
    if (m_Step == eSTEP::INIT)
        m_Step = eSTEP::MAIN;
    // A flag disabled before its first update leaves in that update, as INIT has just become MAIN.
    // EXIT is final: enabling the flag again does not bring it back.
    if (m_Step == eSTEP::MAIN && !m_bEnable)
    {
        if (engine::Animator* anim = m_Animator.Get())
            anim->SetTrigger("open");
        m_Step = eSTEP::EXIT;
    }
    PlaceAt(GetGameObject(), m_Pos);
}

void CGIndFlag::OnDestroy()
{
    ms_Live.erase(std::remove(ms_Live.begin(), ms_Live.end(), this), ms_Live.end());
}

void CGIndLandingArea::Awake()
{
    m_BaseObject = ChildObject(GetGameObject(), "base");
    m_Animator = GetGameObject()->GetComponent<engine::Animator>();
}

void CGIndLandingArea::Update()
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        if (m_Delay > 0.0f)
        {
            if (engine::Animator* anim = m_Animator.Get())
                anim->SetEnabled(false);
            if (engine::GameObject* base = m_BaseObject.Get())
                base->SetActive(false);
        }
    }
    glm::vec3 point = m_Pos;
    if (m_bGroundFit)
    {
        // The ground is searched from one unit above the point; when nothing is hit, or no search
        // is set, that raised point itself is used.
        const glm::vec3 from = m_Pos + glm::vec3(0.0f, 1.0f, 0.0f);
        glm::vec3 hit(0.0f);
        point = ms_GroundPos && ms_GroundPos(from, hit) ? hit : from;
    }
    PlaceAt(GetGameObject(), point);
    // m_Time stands still during the delay. With a delay of 3, a time of 2 and one tick per
    // update, the third update shows the marker, the fourth brings the time to 0 and the fifth
    // destroys it.
    if (m_Delay > 0.0f)
    {
        m_Delay -= lib::libdef::GetDeltaTimeCount();
        if (m_Delay > 0.0f)
            return;
        if (engine::Animator* anim = m_Animator.Get())
            anim->SetEnabled(true);
        if (engine::GameObject* base = m_BaseObject.Get())
            base->SetActive(true);
    }
    if (m_Time <= 0.0f)
    {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    m_Time -= lib::libdef::GetDeltaTimeCount();
}

void CGIndFieldChange::Awake()
{
    m_BaseObject = ChildObject(GetGameObject(), "base");
    m_bActive = m_BaseObject.Get() && m_BaseObject->IsActiveSelf();
}

void CGIndFieldChange::Update()
{
    // During loads and fades the marker is frozen: neither its visibility nor its position
    // changes.
    const CGIndNowLoading* loading = CGIndNowLoading::GetInstance();
    if ((loading && loading->IsLoading()) || CFade::IsFade() || CFade::IsFadeOut())
        return;
    engine::GameObject* base = m_BaseObject.Get();
    // An unset hook counts as not locked. m_bActive mirrors the base, so SetActive is called only
    // on a change.
    if (CCameraWorld::IsFieldLockCollision && CCameraWorld::IsFieldLockCollision())
    {
        if (m_bActive && base)
            base->SetActive(false);
        m_bActive = false;
        return;
    }
    if (!m_bActive && base)
        base->SetActive(true);
    m_bActive = true;
    PlaceAt(GetGameObject(), m_Pos);
}
