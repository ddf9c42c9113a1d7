/*
 * Binds the second worm to the shared worm code with its own descriptor and partner list, and
 * writes out just its damage action and its mech volley. Hits build up a store that the life
 * callback feeds to the break check; the result is not counted, since nothing here depends on
 * which break it was. The volley is a step machine on the action clock, shifted by
 * m_ScripteFTmp[0], and fires five mechs in three bursts.
 */
#include "bosses/CChara_Boss012.h"

#include "bosses/CBossFrame.h"
#include "bosses/CBossWorm.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "engine/base/Random.h"

namespace
{
using A = CChara::eACT;

// The life holder and the other worm, shared by DESC and the life relay.
constexpr int PARTNERS[] = {100, 101};
const boss_worm::sDesc DESC{
    0.5f, true, {PARTNERS[0], PARTNERS[1]}, {0.0f, 0.0f, 0.0f}, 180.0f, {"joint23", "joint4", "joint3", "joint2"},
    "joint23", {-0.25f, 0.003f}, true};

// A homing mech from the mouth on depth 0, slow and long-lived, that can be struck back.
void Mech(CChara_Boss012& b, CEquipData::eELEMENT element, CEquipData::eADDEFF addeff, float angle)
{
    const glm::vec3 m = b.GetNodePos(CChara_Boss012::NODE_MOUTH);
    if (CShotInstance* s = CShotManager::CreateInductorMech(&b, element, addeff, glm::vec3(m.x, m.y, 0.0f), angle, 0.185f))
    {
        s->m_AddMoveAngle = 2.0f;
        // Start speed and top speed are equal and the acceleration below is zero, so the mech
        // keeps one pace instead of building up.
        s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
        s->m_TimeMax = 600.0f;
        s->m_Acc = glm::vec3(0.0f);
        s->m_bReflect = true;
    }
}
} // namespace

void CChara_Boss012::SetupAtkOperator()
{
    boss_worm::SetupAtkOperator(*this, DESC);
}

void CChara_Boss012::SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* chara, CChara* tChara,
                                                   const glm::vec3& hitPos)
{
    (void)chara;
    (void)tChara;
    m_LastHitPos = hitPos;
    m_Boss012_StoreDamage += desc.m_AtkPow;
}

void CChara_Boss012::UpdateLifeCallback()
{
    boss_worm::CheckBreak(*this, DESC, m_Boss012_StoreDamage, m_LastHitPos);
}

void CChara_Boss012::UpdateJointLifeCallback()
{
    boss_frame::RelayJointLife(*this, PARTNERS);
}

int CChara_Boss012::GetAIWaitTime(int level, int idx)
{
    return boss_frame::WaitTime(&boss_worm::AI_WAIT, level, idx);
}

bool CChara_Boss012::UpdateAIAction()
{
    // Despite its name the counter is this class's own member, so the two worms count their
    // attacks apart.
    return boss_worm::UpdateAIAction(*this, DESC, m_Boss011_LaserCount);
}

bool CChara_Boss012::ActDamage()
{
    if (m_ActStep == 0)
    {
        boss_worm::BeginDamage(*this);
        AddActStep(1);
    }
    // Tested in the same call as the set-up. Unlike the twin's, this break wakes nobody and just
    // waits out the shared time.
    if (!IsActionTime(boss_worm::DAMAGE_TICKS))
        return true;
    NextAction(A::STARTUP1);
    return false;
}

bool CChara_Boss012::ActStartup1()
{
    return boss_worm::ActStartup1(*this);
}

bool CChara_Boss012::ActAttack1()
{
    return boss_worm::ActAttack1(*this, DESC);
}

bool CChara_Boss012::ActAttack3()
{
    return boss_worm::ActAttack3(*this, DESC);
}

bool CChara_Boss012::ActAttack2()
{
    // Added to each tick below, so the gaps of 20 and 21 ticks between the bursts stay the same
    // whatever its value.
    const float t = m_ScripteFTmp[0];
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement);
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff);
    switch (m_ActStep)
    {
    case 0:
        if (boss_worm::AttackWait(*this))
            return true;
        [[fallthrough]];
    case 1:
        PlayAnim("attack2", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsActionTime(t + 74.0f))
            return true;
        // The two single mechs carry the worm's default element and added effect, which the fan
        // does not.
        Mech(*this, element, addeff, 210.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(t + 94.0f))
            return true;
        Mech(*this, element, addeff, 190.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        // All three of the fan leave in one frame, and each draws its own angle within 15 of 140,
        // so between 125 and 155.
        if (!IsActionTime(t + 115.0f))
            return true;
        // The fan of three, plain.
        for (int i = 0; i < 3; ++i)
            Mech(*this, CEquipData::NONE, CEquipData::eADDEFF::NONE,
                 140.0f + engine::Random::Global().Range(-15.0f, 15.0f));
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}
