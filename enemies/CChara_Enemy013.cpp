/*
 * Runs a small creature that closes on its target and spits a weak, slow bubble. UpdateAIAction
 * only picks a move type and presses pad buttons; the operator row registered in SetupAtkOperator
 * turns X into ATTACK1, whose body creates the shot. The run, startup and attack bodies set
 * themselves up in step 0 and wait in later steps, and a body that hands over with NextAction
 * returns false at once. Death is left to enemy_frame::BlowApart.
 */
#include "enemies/CChara_Enemy013.h"

#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Must agree with the AI, which presses X with no lever to start the spit.
constexpr sOperatorRow OPERATORS[] = {{ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}};
constexpr sSphere BODY_SPHERES[] = {{"hip", 0.75f, {0.0f, -0.5f, 0.0f}}};
constexpr sSphere DAMAGE_SPHERES[] = {{"hip", 1.0f, {0.0f, -0.5f, 0.0f}}};
constexpr float NEAR = 5.0f;
constexpr float GRAVITY = -0.00786f;
constexpr float RUN_SPD = 0.042f;
constexpr float SPIT_AT = 29.0f;
// It spits while at most two other characters are attacking, and takes no slot itself.
constexpr int SLOTS_BUSY = 2;

// Gives back false so that a body can hand over and return in one expression.
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
} // namespace

void CChara_Enemy013::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
}

void CChara_Enemy013::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("body", 15.0f);
}

int CChara_Enemy013::GetAIWaitTime(int level, int idx)
{
    // The level picks the row (0 to 2) and idx the column (0 or 1); level 1 with idx 0 gives 90.
    // Neither is checked here.
    return ai_tbl[static_cast<size_t>(level)][static_cast<size_t>(idx)];
}

// ---- AI ----

bool CChara_Enemy013::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 d = target->GetPos() - GetPos();
    // Depth is dropped, so NEAR is measured in x and y only.
    d.z = 0.0f;
    if (!IsFront(target))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    // Chosen only while no type is set: at a distance of 3 it attacks, at 7 it runs up first.
    if (!tstPRGFLG(PRG::ACTIVE) && m_AI.m_ActionType == AT::NONE)
        m_AI.SetActionType(glm::length(d) < NEAR ? AT::ATTACK_S : AT::MOVE_S);
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        if (GetAIAttackCharaNum() > SLOTS_BUSY)
            return false;
        m_Pad.normal |= ePAD::X;
        return false;
    case AT::MOVE_S:
        // Once Move reports false the type changes, but X is not pressed until a later update
        // enters the switch again.
        if (!CCharaAI::Move(this, target, 4.0f, 4.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    default: return true;
    }
}

// ---- Bodies ----

bool CChara_Enemy013::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(RUN_SPD, 0.0f);
        enemy_frame::SmokeFoot(*this);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::RUN); // which puffs again
    return false;
}

bool CChara_Enemy013::ActStartup1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::DAMAGE);
        orNOTFLG(NOT::DAMAGE); // untouchable until it lands
        SetFloat();
        SetYSpd(0.0f, GRAVITY); // nothing else brings it down
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        PlayAnim("fdamage", 1.0f, 0.0f);
        m_ActTakeOnRev = A::DOWN;
        AddActStep(1);
        return true;
    }
    // The fall may outlast the clip, so the clip alone is replayed; step 0 does not run again and
    // the falling speed is kept.
    if (IsAnimEnd(0))
        PlayAnim("fdamage", 1.0f, 0.0f);
    return true; // the landing goes on to DOWN
}

bool CChara_Enemy013::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(SPIT_AT))
            return true;
        // The factory sets its own power and angle; the bubble is weakened and slowed after.
        if (CShotInstance* s = CShotManager::CreateBUBBLE(
                this, eWEAPONHANDTYPE::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), GetNodePos("head"),
                engine::Random::Global().Range(60.0f, 120.0f), 0.5f, 80.0f))
        {
            s->m_AtkPowRate = 0.25f;
            s->m_TecPowRate = 0.25f;
            s->m_MaxSpd = glm::vec3(0.015f, 0.05f, 0.0f);
        }
        // The step advances whether or not a bubble was created, so each attack tries only once.
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy013::ActDead()
{
    // The empty list means that no nodes are broken off.
    enemy_frame::BlowApart(*this, GetNodePos("hip"), {});
    return true;
}
