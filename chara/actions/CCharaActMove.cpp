// The ground-movement bodies: walking, running, dashing, walking backward and turning, with the
// footstep sound and the smoke of the feet. The core's locomotion choice switches among them from
// the lever every frame; they only set their clip and speed.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/data/CDataLink.h"
#include "core/data/CGameTables.h"
#include "core/libdef.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"

namespace
{
using EFT = CEffectManager::eEFTID;
// Ticks between two puffs of smoke while running or dashing.
constexpr float SMOKE_INTERVAL = 13.0f;
} // namespace

void CChara::CreateEffectAtChara(int eftId)
{
    CEffectManager::Create(eftId, GetPos(), GetTransform()->GetRotation());
}

void CChara::PlayFootSE()
{
    eSoundID id = eSoundID::FOOT1;
    if (!m_bNormalFootSe && !GetFloorFloatColl())
    {
        const CSceneManager* sm = CSceneManager::GetInstance();
        const CFieldParam& fields = CDataLink::Tables().m_FieldParam;
        switch (sm ? fields.GetFootSE(fields.GetIdx(sm->m_FieldName)) : 0)
        {
        case 1: id = eSoundID::FOOT2; break;
        case 2: id = eSoundID::FOOT3; break;
        default: break;
        }
    }
    PlaySE(id, false);
}

bool CChara::IsPlayRunStart() const
{
    return !(m_FuncPadType == eFUNCPADTYPE::TGTMOVE && m_TargetMoveNotRunStart);
}

namespace
{
// The footstep is the player's: AI characters walk silently.
void Footstep(CChara& c)
{
    if (c.m_ControlMode == CChara::PAD)
        c.PlayFootSE();
}
} // namespace

bool CChara::ActWalk()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT_FLAG::WALK | ACT_FLAG::STAND);
        PlayAnim("walk", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetXSpd(0.065f, 0.0f);
        m_ActStep = 1;
        return true;
    }
    if (IsAnimEnd(0))
        NextAction(eACT::WALK);
    return true;
}

bool CChara::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT_FLAG::BACK | ACT_FLAG::STAND);
        PlayAnim("back", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetXSpd(-0.065f, 0.0f);
        m_ActStep = 1;
        return true;
    }
    if (IsAnimEnd(0))
        NextAction(eACT::BACK);
    return true;
}

namespace
{
// What a run and a dash differ in; their steps are the same.
struct Stride
{
    int posture;
    float startAcc;
    int smoke;
    const char* clip;
    float cruise;
    bool carry; // the smoke count keeps what passed the interval (the run) or starts again (the dash)
};

bool StrideBody(CChara& c, const Stride& k)
{
    switch (c.m_ActStep)
    {
    case 0:
        c.setACTFLG(k.posture);
        c.PlayAnim("run_start", 1.0f, 0.0f);
        c.SetWeaponDefaultAnim();
        c.SetXSpd(0.05f, k.startAcc);
        c.CreateEffectAtChara(k.smoke);
        Footstep(c);
        c.m_ActStep = 1;
        return true;
    case 1:
        if (!c.IsAnimEnd(0))
            return true;
        c.PlayAnim(k.clip, 1.0f, 0.0f);
        c.SetXSpd(k.cruise, 0.0f);
        c.CreateEffectAtChara(k.smoke);
        Footstep(c);
        c.m_ScripteFTmp[0] = 0.0f;
        c.m_ActStep = 2;
        return true;
    default:
        // A carried remainder holds the cadence at low frame rates.
        c.m_ScripteFTmp[0] += lib::libdef::GetDeltaTimeCount();
        if (c.m_ScripteFTmp[0] >= SMOKE_INTERVAL)
        {
            c.CreateEffectAtChara(k.smoke);
            c.m_ScripteFTmp[0] = k.carry ? c.m_ScripteFTmp[0] - SMOKE_INTERVAL : 0.0f;
        }
        if (c.IsAnimEnd(0))
        {
            c.PlayAnim(k.clip, 1.0f, 0.0f);
            Footstep(c);
        }
        return true;
    }
}
} // namespace

bool CChara::ActRun()
{
    return StrideBody(*this, {ACT_FLAG::STAND_FORWARD, 0.005f, EFT::SMOKE_FOOT, "run", 0.1f, true});
}

bool CChara::ActDash()
{
    const float cruise = IsValidSkillType(CSkillParamData::HIDASH) ? 0.1725f : 0.1425f;
    return StrideBody(
        *this, {ACT_FLAG::DASH | ACT_FLAG::FORWARD | ACT_FLAG::STAND, 0.0065f, EFT::SMOKE_DOWN, "dash", cruise, false});
}

bool CChara::ActTurn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(ACT_FLAG::TURN | ACT_FLAG::STAND);
        SetXSpd(0.0f, 0.0f);
    }
    // The clip's root yaw turns the character round when the next clip folds it in.
    return DefaultAction("turn");
}
