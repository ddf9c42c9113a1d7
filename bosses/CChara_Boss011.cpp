/*
 * Sets up one worm of a pair through a descriptor and hands most callbacks to the shared worm
 * code, so just the damage action and the ray are written out here. Hits add up in a damage store,
 * the life callback passes that store to the break check, and each break raises a counter that the
 * damage action reads to decide on waking the twin. Action bodies are step machines on the action
 * clock: they return true to stay in the action and false once they have named the next one.
 */
#include "bosses/CChara_Boss011.h"

#include "bosses/CBossFrame.h"
#include "bosses/CBossWorm.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"

namespace
{
using A = CChara::eACT;

// The characters that receive this worm's life changes. DESC takes its two ids from the same list,
// so both stay in step.
constexpr int PARTNERS[] = {100, CChara_Boss011::TWIN_ID};
const boss_worm::sDesc DESC{
    0.3f, false, {PARTNERS[0], PARTNERS[1]}, {3.0f, 0.0f, 0.0f}, 0.0f, {"joint0", "joint1", "joint2", "joint3"},
    "joint0", {0.25f, -0.003f}, false};
} // namespace

void CChara_Boss011::SetupAtkOperator()
{
    boss_worm::SetupAtkOperator(*this, DESC);
}

void CChara_Boss011::SetAttackResultDamageCallBack(const sAttackResultDesc& desc, CChara* chara, CChara* tChara,
                                                   const glm::vec3& hitPos)
{
    (void)chara;
    (void)tChara;
    // Kept for UpdateLifeCallback, which gets no hit position of its own but has to hand one to
    // the break check.
    m_LastHitPos = hitPos;
    m_Boss011_StoreDamage += desc.m_AtkPow;
}

void CChara_Boss011::UpdateLifeCallback()
{
    // Counting the breaks here is what lets ActDamage tell the first one from those after it.
    if (boss_worm::CheckBreak(*this, DESC, m_Boss011_StoreDamage, m_LastHitPos))
        ++m_Boss011_DamageCount;
}

void CChara_Boss011::UpdateJointLifeCallback()
{
    boss_frame::RelayJointLife(*this, PARTNERS);
}

int CChara_Boss011::GetAIWaitTime(int level, int idx)
{
    return boss_frame::WaitTime(&boss_worm::AI_WAIT, level, idx);
}

bool CChara_Boss011::UpdateAIAction()
{
    return boss_worm::UpdateAIAction(*this, DESC, m_Boss011_LaserCount);
}

bool CChara_Boss011::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        boss_worm::BeginDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // Its first break wakes the twin, once, unless it is up already.
        if (m_Boss011_DamageCount == 1)
        {
            // On the first break the twin is called 300 ticks into the action. On later breaks the
            // count is past 1 and this step runs straight through.
            if (!IsActionTime(300.0f))
                return true;
            if (!CCharaHelper::GetActive(TWIN_ID))
                CSceneManager::AddCharaActReq(TWIN_ID, static_cast<int>(A::STARTUP1));
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsActionTime(boss_worm::DAMAGE_TICKS))
            return true;
        NextAction(A::STARTUP1);
        return false;
    }
}

bool CChara_Boss011::ActStartup1()
{
    return boss_worm::ActStartup1(*this);
}

bool CChara_Boss011::ActAttack1()
{
    return boss_worm::ActAttack1(*this, DESC);
}

bool CChara_Boss011::ActAttack3()
{
    return boss_worm::ActAttack3(*this, DESC);
}

bool CChara_Boss011::ActAttack2()
{
    // Shifts the whole attack: with t = 30 the ray leaves at tick 116 instead of 86. It is read on
    // every call, so nothing may overwrite the slot while the attack runs.
    const float t = m_ScripteFTmp[0];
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
        if (!IsActionTime(t + 22.0f))
            return true;
        SE_CONVERGE(GetNodePos(NODE_MOUTH));
        if (CEffectInstance* e = CEffectManager::Create(CEffectManager::CONVERGE, GetNodePos(NODE_MOUTH),
                                                        GetTransform()->GetRotation()))
        {
            // The glow lasts 60 ticks, which fits into the 64 between its start at 22 and the ray
            // at 86.
            e->SetTime(60.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_MOUTH, glm::vec3(0.0f),
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
        }
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(t + 86.0f))
            return true;
        STOP_CONVERGE(0.0f);
        // The ray stays on the mouth and turns with it.
        if (CShotInstance* s = CShotManager::CreateChargeRay(
                this, CChara::eWEAPONHANDTYPE::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), GetNodeGroundPos(NODE_MOUTH), 0.0f, true,
                2.0f, 3.0f, true))
        {
            s->m_LinkFlag = CShotInstance::LINK_POS | CShotInstance::LINK_ROT;
            s->m_LinkMotGfxType = eMOTGFXTYPE::BODY;
            s->m_LinkNodeName = NODE_MOUTH;
            // Called once the link fields are set, so the ray is placed by its link at once.
            s->UpdateLink();
        }
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}
