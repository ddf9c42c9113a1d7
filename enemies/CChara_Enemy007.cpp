/*
 * Drives a two-headed ground enemy through AI decisions and per-action bodies. UpdateAIAction
 * chooses between pacing, a lunge and a leap. For an attack it only presses pad bits, which the
 * OPERATORS table turns into ATTACK1 or UPATTACK1. Bodies that run in stages count them in
 * m_ActStep: step 0 sets flags, clip and speeds, later steps wait on the action time, the clip's
 * end or the landing, and a fallthrough lets a finished step start the next in the same call.
 * Bodies return true while they go on, and the smoke timer in m_ScripteFTmp[0] is shared by the
 * moving ones.
 */
#include "enemies/CChara_Enemy007.h"

#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CRadialBlur.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using DMG = CChara::DMG_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// These rows are the link between AI and attacks: X alone gives the lunge, X with UP the leap,
// both only from a standing state. The pads pressed in UpdateAIAction have to match them.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::UPATTACK1, false},
};
// The body and damage sets differ in the head they use: head_1 here, head_2 for damage. The lunge
// attacks with both heads, and the leaps add the body.
constexpr sSphere BODY_SPHERES[] = {{"body", 0.75f, {0.0f, 0.0f, 0.0f}}, {"head_1", 0.75f, {0.0f, 0.0f, 0.0f}}};
constexpr sSphere DAMAGE_SPHERES[] = {{"body", 0.75f, {0.0f, 0.0f, 0.0f}}, {"head_2", 0.75f, {0.0f, 0.0f, 0.0f}}};
constexpr sSphere HEAD_SPHERES[] = {{"head_1", 0.75f, {0.0f, 0.0f, 0.0f}}, {"head_2", 0.75f, {0.0f, 0.0f, 0.0f}}};
constexpr sSphere LEAP_SPHERES[] = {{"head_1", 0.75f, {0.0f, 0.0f, 0.0f}},
                                    {"head_2", 0.75f, {0.0f, 0.0f, 0.0f}},
                                    {"body", 0.75f, {0.0f, 0.0f, 0.0f}}};
// Node names, used both to blow the enemy apart in ActDead and to break it piece by piece in
// ActDestroyDamage.
constexpr const char* PARTS[] = {"body", "head_1", "head_2"};
constexpr const char* NODE_BODY = "body";
// Negative, so ActUpAttack1 divides by -GRAVITY to get a positive flight time. Changing this or
// LEAP_YSPD alters how long that leap lasts but not the gap it covers, because its forward speed
// is derived from both. ActStartup1 has fixed forward speeds, so its leap would change length.
constexpr float GRAVITY = -0.00786f;
constexpr float LEAP_YSPD = 0.125f;
// The farthest x gap the leap covers.
constexpr float LEAP_REACH = 7.5f;
// The smoke of its feet while it moves.
constexpr float SMOKE_INTERVAL = 5.0f;
// The pacing stretch: inside a closed arena, clear of its ends; else around the spawn.
constexpr float ARENA_MARGIN = 1.75f;
// Reaches this far to each side of the spawn, so the stretch is 10 wide: a spawn at x = 20 gives
// 15 to 25.
constexpr float SPAWN_HALF = 5.0f;

// Adds the bits to those already held, so several presses in one update combine.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Returns false so that a body can queue the stance and report its own end in one return
// statement.
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy007::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
}

// The list names the closed actions, so an action not in it is open to damage. A new idle or
// movement action has to be added here to behave like the others.
bool CChara_Enemy007::IsDamageCheck()
{
    // Shots pass through it while it stands or moves; it is open to them as it attacks or reels.
    return m_ActNo != A::KAMAE && m_ActNo != A::RUN && m_ActNo != A::BACK && m_ActNo != A::TURN;
}

void CChara_Enemy007::InitCharaCallback()
{
    EnableNodeVisibility();
}

void CChara_Enemy007::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

CChara::eENDCONTENTRET CChara_Enemy007::GetEndContentStartAct(eACT& act)
{
    act = A::KAMAE;
    return eENDCONTENTRET::NORMAL;
}

// Sets both ends of the pacing stretch and the starting value of m_ActionTypeStep: 1 when the min
// end is nearer or both are equally far, else 0. With ends at 5 and 15 and the enemy at 7, the
// distances are 2 and 8, which gives 1.
void CChara_Enemy007::SetupKabeMoveParam()
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (sm && CSceneManager::IsFieldLockCollision())
    {
        m_Enemy007_TgtKabePosMin = sm->m_LockAreaMin + glm::vec3(ARENA_MARGIN, 0.0f, 0.0f);
        m_Enemy007_TgtKabePosMax = sm->m_LockAreaMax - glm::vec3(ARENA_MARGIN, 0.0f, 0.0f);
    }
    else
    {
        m_Enemy007_TgtKabePosMin = m_DefaultArrangementPos - glm::vec3(SPAWN_HALF, 0.0f, 0.0f);
        m_Enemy007_TgtKabePosMax = m_DefaultArrangementPos + glm::vec3(SPAWN_HALF, 0.0f, 0.0f);
    }
    const float x = GetPos().x;
    m_AI.m_ActionTypeStep =
        std::abs(m_Enemy007_TgtKabePosMin.x - x) <= std::abs(m_Enemy007_TgtKabePosMax.x - x) ? 1 : 0;
}

// ---- AI ----

bool CChara_Enemy007::IsBusy() const
{
    // One of these flags is enough to make it busy and hold back a new decision.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Works in two stages: a new action type is picked only when the enemy is free, undamaged and has
// none, then the current type is turned into movement or pad presses. Without a target it returns
// false before touching either.
bool CChara_Enemy007::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 ofs = target->GetPos() - GetPos();
    // Height is dropped, so d is the distance along the ground: a target 2 across and 4 up counts
    // as 2 and is within the lunge's range of 3.
    ofs.y = 0.0f;
    const float d = glm::length(ofs);
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // Checked before the distance, so a leap that is due wins even at close range. Only
        // choosing to pace raises the counter; a lunge leaves it alone. The limit is drawn again
        // after each leap, and a limit of 0 makes the next decision a leap at once.
        if (m_Enemy007_AIAttackCounter >= m_Enemy007_AIAttackCounterMax)
        {
            m_AI.SetActionType(AT::ATTACK_M);
            m_Enemy007_AIAttackCounter = 0;
            m_Enemy007_AIAttackCounterMax = RANDAI(2);
        }
        else if (d < 3.0f && RANDAI(10) <= 5)
            m_AI.SetActionType(AT::ATTACK_S);
        else
        {
            m_AI.SetActionType(AT::MOVE_M);
            // Has to run as pacing is chosen, because KabeMove below reads the ends and the step
            // it sets.
            SetupKabeMoveParam();
            ++m_Enemy007_AIAttackCounter;
        }
    }
    const auto unable = [&] { return IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN); };
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_M:
    case AT::MOVE_L:
        // When KabeMove returns false the stretch is worked out afresh from the present position
        // and arena state, and pacing carries on.
        if (!CCharaAI::KabeMove(this, target, m_AI.m_ActionTypeStep, m_Enemy007_TgtKabePosMin,
                                m_Enemy007_TgtKabePosMax, 1.0f))
            SetupKabeMoveParam();
        return true;
    case AT::ATTACK_S:
        if (!IsFront(target))
        {
            // An attack needs the target in front. Until then it presses BACK and leaves the
            // action type alone, so the chosen attack is not lost.
            Press(*this, ePAD::BACK);
            return true;
        }
        // A refused lunge returns false with nothing pressed. The attacker limit is tighter here
        // than for the leap: with two characters already attacking, the lunge is refused but the
        // leap may still go.
        if (unable() || GetNoDamageCharaIdx(this, target) != 0 || GetAIAttackCharaNum() > 1)
            return false;
        // Registers as an attacker before pressing the button, which is what the
        // GetAIAttackCharaNum limits rely on.
        SetAIAttackChara(this);
        Press(*this, ePAD::X);
        return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (!IsFront(target))
        {
            Press(*this, ePAD::BACK);
            return true;
        }
        if (unable() || GetAIAttackCharaNum() > 2)
            return false;
        SetAIAttackChara(this);
        Press(*this, ePAD::X | ePAD::UP);
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy007::Smoke()
{
    // Tests before adding time, so a body that presets the timer to SMOKE_INTERVAL gets a puff on
    // its first call. Subtracting the interval instead of zeroing keeps the remainder: 5.4 leaves
    // 0.4, and the rhythm doesn't drift with the frame time.
    if (m_ScripteFTmp[0] >= SMOKE_INTERVAL)
    {
        enemy_frame::SmokeFoot(*this);
        m_ScripteFTmp[0] -= SMOKE_INTERVAL;
    }
    m_ScripteFTmp[0] += Dt();
}

void CChara_Enemy007::GroundBreak()
{
    EFT_GroundBreak(GetPos(), true);
}

// ---- Movement and idle bodies ----

bool CChara_Enemy007::ActKamae()
{
    // FORWARD is tested before setACTFLG(STAND) below, since that call sets the state the test
    // depends on. At 0.1 with -0.005 per count, the skid lasts about 20 counts.
    if (m_ActStep == 0)
    {
        // Out of a run it skids to a stop; the smoke keeps the run's rhythm.
        if (tstACTFLG(AF::FORWARD))
        {
            PlayAnim("run_end", 1.0f, 0.0f);
            SetXSpd(0.1f, -0.005f);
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
    // No preset of the timer here, so smoke follows only while the skid still has speed.
    if (m_XSpd != 0.0f)
        Smoke();
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// Has no end of its own: it restarts the clip whenever it runs out and keeps returning true, so
// the change to another action has to come from elsewhere.
bool CChara_Enemy007::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_FORWARD);
        orPRGFLG(PRG::FITFLOOR);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.1f, 0.0f);
        m_ScripteFTmp[0] = SMOKE_INTERVAL;
        AddActStep(1);
    }
    Smoke();
    if (IsAnimEnd(0))
        PlayAnim("run", 1.0f, 0.0f);
    return true;
}

// Moves backward on the run clip with a negative speed. At the clip's end it queues itself again,
// which goes through step 0 and sets the speed anew.
bool CChara_Enemy007::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::BACK);
        orPRGFLG(PRG::FITFLOOR);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(-0.065f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::BACK);
    return false;
}

bool CChara_Enemy007::ActTurn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::TURN);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("turn", 0.2f, 0.0f);
        m_ScripteFTmp[0] = SMOKE_INTERVAL;
        AddActStep(1);
    }
    Smoke();
    // Ends with the clip but queues no next action, unlike the bodies that finish through
    // ToStance.
    return !IsAnimEnd(0);
}

// ---- Attack bodies ----

bool CChara_Enemy007::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::POW_S);
        orPRGFLG(PRG::ATKSPARM);
        PlayAnim("attack1", 0.2f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        // The hit window opens 15 after the lunge starts at 31. The lunge's speed is used up in
        // about 10 counts (0.18 / 0.0175), so a change to one of these times or speeds calls for a
        // look at the others.
        SetAttackTime(46.0f, 49.0f);
        SetAttackStiff(-30.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::ATTACK1;
        enemy_frame::AddAttackSpheres(*this, HEAD_SPHERES);
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(31.0f))
            return true;
        SetXSpd(0.18f, -0.0175f); // the lunge
        GroundBreak();
        PlaySE(SE::ENEMYVOICE2, false);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy007::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::UKI | ATK::POW_S);
        orPRGFLG(PRG::ATKSPARM);
        orNOTFLG(NOT::FLOATFLOORHIT);
        PlayAnim("upattack1", 0.2f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(12.0f, 50.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, LEAP_SPHERES);
        // Landing moves on to the action named here, as in ActDownB. Naming this same action keeps
        // the body running so that steps 2 and 3 can play the landing.
        m_ActTakeOnRev = A::UPATTACK1;
        GroundBreak();
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        clrPRGFLG(PRG::ATKSPARM);
        PlayAnim("upattack1_1", 0.2f, 0.0f);
        SetTakeOnOffset(3.0f, false);
        PlaySE(SE::DOWN, false);
        PlaySE(SE::ENEMYVOICE2, false);
        SetYSpd(LEAP_YSPD, GRAVITY);
        // Over the arc's time it covers the x gap to the player, at most 7.5.
        if (const CChara* player = GetControlChara())
        {
            // The gap is taken without sign because the speed runs along the facing. Flight time
            // is 2 x 0.125 / 0.00786, about 31.8 counts, so a gap of 3 gives a speed near 0.094
            // and the cap of 7.5 gives about 0.236. With no player the speed stays at the 0 set in
            // step 0 and it leaps straight up.
            const float gap = std::min(std::abs(player->GetPos().x - GetPos().x), LEAP_REACH);
            SetXSpd(gap / (2.0f * LEAP_YSPD / -GRAVITY), 0.0f);
        }
        AddActStep(1);
        return true;
    case 2:
        // Waits for the landing to clear FLOAT; only then may the ground state, the landing clip
        // and the slide begin.
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        orPRGFLG(PRG::ATKSPARM);
        PlayAnim("upattack1_2", 0.2f, 0.0f);
        GroundBreak();
        PlaySE(SE::DOWN, false);
        SetXSpd(0.115f, -0.01f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// A leap like ActUpAttack1, but with a fixed forward run-up instead of one aimed at the player,
// and able to drop to ground far below its start.
bool CChara_Enemy007::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::UKI | ATK::POW_S);
        orPRGFLG(PRG::ATKSPARM);
        PlayAnim("upattack1", 0.2f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackStiff(0.0f);
        SetAttackTime(12.0f, 50.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::STARTUP1;
        enemy_frame::AddAttackSpheres(*this, LEAP_SPHERES);
        GroundBreak();
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        clrPRGFLG(PRG::ATKSPARM);
        SetTakeOnOffset(3.0f, false);
        SetTakeOnOffsetY(0.5f, false);
        PlayAnim("upattack1_1", 0.2f, 0.0f);
        PlaySE(SE::ENEMYVOICE2, false);
        SetYSpd(LEAP_YSPD, GRAVITY);
        // Gains 0.015 per count from 0.075, so it passes 0.165 after about 6 counts; step 2 then
        // holds it at that speed.
        SetXSpd(0.075f, 0.015f);
        AddActStep(1);
        return true;
    case 2:
        if (m_XSpd <= 0.165f)
            return true;
        SetXSpd(0.165f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        // Falling fast it reaches for the ground from higher up. A leap that lands where it took
        // off never falls that fast: its landing passes this step.
        if (m_YSpd < -0.35f)
            SetTakeOnOffsetY(3.0f, false);
        else if (tstPRGFLG(PRG::FLOAT))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("upattack1_2", 0.2f, 0.0f);
        GroundBreak();
        PlaySE(SE::DOWN, false);
        SetXSpd(0.115f, -0.01f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 5: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// ---- Damage reactions ----

bool CChara_Enemy007::ActFDamage()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::DAMAGE | AF::FLOAT);
        orNOTFLG(NOT::FLOATFLOORHIT);
        PlayAnim("fdamage", 1.0f, 0.0f);
        // Picks what follows the landing: TATADOWNB for a hit flagged TATAB, otherwise NONE, which
        // leads to DOWNB.
        m_ActTakeOnRev = tstDMGFLG(DMG::TATAB) ? A::TATADOWNB : A::NONE;
        // FLOAT has to be tested before SetFloat below, or a grounded enemy would look airborne
        // already and miss this offset.
        if (!IsAddEffFreeze() && !tstPRGFLG(PRG::FLOAT))
            SetTakeOnOffset(0.7f, false); // off the ground
        SetTakeOnOffsetY(0.7f, false);
        SetFloat();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (CheckActFDamageSnake())
            return true;
        // Flung against a wall, it bounces off once.
        if (tstDMGFLG(DMG::BUTT) && tstPRGFLG(PRG::KABE | PRG::CAMKABE))
        {
            PlayAnim("fdamage", 1.0f, 0.0f);
            SetXSpd(0.04529334f, 0.0f); // 0.175 at 75 degrees
            SetYSpd(0.16903701f, -0.00686f);
            CreateEffectAtChara(EFT::SMOKE_DOWN);
            PlaySE(SE::DOWN, true);
            // Leaving step 1 is what limits the wall bounce to one, since the test is made only
            // there.
            AddActStep(1);
        }
        return true;
    case CChara::eFDAMAGESTEP::SNAKE_PULL_MAIN: UpdateActFDamage_SNAKE_PULL_MAIN(); return true;
    case CChara::eFDAMAGESTEP::SNAKE_PULL_END: UpdateActFDamage_SNAKE_PULL_WAIT(); return true;
    case CChara::eFDAMAGESTEP::SNAKE_PULL_WAIT: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true; // the landing goes on to DOWNB (or TATADOWNB)
    }
}

// A small hop on the spot: 0.045 up against 0.00876 per count brings it back to its starting
// height in about 10 counts.
bool CChara_Enemy007::ActDownB()
{
    if (m_ActStep == 0)
    {
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        setACTFLG(AF::FLOAT | AF::DOWNB);
        orNOTFLG(NOT::FLOATFLOORHIT);
        PlayAnim("downbound", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.045f, -0.00876f);
        SetTakeOnOffset(0.7f, false);
        m_ActTakeOnRev = A::DOWN;
        AddActStep(1);
    }
    return true; // the landing goes on to DOWN
}

bool CChara_Enemy007::ActWakeUp()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::WAKEUP);
        PlayAnim("wakeup", 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(11.0f))
            return true;
        // The ground effect is tied to 11 into the action; the body itself ends with the clip and
        // queues no next action.
        GroundBreak();
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(25.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 3: return !IsAnimEnd(0);
    default: return true;
    }
}

// ---- Defeat ----

bool CChara_Enemy007::ActDead()
{
    // The position is read before BlowApart takes the enemy to pieces, and the blur below still
    // uses it.
    const glm::vec3 p = GetNodePos(NODE_BODY);
    enemy_frame::BlowApart(*this, p, PARTS);
    glm::vec2 screen;
    // The blur is optional: without a game camera blur it is skipped. The variable screen starts
    // unset, so it may be used only once GameCameraScreenPoint has returned true.
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        if (CRadialBlur::GameCameraScreenPoint(p, screen))
            blur->SetBlur(screen, 2.0f, 6.0f, 15.0f, 30.0f);
    return true;
}

// Plays the finishing sequence on the action's clock: a slash at 41, the throw at 63, the
// explosion at 83. The clip changes at 63 but the times keep counting from the action's start.
bool CChara_Enemy007::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(41.0f))
            return true;
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos("head_1"),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f)));
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(63.0f))
            return true;
        setACTFLG(AF::DAMAGE | AF::FLOAT | AF::TDOWN);
        SetFloat();
        PlayAnim("fdamage", 1.0f, 0.0f);
        SetTakeOnOffset(0.35f, false);
        GroundBreak();
        PlaySE(SE::DOWN, false);
        PlaySE(SE::ENEMYVOICE2, false);
        SetXSpd(-0.125f, 0.0f);
        SetYSpd(0.1955f, -0.00686f); // thrown back
        AddActStep(1);
        [[fallthrough]];
    case 3:
    {
        if (!IsActionTime(83.0f))
            return true;
        // Comes 20 after the throw, when the upward speed is still about 0.058 (0.1955 - 20 x
        // 0.00686), so it bursts while rising. The id found here is handed to BreakParts for each
        // node.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION1, false);
        SHAKE_S();
        for (const char* node : PARTS)
            BreakParts(node, finisher);
        CEffectManager::Create(EFT::EXPLOSION_S, GetNodePos(NODE_BODY) + glm::vec3(0.0f, 0.5f, 0.0f),
                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        // Set after the node positions have been read and the shots tied to this enemy's id
        // cleared. The step then advances, so the explosion can't run twice.
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
