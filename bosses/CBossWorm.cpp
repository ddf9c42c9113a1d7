/*
 * Runs the shared behaviour of the worm bosses, with an sDesc supplying what differs between them.
 * UpdateAIAction chooses an attack and presses its buttons on the pad, and the operator rows tie
 * those buttons to an action. The attack bodies here first wait for the playing clip to end, note
 * the action clock at that moment and time their hits from it, then hand over to KAMAE. CheckBreak
 * stands apart from this cycle: it turns stored damage into a DAMAGE request, and BeginDamage sets
 * up the pose.
 */
#include "bosses/CBossWorm.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaHelper.h"
#include "enemies/CEnemyFrame.h"
#include "engine/scene/GameObject.h"
#include "hud/CGIndEnemyGauge.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <string>

namespace boss_worm
{
namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using enemy_frame::sOperatorRow;

// The buttons must match those UpdateAIAction presses: X alone for the slam, with DOWN for
// ATTACK2, with UP for the blow. Changing one side alone makes the AI start a different attack or
// none.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK3, false},
};

// Scratch slot 0 carries the attack's time base from frame to frame: AttackWait writes it and both
// attack bodies read it, so nothing else may use the slot during an attack.
float& AttackBase(CChara& c)
{
    return c.m_ScripteFTmp[0];
}

bool IsBusy(const CChara& c)
{
    return c.tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || c.IsDamageAction();
}
} // namespace

void SetupAtkOperator(CChara& c, const sDesc& d)
{
    enemy_frame::AddAttackOperators(c, OPERATORS);
    for (int i = 0; i <= 4; ++i)
        c.SetDamageCollision("joint" + std::to_string(i), 3.0f, glm::vec3(0.0f));
    c.SetDamageCollision("joint23", 3.0f, d.joint23Offset);
    const CMotGfx2* body = c.Body();
    // Without a body or a gauge node the index is -1 and both gauges keep the node they have; the
    // hit zones above are set up either way.
    const int idx = body ? body->GetNodeIndexFromName(NODE_GAUGE, 0) : -1;
    if (idx < 0)
        return;
    if (CGIndEnemyGauge* g = c.m_EnemyGauge ? c.m_EnemyGauge->GetComponent<CGIndEnemyGauge>() : nullptr)
        g->SetGaugeNodeIndex(idx);
    if (auto* g = c.m_EnemyGaugeOffScreen ? c.m_EnemyGaugeOffScreen->GetComponent<CGIndEnemyGaugeOffScreen>() : nullptr)
        g->SetGaugeNodeIndex(idx);
}

bool CheckBreak(CChara& c, const sDesc& d, int& store, const glm::vec3& lastHit)
{
    // The cast drops the fraction: a total life of 333 with a share of 0.1 gives 33.3, so a store
    // of 33 already breaks.
    if (store < static_cast<int>(static_cast<float>(c.GetTotalHp()) * d.breakShare))
        return false;
    // Whatever passed the share is dropped: each break takes a full share again.
    store = 0;
    glm::vec3 crystals = lastHit;
    if (d.breakCrystalsOnFront)
        crystals.z = 0.0f;
    c.SetBossBreakDamageCommon(crystals);
    c.SetBossBreakDamageExplosion(lastHit);
    CGIndExtra::AddEndContentGetItemRate(5);
    c.ActNoReq(A::DAMAGE);
    return true;
}

void BeginDamage(CChara& c)
{
    c.setACTFLG(AF::STAND_DAMAGE);
    // No hit lands while it lies broken; the next action clears the flag.
    c.orNOTFLG(CChara::NOT_FLAG::DAMAGE);
    c.PlayAnim("damage", 1.0f, 0.0f);
    c.m_Shake.SetShake(glm::vec3(0.15f, 0.0f, 0.0f), glm::vec3(0.0f), glm::vec3(60.0f, 0.0f, 0.0f),
                       glm::vec3(1.0f, 0.0f, 0.0f), 110.0f);
    CSoundManager::PlaySE(eSoundID::ENEMYVOICE4, c.GetNodePos(NODE_MOUTH), 1.0f);
}

// Returns true while the action goes on and false once KAMAE has been asked for. The steps fall
// through, so a late frame can howl and finish in one call, and the step count keeps the howl to a
// single time.
bool ActStartup1(CChara& c)
{
    switch (c.m_ActStep)
    {
    case 0:
        c.setACTFLG(AF::STAND_ATTACK);
        c.PlayAnim("startup1", 1.0f, 0.0f);
        c.AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!c.IsActionTime(42.0f))
            return true;
        c.EFT_Howling2(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(eSoundID::ENEMYVOICE4));
        c.AddActStep(1);
        [[fallthrough]];
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}

bool AttackWait(CChara& c)
{
    c.setACTFLG(AF::STAND_ATTACK);
    if (!c.IsAnimEnd(0))
        return true;
    // The action clock has been running during the wait, so its value now becomes the zero point
    // of the attack. If the old clip ends at 37, the slam's hit window of 122 to 127 opens at 159
    // and closes at 164.
    AttackBase(c) = c.m_ActionTime;
    c.m_XSpd = c.m_XAcc = 0.0f;
    c.AddActStep(1);
    return false;
}

bool ActAttack1(CChara& c, const sDesc& d)
{
    // This is read before step 0 has stored the new base, so it is stale in the frame the wait
    // ends. Step 1 therefore calls AttackBase again, and its return puts step 2 in a later frame,
    // where t is right.
    const float t = AttackBase(c);
    switch (c.m_ActStep)
    {
    case 0:
        if (AttackWait(c))
            return true;
        [[fallthrough]];
    case 1:
        c.PlayAnim("attack1", 1.0f, 0.0f);
        c.setATKFLG(ATK::TATAB | ATK::POW_S);
        c.SetAtkPowRate(1.0f, 1.0f, CChara::eATKTYPE::NORMAL);
        c.SetAttackAngle(d.slamDir, -70.0f);
        c.SetAttackTime(AttackBase(c) + 122.0f, AttackBase(c) + 127.0f);
        for (const char* n : d.slamNodes)
            c.SetAttackCollision(n, 3.0f, glm::vec3(0.0f));
        c.AddActStep(1);
        return true;
    case 2:
    {
        // The landing effects come 3 ticks after the hit window opens and 2 before it closes.
        if (!c.IsActionTime(t + 125.0f))
            return true;
        const char* node = d.slamNodes[0];
        const glm::vec3 at = c.GetNodePos(node);
        CGIndPlayerGauge::SetShake();
        CChara::SHAKE_L();
        boss_frame::RadialBlurAt(at, 2.0f, 6.0f, 6.0f, 6.0f);
        CEffectManager::Create(CEffectManager::SMOKE_BOSS, c.GetNodeGroundPos(node), c.GetTransform()->GetRotation());
        CSoundManager::PlaySE(eSoundID::BOSSTAKEON, at, 1.0f);
        c.AddActStep(1);
        [[fallthrough]];
    }
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}

bool ActAttack3(CChara& c, const sDesc& d)
{
    const float t = AttackBase(c);
    switch (c.m_ActStep)
    {
    case 0:
        if (AttackWait(c))
            return true;
        [[fallthrough]];
    case 1:
        // The flags, power and angle stay as the action's entry left them.
        c.PlayAnim("attack3", 1.0f, 0.0f);
        // The window opens at the same 53 ticks at which step 2 howls, so sound and hit go
        // together; changing one means changing the other.
        c.SetAttackTime(AttackBase(c) + 53.0f, AttackBase(c) + 58.0f);
        c.SetAttackCollision(d.blowNode, 8.0f, glm::vec3(0.0f));
        c.SetAtkBSpdRev(d.blowKnockBack.x, d.blowKnockBack.y);
        c.AddActStep(1);
        return true;
    case 2:
        if (!c.IsActionTime(t + 53.0f))
            return true;
        c.EFT_Howling2(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(eSoundID::ENEMYVOICE4));
        c.AddActStep(1);
        [[fallthrough]];
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}

int ChooseAction(const sDesc& d, int counter)
{
    // The order of the tests matters: a counter of 6 or more gives ATTACK2 whatever the
    // description says. At exactly 5 a worm with forceBlow takes the blow, while the other still
    // draws at random.
    if (counter >= FORCE_ATTACK2)
        return AI_ATTACK2;
    if (d.forceBlow && counter == FORCE_BLOW)
        return AI_BLOW;
    return CChara::RANDAI(15) <= 9 ? AI_SLAM : AI_BLOW;
}

bool UpdateAIAction(CChara& c, const sDesc& d, int& counter)
{
    if (!CChara::GetControlChara())
        return false;
    // A type that is already set is not chosen again, but the switch below still presses its
    // buttons and counts it on each call.
    if (!IsBusy(c) && c.m_AI.m_ActionType == CChara::eACTIONTYPE::NONE)
        c.m_AI.SetActionType(static_cast<CChara::eACTIONTYPE>(ChooseAction(d, counter)));
    switch (static_cast<int>(c.m_AI.m_ActionType))
    {
    case AI_SLAM:
        CChara::SetAIAttackChara(&c);
        c.m_Pad.normal |= ePAD::X;
        ++counter;
        return false;
    case AI_ATTACK2:
        CChara::SetAIAttackChara(&c);
        c.m_Pad.normal |= ePAD::X | ePAD::DOWN;
        // Starting again from 0 is what makes ATTACK2 come round at intervals; without it the
        // counter would stay at 6 or above and force ATTACK2 from then on.
        counter = 0;
        return false;
    case AI_BLOW:
        CChara::SetAIAttackChara(&c);
        c.m_Pad.normal |= ePAD::X | ePAD::UP;
        ++counter;
        return false;
    // True means that nothing was pressed, for example because a busy worm still has no type.
    default: return true;
    }
}
} // namespace boss_worm
