/*
 * Runs three pop-up windows, for a speaker, an item and a monster, on a panel that trails the
 * controlled character. The open calls only set a window's step; Update then shows the window,
 * fires its animator triggers and moves it on. The item and monster windows close after a time
 * limit, while the speaker window stays until CloseCommu. The follow code computes a bobbing
 * target near the character and moves the panel a fraction of the way there on each update, faster
 * when it falls behind.
 */
#include "hud/CGIndPlayerHUD.h"

#include "core/KorvoUtil.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage/CCameraHelper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float LAYOUT_SCALE = 0.005666f; // puppet layout units to world units

// Takes a path below the parent and passes null through, so a missing window merely leaves its
// parts unset.
engine::GameObject* FindChild(engine::GameObject* parent, const char* path)
{
    if (!parent)
        return nullptr;
    engine::Transform* t = parent->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
}

template <class T>
T* FindComponent(engine::GameObject* parent, const char* path)
{
    engine::GameObject* go = FindChild(parent, path);
    return go ? go->GetComponent<T>() : nullptr;
}
} // namespace

// ----------------------------------------------------------------------------------------------
// The follow

glm::vec3 CHudFollow::Target(const sHudFollowChara& c, const glm::vec2& offset, bool wrap)
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    // Dividing by the scale turns the offset into the node's own layout units before the matrix is
    // applied: 1.25 becomes about 220.6.
    glm::vec3 o(offset.x / LAYOUT_SCALE, offset.y / LAYOUT_SCALE, 0.0f);
    // At 1.5 degrees per count, one full bob takes 240 counts.
    m_SinDeg += 1.5f * dt;
    if (wrap && m_SinDeg > 360.0f)
        m_SinDeg -= 360.0f;
    o.y += dt * std::sin(glm::radians(m_SinDeg));
    glm::vec3 t(c.m_Node0 * glm::vec4(o, 1.0f));
    // While the character floats, its take-on offset is taken back out of the height.
    if (c.m_bFloat)
        t.y -= c.m_TakeOnOffsetY;
    t.z -= 1.5f;
    return t;
}

void CHudFollow::Follow(const glm::vec3& target, bool jumpOnWarp, engine::RectTransform* rt)
{
    float r = 0.0f;
    if (m_bWarpPos)
    {
        // The warp request is used up by the first call that sees it. With jumpOnWarp the rate is
        // 1 and the element lands on the target; otherwise it moves at the current base rate,
        // which this call leaves unchanged.
        m_bWarpPos = false;
        r = jumpOnWarp ? 1.0f : std::clamp(m_BaseRate, 0.0f, 1.0f);
    }
    else
    {
        const float dt = lib::libdef::GetDeltaTimeCount();
        // the element shows m_Pos: how far it is from the target is how far behind it lags
        const float d = glm::distance(target, m_Pos);
        // Beyond half a unit the rate climbs by 0.05 per call and a hold of 30 counts is set. The
        // rate goes on climbing through that hold, then falls by 0.01 per count to 0.25, so the
        // drop from 1 takes 75 counts.
        if (d > 0.5f)
        {
            m_BaseRate = std::min(m_BaseRate + 0.05f, 1.0f);
            m_BaseRateReturnTime = 30.0f;
        }
        else if (m_BaseRateReturnTime > 0.0f)
        {
            m_BaseRate = std::min(m_BaseRate + 0.05f, 1.0f);
            m_BaseRateReturnTime -= dt;
        }
        else
            m_BaseRate = std::max(m_BaseRate - 0.01f * dt, 0.25f);
        r = std::clamp(m_BaseRate, 0.0f, 1.0f);
    }
    // Covers the share r of the remaining gap: at 0.25, a gap of 2 shrinks to 1.5.
    m_Pos += (target - m_Pos) * r;
    // Without a rect transform the position is still tracked; only the placing on the canvas is
    // skipped.
    if (rt)
        CCameraHelper::CalcWorldToCanvas(rt, m_Pos, nullptr);
}

// ----------------------------------------------------------------------------------------------
// The container

void CGIndPlayerHUD::Awake()
{
    ms_Instance = this;
    engine::GameObject* go = GetGameObject();
    for (auto [w, name] : {std::pair{&m_Commu, "btl_main_indicator"}, std::pair{&m_Item, "btl_item_indicator"},
                           std::pair{&m_Monster, "btl_monster_indicator"}})
    {
        w->m_Object = FindChild(go, name);
        w->m_Animator = w->m_Object.Get() ? w->m_Object->GetComponent<engine::Animator>() : nullptr;
    }
    m_CharaImage = FindComponent<engine::Image>(m_Commu.m_Object.Get(), "base/indicator_chara");
    m_SoundOnldy0 = FindComponent<engine::Text>(m_Commu.m_Object.Get(), "base/soundonly_0");
    m_SoundOnldy1 = FindComponent<engine::Text>(m_Commu.m_Object.Get(), "base/soundonly_1");
    m_CharaSpriteArray.clear();
    // The face number in the sprite name is also its index, and OpenCommu looks it up directly by
    // character id.
    for (int i = 0; i < FACE_NUM; ++i)
        m_CharaSpriteArray.push_back(engine::Sprite::Load(engine::Format("hud_face_{0:D2}", {i})));
}

void CGIndPlayerHUD::Start()
{
    // The resting yaw must be read before Update first writes the rotation, since Update derives
    // its angle from this value.
    m_BaseRollY = glm::degrees(glm::eulerAngles(GetTransform()->GetLocalRotation())).y;
    SetEnable(false);
    m_Follow.m_BaseRate = 0.25f;
}

void CGIndPlayerHUD::Show(sWindow& w, bool show)
{
    if (engine::GameObject* go = w.m_Object.Get())
        go->SetActive(show);
}

bool CGIndPlayerHUD::IsCommuShown() const
{
    const engine::GameObject* go = m_Commu.m_Object.Get();
    return go && go->IsActiveSelf();
}

engine::Text* CGIndPlayerHUD::SoundOnly(int i) const { return (i == 0 ? m_SoundOnldy0 : m_SoundOnldy1).Get(); }

void CGIndPlayerHUD::SetEnable(bool flag)
{
    CGIndPlayerHUD* h = GetInstance();
    if (!h)
        return;
    // All three windows are cleared whichever way the flag goes, so enabling never brings back an
    // old one.
    h->ClearCommu();
    h->ClearItem();
    h->ClearMonster();
    h->SetEnabled(flag);
    const CStringParam& s = CDataLink::Tables().m_StringParam;
    if (engine::Text* t = h->m_SoundOnldy0.Get())
        t->SetText(s.GetString(UILOCALIZE_SOUNDONLY_0));
    if (engine::Text* t = h->m_SoundOnldy1.Get())
        t->SetText(s.GetString(UILOCALIZE_SOUNDONLY_1));
}

void CGIndPlayerHUD::Warp()
{
    if (CGIndPlayerHUD* h = GetInstance())
        h->m_Follow.m_bWarpPos = true;
}

void CGIndPlayerHUD::OpenItem()
{
    // Only the step changes here; showing and the trigger wait for the next Update. Calling it on
    // an open item window plays the opening again.
    if (CGIndPlayerHUD* h = GetInstance())
        h->m_ItemStep = INIT;
}

void CGIndPlayerHUD::OpenMonster() { m_MonsterStep = INIT; }

void CGIndPlayerHUD::OpenCommu(int charaid)
{
    // the same speaker already opening or open
    if (IsCommuShown() && charaid == m_CommuCharaId && m_CommuStep < MAIN + 1)
        return;
    // An id outside the loaded faces clears the sprite, so the previous speaker's face isn't left
    // behind.
    if (engine::Image* face = m_CharaImage.Get())
        face->m_Sprite = charaid >= 0 && charaid < static_cast<int>(m_CharaSpriteArray.size())
                             ? m_CharaSpriteArray[static_cast<size_t>(charaid)]
                             : nullptr;
    for (engine::Text* t : {m_SoundOnldy0.Get(), m_SoundOnldy1.Get()})
        if (t)
            t->GetGameObject()->SetActive(charaid == SOUNDONLY_CHARA);
    m_CommuCharaId = charaid;
    m_Follow.Restart();
    m_CommuStep = INIT;
}

void CGIndPlayerHUD::CloseCommu()
{
    // Once closing has begun, further calls do nothing, so the closing clip isn't restarted.
    if (IsCommuShown() && m_CommuStep < EXIT)
        m_CommuStep = EXIT;
}

void CGIndPlayerHUD::ClearCommu()
{
    Show(m_Commu, false);
    m_CommuStep = NONE;
}

void CGIndPlayerHUD::ClearItem()
{
    Show(m_Item, false);
    m_ItemStep = NONE;
}

void CGIndPlayerHUD::ClearMonster()
{
    Show(m_Monster, false);
    m_MonsterStep = NONE;
}

// MAIN has no case, so the window rests there until CloseCommu or a new speaker changes the step.
// EXIT fires the closing trigger and WAIT_CLOSE waits for the clip.
void CGIndPlayerHUD::UpdateCommu()
{
    engine::Animator* anim = m_Commu.m_Animator.Get();
    switch (m_CommuStep)
    {
    case INIT:
        Show(m_Commu, true);
        if (anim)
            anim->SetTrigger("open");
        m_CommuStep = WAIT_OPEN;
        break;
    case WAIT_OPEN:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            if (anim)
                anim->SetTrigger("loop");
            m_CommuStep = MAIN;
        }
        break;
    case EXIT:
        Show(m_Commu, true);
        if (anim)
            anim->SetTrigger("close");
        m_CommuStep = WAIT_CLOSE;
        break;
    case WAIT_CLOSE:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
            ClearCommu();
        break;
    default: break;
    }
}

// Shared by the item and monster windows; step and time are references, so each window keeps its
// own progress. Unlike in UpdateCommu, the closing trigger is fired on leaving MAIN, and EXIT is
// the wait for the clip.
void CGIndPlayerHUD::UpdateTimed(sWindow& w, int& step, float& time, float limit)
{
    engine::Animator* anim = w.m_Animator.Get();
    switch (step)
    {
    case INIT:
        Show(w, true);
        if (anim)
            anim->SetTrigger("open");
        step = WAIT_OPEN;
        break;
    case WAIT_OPEN:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            if (anim)
                anim->SetTrigger("loop");
            // Restarting the clock here means the limit covers only the time after the opening
            // clip.
            time = 0.0f;
            step = MAIN;
        }
        break;
    case MAIN:
        time += lib::libdef::GetDeltaTimeCount();
        if (time >= limit)
        {
            if (anim)
                anim->SetTrigger("close");
            step = EXIT;
        }
        break;
    case EXIT:
        if (!anim || KorvoUtil::animator::IsEnd(anim, 0))
        {
            Show(w, false);
            step = NONE;
        }
        break;
    default: break;
    }
}

void CGIndPlayerHUD::Update()
{
    sHudFollowChara c;
    // Without a controlled character the panel stays where it is, but the windows below still
    // advance.
    if (ms_ReadControlChara && ms_ReadControlChara(c))
    {
        // a character without its puppet freezes everything for the frame
        if (!c.m_bBody)
            return;
        const glm::vec3 target = m_Follow.Target(c, {1.25f, -2.0f}, false);
        // Mirrors the panel's tilt once the roll passes 90 degrees either way: with a base yaw of
        // 20, a roll of 120 gives -20, while exactly 90 keeps 20.
        const float yaw = std::abs(c.m_Roll) > 90.0f ? -m_BaseRollY : m_BaseRollY;
        GetTransform()->SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, yaw, 0.0f))));
        m_Follow.Follow(target, false, GetGameObject()->GetComponent<engine::RectTransform>());
    }
    UpdateCommu();
    UpdateTimed(m_Item, m_ItemStep, m_ItemTime, ITEM_TIME);
    UpdateTimed(m_Monster, m_MonsterStep, m_MonsterTime, MONSTER_TIME);
}
