// The defensive states: the guard reaction after a blocked hit, the reflect parry, the held shot
// guards, the back step and the quick escape strike. What the postures do to an incoming hit is
// the hit resolution's business; these bodies set them, move the character and end the states.
#include "chara/CChara.h"

#include "stage/CEffectManager.h"

namespace
{
using A = CChara::eACT;
using ACT = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using WS = CCharaData::eEQUIPWEAPONTYPE;
using EFT = CEffectManager::eEFTID;

constexpr float BACKSTEP_GRAVITY = -0.01986f;
// The gun-and-sword guard lets go by itself after this many loops of its clip.
constexpr int SHOTGUARD_LOOPS = 7;
constexpr int LOOPS = 0; // scratch: the loop count

bool HoldsX(const CChara& c)
{
    return CChara::tstFLG(c.m_Pad.normal, ePAD::X) != 0;
}

// The guard clip of a shot guard, with its sound and smoke; the right-hand weapon stands.
void ShotGuardClip(CChara& c, const char* clip)
{
    c.PlayAnim(clip, 1.0f, 0.0f);
    c.PlayMotGfxAnim(c.RightWeaponMotGfxType(), "stand", 1.0f, 0.0f, false);
    c.SetHeadAnim(CChara::eHEADANIMTYPE::ATTACK, false);
    c.SetXSpd(0.0f, 0.0f);
    c.m_FloatDirXSpd = 1.0f;
    c.PlaySE(eSoundID::WIND1, false);
    c.CreateEffectAtChara(EFT::SMOKE_FOOT);
}

// The end of both shot guards: the command pending for the guard is forgotten.
bool ShotGuardEnd(CChara& c)
{
    if (c.IsAnimEnd(0))
    {
        c.ClearCommandFromActNo(A::SHOTGUARD);
        c.NextAction(A::KAMAE);
    }
    return true;
}
} // namespace

bool CChara::ActGuard()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::GUARD | ACT::STAND);
        setATKFLG(0);
        PlayAnim("guard_3", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        // A push back that dies out after about 25 ticks.
        SetXSpd(-0.16f, 0.0065f);
        m_FloatDirXSpd = 1.0f;
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        m_ActStep = 1;
        return true;
    }
    if (IsAnimEnd(0))
        NextAction(eACT::KAMAE);
    return true;
}

bool CChara::ActReflect()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::ATTACK);
        setATKFLG(ATK::POW_W);
        orPRGFLG(PRG::REFLECT);
        PlayAnim("reflect", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsActionTime(3.0f))
            return true;
        // A short lunge of about 7 ticks.
        SetXSpd(0.125f, -0.0175f);
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        m_ActStep = 2;
        return true;
    case 2:
        if (!IsActionTime(14.0f))
            return true;
        clrPRGFLG(PRG::REFLECT);
        // A parry that staggered its attacker follows through.
        if (tstPRGFLG(PRG::GHIT))
            PlayAnim("reflect_1", 1.0f, 0.0f);
        m_ActStep = 3;
        [[fallthrough]];
    default:
        if (IsAnimEnd(0))
            NextAction(eACT::KAMAE);
        return true;
    }
}

bool CChara::ActShotGuard()
{
    switch (Param().m_EquipWeaponType)
    {
    case WS::GUNANDSWORD:
    case WS::DUALSWORD: return ActShotGuard_GUNSWORD();
    case WS::LONGSWORD: return ActShotGuard_LONGSWORD();
    default: return false;
    }
}

bool CChara::ActShotGuard_GUNSWORD()
{
    if (m_ActStep == 0)
    {
        m_ScripteTmp[LOOPS] = 0;
        m_ActStep = 1;
    }
    if (m_ActStep == 1)
    {
        setACTFLG(ACT::SHOTGUARD | ACT::STAND);
        setATKFLG(ATK::POW_W | ATK::OFFSET);
        DelayEffectClearAll();
        ShotGuardClip(*this, "shotguard");
        m_ActStep = 2;
    }
    if (m_ActStep == 2)
    {
        if (HoldsX(*this))
        {
            if (!IsAnimEnd(0))
                return true;
            if (++m_ScripteTmp[LOOPS] < SHOTGUARD_LOOPS)
            {
                m_ActStep = 1;
                return ActShotGuard_GUNSWORD();
            }
            // The full hold ends in a longer recovery.
            m_DmgAddKeyframeTimeIndex = 1;
            m_DmgAddKeyframeTime = static_cast<float>(m_ScripteTmp[LOOPS] * 3 - 3);
        }
        setACTFLG(ACT::STAND | ACT::ATTACK);
        PlayAnim("shotguard_1", 1.0f, 0.0f);
        m_ActStep = 3;
        return true;
    }
    return ShotGuardEnd(*this);
}

bool CChara::ActShotGuard_LONGSWORD()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT::GUARD | ACT::STAND);
        setATKFLG(0);
        DelayEffectClearAll();
        ShotGuardClip(*this, "guard");
        m_ActStep = 1;
    }
    if (m_ActStep == 1)
    {
        if (!HoldsX(*this) || IsDead())
        {
            PlayAnim("guard_2", 1.0f, 0.0f);
            m_ActStep = 2;
        }
        else if (IsAnimEnd(0))
            PlayAnim("guard_1", 1.0f, 0.0f); // the held loop, without a limit
        return true;
    }
    return ShotGuardEnd(*this);
}

bool CChara::ActBackStep()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::ATTACK);
        ResetSpdAll();
        m_FloatDirXSpd = 1.0f;
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        m_ActTakeOnRev = eACT::BACKSTEP;
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("backstep", 1.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_FOOT);
        setACTFLG(ACT::FLOAT | ACT::ATTACK);
        SetFloat();
        SetTakeOnOffset(FOOT_OFFSET, false);
        // The hop peaks after about 7 ticks and lands after about 15.
        SetYSpd(0.145f, BACKSTEP_GRAVITY);
        SetXSpd(-0.175f, 0.0f);
        m_ActStep = 2;
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        // Landed: the landing kept this state.
        setACTFLG(ACT::STAND | ACT::ATTACK);
        PlayAnim("backstep_1", 1.0f, 0.0f);
        SetXSpd(-0.175f, 0.005f); // a slide that dies out after 35 ticks
        SetYSpd(0.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        m_ActStep = 3;
        return true;
    default:
        if (IsAnimEnd(0))
            NextAction(eACT::KAMAE);
        return true;
    }
}

bool CChara::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT::STAND | ACT::ATTACK);
        PlayAnim("attack1", 1.0f, 0.23f);
        SetAttackTime(4.0f, 8.0f);
        m_ActStep = 1;
        return true;
    case 1:
        if (IsActionTime(4.0f))
            m_ActStep = 2;
        return true;
    default: return !IsAnimEnd(0); // the core falls back to KAMAE
    }
}
