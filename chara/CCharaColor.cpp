// The tint of a character's puppets: three timed colour animations, the status pulse, the
// invincibility flash and the finisher throb, multiplied into one colour on the 0.5-neutral scale.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/scene/Time.h"

#include <cmath>

namespace
{

float AbsSinDeg(float deg)
{
    return std::abs(std::sin(glm::radians(deg)));
}

} // namespace

void CChara::CColorAnim::SetAnim(eTYPE type, const glm::vec4& start, const glm::vec4& end, float time, float delay,
                                 bool bCharaActive)
{
    m_Type = type;
    // The start colour applies at once, so it also shows during the delay.
    m_SColor = m_Color = start;
    m_EColor = end;
    m_Time = 0.0f;
    m_MaxTime = time;
    m_Delay = delay;
    m_bCharaActive = bCharaActive;
}

void CChara::CColorAnim::SetColor(const glm::vec4& color)
{
    // Ending the animation here also skips its finish, so a fade-out cut short this way does not
    // deactivate the character.
    m_Type = eTYPE::NONE;
    m_Color = color;
}

bool CChara::CColorAnim::Update()
{
    if (m_Type != eTYPE::NORMAL)
        return false;
    const float dt = lib::libdef::GetDeltaTimeCount();
    if (m_Delay > 0.0f)
    {
        // The frame that uses up the delay changes no colour, and time left over is not carried
        // on: a delay of 2 at a dt of 1 waits two frames and moves on the third.
        m_Delay -= dt;
        return true;
    }
    // A duration of 0 (or less) has nothing to run: it ends on the end colour at once.
    if (m_MaxTime > 0.0f)
    {
        m_Time = glm::clamp(m_Time + dt, 0.0f, m_MaxTime);
        m_Color = m_SColor + (m_EColor - m_SColor) * (m_Time / m_MaxTime);
    }
    else
        m_Time = m_MaxTime;
    if (m_Time >= m_MaxTime)
    {
        m_Type = eTYPE::NONE;
        m_Color = m_EColor;
        if (!m_bCharaActive && m_ParentChara)
            m_ParentChara->SetActive(false);
    }
    return true;
}

void CChara::UpdateColor()
{
    glm::vec4 t = IsSquad() ? glm::vec4(0.8f, 0.8f, 0.8f, 1.0f) : glm::vec4(1.0f);
    if (m_bBack)
    {
        const float k = 1.0f - 0.35f * CalcBackRate();
        t *= glm::vec4(k, k, k, 1.0f);
    }
    for (CColorAnim& anim : m_ColorAnim)
    {
        anim.Update();
        // The factor 2 makes 0.5 neutral: an animation resting at 0.5 multiplies by 1.
        t *= 2.0f * anim.m_Color;
    }

    using E = CEquipData::eADDEFF;
    const sAddEffectDesc& slot = m_AddEffectDescArray[0];
    glm::vec4 b(1.0f), a(0.0f);
    switch (slot.m_DamageAddEffect)
    {
    case E::BURN: b = {1.25f, 1.0f, 1.0f, 1.0f}, a = {0.25f, 0.0f, 0.0f, 0.0f}; break;
    case E::FREEZE: b = {1.125f, 1.125f, 1.5f, 1.0f}, a = {0.125f, 0.125f, 0.5f, 0.0f}; break;
    case E::PARALYSIS: b = {1.25f, 1.0f, 1.0f, 1.0f}, a = {0.25f, 0.25f, 0.0f, 0.0f}; break;
    case E::POISON: b = {1.25f, 1.0f, 1.25f, 1.0f}, a = {0.25f, 0.0f, 0.25f, 0.0f}; break;
    default: break;
    }
    // The pulse repeats every 36 units of the counter. BURN takes red from 1.25 to 1.5 and back;
    // without a listed effect the factor is 1.
    t *= b + a * AbsSinDeg(5.0f * slot.m_DamageAddEffectCounter);

    if (m_Muteki > 0.0f)
    {
        // At m_Muteki 22.5 the sine is 1: colour is multiplied by 1.8 and alpha by 2. The flash
        // repeats every 45.
        const float s = AbsSinDeg(4.0f * m_Muteki);
        const float c = 1.0f + 0.8f * s;
        t *= glm::vec4(c, c, c, 1.0f + s);
    }
    if (tstFLG(FLAG::DESTROYATKCHANCE) && m_ActNo != eACT::DESTROYDAMAGE && m_ActNo != eACT::EXCEEDDESTROYDAMAGE)
    {
        // Keyed to the frame count, so every finishable character throbs in step.
        const float e = AbsSinDeg(3.0f * static_cast<float>(engine::Time::FrameCount()));
        t *= glm::vec4(1.2f + 0.5f * e, 1.0f - 0.25f * e, 1.0f - 0.25f * e, 1.0f);
    }
    // Up to here 1 was neutral; halving returns to the scale where 0.5 is, so an untinted
    // character passes on half its base colour.
    t *= 0.5f;
    for (int i = 0; i < MOTGFX_NUM; ++i)
        if (CMotGfx2* mg = MotGfx(i))
            mg->SetBaseColor(m_BaseColorArray[static_cast<size_t>(i)] * t);
}
