/*
 * Runs a heavy ground boss: three phase routines pick its attacks by counters, and the action
 * bodies play them out. UpdateAIAction calls the routine of the current phase, which presses pad
 * input; the operator table handed over in SetupAtkOperator ties such input to actions. The longer
 * bodies are step machines on m_ActStep: step 0 sets flags, clip and speeds, later steps wait for
 * an action time or the clip's end, and NextAction leaves. UpdateLifeCallback changes the phase
 * and resets counters the routines read. Both jumping attacks set m_ActTakeOnRev before SetFloat,
 * so that the landing resumes their own body.
 */
#include "bosses/CChara_Boss004.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/CGameManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Four actions share X and three share Y, told apart only by the direction held, so another row on
// either button needs a direction of its own.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},     {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK2, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK3, false},     {ePAD::X, ePAD::RIGHT, AF::STAND, A::ATTACK4, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},       {ePAD::Y, ePAD::UP, AF::STAND, A::UPATTACK1, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::DOWNATTACK1, false}, {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},
};
constexpr sSphere DAMAGE_SPHERES[] = {
    {"head", 1.5f, {0.0f, 0.0f, 0.0f}},   {"body", 1.5f, {0.0f, 0.0f, 0.0f}},  {"l_hand", 1.5f, {0.0f, 0.0f, 0.0f}},
    {"r_hand", 1.5f, {0.0f, 0.0f, 0.0f}}, {"l_leg", 1.5f, {0.0f, 0.0f, 0.0f}}, {"r_leg", 1.5f, {0.0f, 0.0f, 0.0f}},
};
constexpr std::array<std::string_view, 5> CODES = {CChara_Boss004::CODE_BOSS004A, CChara_Boss004::CODE_BOSS004B,
                                                   CChara_Boss004::CODE_BOSS004C, CChara_Boss004::CODE_BOSS004D,
                                                   CChara_Boss004::CODE_BOSS004E};
// Phase 2 opens at 70 % of the life, phase 3 at 30 %.
constexpr float PHASES[] = {0.7f, 0.3f};

constexpr const char* NODE_LTOP = "l_hand_top";
constexpr const char* NODE_RTOP = "r_hand_top";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HIP = "hip";
constexpr const char* BULLETS[] = {"bullet_0", "bullet_1", "bullet_2", "bullet_3", "bullet_4"};

// Rise speed and downward acceleration of the jump to the centre. Up and down together take 2 *
// 0.265 / 0.01286, about 41 ticks, and the top lies about 2.7 units up. ActEscape works out its x
// speed from the same two values, so a change here alters height and duration but not the landing
// place.
constexpr float CENTRE_YSPD = 0.265f;
constexpr float JUMP_YACC = -0.01286f;
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// Length of the current frame in ticks, the unit in which the smoke timer and the geyser delays
// are counted.
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss004::SetupAtkOperator()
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

void CChara_Boss004::InitCharaCallback()
{
    m_AIType = eAITYPE::TYPE1;
    m_Boss004_AIAttackCount = m_Boss004_AIJumpAttackCount = m_Boss004_TurnCount = 0;
    m_Boss004_MechCount = m_Boss004_MechAttackCount = 0;
    // Shows the model's nodes again, among them the head that ActDestroyDamage hides.
    EnableNodeVisibility();
}

void CChara_Boss004::UpdateLifeCallback()
{
    const eAITYPE was = m_AIType;
    if (!boss_frame::StepPhase(*this, PHASES, NODE_BODY))
        return;
    // The index means something else in each phase: phases 1 and 3 count to 3, phase 2 counts to
    // 4. A leftover 2 from phase 1 would start the phase 2 cycle at its second geyser.
    m_Boss004_AIAttackCount = 0;
    if (was == eAITYPE::TYPE2)
    {
        // Phase 3 opens with a missile series and then a jumping stomp.
        m_Boss004_MechCount = MECHCOUNT_MAX;
        // From 0 the series runs its full GetMechAttackNum() length. MechCount stays at its limit
        // until the series ends; then the jump count, still at its own limit, brings the stomp.
        m_Boss004_MechAttackCount = 0;
        m_Boss004_AIJumpAttackCount = JUMPATTACKCOUNT_MAX;
    }
}

void CChara_Boss004::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

CChara::eENDCONTENTRET CChara_Boss004::GetEndContentStartAct(eACT& act)
{
    act = A::EVENT1; // the jump in from the background lane
    return eENDCONTENTRET::BACKZ;
}

void CChara_Boss004::RenderGUI()
{
    const std::string text = "m_Boss004_AIAttackCount:" + std::to_string(m_Boss004_AIAttackCount);
    ms_DebugLabels.push_back({glm::vec2(640.0f, 10.0f), glm::vec2(300.0f, 32.0f), glm::vec4(1.0f), text});
}

// ---- AI ----

bool CChara_Boss004::IsBusy() const
{
    // One of these flags is enough, and so is a damage action. The phase routines choose a fresh
    // action type only while this is false.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

bool CChara_Boss004::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    case eAITYPE::TYPE2: return UpdateAIAction_TYPE2();
    case eAITYPE::TYPE3: return UpdateAIAction_TYPE3();
    default: return false;
    }
}

// max is the length of the caller's cycle. With 3 the index goes 0, 1, 2 and back to 0, and the
// call that wraps it adds one to the jump count. That count therefore stands for finished cycles,
// not for single attacks; phase 3 weighs it against JUMPATTACKCOUNT_MAX.
void CChara_Boss004::UpdateAIAttackCount(int max)
{
    if (++m_Boss004_AIAttackCount >= max)
    {
        m_Boss004_AIAttackCount = 0;
        ++m_Boss004_AIJumpAttackCount;
    }
}

// Leaves the action type and the attack index alone, so the strike or walk that needed the turn is
// still pending when the boss faces its target. The return value true tells that no attack was
// pressed.
bool CChara_Boss004::Turn()
{
    m_Pad.normal |= ePAD::BACK;
    ++m_Boss004_TurnCount;
    return true;
}

void CChara_Boss004::PressCombo()
{
    switch (m_Boss004_AIAttackCount)
    {
    case 0: PAD_UPPER(); break;
    case 1: PAD_TATA(); break;
    default: PAD_STRAIGHT(); break;
    }
}

bool CChara_Boss004::UpdateAIAction_TYPE1()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    if (IsBusy())
        return true;
    glm::vec3 d = target->GetPos() - GetPos();
    // Height is left out, so a jumping player counts by ground distance: 2 units ahead and 4 up
    // gives 2, not about 4.5, and still draws a strike.
    d.y = 0.0f;
    const float dist = glm::length(d);
    if (m_AI.m_ActionType == AT::NONE)
    {
        m_AI.SetActionType(dist < 3.0f ? AT::ATTACK_S : AT::MOVE_S);
    }
    // The turns need not follow each other directly, since ordinary strikes in this phase do not
    // clear the count. A player who keeps slipping behind the boss thus draws the lariat in the
    // end. The test comes after the choice by distance and overrides it.
    if (m_Boss004_TurnCount >= TURNCOUNT_MAX)
    {
        m_AI.SetActionType(AT::ATTACK_SP_0);
        m_Boss004_TurnCount = 0;
    }
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_SP_0:
        SetAIAttackChara(this);
        PAD_DUBLELARIAT();
        return false;
    case AT::ATTACK_S:
        if (!IsFront(target))
            return Turn();
        // The press has to come before the count: PressCombo reads the index that
        // UpdateAIAttackCount then moves on. The other way round, the cycle would open with its
        // second strike.
        PressCombo();
        UpdateAIAttackCount(3);
        SetAIAttackChara(this);
        return false;
    case AT::MOVE_S:
        if (!IsFront(target))
            return Turn();
        // When Move returns false the walk is over. The new type is acted on in the next call,
        // which checks the facing again before it strikes.
        if (!CCharaAI::Move(this, target, 3.5f, 4.0f, true))
        {
            m_AI.SetActionType(AT::ATTACK_S);
        }
        return true;
    default: return true;
    }
}

bool CChara_Boss004::UpdateAIAction_TYPE2()
{
    if (!GetControlChara())
        return false;
    // Where the player stands is not asked: every turn is the cycle's next step.
    if (!IsBusy() && m_AI.m_ActionType == AT::NONE)
    {
        m_AI.SetActionType(AT::ATTACK_S);
    }
    if (m_AI.m_ActionType != AT::ATTACK_S)
        return true;
    // One press for each turn: centre jump, geyser, geyser, jumping stomp. The count of 4 below
    // then wraps the index to 0, and the cycle opens with the centre jump again.
    switch (m_Boss004_AIAttackCount)
    {
    case 0: PAD_JUMPCENTER(); break;
    case 1:
    case 2: PAD_GEYSER(); break;
    default: PAD_JUMPTATA(); break;
    }
    UpdateAIAttackCount(4);
    SetAIAttackChara(this);
    return false;
}

bool CChara_Boss004::UpdateAIAction_TYPE3()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    if (IsBusy())
        return true;
    glm::vec3 d = target->GetPos() - GetPos();
    d.y = 0.0f;
    const float dist = glm::length(d);
    // The order of the tests is the priority. A due missile series goes before a due stomp, and
    // either replaces a walk or strike already chosen; distance decides only when the type is
    // still NONE. The turn limit is tested last and so overrides all of these.
    if (m_Boss004_MechCount >= MECHCOUNT_MAX)
    {
        m_AI.SetActionType(AT::ATTACK_M);
    }
    else if (m_Boss004_AIJumpAttackCount >= JUMPATTACKCOUNT_MAX)
    {
        m_AI.SetActionType(AT::ATTACK_L);
    }
    else if (m_AI.m_ActionType == AT::NONE)
    {
        m_AI.SetActionType(dist < 3.0f ? AT::ATTACK_S : AT::MOVE_S);
    }
    if (m_Boss004_TurnCount >= TURNCOUNT_MAX)
    {
        m_AI.SetActionType(AT::ATTACK_SP_0);
        m_Boss004_TurnCount = 0;
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_S:
        if (!IsFront(target))
            return Turn();
        if (!CCharaAI::Move(this, target, 3.5f, 4.0f, true))
        {
            m_AI.SetActionType(AT::ATTACK_S);
        }
        return true;
    case AT::ATTACK_S:
        if (!IsFront(target))
            return Turn();
        PressCombo();
        // Strikes, stomps and lariats each add one toward the next missile series; walking and
        // turning add nothing.
        ++m_Boss004_MechCount;
        UpdateAIAttackCount(3);
        SetAIAttackChara(this);
        return false;
    case AT::ATTACK_M:
        PAD_MECH();
        SetAIAttackChara(this);
        m_Boss004_TurnCount = 0;
        // MechCount is left at its limit during the series, which is what selects ATTACK_M again
        // on the next turn. If GetMechAttackNum() gives 3, the first two passes leave both counts
        // standing and the third clears them, so the other attacks get their turn.
        if (++m_Boss004_MechAttackCount >= GetMechAttackNum())
            m_Boss004_MechCount = m_Boss004_MechAttackCount = 0;
        return false;
    case AT::ATTACK_L:
        PAD_JUMPTATA();
        // Clearing the jump count makes the next stomp wait for new full strike cycles. Without it
        // this branch would be chosen again on the next turn.
        m_Boss004_AIJumpAttackCount = 0;
        m_Boss004_TurnCount = 0;
        ++m_Boss004_MechCount;
        SetAIAttackChara(this);
        return false;
    case AT::ATTACK_SP_0:
        SetAIAttackChara(this);
        ++m_Boss004_MechCount;
        PAD_DUBLELARIAT();
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Boss004::XStop()
{
    // Damage and defeat set this factor to 0, so a body that wants to move or strike afterwards
    // has to put it back to 1. The vertical speed is not touched here; Stop clears that as well.
    m_FloatDirXSpd = 1.0f;
    m_XSpd = m_XAcc = 0.0f;
}

void CChara_Boss004::Stop()
{
    XStop();
    SetYSpd(0.0f, 0.0f);
}

// dir 0 strikes ahead and 180 behind. t0 and t1 are action times counted from the start of the
// body, not from this call: ActDownAttack1 calls it again at 40 to set the window from 79 to 80.
void CChara_Boss004::AttackStart(float pow, float dir, float angle, float t0, float t1)
{
    SetAtkPowRate(pow, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(dir, angle);
    SetAttackTime(t0, t1);
    SetAttackStiff(0.0f);
}

void CChara_Boss004::HandColumn(const char* node)
{
    // Four spheres hang below the node, 0.625 apart. That is far less than their size of 1.5, so
    // they overlap into one column without gaps from the hand downward.
    for (const float y : {0.0f, -0.625f, -1.25f, -1.875f})
        SetAttackCollision(node, 1.5f, glm::vec3(0.0f, y, 0.0f));
}

void CChara_Boss004::Strike(const char* node)
{
    EFT_GroundBreak(GetNodePos(node), true);
}

void CChara_Boss004::FacePlayer()
{
    float result = 0.0f;
    // The distance 9999.9 and the angle 180 are meant to leave nobody out, so the nearest
    // character counts wherever it stands. With none found the facing stays as it is.
    if (CChara* near = CCharaManager::GetNearCharaFromDistRange(this, 9999.9f, 180.0f, result))
        SetTargetRoll(near);
}

void CChara_Boss004::GeyserRow(const char* node, float s, int first)
{
    const CShotManager* sm = CShotManager::GetInstance();
    const float g = sm ? sm->m_GeyserGenerateOffsetX : 2.0f;
    const float t = sm ? sm->m_GeyserGenerateTime : 6.0f;
    // The second half comes a frame later: its delays lose that frame.
    const float late = first > 0 ? Dt() : 0.0f;
    const glm::vec3 p = GetNodePos(node);
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
    const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
    // Position and delay both grow with k, which makes the row run outward. With a spacing of 2, a
    // time of 6 and a frame of 1 tick, k 0 rises 2 units away at once, k 3 at 8 units after 18
    // ticks, and k 4, made one frame later, at 10 units with a delay of 24 - 1 = 23.
    for (int k = first; k < first + 4; ++k)
    {
        const glm::vec3 at(p.x + s * g * static_cast<float>(k + 1), p.y, p.z);
        if (CShotInstance* shot = CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, element, addeff, at, false))
            shot->m_Delay = static_cast<float>(k) * t - late;
    }
}

// ---- Action bodies ----

bool CChara_Boss004::ActKamae()
{
    if (m_ActStep == 0)
    {
        PlayAnim("stand", 1.0f, 0.0f);
        Stop();
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    // The stand loops by entering itself anew, so each round sets the speeds to zero and the
    // standing flag again.
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss004::ActRun()
{
    // Returning true keeps the body running; a fall-through tests the next step in the same call.
    // Marks that one long frame passes together are thus worked through in order and none is
    // dropped.
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        m_FloatDirXSpd = 1.0f;
        // Between the two knuckle strikes, 22 ticks apart, this carries it about 2.4 units. The
        // marks 13 and 35 belong to the clip, so they have to move with it if its speed is
        // changed.
        m_XSpd = 0.11f;
        m_XAcc = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(13.0f))
            return true;
        SHAKE_S();
        Strike(NODE_LTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(35.0f))
            return true;
        SHAKE_S();
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::RUN); // again, with its two knuckle strikes
        return false;
    }
}

bool CChara_Boss004::ActTurn()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::TURN);
        PlayAnim("turn", 1.0f, 0.0f);
        XStop();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(13.0f))
            return true;
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(40.0f))
            return true;
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        Stop();
        boss_frame::HeavyLanding(*this, NODE_BODY);
        boss_frame::BossSmoke(*this);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss004::ActDamage()
{
    switch (m_ActStep)
    {
    case 0:
        // The hit may come in the middle of a jump, while the following steps beat the ground with
        // both hands. The boss is therefore brought down before the clip starts.
        ForceTakeOn(true);
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        m_FloatDirXSpd = 0.0f;
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(42.0f))
            return true;
        Strike(NODE_LTOP);
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(61.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(190.0f))
            return true;
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(220.0f))
            return true;
        Strike(NODE_LTOP);
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::STARTUP1); // it gets up howling
        return false;
    }
}

bool CChara_Boss004::ActStartup1()
{
    // Called after each SetAttackTime in this body, so that neither the first window nor a renewed
    // one plays a swing or hit sound over the howl.
    const auto silent = [this] {
        m_AtkHitSeRev = SE::NONE;
        m_AtkSwingSeRev = SE::NONE;
    };
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        // The howl pushes away what stands close; it keeps the power rate 0 a new action has.
        m_AtkBSpdRev = 0.25f;
        m_AtkBAccRev = -0.003f;
        orATKFLG(ATK::BLAST);
        SetAttackTime(26.0f, 36.0f);
        silent();
        Stop();
        SetAttackCollision(NODE_BODY, 1.5f, glm::vec3(0.0f));
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(26.0f))
            return true;
        boss_frame::Howl(*this, NODE_HEAD, glm::vec3(0.0f));
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // Back-to-back pushing windows until 65.
        if (tstPRGFLG(PRG::ATTACKEND))
        {
            // The first window runs from 26 to 36, and each one that ends opens the next, at about
            // 36, 46 and 56. From 65 on step 3 no longer renews them, so the last simply runs out.
            SetAttackTime(m_ActionTime, m_ActionTime + 10.0f);
            silent();
        }
        if (!IsActionTime(65.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActDead()
{
    EFT::Create(EFT::EXPLOSION_B, GetNodePos(NODE_BODY) + glm::vec3(0.0f, 0.5f, 0.0f), IDENTITY);
    orFLG(FLAG::DESTROY);
    return true;
}

bool CChara_Boss004::ActRePop()
{
    return ActZJumpMove(static_cast<int>(SE::BOSSTAKEON));
}

bool CChara_Boss004::ActEvent1()
{
    return ActZJumpMove(static_cast<int>(SE::BOSSTAKEON));
}

bool CChara_Boss004::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        Stop();
        // The colour change lasts 35 ticks, the same time the body waits below; change both
        // together, or the stand begins before the fade is done or well after it.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 35.0f,
                               0.0f, true);
        AddActStep(1);
    }
    if (IsActionTime(35.0f))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss004::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::BUTT | ATK::NOFFSET | ATK::BLOW);
        PlayAnim("attack1", 1.0f, 0.0f);
        AttackStart(2.5f, 0.0f, 15.0f, 82.0f, 87.0f);
        XStop();
        HandColumn(NODE_RTOP);
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(9.0f))
            return true;
        SE_CONVERGE();
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_RTOP), GetTransform()->GetRotation()))
        {
            e->SetTime(37.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_RTOP, glm::vec3(0.0f), IDENTITY, 0);
        }
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(80.0f))
            return true;
        // The lunge.
        m_FloatDirXSpd = 1.0f;
        // The speed falls from 1 to 0 in 1 / 0.125 = 8 ticks, so the lunge covers about 4 units
        // between 80 and 88. The attack window from 82 to 87 lies inside it, which means the fist
        // strikes while the boss is still moving.
        m_XSpd = 1.0f;
        m_XAcc = -0.125f;
        STOP_CONVERGE(0.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        SHAKE_S();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(85.0f))
            return true;
        Strike("l_foot");
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        // A straight that connected is followed by the howl.
        NextAction(tstPRGFLG(PRG::HIT | PRG::GHIT) ? A::STARTUP1 : A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActAttack2()
{
    // Nothing has to be timed between start and end here, so one step is enough: the window from
    // 45 to 53 is given in advance and the rest is waiting for the clip.
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::BLOW);
        PlayAnim("attack2", 1.0f, 0.0f);
        AttackStart(1.0f, 0.0f, 60.0f, 45.0f, 53.0f);
        HandColumn(NODE_RTOP);
        XStop();
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Boss004::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::BLOW);
        PlayAnim("attack3", 1.0f, 0.0f);
        AttackStart(1.0f, 0.0f, -45.0f, 30.0f, 37.0f);
        HandColumn(NODE_LTOP);
        XStop();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(35.0f))
            return true;
        // The slam falls at 35, inside the attack window from 30 to 37, so ground effect and blow
        // belong to the same moment.
        SHAKE_S();
        Strike(NODE_LTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActAttack4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::UKI | ATK::BLOW);
        PlayAnim("attack4", 1.0f, 0.0f);
        AttackStart(1.0f, 0.0f, 70.0f, 64.0f, 74.0f);
        XStop();
        HandColumn(NODE_LTOP);
        HandColumn(NODE_RTOP);
        // Counts the renewed attack windows. Step 2 takes the direction from whether it is odd or
        // even, so it has to start from 0 on each use.
        m_ScripteTmp[0] = 0;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(45.0f))
            return true;
        if (CEffectInstance* e = EFT::Create(EFT::CIRCLEWIND, GetNodePos(NODE_HIP), IDENTITY))
        {
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_HIP, glm::vec3(0.0f, 1.0f, 0.0f), IDENTITY,
                                 CEffectInstance::DAMAGE);
            e->GetTransform()->SetLocalScale(glm::vec3(1.55f));
        }
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        // The spin drifts toward the player.
        if (const CChara* player = GetControlChara())
        {
            // Chosen anew on every call, so the drift turns round when the player passes to the
            // other side. At 0.025 a tick the limit of 0.06 is reached within three ticks, and the
            // clamp keeps the spin from becoming a dash.
            m_XAcc = IsFront(player) ? 0.025f : -0.025f;
            m_XSpd = std::clamp(m_XSpd, -0.06f, 0.06f);
        }
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= 5.0f)
        {
            EFT::Create(EFT::SMOKE_DOWN, GetPos(), GetTransform()->GetRotation());
            // Subtracting keeps the remainder: at 5.4 the next puff is due after another 4.6
            // ticks. Setting it to 0 would stretch the interval at uneven frame times.
            m_ScripteFTmp[0] -= 5.0f;
        }
        if (!IsActionTime(85.0f))
        {
            // Back-to-back 10-tick windows, alternating behind and in front.
            if (tstPRGFLG(PRG::ATTACKEND))
            {
                // The opening window from 64 to 74 strikes ahead. The first renewal makes the
                // count 1 and strikes behind until about 84; the second makes it 2 and strikes
                // ahead again, provided it comes before the spin ends at 85.
                ++m_ScripteTmp[0];
                SetAttackAngle(m_ScripteTmp[0] % 2 == 1 ? 180.0f : 0.0f, 70.0f);
                SetAttackTime(m_ActionTime, m_ActionTime + 10.0f);
            }
            return true;
        }
        EFT::SetOnTriggerAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId);
        EFT::SetParticleLoopAllCharaUniqueIdInstance(EFT::CIRCLEWIND, m_UniqueId, false);
        // The acceleration is set against the present direction, so the spin coasts out: from the
        // full 0.06 it takes 24 ticks to reach zero.
        m_XAcc = m_XSpd > 0.0f ? -0.0025f : 0.0025f;
        AddActStep(1);
        [[fallthrough]];
    }
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET | ATK::BLOW);
        // Only power and angle are set here, no window and no collision. How long the flight lasts
        // is not known yet, so both wait for the landing in step 2.
        SetAtkPowRate(2.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -90.0f);
        XStop();
        PlayAnim("upattack1", 1.0f, 0.0f);
        m_ActTakeOnRev = A::UPATTACK1; // the landing resumes this body
        if (ms_bControl)
            SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsAnimEnd(0))
            return true;
        // The facing comes first because the x speed set below runs along it; turning later would
        // send the leap the old way.
        FacePlayer();
        PlayAnim("upattack1_1", 1.0f, 0.0f);
        SHAKE_S();
        PlaySE(SE::DOWN, false);
        setACTFLG(AF::FLOAT_ATTACK);
        // Needed before the fall-through: step 2 takes a cleared PRG::FLOAT for the landing and
        // would otherwise slam in the very call that takes off.
        SetFloat();
        SetTakeOnOffset(2.0f * FOOT_OFFSET, false);
        // On level ground the flight lasts 2 * 0.6 / 0.01986, about 60 ticks, and rises about 9
        // units. With the x speed of 0.075 it carries the boss some 4.5 units forward.
        m_YSpd = 0.6f;
        m_YAcc = -0.01986f;
        m_XSpd = 0.075f;
        m_XAcc = 0.0f;
        m_FloatDirXSpd = 1.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        // Counted from the moment of landing, so the 5 ticks of impact come right however long the
        // fall took.
        SetAttackTime(m_ActionTime, m_ActionTime + 5.0f);
        PlayAnim("upattack1_2", 1.0f, 0.0f);
        HandColumn(NODE_RTOP);
        HandColumn(NODE_LTOP);
        Stop();
        boss_frame::HeavyLandingAt(GetPos());
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        return true;
    case 3:
        // Done one call after the landing, when upattack1_2 has already been started, instead of
        // at the hand positions of the flight clip.
        Strike(NODE_RTOP);
        Strike(NODE_LTOP);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActDownAttack1()
{
    const float s = IsRev() ? -1.0f : 1.0f; // the left hand's row runs ahead
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::NOFFSET);
        AttackStart(1.0f, 0.0f, 80.0f, 33.0f, 34.0f);
        SetAttackCollision(NODE_LTOP, 1.75f, glm::vec3(0.0f));
        SetAttackCollision("l_leg", 1.5f, glm::vec3(0.0f));
        XStop();
        PlayAnim("downattack1", 1.0f, 0.0f);
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(33.0f))
            return true;
        Strike(NODE_LTOP);
        GeyserRow(NODE_LTOP, s, 0);
        SHAKE_L();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        // Ends the call on purpose: the second four geysers belong to the next frame, and
        // GeyserRow takes that frame off their delays.
        return true;
    case 2:
        GeyserRow(NODE_LTOP, s, 4);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(40.0f))
            return true;
        AttackStart(1.0f, 0.0f, 80.0f, 79.0f, 80.0f);
        // The left hand's window closed at 34. Its spheres have to go before the right hand's are
        // added, or the window at 79 would strike with both sides.
        ClearAttackCollision();
        SetAttackCollision(NODE_RTOP, 1.75f, glm::vec3(0.0f));
        SetAttackCollision("r_leg", 1.5f, glm::vec3(0.0f));
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(79.0f))
            return true;
        Strike(NODE_RTOP);
        // The sign is turned round, so this row runs behind the boss; after both strikes neither
        // side is left free.
        GeyserRow(NODE_RTOP, -s, 0);
        SHAKE_L();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        return true;
    case 5:
        GeyserRow(NODE_RTOP, -s, 4);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("shot1", 1.0f, 0.0f);
        XStop();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(24.0f))
            return true;
        // All the missiles leave in one call, one from each bullet node and along that node's
        // rotation. The factor 57.29578 turns radians into degrees, so half of pi becomes 90.
        for (const char* n : BULLETS)
        {
            // A missing node starts its missile at the boss with the angle 0.
            if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::NONE, CEquipData::eADDEFF::NONE,
                                                                    GetNodePos(n), GetNodeRot(n) * 57.29578f, 0.125f))
                s->m_bReflect = true;
        }
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

bool CChara_Boss004::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        XStop();
        m_ActTakeOnRev = A::ESCAPE;
        AddActStep(1);
        return true;
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("jump", 1.0f, 0.0f);
        SetFloat();
        SetYSpd(CENTRE_YSPD, JUMP_YACC);
        SetTakeOnOffset(2.0f * FOOT_OFFSET, false);
        float cx = GetPos().x;
        if (const CSceneManager* sm = CSceneManager::GetInstance())
            cx = sm->m_LockAreaMin.x + (sm->m_LockAreaMax.x - sm->m_LockAreaMin.x) * 0.5f;
        // In this one mission the boss's own arrangement position replaces the middle of the
        // locked area. Elsewhere the middle counts, for example 12 for an area from 4 to 20, and
        // without a scene manager the boss jumps on the spot.
        if (CSceneManager::GetMissionId() == SPAWN_CENTRE_MISSION)
            cx = m_DefaultArrangementPos.x;
        // It lands on the centre after one flight time; x speed runs along the facing.
        const float flight = 2.0f * std::abs(m_YSpd) / std::abs(m_YAcc);
        // With the centre 8 units to the left and a flight of about 41 ticks the quotient is
        // -0.194. Facing left the sign flips to +0.194, a leap forward; facing right it stays
        // negative and the boss leaps backward to the same place.
        m_XSpd = (cx - GetPos().x) / flight * (IsRev() ? -1.0f : 1.0f);
        m_XAcc = 0.0f;
        m_FloatDirXSpd = 1.0f;
        AddActStep(1);
        return true;
    }
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        Stop();
        PlayAnim("takeon", 1.0f, 0.0f);
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        boss_frame::RadialBlurAt(GetPos() + glm::vec3(0.0f, -1.5f, 0.0f), 2.0f, 6.0f, 6.0f, 6.0f);
        // The x speed needed the old facing for the whole flight, and the jump may have passed
        // over the player, so the boss turns only after landing.
        FacePlayer();
        EFT_GroundBreak(GetPos(), true);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        return true;
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::STARTUP1);
        return false;
    }
}

bool CChara_Boss004::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        // The defeat may interrupt ActAttack1 between 9 and 80, while the converging sound is
        // still running and the step that stops it will no longer be reached.
        STOP_CONVERGE(0.0f);
        m_FloatDirXSpd = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(35.0f))
            return true;
        Strike(NODE_LTOP);
        PlaySE(SE::ENEMYVOICE4, false);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(133.0f))
            return true;
        // The head comes off.
        EFT::Create(EFT::HIT_SLASH1, GetNodePos(NODE_HEAD), IDENTITY);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE4, false);
        // Only the visibility changes; the node still gives its position to the explosion below
        // and carries the converging effect of the next step.
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_HEAD, false, false);
        EFT::Create(EFT::EXPLOSION_S, GetNodePos(NODE_HEAD), IDENTITY);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(153.0f))
            return true;
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_HEAD), GetTransform()->GetRotation()))
        {
            e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, NODE_HEAD, glm::vec3(0.0f), IDENTITY, 0);
        }
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(201.0f))
            return true;
        Strike(NODE_LTOP);
        Strike(NODE_RTOP);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 5:
        if (!IsActionTime(260.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        boss_frame::BossSmoke(*this);
        AddActStep(1);
        [[fallthrough]];
    case 6:
    {
        if (!IsAnimEnd(0))
            return true;
        // The blast waits for the clip's end, and the step is raised right after it so that it
        // happens once. From then on the default case holds the body without choosing another
        // action.
        boss_frame::DefeatBlast(*this, GetNodePos(NODE_HIP) + glm::vec3(0.0f, 2.5f, 0.0f));
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
