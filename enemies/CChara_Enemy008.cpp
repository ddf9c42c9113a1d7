/*
 * Runs an enemy that fights in two forms: rolling a ball attached at NODE_DUNG, then without it
 * once the ball's own life is used up. The AI turns distances into pad presses, the operator table
 * turns X and Y into the two attacks, and the Act bodies play them out step by step on m_ActStep.
 * UpdateLifeCallback makes the one-way switch between forms by setting m_bEnemy008_DungBreak and
 * m_AIType together; the bodies branch on the first and the AI on the second, so the two must stay
 * in step. InitCharaCallback puts both back for a fresh start. The m_ScripteTmp and m_ScripteFTmp
 * slots are scratch shared by the bodies, with meanings that change from one action to the next.
 */
#include "enemies/CChara_Enemy008.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CRadialBlur.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// The AI reaches its attacks only through these rows: UpdateAIAction_TYPE1 and
// UpdateAIAction_TYPE2 press X or Y and the operator starts the action. Changing a button here
// means changing the Press calls too.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::ATTACK2, false},
};
constexpr sSphere BODY_SPHERES[] = {{"hip", 0.75f, {0.0f, 0.0f, 0.0f}}, {"body", 0.5f, {0.0f, 0.0f, 0.0f}}};
// These spheres are given no life here, unlike the ball that SetupAtkOperator adds after them.
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 0.5f, {0.0f, 0.0f, 0.0f}},    {"hip", 0.5f, {0.0f, -0.5f, 0.0f}}, {"hip", 0.5f, {0.0f, 0.5f, 0.0f}},
    {"hip", 0.5f, {-0.5f, 0.5f, 0.0f}},   {"body", 0.5f, {0.0f, 0.0f, 0.0f}},
};
// The order matters: m_CodeTypeIndex is set from this list and later picks the entry of
// BURST_SUPER_ARMOUR.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy008::CODE_ENEMY008A, CChara_Enemy008::CODE_ENEMY008B,
                                                   CChara_Enemy008::CODE_ENEMY008C, CChara_Enemy008::CODE_ENEMY008D};
// Nodes thrown off by both defeat bodies, ActDead and ActDestroyDamage. The ball is not among them
// because it bursts by its own path.
constexpr const char* PARTS[] = {"body", "back_foot1", "back_foot2"};
constexpr float DUNG_RADIUS = 2.0f;
// A ball mark each 16 ticks of rolling (10 while it turns).
constexpr float MARK_INTERVAL = 16.0f;
constexpr float TURN_MARK_INTERVAL = 10.0f;
// Top speed of the rolling charge. From 0.05 with 0.0035 added per tick it is reached after about
// 29 ticks.
constexpr float CHARGE_TOP = 0.15f;
constexpr float EVENT1_ZSPD = 0.4f;

void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
// Centres a radial blur on a world point. Nothing happens when there is no game camera blur or the
// point gives no screen position.
void Blur(const glm::vec3& at)
{
    glm::vec2 screen;
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        if (CRadialBlur::GameCameraScreenPoint(at, screen))
            blur->SetBlur(screen, 2.0f, 6.0f, 8.0f, 30.0f);
}
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy008::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    // The ball gets its own life pool of half the total hit points, rounded down: a total of 1001
    // gives 500. UpdateLifeCallback watches this pool, and a nonzero m_LifeMax is what marks a
    // part as breakable there.
    if (CCollision* ball = SetDamageCollision(NODE_DUNG, DUNG_RADIUS, glm::vec3(0.0f)))
        ball->m_Life = ball->m_LifeMax = static_cast<int>(static_cast<float>(GetTotalHp()) * 0.5f);
    // The rollers' own codes (the armed humanoid's would give every roller the first limit).
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

// Undoes everything the burst changed: the AI type, the two immunity flags, the break flag, the
// armour limit, the ball's collision and its hidden node. Any new state set in UpdateLifeCallback
// needs its reset here, or a re-popped enemy would start half broken.
void CChara_Enemy008::InitCharaCallback()
{
    m_AIType = eAITYPE::TYPE1;
    m_bNotTDown = true;
    m_bNotFloatDamage = true;
    m_bEnemy008_DungBreak = false;
    m_SuperArmMaxDmg = -1;
    ResetDamageCollision(); // the ball back whole after a re-pop
    EnableNodeVisibility();
}

void CChara_Enemy008::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("hip", 15.0f);
}

CChara::eENDCONTENTRET CChara_Enemy008::GetEndContentStartAct(eACT& act)
{
    // The entry action is EVENT2 in both cases; only the kind of placement depends on the field.
    // With no scene manager the answer is FLOAT.
    act = A::EVENT2;
    const CSceneManager* sm = CSceneManager::GetInstance();
    return sm && sm->m_FieldName.find("field_004_") != std::string::npos ? eENDCONTENTRET::FIX
                                                                          : eENDCONTENTRET::FLOAT;
}

// While the ball is whole the wait comes from this enemy's own table, afterwards from the base
// class. Both indices are clamped, so level 5 with idx -1 reads ai_tbl[2][0].
int CChara_Enemy008::GetAIWaitTime(int level, int idx)
{
    if (m_AIType == eAITYPE::TYPE2)
        return CChara::GetAIWaitTime(level, idx);
    return ai_tbl[static_cast<size_t>(std::clamp(level, 0, 2))][static_cast<size_t>(std::clamp(idx, 0, 1))];
}

// Shared by the burst in play and the one in ActDestroyDamage, so both look and sound alike. The
// explosion sits 0.5 above the given point.
void CChara_Enemy008::BurstEffects(const glm::vec3& at)
{
    CEffectManager::Create(EFT::EXPLOSION_S, at + glm::vec3(0.0f, 0.5f, 0.0f), IDENTITY);
    PlaySE(SE::EXPLOSION1, false);
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
}

// Looks for an enabled part whose own life has run out and changes the enemy to its second form.
// Disabling the part is what keeps the burst from repeating on the next call. A dead enemy is left
// alone, so the launch below cannot replace its defeat action.
void CChara_Enemy008::UpdateLifeCallback()
{
    if (IsDead())
        return;
    CMotGfx2* body = Body();
    for (auto& c : m_DamageCollision)
    {
        // Parts with m_LifeMax 0 have no life of their own and are passed over; the rest burst
        // once m_Life falls below 1.
        if (!c->m_bEnable || c->m_LifeMax == 0 || c->m_Life >= 1)
            continue;
        // A part without a node, or a body that is not there, falls back to the character's own
        // position.
        const glm::vec3 at = body && c->m_NodeIdx >= 0 ? GetNodePosFromIdx(c->m_NodeIdx) : GetPos();
        if (body && c->m_NodeIdx >= 0)
            body->SetNodeVisibilityFromIdx(c->m_NodeIdx, false);
        c->m_bEnable = false;
        // Effects and shots tied to this enemy are cleared before the burst creates its own.
        CEffectManager::ClearCharaUniqueIdInstance(m_UniqueId);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        BurstEffects(at);
        Blur(at);
        // From here on it can be knocked down and hit while floating, which the whole ball
        // prevented. These must be lifted before the FDAMAGE request that launches it.
        m_bNotTDown = false;
        m_bNotFloatDamage = false;
        m_bEnemy008_DungBreak = true;
        // An index outside the table gives -1, the same value InitCharaCallback sets.
        m_SuperArmMaxDmg = m_CodeTypeIndex >= 0 && m_CodeTypeIndex < static_cast<int>(BURST_SUPER_ARMOUR.size())
                               ? BURST_SUPER_ARMOUR[static_cast<size_t>(m_CodeTypeIndex)]
                               : -1;
        m_AIType = eAITYPE::TYPE2;
        // Thrown slightly backwards and up: 0.2216 losing 0.00686 per tick peaks after about 32
        // ticks.
        SetXSpd(-0.021706028f, 0.0f);
        SetYSpd(0.22158173f, -0.00686f);
        ActNoReq(A::FDAMAGE);
    }
}

// ---- AI ----

bool CChara_Enemy008::IsBusy() const
{
    // While any of these flags is up the AI does not pick a new action type.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

bool CChara_Enemy008::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    case eAITYPE::TYPE2: return UpdateAIAction_TYPE2();
    default: return false;
    }
}

// Walks back to the arrangement position, returning false once within 0.5 of it on the ground
// plane; height is ignored. When home lies behind, it presses BACK first and starts walking only
// after it faces that way.
bool CChara_Enemy008::ReturnHome()
{
    const glm::vec3 p = GetPos();
    const glm::vec3 home = m_DefaultArrangementPos;
    if (glm::length(glm::vec2(home.x - p.x, home.z - p.z)) <= 0.5f)
        return false;
    if (IsFrontVector(home))
        return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, true);
    Press(*this, ePAD::BACK);
    return true;
}

// AI for the form with the ball. It turns to face the target first, then picks attack or approach
// by ground distance, and presses X when the attack is allowed. Returning home takes precedence
// over facing the target.
bool CChara_Enemy008::UpdateAIAction_TYPE1()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    glm::vec3 ofs = target->GetPos() - GetPos();
    ofs.y = 0.0f;
    const float d = glm::length(ofs);
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::SPACE))
        m_AI.SetActionType(AT::RETURN);
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    // A new choice is made only when idle and none is pending. At distance 6.4 it attacks, at 8 it
    // walks closer first.
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
        m_AI.SetActionType(d < 7.0f ? AT::ATTACK_S : AT::MOVE_S);
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        // The attack is held back under blindness, against a target being thrown or down, or when
        // two attackers are already registered. Nothing is pressed then, and the action type stays
        // as it is.
        if (IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) || GetNoDamageCharaIdx(this, target) >= 2 ||
            GetAIAttackCharaNum() >= 2)
            return false;
        // Registering before the press lets the GetAIAttackCharaNum limit count this enemy.
        SetAIAttackChara(this);
        Press(*this, ePAD::X);
        return false;
    case AT::MOVE_S:
    case AT::MOVE_M:
    case AT::MOVE_L:
        // A false from MovePos ends the approach and turns it into an attack. The stopping range
        // of 6 to 6.5 lies inside the attack distance of 7.
        if (!CCharaAI::MovePos(this, target->GetPos(), 6.0f, 6.5f, true, false))
            m_AI.m_ActionType = AT::ATTACK_S; // the sub-step is kept
        return true;
    case AT::RETURN: return ReturnHome();
    default: return true;
    }
}

// AI for the form without the ball. It differs from UpdateAIAction_TYPE1 in where the target comes
// from, in a minimum attack distance and in the choice between two attacks.
bool CChara_Enemy008::UpdateAIAction_TYPE2()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 ofs = target->GetPos() - GetPos();
    ofs.y = 0.0f;
    const float d = glm::length(ofs);
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::SPACE))
        m_AI.SetActionType(AT::RETURN);
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    // The attack is chosen only in the band from 5 up to 7. At distance 4 or 8 the type becomes
    // MOVE_S, and the attack follows once MovePos reports false.
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
        m_AI.SetActionType(d >= 5.0f && d < 7.0f ? AT::ATTACK_S : AT::MOVE_S);
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) || GetAIAttackCharaNum() >= 2)
            return false;
        SetAIAttackChara(this);
        // An airborne target always draws the missile, a grounded one 4 times in 10.
        if (m_bEnemy008_DungBreak &&
            (target->tstPRGFLG(PRG::FLOAT) || engine::Random::Global().Range(1, 11) <= 4))
            Press(*this, ePAD::Y);
        else
            Press(*this, ePAD::X);
        return false;
    case AT::MOVE_S:
    case AT::MOVE_M:
    case AT::MOVE_L:
        if (!CCharaAI::MovePos(this, target->GetPos(), 5.0f, 5.5f, true, false))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    case AT::RETURN: return ReturnHome();
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy008::BallMark()
{
    _EFT_GroundBreak(NODE_DUNG, true);
}

// Adds the elapsed time to the caller's timer and leaves one mark when the interval is full.
// Subtracting the interval instead of zeroing keeps the remainder: 15.5 plus 1 gives 16.5, a mark,
// and 0.5 carried over.
void CChara_Enemy008::BallMarkEvery(float& timer, float interval)
{
    timer += Dt();
    if (timer >= interval)
    {
        BallMark();
        timer -= interval;
    }
}

// Call it on each tick of a step that should keep hitting. Steps that leave it out let the current
// window run out.
void CChara_Enemy008::ReArm()
{
    // Each closed window opens the next at once: the ball hits again for as long as it rolls.
    if (tstPRGFLG(PRG::ATTACKEND))
        SetAttackTime(m_ActionTime, m_ActionTime + 10.0f);
}

// ---- Movement and idle bodies ----

bool CChara_Enemy008::ActKamae()
{
    if (m_ActStep == 0)
    {
        if (m_bEnemy008_DungBreak)
        {
            PlayAnim("db_stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        else if (tstACTFLG(AF::FORWARD))
        {
            // FORWARD is still set from the run at this point, so it must be tested before
            // setACTFLG below. The run-out clip plays with a small drift; when it ends the stance
            // is requested again and the plain stand follows.
            PlayAnim("run_end", 1.0f, 0.0f);
            SetXSpd(0.015f, 0.0f);
        }
        else
        {
            PlayAnim("stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// The body never ends by itself, since every path returns true. With the ball it accelerates
// through run_start or goes straight to the loop; without it, it loops db_run at a lower speed and
// leaves no marks.
bool CChara_Enemy008::ActRun()
{
    if (m_bEnemy008_DungBreak)
    {
        if (m_ActStep == 0)
        {
            setACTFLG(AF::STAND_FORWARD);
            PlayAnim("db_run", 1.0f, 0.0f);
            SetXSpd(0.065f, 0.0f);
            AddActStep(1);
        }
        else if (IsAnimEnd(0))
            PlayAnim("db_run", 1.0f, 0.0f);
        return true;
    }
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        if (IsPlayRunStart())
        {
            PlayAnim("run_start", 1.0f, 0.0f);
            // Starts at half the running speed and gains 0.005 per tick, so ten ticks bring it to
            // the 0.1 that step 1 then fixes.
            SetXSpd(0.05f, 0.005f);
        }
        else
        {
            orPRGFLG(PRG::FITFLOOR);
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.1f, 0.0f);
            BallMark();
        }
        AddActStep(1);
        m_ScripteFTmp[0] = 0.0f;
        break;
    case 1:
        if (IsAnimEnd(0))
        {
            setACTFLG(AF::STAND_FORWARD);
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.1f, 0.0f);
            AddActStep(1);
        }
        break;
    default:
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            return true; // that frame skips the timer
        }
        break;
    }
    BallMarkEvery(m_ScripteFTmp[0], MARK_INTERVAL);
    return true;
}

bool CChara_Enemy008::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim(m_bEnemy008_DungBreak ? "db_back" : "back", 1.0f, 0.0f);
        SetXSpd(-0.085f, 0.0f);
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        // Requests itself again at the end of the clip, so backing goes on until something else
        // takes over. Each restart also resets the mark timer.
        NextAction(A::BACK);
        return false;
    }
    if (!m_bEnemy008_DungBreak)
        BallMarkEvery(m_ScripteFTmp[0], MARK_INTERVAL);
    return true;
}

bool CChara_Enemy008::ActTurn()
{
    if (m_bEnemy008_DungBreak)
    {
        if (m_ActStep == 0)
        {
            setACTFLG(AF::STAND | AF::TURN);
            SetXSpd(0.0f, 0.0f);
        }
        // The step is left at 0 here, because DefaultAction takes over the step handling and the
        // clip.
        return DefaultAction("db_turn");
    }
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::TURN);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("turn", 0.2f, 0.0f);
        // Starting the timer full leaves a mark on the first tick of the turn. The test comes
        // before the time is added, so with one tick per call the next mark falls on the eleventh
        // call.
        m_ScripteFTmp[0] = TURN_MARK_INTERVAL;
        AddActStep(1);
    }
    if (m_ScripteFTmp[0] >= TURN_MARK_INTERVAL)
    {
        BallMark();
        m_ScripteFTmp[0] -= TURN_MARK_INTERVAL;
    }
    m_ScripteFTmp[0] += Dt();
    return !IsAnimEnd(0);
}

bool CChara_Enemy008::ActDamage()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::DAMAGE);
        PlayAnim(m_bEnemy008_DungBreak ? "damage" : "stand_damage", 1.0f, 0.0f);
        enemy_frame::SmokeFoot(*this);
        AddActStep(1);
    }
    return !IsAnimEnd(0);
}

// ---- Attack bodies ----

bool CChara_Enemy008::ActAttack1()
{
    // The X button means a different attack in each form; the AI presses it without having to know
    // which.
    return m_bEnemy008_DungBreak ? ActHeadRay() : ActRollingCharge();
}

// The rolling charge chains clips: wind-up, acceleration, slowing, a second push, a steady roll
// and braking. Each step waits for the clip's end, then sets the next clip and speed. The hit
// sphere stays on the ball while the hit window is renewed through ReArm.
bool CChara_Enemy008::ActRollingCharge()
{
    // Stops the acceleration at the top speed; without it a long clip would carry the charge past
    // 0.15.
    const auto capAt = [&] {
        if (m_XSpd >= CHARGE_TOP)
            SetXSpd(CHARGE_TOP, 0.0f);
    };
    bool running = true;
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::UKI | ATK::POW_S);
        SetForceUpdate();
        PlayAnim("attack1", 0.2f, 0.0f);
        SetAtkPowRate(0.25f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 65.0f);
        // The first window opens at tick 106 of the action. ReArm takes over from the moment it
        // closes.
        SetAttackTime(106.0f, 116.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision(NODE_DUNG, DUNG_RADIUS, glm::vec3(0.0f));
        m_ScripteTmp[0] = 1; // the ball marks the ground as it rolls
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        ReArm();
        if (IsAnimEnd(0))
        {
            PlayAnim("attack1_2", 0.2f, 0.0f);
            SetXSpd(0.05f, 0.0035f);
            AddActStep(1);
        }
        break;
    case 2:
        ReArm();
        capAt();
        if (IsAnimEnd(0))
        {
            PlayAnim("attack1_3", 0.2f, 0.0f);
            // Enters at top speed and loses 0.001 per tick while this clip plays.
            SetXSpd(CHARGE_TOP, -0.001f);
            AddActStep(1);
        }
        break;
    case 3:
        // There is no ReArm in this step, so the hits pause. The next window opens 40 ticks after
        // the step ends, and step 4 renews it from there.
        if (IsAnimEnd(0))
        {
            PlayAnim("attack1_5", 0.2f, 0.0f);
            SetAttackTime(m_ActionTime + 40.0f, m_ActionTime + 50.0f);
            // Only the acceleration changes, so the second push builds on whatever speed is left.
            // capAt in step 4 holds it at the top.
            m_XAcc = 0.0015f;
            AddActStep(1);
        }
        break;
    case 4:
        ReArm();
        capAt();
        if (IsAnimEnd(0))
        {
            PlayAnim("attack1_2", 0.2f, 0.0f);
            SetXSpd(CHARGE_TOP, 0.0f);
            AddActStep(1);
        }
        break;
    case 5:
        ReArm();
        if (IsAnimEnd(0))
        {
            PlayAnim("attack1_4", 0.2f, 0.0f);
            // Braking from 0.15 at 0.001 per tick would need 150 ticks to reach zero; the end of
            // the clip hands over to the stance in any case.
            m_XAcc = -0.001f;
            AddActStep(1);
        }
        break;
    case 6:
        if (IsAnimEnd(0))
            running = ToStance(*this);
        break;
    default: break;
    }
    // The mark timer goes on from whatever it held.
    if (m_ScripteTmp[0] >= 1)
        BallMarkEvery(m_ScripteFTmp[1], MARK_INTERVAL);
    return running;
}

// Ray attack of the form without the ball. The step counter makes the shot fire once: the body
// waits in step 1 until tick 27, fires, and moves on to wait for the clip's end.
bool CChara_Enemy008::ActHeadRay()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("db_attack1", 0.2f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(27.0f))
            return true;
        // Pushed back at 0.18, with 0.0175 per tick working against it, so the recoil is spent
        // after about ten ticks.
        SetXSpd(-0.18f, 0.0175f); // the recoil
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        PlaySE(SE::ENEMYVOICE1, false);
        CShotManager::CreateRay(this, HAND::NONE, GetNodePos("head_top"), 0.0f, 1.0f, 45.0f);
        SetBackStabStiff();
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// Missile attack on the Y button, fired once at tick 34 in the same stepped way as ActHeadRay.
bool CChara_Enemy008::ActAttack2()
{
    if (!m_bEnemy008_DungBreak)
        return ToStance(*this); // nothing while the ball is whole
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("db_attack2", 0.2f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(34.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        PlaySE(SE::ENEMYVOICE1, false);
        // Launched straight up (90) from the launcher, then homing; whatever the scratch holds.
        if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::NONE,
                                                                CEquipData::eADDEFF::NONE, GetNodePos("bullet_0"),
                                                                90.0f, 0.185f))
            s->m_bReflect = true;
        PlaySE(SE::MISSILE, false);
        SetBackStabStiff();
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// ---- Entries ----

bool CChara_Enemy008::ActEvent1()
{
    bool running = true;
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND | AF::FORWARD | AF::ATTACK);
        orPRGFLG(PRG::FITFLOOR);
        PlayAnim("run", 1.0f, 0.0f);
        m_bForceNumCount = true;
        const float z = GetPos().z;
        // Remembers the side it came from, 0 for positive z and 1 otherwise, because step 2 needs
        // the direction to tell when the plane is reached.
        m_ScripteTmp[0] = z > 0.0f ? 0 : 1;
        SetZSpd(z > 0.0f ? -EVENT1_ZSPD : EVENT1_ZSPD, 0.0f);
        // 45 ticks before it reaches the plane.
        m_ScripteFTmp[0] = std::abs(z) / EVENT1_ZSPD - 45.0f;
        m_ScripteTmp[1] = 0;
        m_ScripteFTmp[1] = 0.0f;
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        break;
    }
    case 1:
        if (m_ActionTime >= m_ScripteFTmp[0])
        {
            // Braking from whatever x speed it has (none out of a stand: it drifts back).
            m_XAcc = -0.0025f;
            PlayAnim("event1", 1.0f, 0.0f);
            AddActStep(1);
        }
        else if (IsAnimEnd(0))
            PlayAnim("run", 1.0f, 0.0f);
        break;
    case 2:
    {
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            // Records that the event clip has finished, so step 3 can end at once instead of
            // waiting for another run loop.
            ++m_ScripteTmp[1];
        }
        // Looks one tick ahead so the step ends before the plane is crossed: at z 0.3 with speed
        // -0.4 the next position is -0.1, which counts as arrived.
        const float z = GetPos().z, next = z + m_ZSpd;
        if (m_ScripteTmp[0] == 0 ? next <= 0.0f : next >= 0.0f)
            AddActStep(1);
        break;
    }
    case 3:
        if (IsAnimEnd(0) || m_ScripteTmp[1] != 0)
        {
            const glm::vec3 p = GetPos();
            // Snaps to the plane, since the z speed was still running and the position is rarely
            // exactly 0.
            SetPos(glm::vec3(p.x, p.y, 0.0f));
            SetZSpd(0.0f, 0.0f);
            ClearBackCharaSeetting();
            running = ToStance(*this);
        }
        break;
    default: break;
    }
    BallMarkEvery(m_ScripteFTmp[1], MARK_INTERVAL);
    return running;
}

// Entry from above, the action named by GetEndContentStartAct. It falls with body and damage
// checks off, then breaks the ground and plays the landing clip.
bool CChara_Enemy008::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        engine::Log::Info("dung event2");
        setACTFLG(AF::FLOAT_ATTACK);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        SetFloat();
        SetYSpd(-0.225f, -0.00786f);
        PlayAnim("event2", 1.0f, 0.0f);
        engine::Log::Info("ActEvent2 TakeOn:EVENT2"); // the only state this body serves
        m_ActTakeOnRev = m_ActNo; // the landing resumes this body
        AddActStep(1);
        return true;
    case 1:
        // Stays in this step until the FLOAT flag is gone, which is the sign that it has landed.
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event2_1", 1.0f, 0.0f);
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, false);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// ---- Defeat ----

bool CChara_Enemy008::ActDead()
{
    enemy_frame::BlowApart(*this, GetNodePos("body"), PARTS);
    return true;
}

// Timed defeat sequence: burst and slash at tick 18, shadow off at 37, ground impact at 79,
// break-up at 113. The falling through lets a step whose time has already come run in the same
// call.
bool CChara_Enemy008::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(18.0f))
            return true;
        CMotGfx2* body = Body();
        // The ball bursts here only if its node is still visible; if UpdateLifeCallback has
        // already hidden it, there is no second explosion.
        if (body && body->GetNodeVisibilityFromName(NODE_DUNG))
        {
            body->SetNodeVisibilityFromIdx(body->GetNodeIndexFromName(NODE_DUNG, 0), false);
            BurstEffects(GetNodePos(NODE_DUNG));
        }
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos("hip"), IDENTITY);
        PlaySE(SE::SLASH1, false);
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        if (!IsActionTime(37.0f))
            return true;
        orNOTFLG(NOT::SHADOW);
        SetShadow(false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(79.0f))
            return true;
        EFT_GroundBreak(GetNodePos("body"), false);
        PlaySE(SE::DOWN, false);
        SHAKE_L();
        AddActStep(1);
        [[fallthrough]];
    case 4:
    {
        if (!IsActionTime(113.0f))
            return true;
        // The action that dealt the last damage is looked up once and passed to every part that
        // breaks off.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        SetBossBreakDamageExplosion(GetNodePos("hip"));
        for (const char* node : PARTS)
            BreakParts(node, finisher);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        // Set last, after the parts and shots are dealt with, and the step then moves to one that
        // does nothing, so the break-up happens once.
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
