/*
 * Runs a four-legged boss that fights with a lance and a shield, from set-up to its death scene.
 * The AI picks an action type, walks or turns into place, then presses pad bits; the operator
 * table turns those into the attack functions, which step through m_ActStep against the action's
 * clock. Counters kept between choices space out the jump, dash, lance throw, geysers and spinning
 * blow. Losing half its life opens the second AI type, with the dash and the lance throw, and
 * losing the shield opens the spinning blow, so the life callback also steers later choices.
 */
#include "enemies/CChara_Enemy011.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndExtra.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using AI = CChara::eAITYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// The AI reaches its attacks through these rows alone, so the button pairs here and in the PAD_
// functions must change together. X with DOWN, for example, is what PAD_DOWN_ATTACK presses, and
// it starts ATTACK2.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},  {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK3, false},    {ePAD::X, ePAD::RIGHT, AF::STAND, A::UPATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},    {ePAD::Y, ePAD::RIGHT, AF::STAND, A::ATTACK4, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK5, false},  {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},
    {ePAD::B, ePAD::DOWN, AF::STAND, A::SHOT2, false},    {ePAD::B, ePAD::UP, AF::STAND, A::ATTACK6, false},
};
constexpr sSphere BODY_SPHERES[] = {
    {"body", 1.0f, {0.0f, 0.0f, 0.0f}}, {"hip", 1.0f, {0.0f, 0.0f, 0.0f}}, {"hip", 1.0f, {0.0f, 1.0f, 0.0f}}};
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 1.0f, {0.0f, 0.0f, 0.0f}},  {"hip", 1.0f, {0.0f, 1.0f, 0.0f}},  {"hip", 1.0f, {0.0f, 2.0f, 0.0f}},
    {"hip", 1.0f, {-1.0f, 0.0f, 0.0f}}, {"hip", 1.0f, {-2.0f, 0.0f, 0.0f}}, {"body", 1.0f, {0.0f, 0.0f, 0.0f}},
    {"head", 0.75f, {0.0f, -0.5f, 0.0f}},
};
constexpr const char* NODE_SHIELD = "shield";
constexpr float SHIELD_RADIUS = 2.0f;
// The shield takes this share of the boss's total life as a life of its own: with 2000 in total it
// breaks after about 700.
constexpr float SHIELD_SHARE = 0.35f;
// The lance along its node, and the same behind the hip.
constexpr sSphere LANCE_SPHERES[] = {{"l_weapon", 2.5f, {1.5f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.5f, {3.0f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.0f, {4.5f, 0.0f, 0.0f}},
                                     {"l_weapon", 1.5f, {6.0f, 0.0f, 0.0f}}};
// Kept apart from the lance spheres so that a blow can also cover the space close to the body,
// which the lance, starting 1.5 out along its node, may pass over.
constexpr sSphere HIP_SPHERE[] = {{"hip", 2.5f, {0.0f, 0.0f, 0.0f}}};
constexpr sSphere LUNGE_SPHERES[] = {{"hip", 3.0f, {0.0f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.5f, {1.5f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.5f, {3.0f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.5f, {4.5f, 0.0f, 0.0f}},
                                     {"l_weapon", 2.5f, {6.0f, 0.0f, 0.0f}}};
// The thrown lance and its rain: 20 lances from 16 up within 15 either side, 4 ticks apart.
constexpr float LANCE_SPD_X = 0.6330715f, LANCE_SPD_Y = 0.29869783f;
constexpr int RAIN = 20;
constexpr float RAIN_SPREAD = 15.0f, RAIN_HEIGHT = 16.0f, RAIN_FIRST = 80.0f, RAIN_STEP = 4.0f;
constexpr int GEYSERS = 10;
// 5 and over on x is long range.
constexpr float SHORT_RANGE = 5.0f;
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// Bits are only added, never cleared, so a direction and a button pressed in the same frame join
// into one command.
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
CEquipData::eELEMENT Element(const CChara& c)
{
    return static_cast<CEquipData::eELEMENT>(c.m_BaseParam.m_DefAtkElement);
}
CEquipData::eADDEFF AddEff(const CChara& c)
{
    return static_cast<CEquipData::eADDEFF>(c.m_BaseParam.m_DefAtkAddEff);
}
void SmokeAt(CChara& c, const char* node)
{
    CEffectManager::Create(EFT::SMOKE_FOOT, c.GetNodePos(node), c.GetTransform()->GetRotation());
}
// A ground break below a node, with the thud.
void Stamp(CChara& c, const char* node)
{
    enemy_frame::GroundBreakUnder(c, node);
    c.PlaySE(SE::DOWN, false);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy011::SetupAtkOperator()
{
    // The shield sphere comes last and is the one sphere given a life here. UpdateLifeCallback
    // tells it from spheres without one by m_LifeMax being above 0, so a life given to another
    // sphere would make that one break as the shield too.
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    if (CCollision* shield = SetDamageCollision(NODE_SHIELD, SHIELD_RADIUS, glm::vec3(0.0f)))
        shield->m_Life = shield->m_LifeMax = static_cast<int>(static_cast<float>(GetTotalHp()) * SHIELD_SHARE);
}

void CChara_Enemy011::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("hip", 15.0f);
}

void CChara_Enemy011::UpdateLifeCallback()
{
    // The type test makes this a one-time change: once the type is TYPE2 the branch can't be
    // entered again, even if life stays under half.
    if (m_AIType == AI::TYPE1 && GetLifePercent(1.0f) <= 0.5f)
    {
        // The half-life break takes this change alone: a shield spent in it breaks with the next.
        m_Enemy011_JumpCounter = 0;
        // Seeded at 2 because the AI throws the lance when this is above 1, so the first free
        // choice after the break is the lance throw, whatever the distance.
        m_Enemy011_LanceShotCounter = 2;
        m_Enemy011_OutRangeAttackCounter = m_Enemy011_BreathCounter = m_Enemy011_DashAttackCounter = 0;
        m_AIType = AI::TYPE2;
        SetBossBreakDamageCommon(GetNodePos("body"));
        CGIndExtra::AddEndContentGetItemRate(5);
        // Cuts off the running action and goes to the damage reaction, which ends in WAKEUP. It
        // comes after the type and counters are set, so the AI finds the second phase ready when
        // it next chooses.
        ActNoReq(A::DAMAGE);
        return;
    }
    for (auto& d : m_DamageCollision)
    {
        // Skips spheres already broken, spheres with no life of their own and spheres with life
        // left. Clearing m_bEnable below is what keeps the drops and the explosion from repeating
        // on every later life change.
        if (!d->m_bEnable || d->m_LifeMax == 0 || d->m_Life >= 1)
            continue;
        BreakParts(NODE_SHIELD, 0);
        d->m_bEnable = false;
        const glm::vec3 p = GetNodePosFromIdx(d->m_NodeIdx);
        CShotManager::ClearFromTargetCharaUniqueId(m_UniqueId);
        DropBossBreakDamageGassCrystal(p);
        DirectDropItem(p);
        SetBossBreakDamageExplosion(p);
        CGIndExtra::AddEndContentGetItemRate(5);
        m_ShieldBreak = true;
        // Above the limit of 2 in the ATTACK_S routine, so the next close attack made facing the
        // target is the spinning blow. Unlike the half-life break, this one leaves the current
        // action running.
        m_Enemy011_RotAttackCounter = 3;
    }
}

// ---- Pad selectors ----

void CChara_Enemy011::PAD_FRONT_ATTACK()
{
    Press(*this, ePAD::X);
}
void CChara_Enemy011::PAD_DOWN_ATTACK()
{
    Press(*this, ePAD::X | ePAD::DOWN);
}
void CChara_Enemy011::PAD_UP_ATTACK()
{
    Press(*this, ePAD::X | ePAD::UP);
}
void CChara_Enemy011::PAD_JUMP_ATTACK()
{
    Press(*this, ePAD::X | ePAD::RIGHT);
}
void CChara_Enemy011::PAD_LANCE_SHOT()
{
    Press(*this, ePAD::Y);
}
void CChara_Enemy011::PAD_DASH_ATTACK()
{
    Press(*this, ePAD::Y | ePAD::RIGHT);
}
void CChara_Enemy011::PAD_TURN_ATTACK()
{
    Press(*this, ePAD::Y | ePAD::DOWN);
}
void CChara_Enemy011::PAD_BACKSTEP()
{
    Press(*this, ePAD::B);
}
void CChara_Enemy011::PAD_GEYSER()
{
    Press(*this, ePAD::B | ePAD::DOWN);
}
void CChara_Enemy011::PAD_ROT_ATTACK()
{
    Press(*this, ePAD::B | ePAD::UP);
}
// Counts one choice towards the next close-range jump and stops at 0, the value the AI tests for.
// It is called on picking a close attack or one of the special approaches from afar, not on the
// plain MOVE_S approach.
void CChara_Enemy011::Enemy011_UpdateJumpCounter()
{
    if (m_Enemy011_JumpCounter > 0)
        --m_Enemy011_JumpCounter;
}

// ---- AI ----

bool CChara_Enemy011::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

// Chooses an action type when there is none, then carries it out a frame at a time. It returns
// true while it is still turning, walking or waiting, and false once the final button is pressed
// or home is reached. An approach doesn't end the routine: it swaps its type for the matching
// attack and goes on next frame.
bool CChara_Enemy011::UpdateAIAction()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const float dx = std::abs(target->GetPos().x - GetPos().x);
    // Tested before the busy check, so leaving the home area replaces the chosen type even in the
    // middle of an attack; the walk back then starts when the action is over.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        m_AI.SetActionType(AT::RETURN);
    if (IsBusy())
        return true;
    const bool second = m_AIType == AI::TYPE2;
    if (m_AI.m_ActionType == AT::NONE)
    {
        // Close attacks and special approaches each add 1, so after a throw two of them bring the
        // next one. The first AI type counts as well but never throws, and the half-life break
        // overwrites its count.
        if (second && m_Enemy011_LanceShotCounter > 1)
        {
            m_AI.SetActionType(AT::ATTACK_SP_0);
            m_Enemy011_LanceShotCounter = 0;
        }
        else if (dx < SHORT_RANGE)
        {
            // After a jump the counter stands at 3, so three counted choices must pass before
            // another close-range jump can be rolled. A failed roll falls to the close attack,
            // which itself counts down by 1.
            if (m_Enemy011_JumpCounter == 0 && RANDAI(10) >= 6)
            {
                m_AI.SetActionType(AT::MOVE_SP_0);
                m_Enemy011_JumpCounter = 3;
            }
            else
            {
                m_AI.SetActionType(AT::ATTACK_S);
                Enemy011_UpdateJumpCounter();
                ++m_Enemy011_LanceShotCounter;
            }
        }
        else if (second && m_Enemy011_DashAttackCounter > 3)
        {
            // Guarantees a dash when the rolls have not given one: four far choices without it
            // raise the counter to 4, and the fifth is the dash. Only the second type gets here.
            m_AI.SetActionType(AT::MOVE_L);
            m_Enemy011_DashAttackCounter = 0;
        }
        else if (m_Enemy011_OutRangeAttackCounter < 3 || RANDAI(10) < 6)
        {
            m_AI.SetActionType(AT::MOVE_S);
            m_Enemy011_OutRangeAttackCounter += 2;
            ++m_Enemy011_DashAttackCounter;
        }
        else
        {
            Enemy011_UpdateJumpCounter();
            ++m_Enemy011_LanceShotCounter;
            ++m_Enemy011_DashAttackCounter;
            m_Enemy011_OutRangeAttackCounter = 0;
            if (RANDAI(10) < 6)
                m_AI.SetActionType(AT::MOVE_M);
            else if (!second || RANDAI(10) < 6)
                m_AI.SetActionType(AT::MOVE_SP_0);
            else
            {
                m_AI.SetActionType(AT::MOVE_L);
                m_Enemy011_DashAttackCounter = 0;
            }
        }
    }
    const bool front = IsFront(target);
    const auto turn = [this] {
        Press(*this, ePAD::BACK);
        return true;
    };
    // Holds back the close thrusts and the dash while this character is blinded or the target is
    // being thrown or is down. The routine returns true meanwhile, so the choice is kept and the
    // attack comes as soon as the state ends.
    const auto guarded = [&] { return IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN); };
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 home = m_DefaultArrangementPos;
        glm::vec3 v = home - GetPos();
        // Height is left out, so a home point above or below the floor still counts as reached.
        // The 0.5 here matches the limit given to MovePos.
        v.y = 0.0f;
        if (glm::length(v) < 0.5f)
            return false;
        if (!IsFrontVector(home))
            return turn();
        return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, false);
    }
    case AT::MOVE_S:
    case AT::MOVE_M:
    case AT::MOVE_L:
    {
        if (!front)
            return turn();
        const AT type = m_AI.m_ActionType;
        // The distance to attack from: 5 for the thrusts and geysers, 8 for the lunge, 11 for the
        // dash. Move gets a band 0.5 wide, for example 8 to 8.5, so the boss needn't hit one exact
        // spot before the type changes to its attack.
        const float back = type == AT::MOVE_S ? 5.0f : type == AT::MOVE_M ? 8.0f : 11.0f;
        if (!CCharaAI::Move(this, target, back, back + 0.5f, true))
            m_AI.SetActionType(type == AT::MOVE_S ? AT::ATTACK_S : type == AT::MOVE_M ? AT::ATTACK_M : AT::ATTACK_L);
        return true;
    }
    case AT::MOVE_SP_0: Press(*this, ePAD::A); return false;
    case AT::ATTACK_S:
        // A target behind gets the turning blow first. Returning true keeps ATTACK_S, so the boss
        // carries on with a close attack when that blow is over. This comes before the wait below,
        // so the blow is made even when the thrusts are held back.
        if (!front)
        {
            PAD_TURN_ATTACK();
            return true;
        }
        if (guarded())
            return true;
        SetAIAttackChara(this);
        // The spinning blow needs the shield gone and three thrusts since the last one. It is
        // tested ahead of the geysers, so it wins when both are due.
        if (m_ShieldBreak && m_Enemy011_RotAttackCounter > 2)
        {
            PAD_ROT_ATTACK();
            m_Enemy011_RotAttackCounter = 0;
            return false;
        }
        // A grounded target is met with the low or front thrust, or the geysers after two thrusts;
        // a floating one with the rising or front thrust. The geysers stay due while the target
        // floats, since the counter isn't cleared on that path.
        if (!target->tstPRGFLG(PRG::FLOAT))
        {
            if (m_Enemy011_BreathCounter > 1)
            {
                PAD_GEYSER();
                m_Enemy011_BreathCounter = 0;
                return false;
            }
            if (RANDAI(10) > 5)
                PAD_DOWN_ATTACK();
            else
                PAD_FRONT_ATTACK();
        }
        else if (RANDAI(10) > 5)
            PAD_UP_ATTACK();
        else
            PAD_FRONT_ATTACK();
        // Only the thrusts get here. The geysers and the spinning blow return earlier, so neither
        // counts towards the other.
        ++m_Enemy011_BreathCounter;
        ++m_Enemy011_RotAttackCounter;
        return false;
    case AT::ATTACK_M:
        SetAIAttackChara(this);
        if (front)
        {
            PAD_JUMP_ATTACK();
            return false;
        }
        PAD_TURN_ATTACK();
        return true;
    case AT::ATTACK_L:
        if (!front)
        {
            PAD_TURN_ATTACK();
            return true;
        }
        if (guarded())
            return true;
        SetAIAttackChara(this);
        PAD_DASH_ATTACK();
        return false;
    // No facing test is made: the lances that rain down fall on both sides of the boss, so the
    // throw is worth making with the target behind.
    case AT::ATTACK_SP_0:
        SetAIAttackChara(this);
        PAD_LANCE_SHOT();
        return false;
    default: return true;
    }
}

// ---- Movement and reactions ----

bool CChara_Enemy011::ActRun()
{
    float& timer = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        if (IsPlayRunStart())
        {
            PlayAnim("run_start", 1.0f, 0.0f);
            SetXSpd(0.05f, 0.0065f);
        }
        else
        {
            orPRGFLG(PRG::FITFLOOR);
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.1725f, 0.0f);
        }
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.1725f, 0.0f);
        timer = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        timer += Dt();
        if (timer < 6.0f)
            return true;
        SmokeAt(*this, "front_l_foot");
        SmokeAt(*this, "front_r_foot");
        SHAKE_S();
        AddActStep(1);
        return true;
    case 3:
    case 4:
        timer += Dt();
        if (timer < (m_ActStep == 3 ? 24.0f : 36.0f))
            return true;
        SmokeAt(*this, "back_l_foot");
        SmokeAt(*this, "back_r_foot");
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        AddActStep(1);
        return true;
    case 5:
        timer += Dt();
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("run", 1.0f, 0.0f);
        SmokeAt(*this, "front_l_foot");
        SmokeAt(*this, "front_r_foot");
        timer = 0.0f;
        // Goes back to step 2, not 1: step 1 would wait out a whole clip with no footfalls. The
        // front feet's smoke is made here as well because the clip's end is also a footfall.
        m_ActStep = 2;
        return true;
    default: return true;
    }
}

bool CChara_Enemy011::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(-0.115f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::BACK); // the step back repeats while it is asked for
    return false;
}

// Crouch, leap, landing blow, slide. The flight ends when the FLOAT flag clears, not at a set
// time, so a higher or lower floor changes its length without breaking the steps.
bool CChara_Enemy011::ActJump()
{
    float& landing = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::JUMP; // the landing resumes this body
        SetExclamation();
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("jump", 1.0f, 0.0f);
        enemy_frame::GroundBreak(*this);
        PlaySE(SE::DOWN, false);
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        // About 19 ahead: 0.32 a tick for the 59 ticks it is up.
        SetYSpd(0.5f, -0.017f);
        SetXSpd(0.32f, 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        // The flight's length varies, so the blow's window and the end of the slide are measured
        // from this moment. Landing at 100, for example, gives a window of 100 to 105 and a stop
        // at 136.
        landing = m_ActionTime;
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -90.0f);
        SetAttackTime(landing, landing + 5.0f);
        SetAttackCollision("move", 3.0f, glm::vec3(0.0f));
        CreateEffectAtChara(EFT::SMOKE_BOSS);
        PlaySE(SE::BOSSTAKEON, false);
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("takeon", 1.0f, 0.0f);
        SetXSpd(0.2f, -0.0025f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        // By now the slide has slowed from 0.2 to about 0.11 (36 x 0.0025), so it has to be
        // stopped by hand.
        if (!IsActionTime(landing + 36.0f))
            return true;
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// Each mark advances m_ActStep, so its effect is made once, and the fallthrough tests the next
// mark in the same frame: a long frame that passes both 27 and 57 still gives both. The other
// timed actions here rely on the same pattern.
bool CChara_Enemy011::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE3, false);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(27.0f))
            return true;
        Stamp(*this, "front_r_foot");
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(57.0f))
            return true;
        CreateEffectAtChara(EFT::SMOKE_BOSS);
        PlaySE(SE::BOSSTAKEON, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::WAKEUP);
        return false;
    default: return true;
    }
}

bool CChara_Enemy011::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(7.0f))
            return true;
        EFT_Howling("head", glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE3));
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy011::ActEvent1()
{
    CSoundManager::PlaySE(SE::ENEMYVOICE3, GetPos(), 1.0f, false, false, true);
    return ToStance(*this);
}

bool CChara_Enemy011::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 35.0f,
                               0.0f, true);
        AddActStep(1);
    }
    // The action lasts 35 ticks, the same number given to the colour animation, so the two should
    // be changed together.
    return IsActionTime(35.0f) ? ToStance(*this) : true;
}

// ---- Attacks ----

void CChara_Enemy011::ReArm()
{
    if (tstPRGFLG(PRG::ATTACKEND))
        SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
}

// The shared body of the three lance thrusts, which differ in clip, attack flags, launch angle and
// whether the hip sphere is added. The first window is 57 to 60; from there ReArm keeps opening
// new ones until 91, and the rest of the clip is recovery without new windows.
bool CChara_Enemy011::Thrust(const char* clip, int atkFlag, float angle, bool hip)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(atkFlag);
        PlayAnim(clip, 1.0f, 0.0f);
        SetAtkPowRate(0.6f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, angle);
        SetAttackTime(57.0f, 60.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        if (hip)
            enemy_frame::AddAttackSpheres(*this, HIP_SPHERE);
        enemy_frame::AddAttackSpheres(*this, LANCE_SPHERES);
        AddActStep(1);
        return true;
    case 1:
        if (m_ActionTime < 91.0f)
        {
            ReArm();
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy011::ActAttack1()
{
    return Thrust("attack1", ATK::POW_S, 45.0f, true);
}

bool CChara_Enemy011::ActAttack2()
{
    return Thrust("attack2", ATK::POW_S, -30.0f, false);
}

bool CChara_Enemy011::ActAttack3()
{
    return Thrust("attack3", ATK::POW_S | ATK::UKI, 70.0f, false);
}

// The dash: a roar, a start-up clip that gathers speed from tick 80, then a gallop clip played
// over and over at a steady 0.1825. One attack window, 65 to 226, spans the clips, so changing the
// number of gallops or a clip's length calls for a new look at its end.
bool CChara_Enemy011::ActAttack4()
{
    float& timer = m_ScripteFTmp[0];
    int& loops = m_ScripteTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::KIRI);
        PlayAnim("attack4", 1.0f, 0.0f);
        SetAtkPowRate(4.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 90.0f);
        SetAttackTime(65.0f, 226.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision("hip", 3.0f, glm::vec3(0.0f));
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(15.0f))
            return true;
        EFT_Howling("head", glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE1));
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(80.0f))
            return true;
        SetXSpd(0.1f, 0.005f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        loops = 0;
        PlayAnim("attack4_1", 1.0f, 0.0f);
        SetXSpd(0.1825f, 0.0f);
        timer = 0.0f;
        AddActStep(1);
        return true;
    case 4:
    case 5:
    case 6:
    {
        timer += Dt();
        // Footfalls in ticks from the start of the gallop clip, indexed by step less 4, so step 5
        // waits for 16. Adding a footfall means moving the step numbers below as well, including
        // the return to step 4.
        static constexpr float AT_TICK[] = {4.0f, 16.0f, 24.0f};
        if (timer < AT_TICK[m_ActStep - 4])
            return true;
        if (m_ActStep == 4)
            enemy_frame::GroundBreakUnder(*this, "front_l_foot");
        else
            Stamp(*this, "back_l_foot");
        SHAKE_S();
        AddActStep(1);
        return true;
    }
    case 7:
        timer += Dt();
        if (!IsAnimEnd(0))
            return true;
        // Tested before the count goes up: the first gallop runs with loops at 0 and the sixth
        // with 5.
        if (loops == 5)
            return ToStance(*this); // six gallops in all
        PlayAnim("attack4_1", 1.0f, 0.0f);
        timer = 0.0f;
        ++loops;
        m_ActStep = 4;
        return true;
    default: return true;
    }
}

bool CChara_Enemy011::ActAttack5()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
        PlayAnim("attack5", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        // The first angle is 180 here and 0 in the other attacks: the AI chooses this blow when
        // the target is not in front.
        SetAttackAngle(180.0f, -35.0f);
        SetAttackTime(47.0f, 50.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, HIP_SPHERE);
        enemy_frame::AddAttackSpheres(*this, LANCE_SPHERES);
        SetExclamation();
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// The spinning blow, used after the shield has broken. Its first window, 104 to 107, opens just
// after the step forward at 103, and ReArm renews it until 166, so a target that comes near late
// in the spin can still be hit.
bool CChara_Enemy011::ActAttack6()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::NOFFSET);
        PlayAnim("attack6", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 60.0f);
        SetAttackTime(104.0f, 107.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision("l_arm", 5.0f, glm::vec3(3.0f, 0.0f, 0.0f));
        SetExclamation();
        if (CEffectInstance* e = CEffectManager::Create(EFT::CONVERGE, GetNodePos("l_arm"), GetTransform()->GetRotation()))
        {
            e->SetTime(70.0f, CEffectInstance::LOOP_OFF);
            // The glow is linked to the lance's node so that it follows the arm as it draws back,
            // instead of staying where it was made.
            e->SetMotGfxNodeLink(m_UniqueId, static_cast<int>(eMOTGFXTYPE::BODY), "l_weapon", glm::vec3(0.0f), IDENTITY,
                                 0);
        }
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(103.0f))
            return true;
        Stamp(*this, "front_l_foot");
        // At a loss of 0.0325 a tick the push of 0.38 is spent after about 12 ticks, so most of
        // the spin is made nearly on the spot.
        SetXSpd(0.38f, -0.0325f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (m_ActionTime < 166.0f)
        {
            ReArm();
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// The lunge the AI makes from 8 away. It leaps off at tick 66 with speed 1.2, losing 0.075 a tick,
// so the speed runs out 16 ticks later, at 82, just when the front foot stamps and the attack
// window closes. Change the speed, the window and the stamp together.
bool CChara_Enemy011::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
        PlayAnim("upattack1", 1.0f, 0.0f);
        SetAtkPowRate(2.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -45.0f);
        SetAttackTime(79.0f, 82.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        SetExclamation();
        enemy_frame::AddAttackSpheres(*this, LUNGE_SPHERES);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(66.0f))
            return true;
        Stamp(*this, "back_l_foot");
        SetXSpd(1.2f, -0.075f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(82.0f))
            return true;
        Stamp(*this, "front_l_foot");
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy011::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(51.0f))
            return true;
        // The two parts make a speed of 0.7 at about 25 degrees above level, and x is turned round
        // to follow the boss's facing. The raining lances fall at the same 0.7.
        const glm::vec3 spd(IsRev() ? -LANCE_SPD_X : LANCE_SPD_X, LANCE_SPD_Y, 0.0f);
        if (CShotInstance* s = CShotManager::CreateEnemy011_Weapon(this, HAND::NONE, Element(*this), AddEff(*this),
                                                                   GetNodePos("l_weapon_top"), spd, 30.0f))
        {
            s->m_AtkAngle = 80.0f;
            s->m_AtkFlag = ATK::POW_S | ATK::KIRI;
        }
        engine::Random& r = engine::Random::Global();
        for (int i = 0; i < RAIN; ++i)
        {
            // The spread is measured from the boss, not from the target, so standing near the boss
            // is no shelter from the rain.
            const glm::vec3 p = GetPos() + glm::vec3(r.Range(-RAIN_SPREAD, RAIN_SPREAD), RAIN_HEIGHT, 0.0f);
            CShotInstance* s = CShotManager::CreateEnemy011_Weapon(this, HAND::NONE, Element(*this), AddEff(*this), p,
                                                                   glm::vec3(0.0f, -0.7f, 0.0f), -90.0f);
            if (!s)
                continue;
            // The lances fall one after another: the first waits 80 ticks, the second 84, the
            // twentieth 80 + 19 x 4 = 156. The landing mark gets both numbers so that it keeps
            // step with its own lance, and a lance that could not be made leaves no mark.
            const float wait = RAIN_STEP * static_cast<float>(i);
            s->m_Delay = RAIN_FIRST + wait;
            CGIndScreenManager::CreateLandingArea(GetGroundPos(p), s->m_Delay, wait, false);
        }
        EFT_Howling("head", glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE1));
        AddActStep(1);
        [[fallthrough]];
    }
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// Raises a row of ten geysers, beginning at the front right foot and running the way the boss
// faces. Step 1 stays in place for ten frames from tick 71, making one geyser in each.
bool CChara_Enemy011::ActShot2()
{
    int& count = m_ScripteTmp[0];
    float& timer = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("shot2", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        count = 0;
        timer = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(71.0f))
            return true;
        const CShotManager* sm = CShotManager::GetInstance();
        const glm::vec3 f = GetNodePos("front_r_foot");
        // The spacing and timing come from the shot manager, with 2 and 6 used when there is none.
        // At a spacing of 2 the row starts 1.5 from the foot and its tenth geyser stands 19.5
        // away, mirrored when facing the other way.
        const float o = (sm ? sm->m_GeyserGenerateOffsetX : 2.0f) * (IsRev() ? -1.0f : 1.0f);
        const float spacing = sm ? sm->m_GeyserGenerateTime : 6.0f;
        // The timer starts with the second geyser, so it holds the time since the first. Taking it
        // off the delay cancels the frames spent creating the row: with 6 between eruptions, the
        // fourth one, made 3 ticks late, gets 18 - 3 = 15 and still erupts 18 after the first.
        if (count > 0)
            timer += Dt();
        const glm::vec3 b(f.x + 0.75f * o, f.y, f.z);
        // One a frame; their delays, not the frames, march the eruptions forward.
        if (CShotInstance* s = CShotManager::CreateGeyser(this, HAND::NONE, Element(*this), AddEff(*this),
                                                          b + glm::vec3(o * static_cast<float>(count), 5.0f, 0.0f),
                                                          false))
            s->m_Delay = static_cast<float>(count) * spacing - timer;
        if (count == 0)
            enemy_frame::GroundBreakAt(*this, b);
        if (++count < GEYSERS)
            return true;
        AddActStep(1);
        return true;
    }
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy011::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        // No damage is taken from the start of the step back until tick 30, where step 2 lifts
        // this again. A change that leaves this action earlier has to think of the flag too.
        orNOTFLG(NOT::DAMAGE);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("backstep", 1.0f, 0.0f);
        SetNearAttackTargetRoll();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(5.0f))
            return true;
        enemy_frame::GroundBreak(*this);
        PlaySE(SE::DOWN, false);
        // Backward speed falls from 0.425 to about 0.05 over the 25 ticks to the landing, where it
        // is set afresh to 0.15 for a short skid that fades in about 18 ticks.
        SetXSpd(-0.425f, 0.015f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(30.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        enemy_frame::GroundBreakUnder(*this, "front_l_foot");
        enemy_frame::GroundBreakUnder(*this, "back_l_foot");
        PlaySE(SE::DOWN, false);
        SetXSpd(-0.15f, 0.0085f);
        clrNOTFLG(NOT::DAMAGE);
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy011::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(57.0f))
            return true;
        // The offset is turned by the boss's rotation, so the break comes 2 ahead of it whichever
        // way it faces.
        enemy_frame::GroundBreakAt(*this, GetPos() + GetTransform()->GetRotation() * glm::vec3(2.0f, 0.0f, 0.0f));
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        if (!IsActionTime(132.0f))
            return true;
        PlaySE(SE::REFLECT, false);
        PlaySE(SE::ENEMYVOICE3, false);
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos("head"), IDENTITY);
        // Passes on the action that dealt the last blow, found from the id of the character that
        // struck it, where the shield's break passes 0.
        BreakParts("head", GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(138.0f))
            return true;
        SE_CONVERGE(GetNodePos("body"));
        if (CEffectInstance* e = CEffectManager::Create(EFT::CONVERGE, GetNodePos("body"), GetTransform()->GetRotation()))
            e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        // Once: the core takes it away after DESTROY, so the drop comes with the blast alone.
        STOP_CONVERGE(0.0f);
        enemy_frame::BossBlast(*this, GetNodePos("body") + glm::vec3(0.0f, 0.5f, 0.0f));
        AddActStep(1);
        return true;
    default: return true;
    }
}
