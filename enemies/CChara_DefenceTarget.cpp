#include "enemies/CChara_DefenceTarget.h"

#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using AT = CChara::eACTIONTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

constexpr sOperatorRow OPERATORS[] = {{ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}};
constexpr sSphere ARM_SPHERES[] = {
    {"l_arml", 0.3f, {0.0f, 0.0f, 0.0f}},
    {"l_arml", 0.3f, {0.4f, 0.0f, 0.0f}},
    {"l_arml", 0.3f, {0.8f, 0.0f, 0.0f}},
    {"l_arml", 0.3f, {1.2f, 0.0f, 0.0f}},
};
// The reach at which it strikes, and how close it walks.
constexpr float STRIKE_REACH = 1.8f, WALK_BACK = 1.2f, WALK_FORWARD = 1.6f;
// The victim moves from the grab to the hold at its tick 21: the grabber is in its hold by then.
constexpr float HOLD_FROM_VICTIM_TICK = 18.0f;
// A hold never outlasts this, whatever its victim does.
constexpr float HOLD_MAX = 600.0f;
} // namespace

bool CChara_DefenceTarget::IsGrabber() const
{
    return m_BaseParam.m_Code == CODE_GRABBER;
}

void CChara_DefenceTarget::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, enemy_frame::HUMANOID_BODY_SPHERES); // the armed humanoid's puppet
    enemy_frame::AddDamageSpheres(*this, enemy_frame::HUMANOID_DAMAGE_SPHERES);
}

void CChara_DefenceTarget::InitCharaCallback()
{
    EnableNodeVisibility(); // broken parts come back with a re-pop
}

CChara* CChara_DefenceTarget::HeldVictim() const
{
    CChara* v = GetControlChara();
    return v && v->m_ActNo == A::TDMGREV1 && v->m_LastDmgUniqueId == m_UniqueId ? v : nullptr;
}

bool CChara_DefenceTarget::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    if (!IsFront(target))
    {
        m_Pad.normal |= ePAD::BACK; // turns round
        return true;
    }
    if (tstPRGFLG(PRG_FLAG::ACTIVE) || IsDamageAction() || target->tstACTFLG(AF::THROW | AF::TDOWN))
        return true;
    if (std::fabs(target->GetPos().x - GetPos().x) > STRIKE_REACH)
        return CCharaAI::Move(this, target, WALK_BACK, WALK_FORWARD, true);
    m_Pad.normal |= ePAD::X;
    return false;
}

bool CChara_DefenceTarget::ActAttack1()
{
    const bool grab = IsGrabber();
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(grab ? 0.5f : 1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        if (grab)
        {
            SetAttackTime(20.0f, 22.0f);
            SetAtkDmgActRev(A::TDMGREV1); // the hit forces the hold
        }
        else
            SetAttackTime(30.0f, 33.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, ARM_SPHERES);
        m_ActStep = 1;
        [[fallthrough]];
    default:
        if (grab)
            if (const CChara* v = HeldVictim(); v && v->m_ActionTime >= HOLD_FROM_VICTIM_TICK)
            {
                NextAction(A::ATTACK2);
                return true;
            }
        if (IsAnimEnd(0) && !(grab && HeldVictim()))
        {
            NextAction(A::KAMAE);
            return false;
        }
        return true;
    }
}

bool CChara_DefenceTarget::ActAttack2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActStep = 1;
    }
    // Only a grab leads here; without a victim held it lets go.
    if (!IsGrabber() || !HeldVictim() || IsActionTime(HOLD_MAX))
    {
        NextAction(A::KAMAE);
        return false;
    }
    if (IsAnimEnd(0))
        PlayAnim("attack2", 1.0f, 0.0f);
    return true;
}
