/*
 * Drives a boss from its AI decisions down to its action bodies, and takes it apart when it is
 * beaten. The AI picks an m_ActionType by rider, position, counters and distance, then turns it
 * into pad input, which the operator table ties to actions. An action body is a step machine: it
 * is called again with the same m_ActStep until a condition on time, clip end or landing lets it
 * advance, and it returns true while it runs. The attack, laser, geyser and turn counters link the
 * decisions to each other, and UpdateLifeCallback presets some of them when the phase changes.
 * m_ScripteFTmp[0] is a scratch slot that several bodies use for different values, so what it
 * holds means something only inside one action.
 */
#include "bosses/CChara_Boss009.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameData.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "hud/CGIndScreenManager.h"
#include "mission/CSceneManager.h"
#include "stage/CCamera.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"
#include "stage/CSoundSeInstance.h"

#include <algorithm>
#include <array>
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
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// A row pairs a button and a direction, pressed while standing, with the action it starts: X with
// UP gives UPATTACK1, B with no direction gives ESCAPE. A new attack needs both a row here and an
// Act body.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},    {ePAD::X, ePAD::FORWARD, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::UPATTACK1, false},    {ePAD::X, ePAD::DOWN, AF::STAND, A::DOWNATTACK1, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},     {ePAD::B, ePAD::UP, AF::STAND, A::ATTACK3, false},
    {ePAD::B, ePAD::DOWN, AF::STAND, A::ATTACK4, false},    {ePAD::B, ePAD::FORWARD, AF::STAND, A::ATTACK5, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},      {ePAD::Y, ePAD::UP, AF::STAND, A::SHOT2, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::SHOT3, false},      {ePAD::Y, ePAD::FORWARD, AF::STAND, A::SHOT4, false},
};
constexpr glm::vec3 ZERO(0.0f);
constexpr sSphere DAMAGE_SPHERES[] = {
    {"head", 1.5f, ZERO},      {"body", 1.5f, ZERO},   {"l_hand", 1.5f, ZERO},         {"r_hand", 1.5f, ZERO},
    {"l_leg", 1.5f, ZERO},     {"r_leg", 1.5f, ZERO},  {"hip", 1.5f, ZERO},            {"r_thigh", 1.0f, ZERO},
    {"r_leg", 1.0f, ZERO},     {"r_foot", 1.0f, ZERO}, {"l_thigh", 1.0f, ZERO},        {"l_leg", 1.0f, ZERO},
    {"l_foot", 1.0f, ZERO},    {"front_head_top", 1.0f, ZERO}, {"back_head_top", 1.0f, ZERO},
    {"tail1", 1.0f, ZERO},     {"tail2", 1.0f, ZERO},
};
// Keep the order: the boss's type index comes from its place in this list, and ActEscape adds its
// two geysers from index 2 upward, so a code moved across that border gains or loses them.
constexpr std::array<std::string_view, 5> CODES = {CChara_Boss009::CODE_BOSS009A, CChara_Boss009::CODE_BOSS009B,
                                                   CChara_Boss009::CODE_BOSS009C, CChara_Boss009::CODE_BOSS009D,
                                                   CChara_Boss009::CODE_BOSS009E};
// TYPE2 opens at 65 % of the life, TYPE3 at 40 %.
constexpr float PHASES[] = {0.65f, 0.40f};
// The floors on its back.
constexpr const char* RIDE_COLLS[] = {"coll0", "coll1"};

constexpr const char* NODE_LTOP = "l_hand_top";
constexpr const char* NODE_RTOP = "r_hand_top";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HIP = "hip";
constexpr const char* BULLETS[] = {"bullet_0", "bullet_1", "bullet_2", "bullet_3", "bullet_4"};
// The hit nodes of the two stomping moves, ActWakeUp and ActAttack4, which give each of them a
// radius of 2.
constexpr const char* FEET[] = {"l_foot", "l_leg", "r_foot", "r_leg", "move"};

// The jumps are plain ballistics, so the time in the air is twice the start speed divided by this
// pull. A change here also changes the flight times of 92 and 61 ticks that the horizontal speeds
// are divided by.
constexpr float JUMP_YACC = -0.01286f;
// 2 * 0.595 / 0.01286 is about 92.5 ticks in the air, the 92 that JumpToCentre divides by.
constexpr float CENTRE_YSPD = 0.595f;
// 2 * 0.395 / 0.01286 is about 61.4 ticks, the 61 in ActShot1. The lower start speed makes a
// shorter, flatter jump than the one to the centre.
constexpr float LASER_YSPD = 0.395f;
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}

void MediumShake()
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->m_Shake.SetShake(glm::vec3(0.0f, 0.225f, 0.0f), glm::vec3(0.0f), glm::vec3(0.0f, 45.0f, 0.0f),
                              glm::vec3(0.0f, 0.9f, 0.0f), 60.0f);
}

void Zoom(const glm::vec3& zoom, float ticks)
{
    if (CCamera* cam = CCamera::GetCamera())
        cam->SetFieldCameraZoom2(zoom, ticks);
}

// The sign along the facing of a world-x direction.
float FacingSign(const CChara& c)
{
    // m_XSpd runs along the facing and not along world x, so a world direction is multiplied by
    // this before it is stored. To go left (-1) while reversed (-1) gives +1, which is forward.
    return c.IsRev() ? -1.0f : 1.0f;
}

float GeyserOffset()
{
    // The spacing comes from the shot manager, with 2 units as the fallback while no manager
    // exists.
    const CShotManager* sm = CShotManager::GetInstance();
    return sm ? sm->m_GeyserGenerateOffsetX : 2.0f;
}

float GeyserTime()
{
    // The delay between neighbouring geysers, 6 ticks if there is no manager.
    const CShotManager* sm = CShotManager::GetInstance();
    return sm ? sm->m_GeyserGenerateTime : 6.0f;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss009::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    enemy_frame::SetCodeTypeIndex(*this, CODES);
    // The wave mission's floors move under it: it walks with the capsule mover there.
    if (CSceneManager::GetMissionId() == CGameManager::SPMISSIONID)
    {
        SetupCharacterController();
        SetDefaultCharacterControllerSetting();
    }
}

void CChara_Boss009::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 75.0f);
}

void CChara_Boss009::UpdateLifeCallback()
{
    // Read before StepPhase, which moves m_AIType on; afterwards the phase it came from could no
    // longer be told.
    const eAITYPE was = m_AIType;
    if (!boss_frame::StepPhase(*this, PHASES, NODE_BODY))
        return;
    // Turns counted in the old phase must not trigger the forced attack of the new one.
    m_Boss009_TurnCount = 0;
    if (was == eAITYPE::TYPE1)
    {
        // The next decision is the mech volley.
        m_Boss009_AttackCount = BOSS009_TYPE2_ATTACKCOUNT_MAX;
        return;
    }
    // The next decision is the laser.
    m_Boss009_AttackCount = 0;
    // A full count opens the ATTACK_SP_2 branch of UpdateAIAction_TYPE1, which TYPE3 shares. A
    // rider on the back or a position outside the arena range is still dealt with first.
    m_Boss009_LaserCount = BOSS009_TYPE3_LASERCOUNT_MAX;
}

void CChara_Boss009::UpdateMtxAfterCallback()
{
    // The floors follow the animated body; their riders go with them.
    for (const char* c : RIDE_COLLS)
        boss_frame::FollowRideNode(*this, c, c);
}

void CChara_Boss009::UpdateMoveCallback(const glm::vec3& add)
{
    // Moves the riders by the same step as the boss, which UpdateMtxAfterCallback does not cover:
    // that one follows the animated nodes.
    for (const char* c : RIDE_COLLS)
        boss_frame::CarryRiders(*this, c, add);
}

bool CChara_Boss009::IsRideOn()
{
    // One rider on either floor is enough. Both AI routines ask this first and answer with the
    // head attack.
    return std::any_of(std::begin(RIDE_COLLS), std::end(RIDE_COLLS),
                       [this](const char* c) { return boss_frame::IsRideOn(*this, c); });
}

// ---- AI ----

bool CChara_Boss009::IsBusy() const
{
    // While this holds the AI routines return before they choose or press anything, so a running
    // action, a guard, a turn or landing, or a damage reaction is not cut into by new input.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

bool CChara_Boss009::UpdateAIAction()
{
    // TYPE1 and TYPE3 share one routine, which tests for TYPE3 itself to add the laser and the
    // geysers. TYPE2 has its own set, built on geysers and the mech volley.
    switch (m_AIType)
    {
    case eAITYPE::TYPE1:
    case eAITYPE::TYPE3: return UpdateAIAction_TYPE1();
    case eAITYPE::TYPE2: return UpdateAIAction_TYPE2();
    default: return false;
    }
}

bool CChara_Boss009::Turn()
{
    // BACK is added to the buttons already set this frame and does not replace them. The count
    // lets the AI notice a target that keeps changing sides and stop turning after it.
    m_Pad.normal = static_cast<ePAD>(static_cast<int>(m_Pad.normal) | static_cast<int>(ePAD::BACK));
    ++m_Boss009_TurnCount;
    return true;
}

bool CChara_Boss009::Attack(int press)
{
    // Returns false, unlike Turn and MoveThen, so the callers can pass the result straight on as
    // the end of this decision.
    SetAIAttackChara(this);
    Press(press);
    return false;
}

bool CChara_Boss009::MoveThen(CChara* target, float back, float forward, int next)
{
    // Facing comes before distance: with the target behind, it spends the call on turning and does
    // not walk.
    if (!IsFront(target))
        return Turn();
    // Once Move reports nothing left to do, the follow-up is only stored. The switch of the caller
    // has already picked its case, so the attack is pressed on a later call, after the busy and
    // turn checks have run again.
    if (!CCharaAI::Move(this, target, back, forward, true))
        m_AI.SetActionType(static_cast<AT>(next));
    return true;
}

// Chooses once and then carries the choice out over as many calls as it takes: a new action type
// is drawn only when the current one is NONE. Without a target it returns false before it touches
// a counter.
bool CChara_Boss009::UpdateAIAction_TYPE1()
{
    glm::vec3 v(0.0f);
    CChara* target = GetAITargetChara(v, true);
    if (!target)
        return false;
    const float d = glm::length(v);
    if (IsBusy())
        return true;
    const bool type3 = m_AIType == eAITYPE::TYPE3;
    if (m_AI.m_ActionType == AT::NONE)
    {
        // The order of the tests is the priority: a rider, then leaving the arena range, then the
        // TYPE3 laser, then the combo, and distance last. At 4 units it is a plain ATTACK_S. The
        // geyser is offered while m_Boss009_GeyserCount is 0 or 1, so after two of them it stays
        // shut until an ATTACK_M sets the count back to 0.
        AT next;
        if (IsRideOn())
            next = AT::ATTACK_SP_0;
        else if (!IsPositionRangeX(-46.0f, 46.0f))
            next = AT::ATTACK_SP_1;
        else if (type3 && m_Boss009_LaserCount >= BOSS009_TYPE3_LASERCOUNT_MAX)
            next = AT::ATTACK_SP_2;
        else if (m_Boss009_AttackCount >= BOSS009_TYPE1_ATTACKCOUNT_MAX)
            next = AT::MOVE_M;
        else if (d < 3.0f)
            next = RANDAI(10) <= 4 ? AT::ATTACK_S : static_cast<AT>(AI_BACKSTEP);
        else if (d < 5.0f)
            next = AT::ATTACK_S;
        else if (type3 && RANDAI(10) <= 4 && m_Boss009_GeyserCount <= 1)
            next = AT::ATTACK_L;
        else
            next = RANDAI(10) <= 5 ? AT::MOVE_S : AT::ATTACK_M;
        m_AI.SetActionType(next);
    }
    // This comes after the choice so that it can override it. A target that jumps from side to
    // side would otherwise keep the boss turning without an attack.
    if (m_Boss009_TurnCount >= BOSS009_TURNCOUNT_MAX)
    {
        m_AI.SetActionType(static_cast<AT>(AI_FORCED));
        m_Boss009_TurnCount = 0;
    }
    switch (static_cast<int>(m_AI.m_ActionType))
    {
    case static_cast<int>(AT::MOVE_S): return MoveThen(target, 5.0f, 5.5f, static_cast<int>(AT::ATTACK_S));
    case static_cast<int>(AT::MOVE_M): return MoveThen(target, 10.0f, 10.5f, AI_COMBO);
    // The close attack goes by height: with the boss's body node below the target's hip it strikes
    // upward, otherwise downward. Both count towards the combo and the laser.
    case static_cast<int>(AT::ATTACK_S):
        if (!IsFront(target))
            return Turn();
        ++m_Boss009_AttackCount;
        ++m_Boss009_LaserCount;
        // Up from under it, down onto it.
        return Attack(GetNodePos(NODE_BODY).y < target->GetNodePos(NODE_HIP).y ? PAD_UPCOMBO2_V : PAD_DOWNCOMBO2_V);
    // There is no IsFront test here, since a turn is what this branch is there to break off.
    // StompOrBack gets the target and supplies the input instead.
    case AI_FORCED:
        ++m_Boss009_AttackCount;
        ++m_Boss009_LaserCount;
        return Attack(StompOrBack(target));
    case AI_BACKSTEP: PAD_BACKSTEP(); return false;
    // Reached from MOVE_M once the boss has closed in. It empties the attack count that led to it
    // and leaves the laser count as it is, so a combo does not bring the laser nearer.
    case AI_COMBO:
        if (!IsFront(target))
            return Turn();
        m_Boss009_AttackCount = 0;
        return Attack(PAD_COMBO4_V);
    case static_cast<int>(AT::ATTACK_M):
        if (!IsFront(target))
            return Turn();
        ++m_Boss009_AttackCount;
        ++m_Boss009_LaserCount;
        // The hammer blow opens the geyser branch again for the next two choices.
        m_Boss009_GeyserCount = 0;
        return Attack(PAD_HAMMERKNUCKLE_V);
    case static_cast<int>(AT::ATTACK_L):
        if (!IsFront(target))
            return Turn();
        ++m_Boss009_AttackCount;
        ++m_Boss009_LaserCount;
        ++m_Boss009_GeyserCount;
        return Attack(PAD_SHOTGEYSER_V);
    case static_cast<int>(AT::ATTACK_SP_0):
        ++m_Boss009_AttackCount;
        ++m_Boss009_LaserCount;
        return Attack(PAD_HEADATTACK_V);
    case static_cast<int>(AT::ATTACK_SP_1): PAD_JUMPRETURN(); return false;
    // Clearing the count makes TYPE3 earn the next laser with further attacks. The attack count is
    // left alone, so a combo that was nearly due stays so.
    case static_cast<int>(AT::ATTACK_SP_2): m_Boss009_LaserCount = 0; return Attack(PAD_SHOTLASER_V);
    default: return true;
    }
}

// Follows the same pattern as UpdateAIAction_TYPE1: choose when the type is NONE, let too many
// turns override, then carry out. It leaves the laser and geyser counters alone.
bool CChara_Boss009::UpdateAIAction_TYPE2()
{
    glm::vec3 v(0.0f);
    CChara* target = GetAITargetChara(v, true);
    if (!target)
        return false;
    const float d = glm::length(v);
    if (IsBusy())
        return true;
    if (m_AI.m_ActionType == AT::NONE)
    {
        // Below the attack limit, distance decides: 2 units gives the stomp, 4 the geysers at
        // once, 6 a walk and then the geysers. At the limit it is the mech volley, with a walk
        // before it when the target is more than 5 away.
        AT next;
        if (IsRideOn())
            next = AT::ATTACK_SP_0;
        else if (!IsPositionRangeX(-46.0f, 46.0f))
            next = AT::ATTACK_SP_1;
        else if (m_Boss009_AttackCount >= BOSS009_TYPE2_ATTACKCOUNT_MAX)
            next = d > 5.0f ? AT::MOVE_L : AT::ATTACK_L;
        else if (d < 3.0f)
            next = AT::ATTACK_S;
        else
            next = d > 5.0f ? AT::MOVE_M : AT::ATTACK_M;
        m_AI.SetActionType(next);
    }
    if (m_Boss009_TurnCount >= BOSS009_TURNCOUNT_MAX)
    {
        // ATTACK_S serves as the forced attack here because its branch has no facing test and so
        // cannot turn again.
        m_AI.SetActionType(AT::ATTACK_S);
        m_Boss009_TurnCount = 0;
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_M: return MoveThen(target, 8.0f, 8.5f, static_cast<int>(AT::ATTACK_M));
    case AT::MOVE_L: return MoveThen(target, 8.0f, 8.5f, static_cast<int>(AT::ATTACK_L));
    case AT::ATTACK_S: ++m_Boss009_AttackCount; return Attack(StompOrBack(target));
    case AT::ATTACK_M:
        if (!IsFront(target))
            return Turn();
        ++m_Boss009_AttackCount;
        return Attack(PAD_SHOTGEYSER_V);
    // The volley starts a new round of counted attacks. It goes off without a facing test.
    case AT::ATTACK_L: m_Boss009_AttackCount = 0; return Attack(PAD_SHOTMECH_V);
    case AT::ATTACK_SP_0: ++m_Boss009_AttackCount; return Attack(PAD_HEADATTACK_V);
    case AT::ATTACK_SP_1: PAD_JUMPRETURN(); return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Boss009::HeavyLanding(const glm::vec3& at)
{
    // The shared weight of a landing: gauge shake, camera shake, smoke and sound. The caller
    // chooses the spot, either the ground under the hip for a fall or leap, or the boss's own
    // position.
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    EFT::Create(EFT::SMOKE_BOSS, at, GetTransform()->GetRotation());
    PlaySE(SE::BOSSTAKEON, false);
}

// Sets flags, angle, power and time window but no hit spheres; the caller adds those with
// SetAttackCollision. The window is in action time, so an attack whose clip starts later in the
// action must add its start tick, as ActAttack1 does.
void CChara_Boss009::AttackSetting(int flags, float dir, float angle, float pow, float t0, float t1)
{
    setATKFLG(flags);
    SetAttackAngle(dir, angle);
    SetAtkPowRate(pow, 1.0f, eATKTYPE::NORMAL);
    SetAttackStiff(0.0f);
    SetAttackTime(t0, t1);
}

// The glow is tied to the node through the boss's unique id, so it follows the moving hand for the
// given ticks. If no effect could be created, nothing happens.
void CChara_Boss009::ConvergeGlow(const char* node, float ticks)
{
    if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(node), GetTransform()->GetRotation()))
    {
        e->SetTime(ticks, CEffectInstance::LOOP_OFF);
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, 0);
    }
}

// Starts the jump and nothing more: the caller sets m_ActTakeOnRev, waits for FLOAT to clear and
// plays the landing. ActEvent1 and ActShot4 use it after their crouch.
void CChara_Boss009::JumpToCentre()
{
    setACTFLG(AF::FLOAT_ATTACK);
    SetFloat();
    PlayAnim("jump", 1.0f, 0.0f);
    SetYSpd(CENTRE_YSPD, JUMP_YACC);
    // Down at x 0 after its 92 ticks in the air; the speed runs along the facing.
    const float x = GetPos().x;
    // From x 23 the speed is 23 / 92 = 0.25 a tick towards -1; facing forward it is stored as
    // -0.25, reversed as +0.25. At x 0 it jumps on the spot.
    const float toward = x > 0.0f ? -1.0f : 1.0f;
    m_FloatDirXSpd = 1.0f;
    m_XSpd = std::abs(x) / 92.0f * toward * FacingSign(*this);
    m_XAcc = 0.0f;
}

// Lays four geysers in front of the left hand, numbered on from first, so that two calls form one
// line. With a spacing of 2 and a time of 6, numbers 0 to 3 stand at 2, 4, 6 and 8 units with
// delays of 0, 6, 12 and 18 ticks; number 4 follows at 10 units and 24 ticks less late.
void CChara_Boss009::GeyserLine(int first, float late)
{
    const glm::vec3 h = GetNodePos(NODE_LTOP);
    const float o = GeyserOffset() * FacingSign(*this);
    const float t = GeyserTime();
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
    for (int i = first; i < first + 4; ++i)
    {
        const glm::vec3 at(h.x + o * static_cast<float>(i + 1), h.y, h.z);
        if (CShotInstance* s = CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, element, addeff, at, false))
            s->m_Delay = static_cast<float>(i) * t - late;
    }
}

// ---- Movement, reactions and scripted actions ----

bool CChara_Boss009::ActKamae()
{
    // The flags left by the previous action are still in place here, and that is how a run is
    // recognised. setACTFLG replaces them, so the test has to come before it. At the end of the
    // clip the action starts itself again, and from then on plays "stand".
    if (m_ActStep == 0)
    {
        // Out of the run it slows over "run_end".
        if (tstACTFLG(AF::FORWARD))
        {
            PlayAnim("run_end", 1.0f, 0.0f);
            SetXSpd(0.035f, 0.0f);
        }
        else
        {
            PlayAnim("stand", 1.0f, 0.0f);
            SetXSpd(0.0f, 0.0f);
        }
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// Speeds up over "run_start", then runs at a steady 0.15. It has no end of its own: the clip is
// started again whenever it runs out, and the action lasts until something else replaces it.
bool CChara_Boss009::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run_start", 1.0f, 0.0f);
        SetXSpd(0.07f, 0.005f);
        EFT::Create(EFT::SMOKE_DOWN, GetPos(), GetTransform()->GetRotation());
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.15f, 0.0f);
        m_ScripteFTmp[0] = 30.0f; // the first footfall on the first running frame
        AddActStep(1);
        return true;
    default:
        // Adds up frame time, so the footfalls stay about 30 ticks apart at any frame rate. The
        // slot starts at 30, which makes the first call pass the test at once.
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= 30.0f)
        {
            EFT::Create(EFT::SMOKE_DOWN, GetPos(), GetTransform()->GetRotation());
            PlaySE(SE::DOWN, false);
            m_ScripteFTmp[0] = 0.0f;
        }
        if (IsAnimEnd(0))
            PlayAnim("run", 1.0f, 0.0f);
        return true;
    }
}

// One backward step per clip, with a negative speed so that it keeps facing the target. It then
// starts itself afresh, which repeats the smoke and the footfall with each step.
bool CChara_Boss009::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(-0.115f, 0.0f);
        EFT::Create(EFT::SMOKE_DOWN, GetPos(), GetTransform()->GetRotation());
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::BACK);
    return false;
}

// The ordinary landing. The jumps scripted in this class name themselves in m_ActTakeOnRev and
// play their own landing clip.
bool CChara_Boss009::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("sjump_takeon", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        boss_frame::BossSmoke(*this);
        SHAKE_L();
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// A hit puts the boss on the ground first, so a reaction that starts in mid-air does not float.
// The body strikes the ground at tick 80, and the action leads to WAKEUP, not back to the stance.
bool CChara_Boss009::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(80.0f))
            return true;
        HeavyLanding(GetNodeGroundPos(NODE_HIP));
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::WAKEUP);
        return false;
    }
}

// Getting up is an attack as well: the feet strike from tick 114 to 117, around the landing at
// 116. It ends by returning false without naming a next action.
bool CChara_Boss009::ActWakeUp()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        AttackSetting(ATK::POW_S | ATK::TATAB | ATK::NOFFSET, 0.0f, -45.0f, 1.5f, 114.0f, 117.0f);
        for (const char* n : FEET)
            SetAttackCollision(n, 2.0f, ZERO);
        SetExclamation();
        PlayAnim("wakeup", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(116.0f))
            return true;
        HeavyLanding(GetNodeGroundPos(NODE_HIP));
        AddActStep(1);
        return true;
    default: return !IsAnimEnd(0);
    }
}

bool CChara_Boss009::ActStartup1()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        // The howl belongs to tick 48 of the "startup1" clip. ActAttack1, ActShot1 and ActShot2
        // open with the same clip and use the same tick.
        if (!IsActionTime(48.0f))
            return true;
        EFT_Howling(NODE_HEAD, ZERO, static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// A waiting pose that never ends by itself: it returns true in every step and starts its clip
// again when that runs out, so another action has to take over from it.
bool CChara_Boss009::ActStartup2()
{
    switch (m_ActStep)
    {
    case 0:
        ForceTakeOn(true);
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        EFT::Create(EFT::BOSS9_STARTUP, GetPos(), IDENTITY);
        if (CSoundSeInstance* s = CSoundManager::PlaySE(SE::CONVERGE, GetPos(), 1.0f, true, false, true))
        {
            s->SetFade(CSoundSeInstance::eFADETYPE::FADEIN, 220.0f);
            s->m_CharaUniqueId = m_UniqueId; // it follows the boss and ends with it
        }
        AddActStep(1);
        return true;
    case 1:
        if (IsActionTime(360.0f))
        {
            // Fades out the sound started in step 0 over 30 ticks. Had the step not advanced, this
            // would be called again on every frame from 360 on.
            STOP_CONVERGE(30.0f);
            AddActStep(1);
        }
        break;
    case 2:
        if (IsActionTime(370.0f))
        {
            PlaySE(SE::PARALYSIS, false);
            AddActStep(1);
        }
        break;
    default: break;
    }
    if (IsAnimEnd(0))
        PlayAnim("startup2", 1.0f, 0.0f);
    return true;
}

// Crouch, jump to the centre, land, then stance. Each part waits for the one before it: the crouch
// clip, the end of FLOAT and the landing clip.
bool CChara_Boss009::ActEvent1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        JumpToCentre();
        m_ActTakeOnRev = A::EVENT1;
        EFT::Create(EFT::SMOKE_JUMP, GetPos(), GetTransform()->GetRotation());
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        PlayAnim("sjump_takeon", 1.0f, 0.0f);
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// The leap of ActAttack2 without hit spheres or an attack window, for use in a scene.
bool CChara_Boss009::ActEvent2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("attack2", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
    {
        if (!IsActionTime(54.0f))
            return true;
        const CChara* player = GetControlChara();
        float s = 0.0f;
        // Aims to stop 7 units short of the player: from 20 away it is 13 / 26 = 0.5 a tick.
        // Nearer than 7, or with the player behind, the speed is 0 and it leaps on the spot. The
        // value is fixed at tick 54 and used from 64, so later movement of the player is not
        // followed.
        if (player && IsFront(player))
            s = std::max(std::abs(player->GetPos().x - GetPos().x) - 7.0f, 0.0f) / 26.0f;
        m_ScripteFTmp[0] = s;
        AddActStep(1);
        return true;
    }
    case 2:
        if (!IsActionTime(64.0f))
            return true;
        SetXSpd(m_ScripteFTmp[0], 0.0f);
        AddActStep(1);
        return true;
    case 3:
        if (!IsActionTime(91.0f))
            return true;
        SetXSpd(0.0f, 0.0f);
        HeavyLanding(GetNodeGroundPos(NODE_HIP));
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// Drops in from wherever it was placed. It falls from rest with a weaker pull than JUMP_YACC, and
// the landing waits for FLOAT to clear and not for a tick, so any height works.
bool CChara_Boss009::ActEvent3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT);
        SetFloat();
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(0.0f, -0.00786f);
        m_ActTakeOnRev = m_ActNo;
        AddActStep(1);
        return true;
    case 1:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("takeon", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// ---- The defeat ----

void CChara_Boss009::ActDestroyDamage_Down(int step, float time)
{
    // Leaving here without advancing the step makes the next call try the same row again. Past
    // this point the beat runs exactly once, because the step is advanced at the end.
    if (!IsActionTime(time))
        return;
    CMotGfx2* body = Body();
    const auto hide = [body](const char* n) {
        if (body)
            body->SetNodeVisibilityFromName(n, false, false);
    };
    const auto explosion = [this](const char* n) { EFT::Create(EFT::EXPLOSION_S, GetNodePos(n), IDENTITY); };
    // Breaking a part and hiding a node are kept apart: brk throws the part off with an explosion
    // on it, while hide only makes a node invisible and needs the body model to exist.
    const auto brk = [&](const char* n) {
        BreakParts(n, 0);
        explosion(n);
    };
    const auto sound = [this] {
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::EXPLOSION1, false);
    };
    switch (step)
    {
    case 5: brk("l_hand"); break;
    case 6: brk("r_hand"); break;
    case 7: brk("back_head"); break;
    case 8: brk("front_head"); break;
    case 9: brk(NODE_HEAD); break;
    case 10:
        explosion(NODE_BODY);
        sound();
        for (const char* n : {NODE_BODY, "l_arm", "r_arm", "hip2"})
            hide(n);
        break;
    case 11:
        brk("r_foot");
        sound();
        break;
    case 12:
        brk("r_leg");
        sound();
        break;
    case 13:
        BreakParts("r_thigh", 0);
        for (const char* n : {NODE_HIP, "tail1", "tail2"})
            hide(n);
        explosion("r_thigh");
        sound();
        break;
    default: break;
    }
    // Each beat ends with this thud. For rows 0 to 4 it is all that happens, as no part comes off
    // before row 5.
    EFT::Create(EFT::SMOKE_BOSS, GetNodeGroundPos(NODE_BODY), IDENTITY);
    SHAKE_L();
    PlaySE(SE::DOWN, false);
    AddActStep(1);
}

// Runs the collapse on fixed ticks: set-up, cry, fourteen beats, final blast. Rows 9 and 10 share
// tick 320, but a call handles one step, so the head goes first and the body on the following
// call.
bool CChara_Boss009::ActDestroyDamage()
{
    // Steps 2 to 15: the part of row k comes off at its tick.
    static constexpr float DOWN_TIMES[] = {35, 145, 185, 210, 230, 249, 267, 286, 304, 320, 320, 337, 353, 369};
    switch (m_ActStep)
    {
    case 0:
        // The boss's own effects, shots and charge sound go first, so that nothing it fired or was
        // charging outlives the defeat.
        EFT::ClearCharaUniqueIdInstance(m_UniqueId);
        CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
        STOP_CONVERGE(0.0f);
        setACTFLG(AF::STAND | AF::DAMAGE | AF::TDOWN);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("destroydamage", 1.0f, 0.0f);
        ResetSpdAll();
        // In this field the collapse always plays at the origin, with the boss put on the ground
        // there, wherever it was beaten.
        if (const CSceneManager* sm = CSceneManager::GetInstance(); sm && sm->m_FieldName == DEFEAT_FIELD)
        {
            SetPosHelper(glm::vec3(0.0f));
            ForceTakeOn(true);
        }
        AddActStep(1);
        return true;
    case 1:
        if (IsActionTime(18.0f))
        {
            PlaySE(SE::ENEMYVOICE4, false);
            AddActStep(1);
        }
        return true;
    case 16:
        if (!IsActionTime(471.0f))
            return true;
        // Step 16 is never left and keeps returning true, so the flag is what limits the last
        // explosion and the item drop to one time.
        if (!tstFLG(FLAG::DESTROY))
        {
            EFT::Create(EFT::EXPLOSION_S, GetNodePos("l_foot"), IDENTITY);
            CSoundManager::SetSeInstanceVolume(0.35f);
            PlaySE(SE::EXPLOSION1, false);
            SHAKE_L();
            DirectDropItem(glm::vec3(0.0f));
            orFLG(FLAG::DESTROY);
        }
        return true;
    default:
        // Steps 2 to 15 map to rows 0 to 13 of DOWN_TIMES. The range test keeps any other step
        // from reading outside the table, so a new row needs this bound and the final case moved
        // as well.
        if (m_ActStep >= 2 && m_ActStep <= 15)
            ActDestroyDamage_Down(m_ActStep - 2, DOWN_TIMES[m_ActStep - 2]);
        return true;
    }
}

// ---- Attacks ----

bool CChara_Boss009::ActAttack1()
{
    // The action time at which "attack1" began, stored in step 2 and used from step 3 on. Action
    // time runs on across both clips, so the ticks of the second clip have to be counted from
    // here: if "startup1" ends at 100, the first hit is set up at 152.
    const float b = m_ScripteFTmp[0];
    // The four hits: when each is set up, its window, its hand and its knock angle; each lands 3
    // ticks later on the other foot.
    struct Hit
    {
        float at, t0, t1;
        const char* hand;
        float angle;
        int flags;
        const char* foot;
    };
    static constexpr int KIRI2 = ATK::POW_S | ATK::NOFFSET | ATK::KIRI2;
    static constexpr Hit HITS[] = {
        {52, 52, 56, NODE_RTOP, 30, KIRI2, "l_foot"},
        {79, 79, 83, NODE_LTOP, 40, KIRI2, "r_foot"},
        {108, 108, 112, NODE_RTOP, 45, KIRI2, "l_foot"},
        // The last is set up at 135 into a window that opened at 132.
        {135, 132, 136, NODE_LTOP, 10, ATK::POW_S | ATK::BUTT | ATK::NOFFSET, "r_foot"},
    };
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        Zoom(glm::vec3(0.0f, 0.5f, -5.0f), 277.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(48.0f))
            return true;
        EFT_Howling(NODE_HEAD, ZERO, static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        setATKFLG(0);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        SetExclamation();
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 3:
        if (!IsActionTime(b + 9.0f))
            return true;
        // The glow runs from tick 9 to 46 of the clip and is gone before the first hit at 52,
        // which also cuts the charge sound.
        SE_CONVERGE();
        ConvergeGlow(NODE_RTOP, 37.0f);
        AddActStep(1);
        return true;
    case 12:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default:
    {
        // Steps 4 to 11 are four pairs: the even one arms the hit, the odd one is the footfall.
        // Step 6 gives k 1 and arms the second hit, step 7 shakes the ground for it. A fifth row
        // would need the closing case moved from 12 to 14.
        const int k = (m_ActStep - 4) / 2;
        const Hit& h = HITS[k];
        if (m_ActStep % 2 == 0)
        {
            if (!IsActionTime(b + h.at))
                return true;
            if (k == 0)
                STOP_CONVERGE(0.0f);
            AttackSetting(h.flags, 0.0f, h.angle, 1.5f, b + h.t0, b + h.t1);
            // The hands alternate, so the sphere of the last hand is removed first; otherwise both
            // would strike from the second hit on.
            ClearAttackCollision();
            SetAttackCollision(h.hand, 3.5f, ZERO);
            // A lunge with each hit: 0.48 falling by 0.03475 a tick is used up after about 14
            // ticks, well before the next hit is armed 27 or more ticks later.
            SetXSpd(0.48f, -0.03475f);
        }
        else
        {
            if (!IsActionTime(b + h.at + 3.0f))
                return true;
            MediumShake();
            PlaySE(SE::DOWN, false);
            EFT_GroundBreak(GetNodePos(h.foot), true);
        }
        AddActStep(1);
        return true;
    }
    }
}

// The leap lasts from tick 64 to 91 and the hit window from 83 to 92, so hand and foot strike as
// it comes down. Flags and spheres can be set in step 0 because the window keeps them idle until
// then.
bool CChara_Boss009::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        AttackSetting(ATK::POW_S | ATK::TATAB | ATK::NOFFSET, 0.0f, -45.0f, 1.5f, 83.0f, 92.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision(NODE_RTOP, 3.5f, ZERO);
        SetAttackCollision("l_foot", 3.5f, ZERO);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetExclamation();
        AddActStep(1);
        return true;
    case 1:
    {
        if (!IsActionTime(54.0f))
            return true;
        // It leaps onto the target: 5 short of it, 10 at the most.
        const CChara* player = GetControlChara();
        float s = 0.0f;
        if (player && IsFront(player))
        {
            // A player 9 units away gives 4 / 26, about 0.15 a tick. The distance is taken ten
            // ticks before the leap, which leaves the player time to get clear.
            const float dx = std::abs(player->GetPos().x - GetPos().x);
            s = std::max(dx > 10.0f ? 10.0f : dx - 5.0f, 0.0f) / 26.0f;
        }
        m_ScripteFTmp[0] = s;
        AddActStep(1);
        return true;
    }
    case 2:
        if (!IsActionTime(64.0f))
            return true;
        SetXSpd(m_ScripteFTmp[0], 0.0f);
        AddActStep(1);
        return true;
    case 3:
        if (!IsActionTime(91.0f))
            return true;
        SetXSpd(0.0f, 0.0f);
        HeavyLanding(GetNodeGroundPos(NODE_HIP));
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// A single swing that needs no timed steps: everything is set in step 0, and the window of 32 to
// 34 ticks alone decides when it hits. Its UKI flag and angle of 60 set it apart from the downward
// blows.
bool CChara_Boss009::ActAttack3()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack3", 1.0f, 0.0f);
        AttackSetting(ATK::POW_S | ATK::UKI, 0.0f, 60.0f, 1.5f, 32.0f, 34.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision(NODE_RTOP, 3.5f, ZERO);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// A stomp on the spot. The hit window opens on tick 51, the same tick as the landing effects, so
// keep the two together if the clip's timing changes.
bool CChara_Boss009::ActAttack4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack4", 1.0f, 0.0f);
        AttackSetting(ATK::POW_S | ATK::TATAB | ATK::NOFFSET, 0.0f, -90.0f, 1.0f, 51.0f, 52.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SetExclamation();
        for (const char* n : FEET)
            SetAttackCollision(n, 2.0f, ZERO);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(51.0f))
            return true;
        HeavyLanding(GetPos());
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss009::ActAttack5()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack5", 1.0f, 0.0f);
        // Direction 180, where the other attacks here pass 0: this blow knocks the other way round
        // from the facing.
        AttackSetting(ATK::POW_S | ATK::BUTT, 180.0f, 10.0f, 1.5f, 40.0f, 43.0f);
        SetXSpd(0.0f, 0.0f);
        SetAttackCollision(NODE_RTOP, 3.5f, ZERO);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

namespace
{
// The two-hit combos: the clip and each hit's flags and knock angle.
struct sTwoHit
{
    const char* anim;
    int flags1;
    float angle1;
    int flags2;
    float angle2;
};
// The first hit carries NBACK and a low angle of 30, the second drops NBACK and rises to 70.
constexpr sTwoHit UPCOMBO = {"upattack1", ATK::POW_S | ATK::KIRI | ATK::NOFFSET | ATK::NBACK, 30.0f,
                             ATK::POW_S | ATK::KIRI | ATK::NOFFSET, 70.0f};
constexpr sTwoHit DOWNCOMBO = {"downattack1", ATK::POW_S | ATK::TATAB | ATK::NOFFSET, -45.0f,
                               ATK::POW_S | ATK::TATAB | ATK::NOFFSET, -45.0f};

// Plays both combos from one timeline, so a change of timing here affects the upward and the
// downward one alike. The right hand strikes at 53 to 56 and the left at 76 to 79, each armed a
// few ticks ahead.
bool TwoHit(CChara_Boss009& c, const sTwoHit& k)
{
    switch (c.m_ActStep)
    {
    case 0:
        c.setACTFLG(AF::STAND_ATTACK);
        // No attack flags until the first hit is armed at 48, so those of an earlier attack do not
        // carry over into the wind-up.
        c.setATKFLG(0);
        c.PlayAnim(k.anim, 1.0f, 0.0f);
        c.SetAtkPowRate(1.5f, 1.0f, CChara::eATKTYPE::NORMAL);
        c.SetAttackStiff(0.0f);
        c.SetXSpd(0.0f, 0.0f);
        c.SetExclamation();
        c.AddActStep(1);
        return true;
    case 1:
        if (!c.IsActionTime(48.0f))
            return true;
        c.setATKFLG(k.flags1);
        c.SetAttackAngle(0.0f, k.angle1);
        c.SetAttackTime(53.0f, 56.0f);
        c.SetAttackCollision(NODE_RTOP, 2.0f, ZERO);
        c.AddActStep(1);
        return true;
    case 2:
        if (!c.IsActionTime(55.0f))
            return true;
        MediumShake();
        c.AddActStep(1);
        return true;
    case 3:
        if (!c.IsActionTime(72.0f))
            return true;
        c.setATKFLG(k.flags2);
        c.SetAttackAngle(0.0f, k.angle2);
        c.SetAttackTime(76.0f, 79.0f);
        // Takes the right hand out before the left one is added, so the second hit comes from one
        // hand only.
        c.ClearAttackCollision();
        c.SetAttackCollision(NODE_LTOP, 2.0f, ZERO);
        c.AddActStep(1);
        return true;
    case 4:
        if (!c.IsActionTime(78.0f))
            return true;
        MediumShake();
        c.AddActStep(1);
        return true;
    default:
        if (!c.IsAnimEnd(0))
            return true;
        c.NextAction(A::KAMAE);
        return false;
    }
}
} // namespace

bool CChara_Boss009::ActUpAttack1()
{
    return TwoHit(*this, UPCOMBO);
}

bool CChara_Boss009::ActDownAttack1()
{
    return TwoHit(*this, DOWNCOMBO);
}

// Howl, crouch, jump away from the player, land facing them, then charge and fire the ray. The
// distance gained by the jump is what the two long camera zooms are set for.
bool CChara_Boss009::ActShot1()
{
    const float b = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        Zoom(glm::vec3(0.0f, 0.5f, -5.0f), 161.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(48.0f))
            return true;
        EFT_Howling(NODE_HEAD, ZERO, static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::SHOT1;
        AddActStep(1);
        return true;
    case 3:
    {
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("jump", 1.0f, 0.0f);
        SetYSpd(LASER_YSPD, JUMP_YACC);
        m_FloatDirXSpd = 1.0f;
        // Without a player to measure from it jumps straight up and down, so the speeds must be
        // cleared before the test below.
        m_XSpd = m_XAcc = 0.0f;
        // Away from the player, 20 past the nearer of the two, down after its 61 ticks.
        if (const CChara* player = GetControlChara())
        {
            // With the player at -10 and the boss at 5, the goal is 5 + 20 = 25 and the speed 20 /
            // 61, about 0.33 a tick to the right. With the player at 0 or beyond it goes left by
            // the same rule, so it heads for the side of the arena that has more room.
            const float p = player->GetPos().x, x = GetPos().x;
            float a;
            if (p < 0.0f)
            {
                a = std::max(p, x) + 20.0f;
                Zoom(glm::vec3(4.0f, 1.0f, -10.0f), 376.0f);
            }
            else
            {
                a = std::min(p, x) - 20.0f;
                Zoom(glm::vec3(-4.0f, 1.0f, -10.0f), 376.0f);
            }
            m_XSpd = std::abs(a - x) / 61.0f * (a > x ? 1.0f : -1.0f) * FacingSign(*this);
        }
        AddActStep(1);
        return true;
    }
    case 4:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        SetYSpd(0.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("sjump_takeon2", 1.0f, 0.0f);
        // It may have jumped over the player, so it turns to them before the ray, which leaves
        // along its facing.
        SetTargetRoll(GetControlChara());
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    case 5:
        if (!IsAnimEnd(0))
            return true;
        if (CSceneManager::GetMissionId() == LASER_MISSION)
            CGameManager::GameData().SetFlag(LASER_FLAG, true);
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("shot1", 1.0f, 0.0f);
        // The ticks of "shot1" count from here, since the action time already holds the howl, the
        // crouch and the jump.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 6:
        if (!IsActionTime(b + 76.0f))
            return true;
        // The glow ends at tick 136 of the clip and the ray comes at 180, a gap of 44 ticks
        // between warning and shot.
        ConvergeGlow(NODE_LTOP, 60.0f);
        AddActStep(1);
        return true;
    case 7:
        if (!IsActionTime(b + 180.0f))
            return true;
        CShotManager::CreateChargeRay(this, eWEAPONHANDTYPE::NONE,
                                      static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement()),
                                      static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff()),
                                      GetNodePos(NODE_LTOP), 0.0f, false, 2.0f, 2.0f, true);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss009::ActShot2()
{
    const float b = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        Zoom(glm::vec3(0.0f, 0.5f, -5.0f), 275.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(48.0f))
            return true;
        EFT_Howling(NODE_HEAD, ZERO, static_cast<int>(SE::ENEMYVOICE4));
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("shot2", 1.0f, 0.0f);
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 3:
        if (!IsActionTime(b + 53.0f))
            return true;
        // One missile per bullet node, five in all, each leaving along its node. GetNodeRot is
        // turned from radians into degrees by 57.29578, which is 180 / pi. A missile that could
        // not be created is passed over and the others still fly.
        for (const char* n : BULLETS)
            if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::NONE, CEquipData::eADDEFF::NONE,
                                                                    GetNodePos(n), GetNodeRot(n) * 57.29578f, 0.185f))
                s->m_bReflect = true;
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// Strikes the ground with the left hand and sends out a line of eight geysers, four on the call at
// tick 71 and four on the next one.
bool CChara_Boss009::ActShot3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("shot3", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        if (!IsActionTime(71.0f))
            return true;
        EFT_GroundBreak(GetNodePos(NODE_LTOP), true);
        GeyserLine(0, 0.0f);
        SHAKE_L();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        return true;
    case 2:
        // The second half a frame later keeps the rhythm of the first.
        GeyserLine(4, Dt());
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// The same jump to the centre as ActEvent1, as an action the operator table can start. It has no
// hit of its own.
bool CChara_Boss009::ActShot4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::SHOT4;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        EFT::Create(EFT::SMOKE_JUMP, GetPos(), GetTransform()->GetRotation());
        JumpToCentre();
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        SetYSpd(0.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("sjump_takeon", 1.0f, 0.0f);
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss009::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::DAMAGE); // untouchable until it lands
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("backstep", 1.0f, 0.0f);
        // Turns towards the nearest target before the jump, so that the negative speed carries it
        // away from that target.
        SetNearAttackTargetRoll();
        AddActStep(1);
        // Step 1 is tried in the same call and advances as soon as tick 5 has come.
        [[fallthrough]];
    case 1:
        if (!IsActionTime(5.0f))
            return true;
        EFT::Create(EFT::SMOKE_TAKEON, GetPos(), GetTransform()->GetRotation());
        // The backward speed of 0.425 shrinks by 0.015 a tick: over the 25 ticks to the landing it
        // drops to about 0.05.
        SetXSpd(-0.425f, 0.015f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsActionTime(30.0f))
            return true;
        HeavyLanding(GetPos());
        if (m_CodeTypeIndex >= 2)
        {
            const float o = GeyserOffset(), t = GeyserTime();
            // One geyser rises a spacing behind the right foot, the other under the left one. Both
            // wait 31 ticks, and a mark on the ground shows each spot beforehand.
            glm::vec3 a = GetNodeGroundPos("r_foot");
            a.x -= o * FacingSign(*this); // behind it
            const glm::vec3 spots[] = {a, GetNodeGroundPos("l_foot")};
            const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
            const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
            for (const glm::vec3& p : spots)
                if (CShotInstance* s =
                        CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, element, addeff, p, false))
                {
                    s->m_Delay = 31.0f;
                    CGIndScreenManager::CreateLandingArea(s->GetTransform()->GetPosition(), t + 30.0f, 0.0f, false);
                }
        }
        // A short slide after the landing: 0.15 at 0.0085 a tick is used up in about 18 ticks.
        // From here on the boss can be hit again.
        SetXSpd(-0.15f, 0.0085f);
        clrNOTFLG(NOT::DAMAGE);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}
