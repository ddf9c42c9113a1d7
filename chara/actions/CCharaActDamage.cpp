// What a character does after a hit has landed: the ground reactions, the launch and its chain
// pull, the bounces on the floor, lying down, getting up, death and the air recovery. The damage
// check has already chosen the state, turned the character and set its knock-back speeds.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"

#include <algorithm>

namespace
{
using EFT = CEffectManager::eEFTID;
constexpr float GRAVITY = -0.00786f;
constexpr float DMG_GRAVITY = -0.00686f;
constexpr float LIE_OFFSET = 0.31f; // the capsule of a character on its back
// A chain pull draws the victim at this speed until it is this far short of its target point.
constexpr float PULL_SPD = 0.85f;
constexpr float PULL_NEAR = 3.5f;

// A ground reaction of one clip; the slide comes from the damage check.
bool OneClipReaction(CChara& c, const char* clip)
{
    if (c.m_ActStep == 0)
    {
        c.setACTFLG(CChara::ACT_FLAG::STAND | CChara::ACT_FLAG::DAMAGE);
        c.PlayAnim(clip, 1.0f, 0.0f);
        c.SetWeaponDefaultAnim();
        c.SetHeadAnim(CChara::eHEADANIMTYPE::DAMAGE, false);
        c.CreateEffectAtChara(EFT::SMOKE_FOOT);
        c.m_ActStep = 1;
        return true;
    }
    return !c.IsAnimEnd(0);
}

void StopAll(CChara& c)
{
    c.ResetSpdAll();
    c.m_FloatDirXSpd = 1.0f;
}

// The revival skill, once per life: 30 % of full life.
bool CanRevive(const CChara& c)
{
    return c.IsValidSkillType(CSkillParamData::ALIVE) && !c.tstFLG(CChara::FLAG::ALIVE);
}
} // namespace

bool CChara::ActDamage()
{
    return OneClipReaction(*this, "damage");
}

bool CChara::ActBDamage()
{
    return OneClipReaction(*this, "bdamage");
}

bool CChara::ActReflectDamage()
{
    if (m_ActStep == 0)
    {
        const CMotGfx2* body = Body();
        if (!body || !body->IsAnimation("reflectdamage"))
        {
            // Without its own clip the recoil holds the hit pose longer.
            m_DmgAddKeyframeTimeIndex = 1;
            m_DmgAddKeyframeTime = 40.0f;
            return OneClipReaction(*this, "damage");
        }
    }
    return OneClipReaction(*this, "reflectdamage");
}

bool CChara::ActWakeUp()
{
    setACTFLG(ACT_FLAG::STAND | ACT_FLAG::WAKEUP);
    return DefaultAction("wakeup");
}

bool CChara::ActFDamage()
{
    if (m_ActStep == eFDAMAGESTEP::INIT)
    {
        setACTFLG(ACT_FLAG::FLOAT | ACT_FLAG::DAMAGE);
        PlayAnim("fdamage", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        // Without a landing state the DAMAGE posture lands in DOWNB.
        m_ActTakeOnRev = tstDMGFLG(DMG_FLAG::TATAB) ? eACT::TATADOWNB : eACT::NONE;
        if (IsAddEffFreeze())
            SetTakeOnOffsetY(FOOT_OFFSET, false);
        else
        {
            if (!tstPRGFLG(PRG_FLAG::FLOAT))
                SetTakeOnOffset(FOOT_OFFSET, false);
            SetTakeOnOffsetY(LIE_OFFSET, true);
        }
        SetFloat();
        m_ActStep = eFDAMAGESTEP::MAIN;
    }
    switch (m_ActStep)
    {
    case eFDAMAGESTEP::MAIN:
        if (CheckActFDamageSnake())
            break;
        // Flung against a wall, it bounces off once.
        if (tstDMGFLG(DMG_FLAG::BUTT) && tstPRGFLG(PRG_FLAG::KABE | PRG_FLAG::CAMKABE))
        {
            PlayAnim("fdamage", 1.0f, 0.0f);
            SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
            SetXSpd(0.04529334f, 0.0f); // 0.175 at 75 degrees
            SetYSpd(0.16903701f, DMG_GRAVITY);
            CreateEffectAtChara(EFT::SMOKE_DOWN);
            PlaySE(eSoundID::DOWN, true);
            m_ActStep = eFDAMAGESTEP::WAIT;
        }
        break;
    case eFDAMAGESTEP::SNAKE_PULL_MAIN: UpdateActFDamage_SNAKE_PULL_MAIN(); break;
    case eFDAMAGESTEP::SNAKE_PULL_END: UpdateActFDamage_SNAKE_PULL_WAIT(); break;
    default: break;
    }
    return true;
}

bool CChara::ActFReflectDamage()
{
    // Through the table of the class: an own air-damage body serves here too.
    return ActFDamage();
}

bool CChara::CheckActFDamageSnake()
{
    constexpr int pending = DMG_FLAG::SNAKE | DMG_FLAG::SNAKE_STEP2;
    if ((m_DmgFlag & pending) != pending)
        return false;
    clrDMGFLG(pending);
    const CChara* puller = GetObjectFromUniqueId(m_AttackSnakeUniqueId);
    if (!puller)
        return false;
    orNOTFLG(NOT_FLAG::TAKEON | NOT_FLAG::NOUPDATESPDXYZROLL);
    const glm::vec3 target = puller->GetFootPos() + puller->CalcVectorFromRollZ(glm::vec3(0.0f, 4.5f, 0.0f));
    const glm::vec3 start = GetFootPos() + CalcVectorFromRollZ(glm::vec3(0.0f, 0.5f, 0.0f));
    const glm::vec3 v = target - start;
    const float len = glm::length(v);
    // Already at the target point: no direction to pull in, rather than a NaN one.
    const glm::vec3 n = len > 0.0f ? v / len : glm::vec3(0.0f);
    const float rest = std::max(0.0f, len - PULL_NEAR);
    const float sign = IsRev() ? -1.0f : 1.0f;
    m_XSpd = n.x * PULL_SPD * sign;
    m_YSpd = n.y * PULL_SPD;
    m_XAcc = m_YAcc = 0.0f;
    m_FloatDirXSpd = 1.0f;
    m_ScripteFTmp[0] = m_ActionTime + rest / PULL_SPD;
    m_ScripteFTmp[1] = n.x;
    m_ScripteFTmp[2] = n.y;
    m_ActStep = eFDAMAGESTEP::SNAKE_PULL_MAIN;
    return true;
}

void CChara::UpdateActFDamage_SNAKE_PULL_MAIN()
{
    if (!IsActionTime(m_ScripteFTmp[0]))
        return;
    const float nx = m_ScripteFTmp[1], ny = m_ScripteFTmp[2];
    const float sign = IsRev() ? -1.0f : 1.0f;
    m_XSpd = nx * 0.15f * sign;
    m_XAcc = nx * -0.005f * sign;
    m_FloatDirXSpd = 1.0f;
    m_YSpd = ny * 0.2f;
    m_YAcc = ny * -0.01f;
    m_ScripteFTmp[0] = m_ActionTime;
    m_ActStep = eFDAMAGESTEP::SNAKE_PULL_END;
}

void CChara::UpdateActFDamage_SNAKE_PULL_WAIT()
{
    if (!IsActionTime(m_ScripteFTmp[0] + 20.0f))
        return;
    clrNOTFLG(NOT_FLAG::TAKEON | NOT_FLAG::NOUPDATESPDXYZROLL);
    SetYSpd(0.0f, GRAVITY);
    m_ActStep = eFDAMAGESTEP::SNAKE_PULL_WAIT;
}

bool CChara::ActDownB()
{
    if (m_ActStep == 0)
    {
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        setACTFLG(ACT_FLAG::FLOAT | ACT_FLAG::DOWNB);
        SetFloat();
        PlayAnim("downbound", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.045f, -0.00876f);
        SetTakeOnOffset(LIE_OFFSET, true);
        m_ActTakeOnRev = eACT::DOWN;
        if (m_ControlMode == PAD)
            SHAKE_S();
        m_ActStep = 1;
    }
    return true;
}

bool CChara::ActTataDownB()
{
    if (m_ActStep == 0)
    {
        CEffectManager::Create(EFT::GROUND_BREAK, GetPos(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        setACTFLG(ACT_FLAG::FLOAT | ACT_FLAG::DAMAGE);
        SetFloat();
        PlayAnim("downbound", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        m_XSpd *= 0.1f;
        m_XAcc *= 0.1f;
        SetYSpd(0.165f, DMG_GRAVITY);
        SetTakeOnOffset(LIE_OFFSET, true);
        m_ActTakeOnRev = eACT::DOWNB;
        if (m_ControlMode == PAD)
            SHAKE_S();
        m_ActStep = 1;
    }
    return true;
}

bool CChara::ActDown()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::STAND | ACT_FLAG::DOWN);
        PlayAnim("down", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        StopAll(*this);
        m_ScripteTmp[0] = 0;
        if (IsDead())
        {
            if (m_ControlMode != PAD)
            {
                NextAction(eACT::DEAD);
                return true;
            }
            if (CanRevive(*this))
                InitLife(true);
            else
            {
                // Lies here until the respawn takes it over.
                m_ScripteTmp[0] = 1;
                SetRespawnTime();
            }
        }
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        if (m_ScripteTmp[0] == 1)
        {
            m_ActStep = 2;
            return true;
        }
        if (m_No == 0)
            m_Muteki = 120.0f;
        NextAction(eACT::WAKEUP);
        return true;
    default: return true;
    }
}

bool CChara::ActDead()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::STAND | ACT_FLAG::DAMAGE);
        orNOTFLG(NOT_FLAG::BODY | NOT_FLAG::DAMAGE);
        PlayAnim("dead", 1.0f, 0.0f);
        SetHeadAnim(eHEADANIMTYPE::DAMAGE, false);
        SetWeaponDefaultAnim();
        StopAll(*this);
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT_FLAG::STAND | ACT_FLAG::DOWN);
        if (CanRevive(*this))
        {
            InitLife(true);
            m_Muteki = 120.0f;
            NextAction(eACT::WAKEUP);
            return false;
        }
        // The pad-controlled character waits for its respawn. Any other is gone with the next
        // frame (or waits for its re-pop), so no corpse stays behind in the registry: the respawn
        // wait would also start the dying vignette on the main camera, the player's filter, for
        // every enemy or companion that dies, and nothing reads an AI character's respawn time.
        if (m_ControlMode == PAD)
            SetRespawnTime();
        else
            orFLG(FLAG::DESTROY);
        m_ActStep = 2;
        return true;
    default: return true;
    }
}

bool CChara::ActUkemi()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(ACT_FLAG::FLOAT | ACT_FLAG::ATTACK);
        setATKFLG(0);
        orNOTFLG(NOT_FLAG::DAMAGE);
        PlayAnim("ukemi", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::DEFAULT, false);
        SetXSpd(-0.045f, 0.0f);
        SetYSpd(0.145f, GRAVITY);
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        m_ActTakeOnRev = eACT::NONE;
        m_ActStep = 1;
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT_FLAG::FLOAT);
        clrNOTFLG(NOT_FLAG::DAMAGE);
        m_Muteki = 20.0f;
        SetXSpd(0.045f, 0.0f);
        m_FloatDirXSpd = -1.0f;
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 2;
        return true;
    default: return true;
    }
}

void CChara::SetRespawnTime()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    m_RespawnTime = sm && sm->m_RespawnNum == 0 ? 60.0f : 180.0f;
    const CCameraHelper::VignettingParam now = CCameraHelper::VignettingGetNowParam();
    CCameraHelper::VignettingParam end = now;
    end.m_Vignetting = 10.0f;
    end.m_BlurredCorners = 3.0f;
    end.m_BlureDistance = 5.0f;
    CCameraHelper::VignettingSetAnim(CCamera::CVignettingAnim::eTYPE::NORMAL, now, end, 180.0f);
}
