/*
 * Flies a serpent boss through three phases held in m_AIType. In TYPE1 it carries the characters
 * with ids one and two above its own and just keeps height and distance; half life, or the absence
 * of both riders, leads to TYPE2, where it attacks; the finisher sets TYPE3 and seats character 0
 * on it. The AI presses pad bits, Steer turns them into stick values, and the OPERATORS table
 * starts the attacks, whose bodies step through m_ActStep by action time. They share scratch slots
 * that an action fills before use, and UpdateMtxAfterCallback places the riders after the
 * animation.
 */
#include "enemies/CChara_Enemy010.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaHelper.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndExtra.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using AT = CChara::eACTIONTYPE;
using AI = CChara::eAITYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using HAND = CChara::eWEAPONHANDTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// The rows ask for FLOAT, which the stance, the run, the retreat and the turn set;
// UpdateAIAction_TYPE2 presses these combinations. Y alone gives the missiles, Y with DOWN the
// breath.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::DOWN, AF::FLOAT, A::ATTACK2, false}, {ePAD::Y, ePAD::NONE, AF::FLOAT, A::SHOT1, false},
    {ePAD::Y, ePAD::DOWN, AF::FLOAT, A::SHOT2, false},   {ePAD::Y, ePAD::UP, AF::FLOAT, A::SHOT3, false},
    {ePAD::Y, ePAD::RIGHT, AF::FLOAT, A::SHOT4, false},
};
// The head and the front of the body, which the dive also strikes with.
constexpr sSphere FRONT_SPHERES[] = {
    {"head", 1.5f, {0.0f, 0.0f, 0.0f}},  {"body1", 1.25f, {-1.0f, -0.5f, 0.0f}}, {"body2", 1.0f, {0.0f, 0.0f, 0.0f}},
    {"body2", 1.0f, {-1.0f, 0.0f, 0.0f}}, {"body2", 0.8f, {-2.0f, 0.1f, 0.0f}},   {"body3", 0.65f, {0.0f, 0.0f, 0.0f}},
};
// Used twice: as places where the tail can be hurt and as the striking part of ActAttack2. A new
// size changes both.
constexpr sSphere TAIL_SPHERES[] = {
    {"tail", 0.65f, {0.0f, 0.0f, 0.0f}},       {"tailcoll_1", 0.65f, {0.0f, 0.0f, 0.0f}},
    {"tailcoll_2", 0.65f, {0.0f, 0.0f, 0.0f}}, {"tailcoll_3", 0.65f, {0.0f, 0.0f, 0.0f}},
    {"tail_top", 0.65f, {0.0f, 0.0f, 0.0f}},
};
constexpr const char* RIDEPOINT0 = "ridepoint0";
constexpr const char* RIDEPOINT1 = "ridepoint1";
// It keeps 3.5 to 6 over the floor, climbing to 4.5 or coming down to 5.
constexpr float AIM_OVER = 3.5f;
constexpr float HEIGHT_MIN = 3.5f, HEIGHT_MAX = 6.0f, CLIMB_TO = 4.5f, SINK_TO = 5.0f;
// The breath's attack id is renewed every 10 ticks, so one stream hits again; it ends at 290.
constexpr float BREATH_REFRESH = 10.0f;
constexpr float BREATH_END = 290.0f;
constexpr float GRENADE_INTERVAL = 3.0f;
constexpr int GRENADES = 10;
constexpr float BULLET_INTERVAL = 6.0f;
const glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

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
// The converge glow of the breath and the finisher, linked to a node or left where it is made.
void Converge(CChara& c, const char* node, float time, bool linked)
{
    if (CEffectInstance* e = CEffectManager::Create(EFT::CONVERGE, c.GetNodePos(node), c.GetTransform()->GetRotation()))
    {
        e->SetTime(time, CEffectInstance::LOOP_OFF);
        if (linked)
            e->SetMotGfxNodeLink(c.m_UniqueId, static_cast<int>(CChara::eMOTGFXTYPE::BODY), node, glm::vec3(0.0f),
                                 IDENTITY, 0);
    }
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy010::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    // There are two calls because the front and the tail are separate tables, which lets the dive
    // and the tail strike use one of them each as attack spheres.
    enemy_frame::AddDamageSpheres(*this, FRONT_SPHERES);
    enemy_frame::AddDamageSpheres(*this, TAIL_SPHERES);
}

void CChara_Enemy010::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("hip", 15.0f);
}

// Names EVENT1, the fade-in below, as the first action, and reports a floating start.
CChara::eENDCONTENTRET CChara_Enemy010::GetEndContentStartAct(eACT& act)
{
    act = A::EVENT1;
    return eENDCONTENTRET::FLOAT;
}

void CChara_Enemy010::UpdateLifeCallback()
{
    // The half-life break: only from the mount, so once.
    if (m_AIType != AI::TYPE1 || GetLifePercent(1.0f) > 0.5f)
        return;
    // The riders are released before they are told to fall: no longer riding, and with the super
    // armour limit of their own parameters again. A rider that is already gone is skipped.
    for (int id : {m_Id + 1, m_Id + 2})
        if (CChara* rider = GetObjectFromId(id))
        {
            rider->m_bRide = false;
            rider->m_SuperArmMaxDmg = rider->m_BaseParam.m_Spa;
        }
    CCharaHelper::ActNoReq(m_Id + 1, A::FALL);
    CCharaHelper::ActNoReq(m_Id + 2, A::FALL);
    SetBossBreakDamageCommon(GetNodePos("head"));
    CGIndExtra::AddEndContentGetItemRate(5);
    // This also stops UpdateMtxAfterCallback from setting the riders back on their points; left at
    // TYPE1, they would be pulled up again while they fall.
    m_AIType = AI::TYPE2;
    ActNoReq(A::STARTUP1);
}

void CChara_Enemy010::UpdateMtxAfterCallback()
{
    // Runs on the main thread once the node matrices are in; ids without a character are skipped.
    if (m_AIType == AI::TYPE1)
    {
        // The riders' positions are overwritten on each call, so they follow the back through its
        // animation. TYPE2 places nobody.
        CCharaHelper::SetPos(m_Id + 1, GetNodePos(RIDEPOINT0));
        CCharaHelper::SetPos(m_Id + 2, GetNodePos(RIDEPOINT1));
    }
    else if (m_AIType == AI::TYPE3)
        CCharaHelper::SetPos(0, GetNodePos(RIDEPOINT0));
}

void CChara_Enemy010::UpdateAnySpd()
{
    // While an action is active, or a run has a vertical stick value, the hover is off and its
    // strength drops to 0, so it does not add to the commanded movement.
    if (tstPRGFLG(PRG::ACTIVE) || (m_ActNo == A::RUN && !lib::libdef::IsDelta(m_Pad.analogy, 0.0f)))
    {
        m_FloatRate = 0.0f;
        return;
    }
    const float dt = Dt();
    // The strength returns over 20 ticks (0.05 each), so the bobbing fades in without a jerk. The
    // angle gains one degree a tick and keeps its value through a pause. A full wave takes 360
    // ticks; at full strength the rising half lifts it by about 2.9.
    m_FloatRate = std::clamp(m_FloatRate + 0.05f * dt, 0.0f, 1.0f);
    m_FloatFlyDeg += dt;
    const float y = std::sin(glm::radians(m_FloatFlyDeg)) * 0.025f * dt * m_FloatRate;
    if (IsCharacterControllerEnable())
        MovePos(glm::vec3(0.0f, y, 0.0f));
}

// ---- AI ----

bool CChara_Enemy010::IsBusy() const
{
    // Holds back a new choice of action, but not the movement under way: the AI methods still run
    // their switch while this is true.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0 || IsDamageAction();
}

bool CChara_Enemy010::UpdateAIAction()
{
    switch (m_AIType)
    {
    case AI::TYPE1: return UpdateAIAction_TYPE1();
    case AI::TYPE2: return UpdateAIAction_TYPE2();
    // TYPE3, the finisher, lands here, so the AI presses nothing while it runs.
    default: return true;
    }
}

// Reads the bits already in m_Pad.normal, so it must run after the presses of the pass. With
// neither FORWARD nor BACK the stick is left as it is.
void CChara_Enemy010::Steer(glm::vec3 s)
{
    if (tstFLG(m_Pad.normal, ePAD::FORWARD))
    {
        // Stick y points the other way from world y: an offset of (3, 4) gives a stick of 0.6 and
        // -0.8. A zero offset cannot be normalised, hence the test.
        const glm::vec3 n = glm::length(s) > 0.0f ? glm::normalize(s) : glm::vec3(0.0f);
        m_Pad.analogx = n.x;
        m_Pad.analogy = -n.y;
    }
    else if (tstFLG(m_Pad.normal, ePAD::BACK))
    {
        s.y = 0.0f;
        // Retreat is purely sideways, away from the target. The extra 5 keeps the length above 0:
        // an x of 0 becomes -5 and the stick goes to 1, an x of 2 becomes 7 and the stick goes to
        // -1.
        s.x += s.x > 0.0f ? 5.0f : -5.0f;
        const glm::vec3 n = glm::normalize(s);
        m_Pad.analogx = -n.x;
        m_Pad.analogy = n.y;
    }
}

bool CChara_Enemy010::UpdateAIAction_TYPE1()
{
    // One remaining rider is enough to stay in TYPE1. With both gone it enters TYPE2 through the
    // same howl as at half life, but without the break damage and the item rate.
    if (!GetObjectFromId(m_Id + 1) && !GetObjectFromId(m_Id + 2))
    {
        m_AIType = AI::TYPE2;
        ActNoReq(A::STARTUP1);
        return false;
    }
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const glm::vec3 d = target->GetPos() - GetPos();
    glm::vec3 s(d.x, d.y + AIM_OVER, 0.0f);
    const float h = GetPos().y - m_FloorY;
    // A target within 0.5 to the side does not cause a turn, so it does not flip back and forth
    // while hovering right above it.
    if (!IsFront(target) && std::abs(d.x) > 0.5f)
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (m_AI.m_ActionType == AT::NONE && !IsBusy())
    {
        // Height comes before distance. The stopping heights lie inside the band: starting from
        // 3.4 it climbs to 4.5, from 6.2 it sinks to 5, so it does not bounce at the limits.
        if (h < HEIGHT_MIN)
            m_AI.SetActionType(AT::MOVE_UP);
        else if (h > HEIGHT_MAX)
            m_AI.SetActionType(AT::MOVE_DOWN);
        else
            m_AI.SetActionType(RANDAI(10) < 6 ? AT::MOVE_S : AT::MOVE_M);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_UP:
        if (h >= CLIMB_TO)
            return false;
        // Replaces the aim height but keeps the sideways part, so it climbs at a slant: with the
        // target 3 to the side the direction is (3, 1).
        s.y = 1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_DOWN:
        if (h <= SINK_TO)
            return false;
        s.y = -1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_S:
        // Reaching the distance ends the movement with false and no attack; while it carries its
        // riders this AI presses no attack button.
        if (!CCharaAI::Move(this, target, 4.0f, 4.5f, true))
            return false;
        break;
    case AT::MOVE_M:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            return false;
        break;
    default: break;
    }
    Steer(s);
    return true;
}

bool CChara_Enemy010::UpdateAIAction_TYPE2()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const glm::vec3 d = target->GetPos() - GetPos();
    glm::vec3 s(d.x, d.y + AIM_OVER, 0.0f);
    const float h = GetPos().y - m_FloorY;
    if (!IsFront(target) && std::abs(d.x) > 0.5f)
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    // As in TYPE1, with the missiles added: they come after four counted attacks, but still behind
    // a needed change of height.
    if (m_AI.m_ActionType == AT::NONE && !IsBusy())
    {
        if (h < HEIGHT_MIN)
            m_AI.SetActionType(AT::MOVE_UP);
        else if (h > HEIGHT_MAX)
            m_AI.SetActionType(AT::MOVE_DOWN);
        else if (m_Enemy010_MechCount >= 4)
            m_AI.SetActionType(AT::ATTACK_SP_0);
        else
            m_AI.SetActionType(RANDAI(10) < 6 ? AT::MOVE_S : AT::MOVE_M);
    }
    // Reasons to drop a chosen attack. The pass then returns false without a press and without
    // raising the count, so a dropped attack brings the missiles no nearer.
    const auto guarded = [&] {
        return m_bBack || IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN);
    };
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_UP:
        if (h >= CLIMB_TO)
            return false;
        s.y = 1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_DOWN:
        if (h <= SINK_TO)
            return false;
        s.y = -1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_S:
        // Arrival changes the type and the pass goes on to Steer; the attack is pressed on a later
        // pass, once its own conditions have been tested.
        if (!CCharaAI::Move(this, target, 4.0f, 4.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        break;
    case AT::MOVE_M:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            m_AI.SetActionType(AT::ATTACK_M);
        break;
    case AT::ATTACK_S:
        if (guarded())
            return false;
        SetAIAttackChara(this);
        // A roll below 7 takes the tail strike, otherwise the grenades from the tail.
        Press(*this, RANDAI(10) < 7 ? ePAD::X | ePAD::DOWN : ePAD::Y | ePAD::UP);
        ++m_Enemy010_MechCount;
        return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (guarded())
            return false;
        SetAIAttackChara(this);
        // A roll below 6 takes the breath, otherwise the homing bullets.
        Press(*this, RANDAI(10) < 6 ? ePAD::Y | ePAD::DOWN : ePAD::Y | ePAD::RIGHT);
        ++m_Enemy010_MechCount;
        return false;
    case AT::ATTACK_SP_0:
        SetAIAttackChara(this);
        // The missiles skip the test of guarded, so a target that is down does not hold them back.
        // The count starts again at 0.
        Press(*this, ePAD::Y);
        m_Enemy010_MechCount = 0;
        return false;
    default: break;
    }
    Steer(s);
    return true;
}

// ---- Action bodies ----

bool CChara_Enemy010::ActKamae()
{
    if (m_ActStep == 0)
    {
        // The clip is picked before setACTFLG replaces the flags; the other way round the FORWARD
        // of the run would be lost and "run_end" would not play.
        PlayAnim(tstACTFLG(AF::FORWARD) ? "run_end" : "stand", 1.0f, 0.0f);
        setACTFLG(AF::FLOAT);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

bool CChara_Enemy010::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::FORWARD);
        PlayAnim("run_start", 1.0f, 0.0f);
        SetXSpd(0.035f, 0.00234375f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // From 0.035 with 0.00234375 a tick the speed passes 0.075 after about 18 ticks. It is
        // then pinned there with no further gain, so without this step it would go on
        // accelerating.
        if (m_XSpd <= 0.075f)
            return true;
        SetXSpd(0.075f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.075f, 0.0f);
        }
        return true;
    default: return true;
    }
}

bool CChara_Enemy010::ActBack()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::BACK);
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(0.025f, 0.00234375f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // The cap of 0.06 is reached after about 15 ticks. Unlike the run, this step falls through
        // in either case, so the end of the clip closes the retreat even when the cap was not
        // reached. It returns false without asking for the stance.
        if (m_XSpd > 0.06f)
        {
            SetXSpd(0.06f, 0.0f);
            AddActStep(1);
        }
        [[fallthrough]];
    case 2: return !IsAnimEnd(0);
    default: return true;
    }
}

bool CChara_Enemy010::ActTurn()
{
    // Set again on each call, with no step test, so the turn stays without speed for its whole
    // length.
    setACTFLG(AF::TURN | AF::FLOAT);
    SetXSpd(0.0f, 0.0f);
    return DefaultAction("turn");
}

bool CChara_Enemy010::ActStartup1()
{
    // The opening of TYPE2, started from both ways into it. A step falls into the next once its
    // tick has come, so a long frame does not lose a pass between them.
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(36.0f))
            return true;
        EFT_Howling(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE3));
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // The alpha runs from 0 to 0.5 over 35 ticks, the tick at which the body returns to the
        // stance.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 35.0f,
                               0.0f, true);
        AddActStep(1);
    }
    return IsActionTime(35.0f) ? ToStance(*this) : true;
}

bool CChara_Enemy010::ActAttack1()
{
    // The action time at which the attack clip begins. The howl comes first and the clock is not
    // reset, so later ticks are counted from here: with a base of 90 the hit window is 139 to 150.
    float& base = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(36.0f))
            return true;
        EFT_Howling(NODE_MOUTH, glm::vec3(0.0f), static_cast<int>(SE::ENEMYVOICE3));
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        base = m_ActionTime;
        setATKFLG(ATK::POW_S | ATK::KIRI | ATK::NOFFSET);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 80.0f);
        SetAttackTime(base + 49.0f, base + 60.0f);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, FRONT_SPHERES);
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(base + 49.0f))
            return true;
        SetXSpd(0.2f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        // The flight clip is over, so it drops. The forward speed of 0.2 loses 0.00625 a tick and
        // would be spent after 32 ticks.
        SetYSpd(-0.2f, 0.0f);
        SetXSpd(0.2f, -0.00625f);
        AddActStep(1);
        [[fallthrough]];
    case 5:
        // Waits for the ground and not for a tick, since the height at the start varies. No time
        // limit ends this step.
        if (!tstPRGFLG(PRG::GROUNDHIT))
            return true;
        PlayAnim("attack1_1", 1.0f, 0.0f);
        setATKFLG(ATK::POW_S | ATK::TATAB | ATK::NOFFSET);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -90.0f);
        // The landing is a second hit of 5 ticks with new flags and a downward angle. The attack
        // spheres added for the dive serve here too.
        SetAttackTime(m_ActionTime, m_ActionTime + 5.0f);
        CreateEffectAtChara(EFT::SMOKE_BOSS);
        PlaySE(SE::BOSSTAKEON, false);
        AddActStep(1);
        [[fallthrough]];
    case 6: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActAttack2()
{
    if (m_ActStep == 0)
    {
        // One hit window, 49 to 60, with the angle set to 180 so that the tail knocks backwards.
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(ATK::POW_S | ATK::BUTT);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(180.0f, 10.0f);
        SetAttackTime(49.0f, 60.0f);
        PlayAnim("attack2", 1.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, TAIL_SPHERES);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

bool CChara_Enemy010::ActShot1()
{
    // Launched straight up (90) and homing, as passed.
    const auto missile = [this](const char* node) {
        // May give no shot, so the result is tested here and again by the caller that changes its
        // draw order.
        CShotInstance* s = CShotManager::CreateInductorMech(this, Element(*this), AddEff(*this), GetNodePos(node), 90.0f,
                                                            0.125f);
        if (s)
            s->m_bReflect = true;
        return s;
    };
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(25.0f))
            return true;
        // Four missiles in all: two now, one at tick 45 and one at 65. The pair shares one sound.
        missile("scale1");
        // The one from the far wing flies behind the serpent.
        if (CShotInstance* s = missile("bwing1"); s && Body())
            lib::libdef::SetRenderQueueAll(s->GetTransform(), Body()->GetMaterialRenderQueue(0) - 2);
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(45.0f))
            return true;
        missile("scale2");
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(65.0f))
            return true;
        missile("scale3");
        PlaySE(SE::MISSILE, false);
        AddActStep(1);
        [[fallthrough]];
    case 4: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActShot2()
{
    // Names for shared scratch slots. They are filled in step 0 and keep their values from pass to
    // pass, which locals would not.
    int& attackId = m_ScripteTmp[1];
    float& emit = m_ScripteFTmp[0];
    float& refresh = m_ScripteFTmp[1];
    float& sweep = m_ScripteFTmp[2];
    const CEffectManager* em = CEffectManager::GetInstance();
    const float interval = em ? em->m_BreathEmitFrame : 4.0f;
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("shot2", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        attackId = static_cast<int>(GetAttackId());
        // A full interval at the start means the first puff leaves as soon as the stream opens.
        emit = interval;
        refresh = sweep = 0.0f;
        SE_CONVERGE(GetNodePos(NODE_MOUTH));
        Converge(*this, NODE_MOUTH, 40.0f, true);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(30.0f))
            return true;
        // A rise that brakes itself: after the 26 ticks to step 2 the speed is down to about 0.01
        // and it has gained nearly 3 in height. Step 2 then sets it to 0, before it could begin to
        // sink.
        SetYSpd(0.215f, -0.00786f); // it rises
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(56.0f))
            return true;
        STOP_CONVERGE(0.0f);
        CSoundManager::PlaySE(SE::ICEBREATH, GetNodePos(NODE_MOUTH), 1.0f, false, false, true);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (m_ActionTime < BREATH_END)
        {
            const float dt = Dt();
            // Before the emission, so that a puff made in this pass already has the new id.
            if (refresh >= BREATH_REFRESH)
            {
                attackId = static_cast<int>(GetAttackId());
                refresh = 0.0f;
            }
            if (emit >= interval)
            {
                // The sweep swings the sideways speed as a sine: 0 for the first puff, and the
                // peak of 0.3 at the 37th, when the angle is 90. The downward speed stays at 0.15.
                const float a = glm::radians(sweep);
                CShotManager::CreateBREATH(this, Element(*this), HAND::NONE, GetNodePos(NODE_MOUTH),
                                           glm::vec3(std::sin(a) * 0.3f, -0.15f, 0.0f), 0.0f, 0.5f, GetYaw() + 180.0f,
                                           static_cast<unsigned int>(attackId), 1);
                emit -= interval;
                sweep += 2.5f;
            }
            emit += dt;
            refresh += dt;
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 4: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActShot3()
{
    int& count = m_ScripteTmp[0];
    float& timer = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("shot3", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        count = 0;
        timer = GRENADE_INTERVAL;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(58.0f))
            return true;
        // The timer starts full and grows before the test, so the first grenade leaves at once.
        // With steps of one tick they fall at 58, 60, 63 and so on every 3 ticks, the tenth at 84.
        timer += Dt();
        if (timer >= GRENADE_INTERVAL)
        {
            const glm::vec3 top = GetNodePos("tail_top");
            // Thrown on the play plane, whatever depth the tail's node has.
            if (CShotInstance* s = CShotManager::CreateGrenadePhysic(this, HAND::NONE, Element(*this), AddEff(*this),
                                                                    glm::vec3(top.x, top.y, 0.0f), false))
            {
                engine::Random& r = engine::Random::Global();
                // Sideways either way, but downwards in each case, so the grenades scatter below
                // the tail.
                const float ix = r.Range(-10.0f, 10.0f);
                const float iy = r.Range(-10.0f, -5.0f);
                if (auto* rb = s->GetGameObject()->GetComponentInChildren<engine::RigidBody>(true))
                    rb->AddImpulse(glm::vec3(ix, iy, 0.0f));
                s->GetTransform()->SetLocalScale(glm::vec3(1.5f));
            }
            // Timer and count move on even when no grenade was made, so a failed creation cannot
            // hold the action in this step.
            timer -= GRENADE_INTERVAL;
            if (++count < GRENADES)
                return true;
            AddActStep(1);
            return true;
        }
        return true;
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActShot4()
{
    int& count = m_ScripteTmp[0];
    float& timer = m_ScripteFTmp[0];
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("shot4", 1.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(55.0f))
            return true;
        // Filled when the firing begins, not in step 0. The window from 55 to 91 with one bullet
        // per 6 ticks gives six: 55, 61, 67, 73, 79 and 85.
        timer = BULLET_INTERVAL;
        count = 0;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(91.0f))
        {
            if (timer >= BULLET_INTERVAL)
            {
                // Aimed straight ahead (0) and homing, as passed.
                if (CShotInstance* s = CShotManager::CreateInductor(this, HAND::NONE, Element(*this), AddEff(*this),
                                                                    GetNodePos("tail_top"), 0.0f, 0.125f))
                {
                    s->m_AddMoveAngle = 2.5f;
                    s->m_TimeMax = 120.0f;
                }
                // The sound plays for the first, third and fifth bullet; every second one is
                // silent.
                if (count % 2 == 0)
                    PlaySE(SE::ENGUN, false);
                ++count;
                timer -= BULLET_INTERVAL;
            }
            timer += Dt();
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy010::ActDestroyDamage()
{
    struct sCut
    {
        float at;
        float along; // local x from "body1"
    };
    // The first cut stands alone; the other four follow 2 ticks apart, each half a unit further
    // along the body.
    static constexpr sCut CUTS[] = {{58.0f, 0.0f}, {120.0f, -0.5f}, {122.0f, -1.0f}, {124.0f, -1.5f}, {126.0f, -2.0f}};
    if (m_ActStep == 0)
    {
        enemy_frame::BeginDestroyDamage(*this);
        // Set after the shared start, so these flags are the ones that hold. TYPE3 on the next
        // line also keeps UpdateLifeCallback and the AI out of the finisher.
        setACTFLG(AF::FLOAT | AF::DAMAGE | AF::TDOWN);
        m_AIType = AI::TYPE3; // the player rides on "ridepoint0" from now on
        AddActStep(1);
    }
    // Steps 1 to 5: the cuts along the body.
    while (m_ActStep >= 1 && m_ActStep <= 5)
    {
        const sCut& c = CUTS[m_ActStep - 1];
        if (!IsActionTime(c.at))
            return true;
        const glm::quat yaw = engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f));
        // The offset is turned by the serpent's own rotation, so the cuts run along the body
        // whichever way it faces.
        const glm::vec3 p = GetNodePos("body1") + GetTransform()->GetRotation() * glm::vec3(c.along, 0.0f, 0.0f);
        CEffectManager::Create(EFT::HIT_SLASH1, p, yaw);
        PlaySE(SE::SLASH2, false);
        if (m_ActStep == 1)
        {
            PlaySE(SE::ENEMYVOICE3, false);
            SHAKE_S();
        }
        if (m_ActStep == 5)
        {
            SE_CONVERGE(GetNodePos("body1"));
            // Not linked to the node: the glow stays where the last cut fell while the clip moves
            // the body on.
            Converge(*this, "body1", 50.0f, false);
        }
        AddActStep(1);
    }
    if (m_ActStep == 6)
    {
        if (!IsAnimEnd(0))
            return true;
        // Once: the core takes it away after DESTROY, so the drop comes with the blast alone.
        STOP_CONVERGE(0.0f);
        enemy_frame::BossBlast(*this, GetNodePos("body") + glm::vec3(0.0f, 0.5f, 0.0f));
        // Step 7 matches nothing above, so later passes just return true and the blast is not
        // repeated.
        AddActStep(1);
    }
    return true;
}
