/*
 * Runs a flying enemy in four variants, from set-up through its choice of moves to its death.
 * UpdateAIAction does not start attacks itself: it keeps an action type in m_AI and turns it into
 * pad bits and analog axes, and the operator table ties X to the dive and Y to the shot. The
 * action bodies are step machines on m_ActStep that fall through from step to step as their times
 * come; they return true while they hold the action and false once they have called NextAction.
 * Set-up has to give m_CodeTypeIndex first, since the AI, the shot and the death code branch on
 * it. The m_ScripteFTmp slots are scratch memory shared by the steps of one action, so their
 * meaning changes from action to action.
 */
#include "enemies/CChara_Enemy003.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectInstance.h"
#include "stage/CEffectManager.h"
#include "stage/CEffectSnake.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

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
using FD = CChara::eFDAMAGESTEP;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// These rows link the AI's presses to the bodies below: X leads to FATTACK1 and Y to FSHOT1, both
// tied to the FLOAT flag that the hover, run and back actions set.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::FLOAT, A::FATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::FLOAT, A::FSHOT1, false},
};
constexpr sSphere DAMAGE_SPHERES[] = {{"hip", 1.0f, {0.0f, 0.0f, 0.0f}}};
constexpr sSphere FOOT_SPHERES[] = {{"l_foot", 0.5f, {0.0f, 0.0f, 0.0f}}, {"l_leg", 0.5f, {0.0f, 0.0f, 0.0f}}};
// The order matters: the position in this table becomes m_CodeTypeIndex, so a is 0, b is 1, c is 2
// and d is 3, and the code below compares against those plain numbers.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy003::CODE_ENEMY003A, CChara_Enemy003::CODE_ENEMY003B,
                                                   CChara_Enemy003::CODE_ENEMY003C, CChara_Enemy003::CODE_ENEMY003D};
constexpr const char* WINGS[] = {"l_frontwing_0", "l_frontwing_1", "r_frontwing_0", "r_frontwing_1"};
constexpr const char* NODE_BODY = "body";
// The flaps of all flyers: one every 48 ticks.
constexpr float FLAP_INTERVAL = 48.0f;
// The laser fan: time, cannon, move angle.
struct sRay
{
    float time;
    const char* node;
    float angle;
};
// ActFShot1_ENEMY3C reads row m_ActStep - 1 in steps 1 to 4, so the row count and that step range
// have to change together. Times must rise, because a row waits for the one before it: an earlier
// time would simply fire straight after its predecessor.
constexpr sRay FAN[] = {{85.0f, "cannon2", -45.0f}, {90.0f, "cannon1", -10.0f}, {95.0f, "cannon0", 5.0f},
                        {100.0f, "cannon3", 25.0f}};

void Press(CChara& c, ePAD bits)
{
    // The bit is added to what the pad already holds, so several presses in one call add up.
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
float Rand(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy003::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

void CChara_Enemy003::InitCharaCallback()
{
    // The wings come back with a re-pop.
    EnableNodeVisibility();
}

void CChara_Enemy003::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    // Only d starts the converge sound, and it may die while still charging, before its shot
    // reaches the step that stops it.
    if (m_CodeTypeIndex == 3)
        STOP_CONVERGE(0.0f);
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

CChara::eENDCONTENTRET CChara_Enemy003::GetEndContentStartAct(eACT& act)
{
    // EVENT2 is the hover that fades the colour in over 35 ticks, so the flyer appears in the air
    // without flying in.
    act = A::EVENT2;
    return eENDCONTENTRET::FLOAT;
}

float CChara_Enemy003::GetEnemy003AIFloorY() const
{
    // The height bands in UpdateAIAction are measured from this value. In the two named fields it
    // is fixed at 32, whatever m_FloorY says: a flyer at y 38 there has a height of 6. Without a
    // scene manager m_FloorY is used.
    const CSceneManager* sm = CSceneManager::GetInstance();
    if (sm && (sm->m_FieldName == "field_005_005" || sm->m_FieldName == "field_005_008"))
        return 32.0f;
    return m_FloorY;
}

void CChara_Enemy003::PlayFlapSE()
{
    // The timer lives in the scene manager and is shared, so the actions may call this at each
    // clip start; a call that comes too early is dropped and leaves the timer as it is.
    if (!CSceneManager::IsPlayFlapSe())
        return;
    PlaySE(SE::FLAP, GetPos(), 1.0f, false, true, 5.0f, 20.0f, false);
    if (CSceneManager* sm = CSceneManager::GetInstance())
        sm->m_FlapSeTimer = FLAP_INTERVAL;
}

void CChara_Enemy003::UpdateAnySpd()
{
    // While ACTIVE is set the phase stands still as well, so the bob later goes on from where it
    // stopped. At 2.5 degrees a tick a full bob takes 144 ticks.
    if (tstPRGFLG(PRG::ACTIVE))
        return;
    const float dt = Dt();
    // Degrees, as the phase is kept: a smooth bob of 0.018 a tick at its height.
    m_FloatFlyDeg = std::fmod(m_FloatFlyDeg + 2.5f * dt, 360.0f);
    // The bob goes into tmpUpdateSpd and not into m_YSpd, so it does not build up in the speed
    // that the actions set and test.
    if (IsCharacterControllerEnable())
        tmpUpdateSpd.y += std::sin(glm::radians(m_FloatFlyDeg)) * 0.018f * dt;
}

// ---- AI ----

bool CChara_Enemy003::IsBusy() const
{
    // One of these flags is enough. It holds back the choice of a new action type only; a type
    // already chosen carries on.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

bool CChara_Enemy003::UpdateAIAction()
{
    // The order is: send it home if it has strayed, face the target, choose a type if there is
    // none, act on the type, then turn the pressed direction into analog axes. False comes back
    // without a target, when a move has reached its goal, and when an attack is ruled out or has
    // been decided.
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    const glm::vec3 p = GetPos();
    // It aims 2.5 above the target.
    glm::vec3 a(target->GetPos().x - p.x, target->GetPos().y - p.y + 2.5f, 0.0f);
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        m_AI.SetActionType(AT::RETURN);
    // RETURN is exempt because it has its own facing test towards home; otherwise a flyer with its
    // back to the target could not leave. This path returns ahead of the steering at the end, so
    // it sets no analog axes.
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    const float height = p.y - GetEnemy003AIFloorY();
    // m_BetweenNum lifts the upper band by a quarter each. With 4 it adds 1.0: the flyer starts to
    // sink above 7.0 and stops at 5.0.
    const float between = static_cast<float>(m_AI.m_BetweenNum) * 0.25f;
    const bool sameRoll = m_RollZ == target->m_RollZ;
    // The start and stop heights differ on purpose of stability: a climb begins below 1.5 and ends
    // at 2.5, a descent begins above between + 6 and ends at between + 4. With one shared limit
    // the bob would flip the choice back and forth.
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        if (sameRoll && height < 1.5f)
            m_AI.SetActionType(AT::MOVE_UP);
        else if (sameRoll && height > between + 6.0f)
            m_AI.SetActionType(AT::MOVE_DOWN);
        else
            m_AI.SetActionType(RANDAI(10) < 6 ? AT::MOVE_S : AT::MOVE_M);
    }
    // Both attack types ask this before SetAIAttackChara, so a flyer that may not strike does not
    // register as an attacker.
    const auto excluded = [&] {
        return m_bBack || IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN);
    };
    bool going = true;
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 home = m_DefaultArrangementPos;
        a = home - p;
        // Arrival is judged on x and z alone, so a flyer right above or below home counts as back.
        // The full offset, height included, still steers it on the way.
        if (glm::length(glm::vec2(a.x, a.z)) <= 0.5f)
            return false;
        if (!IsFrontVector(home))
            Press(*this, ePAD::BACK);
        else if (!CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, true))
            return false;
        break;
    }
    case AT::MOVE_UP:
        if (height >= 2.5f)
            return false;
        // Only the vertical part is replaced; the sideways offset to the target stays, so the
        // climb is flatter the farther away the target is. With a.x at 3 the normalised direction
        // is about 0.95 across and 0.32 up.
        a.y = 1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_DOWN:
        if (height <= between + 4.0f)
            return false;
        a.y = -1.0f;
        Press(*this, ePAD::FORWARD);
        break;
    case AT::MOVE_S:
        // The switch has already been taken, so the new type is not acted on in this call:
        // steering still runs, and the attack is decided on a later call.
        if (!CCharaAI::Move(this, target, 3.0f, 3.5f, false))
            m_AI.SetActionType(AT::ATTACK_S);
        break;
    case AT::MOVE_M:
    case AT::MOVE_L:
        if (!CCharaAI::Move(this, target, 4.0f, 4.5f, false))
            m_AI.SetActionType(AT::ATTACK_M);
        break;
    case AT::ATTACK_S:
        if (excluded())
            return false;
        // Variant a strikes only as the first in line and with nobody else attacking, and it is
        // never given Y because its ActFShot1 has no shot. The others look only at the number of
        // attackers, read before SetAIAttackChara.
        if (m_CodeTypeIndex == 0)
        {
            if (GetNoDamageCharaIdx(this, target) == 0 && GetAIAttackCharaNum() == 0)
            {
                SetAIAttackChara(this);
                Press(*this, ePAD::X);
            }
        }
        else if (GetAIAttackCharaNum() <= 1)
        {
            SetAIAttackChara(this);
            Press(*this, RANDAI(10) < 7 ? ePAD::X : ePAD::Y);
        }
        // This is reached with or without a press, so a flyer that finds no free place gives up
        // the attack instead of waiting for one.
        going = false;
        break;
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (excluded())
            return false;
        if (m_CodeTypeIndex == 0)
        {
            if (GetNoDamageCharaIdx(this, target) == 0 && GetAIAttackCharaNum() == 0)
            {
                SetAIAttackChara(this);
                Press(*this, ePAD::X);
            }
        }
        else if (GetAIAttackCharaNum() <= 2)
        {
            SetAIAttackChara(this);
            Press(*this, ePAD::Y);
        }
        going = false;
        break;
    default: break;
    }
    // Steering by the analog axes.
    if (tstFLG(m_Pad.normal, ePAD::FORWARD))
    {
        // A zero offset cannot be normalised without giving NaN, so it becomes a zero stick.
        const glm::vec3 n = glm::length(a) > 0.0f ? glm::normalize(a) : glm::vec3(0.0f);
        m_Pad.analogx = n.x;
        m_Pad.analogy = -n.y;
    }
    else if (tstFLG(m_Pad.normal, ePAD::BACK))
    {
        // Moving a.x 5 farther from zero keeps the length above zero and makes the retreat mostly
        // level. An offset of (2, 2.5) becomes (7, 2.5), about (0.94, 0.34) normalised; both axes
        // then take the opposite sign to the forward case.
        a.x += a.x > 0.0f ? 5.0f : -5.0f;
        const glm::vec3 n = glm::normalize(a);
        m_Pad.analogx = -n.x;
        m_Pad.analogy = n.y;
    }
    return going;
}

// ---- Action bodies ----

bool CChara_Enemy003::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT);
        PlayAnim("stand", 1.0f, 0.0f);
        PlayFlapSE();
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    // The hover has no loop of its own: at the end of the clip it asks for itself again, which
    // replays the clip and offers another flap sound.
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Enemy003::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::FORWARD);
        PlayAnim("run_start", 1.0f, 0.0f);
        PlayFlapSE();
        // The speed climbs from 0.035 by 0.00234375 a tick and passes 0.075 after about 18 ticks;
        // step 1 then pins it there and clears the acceleration.
        SetXSpd(0.035f, 0.00234375f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (m_XSpd > 0.075f)
        {
            SetXSpd(0.075f, 0.0f);
            AddActStep(1);
        }
        [[fallthrough]];
    case 2:
        // Step 1 falls through on each call, so the change to the running clip does not wait for
        // top speed. The body never returns false; the run has to be ended from outside.
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            PlayFlapSE();
            SetXSpd(0.075f, 0.0f);
        }
        return true;
    default: return true;
    }
}

bool CChara_Enemy003::ActBack()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::BACK);
        PlayAnim("back_start", 1.0f, 0.0f);
        SetXSpd(0.025f, 0.00234375f);
        SetYSpd(0.0f, 0.0f);
        PlayFlapSE();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // Top speed is passed after about 15 ticks. As in the run, step 2 is reached either way,
        // but here the end of the first clip ends the action.
        if (m_XSpd > 0.06f)
        {
            SetXSpd(0.06f, 0.0f);
            AddActStep(1);
        }
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("back", 1.0f, 0.0f);
        PlayFlapSE();
        SetXSpd(0.06f, 0.0f);
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ActTurn()
{
    setACTFLG(AF::FLOAT | AF::TURN);
    SetXSpd(0.0f, 0.0f);
    return DefaultAction("turn");
}

bool CChara_Enemy003::ActFDamage()
{
    switch (m_ActStep)
    {
    case FD::INIT:
        setACTFLG(AF::FLOAT | AF::DAMAGE);
        PlayAnim("fdamage", 1.0f, 0.0f);
        // The knock-back is damped, but for a butt blow against a wall (that bounces off below).
        if (!(tstDMGFLG(DMG_FLAG::BUTT) && tstPRGFLG(PRG::KABE | PRG::CAMKABE)))
        {
            // The speeds are scaled and not set, so the direction and relative strength of the hit
            // survive: 0.2 across becomes 0.1, and 0.16 up becomes 0.12.
            m_XSpd *= 0.5f;
            m_XAcc *= 0.5f;
            m_YSpd *= 0.75f;
            m_YAcc *= 0.75f;
        }
        m_TakeOnOffsetY = 0.15f;
        AddActStep(1);
        [[fallthrough]];
    case FD::MAIN:
        // While this check holds, the step is not moved on from here. Once it lets go, the floor
        // and wall tests below run on a single pass, since both ways out leave MAIN.
        if (CheckActFDamageSnake())
            return true;
        if (tstPRGFLG(PRG::GROUNDHIT) && GetFloorFloatColl())
        {
            SetXSpd(0.0f, 0.0f);
            SetYSpd(0.0f, 0.0f);
            // Step 3 shares its wait with WAIT: the flyer rests on the floor until the clip ends,
            // then hovers again.
            m_ActStep = 3;
            return true;
        }
        if (tstDMGFLG(DMG_FLAG::BUTT) && tstPRGFLG(PRG::KABE | PRG::CAMKABE))
        {
            PlayAnim("fdamage", 1.0f, 0.0f);
            // Both speeds are set outright, so the undamped values that INIT left for this case do
            // not matter. The upward speed runs out after about 25 ticks.
            SetXSpd(0.04529334f, 0.0f);
            SetYSpd(0.16903701f, -0.00686f);
            CreateEffectAtChara(EFT::SMOKE_DOWN);
            PlaySE(SE::DOWN, true);
        }
        m_ActStep = FD::WAIT;
        return true;
    case FD::SNAKE_PULL_MAIN: UpdateActFDamage_SNAKE_PULL_MAIN(); return true;
    case FD::SNAKE_PULL_END: UpdateActFDamage_SNAKE_PULL_WAIT(); return true;
    case FD::WAIT:
    case 3:
    case FD::SNAKE_PULL_WAIT:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ActFAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(ATK::POW_W | ATK::CANCEL | ATK::NBACK);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 40.0f);
        PlayAnim("fattack1", 1.0f, 0.0f);
        // The blow has no real end time; ResetAttackParam on landing is what closes it, however
        // long the dive takes.
        SetAttackTime(30.0f, 999.0f);
        enemy_frame::AddAttackSpheres(*this, FOOT_SPHERES);
        m_TakeOnOffsetY = 1.0f;
        // The wind-up is tuned to the 30 ticks of step 1: 0.145 / 0.00483 and 0.025 / 0.00083 both
        // give about 30, so the rise and the backward drift die out just as the dive starts.
        // Change the time and the accelerations together.
        SetYSpd(0.145f, -0.00483f);
        SetXSpd(-0.025f, 0.00083f);
        PlayFlapSE();
        CheckTutorialOffset();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(30.0f))
            return true;
        PlaySE(SE::ENEMYVOICE1, false);
        SetXSpd(0.125f, 0.0f);
        SetYSpd(-0.28f, 0.0f); // the dive
        AddActStep(1);
        [[fallthrough]];
    case 2:
        // Landing is normally the ground hit; the end of the clip serves as a second way out, so a
        // dive with no floor beneath it does not go on forever.
        if (!IsAnimEnd(0) && !tstPRGFLG(PRG::GROUNDHIT))
            return true;
        SHAKE_S();
        PlaySE(SE::DOWN, false);
        ResetAttackParam();
        PlayAnim("fattack1_1", 1.0f, 0.0f);
        SetXSpd(0.125f, -0.00245f);
        SetYSpd(0.0f, 0.0f);
        // The moment of landing depends on the height, so the rest is timed from this mark. A
        // landing at 62 lifts off at 83 and begins to slow its climb at 98.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        [[fallthrough]];
    case 3:
        // This stands ahead of the time test, so the sliding foot leaves smoke on each call until
        // the lift-off.
        CEffectManager::Create(EFT::SMOKE_FOOT, GetNodePos("l_foot"), GetTransform()->GetRotation());
        if (!IsActionTime(m_ScripteFTmp[0] + 21.0f))
            return true;
        PlayFlapSE();
        SetYSpd(0.03f, 0.0036f); // lift off
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(m_ScripteFTmp[0] + 36.0f))
            return true;
        // Only the acceleration changes, which keeps the speed gained so far: after 15 ticks that
        // is about 0.03 + 15 * 0.0036 = 0.084, and it fades to zero some 32 ticks later. SetYSpd
        // would need a speed as well.
        m_YAcc = -0.0026f;
        AddActStep(1);
        [[fallthrough]];
    case 5:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ActFShot1()
{
    switch (m_CodeTypeIndex)
    {
    case 1: return ActFShot1_ENEMY3B();
    case 2: return ActFShot1_ENEMY3C();
    case 3: return ActFShot1_ENEMY3D();
    default: NextAction(A::KAMAE); return false; // a has no shot
    }
}

bool CChara_Enemy003::ActFShot1_ENEMY3B()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(0);
        PlayAnim("fshot1", 1.0f, 0.0f);
        SetForceUpdate();
        // The throw is drawn once at the start and kept in the slots until the grenade leaves at
        // 45, so each shot lands a little differently.
        m_ScripteFTmp[0] = Rand(0.065f, 0.085f);
        m_ScripteFTmp[1] = Rand(0.3f, 0.4f);
        m_ScripteFTmp[2] = 0.0f;
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(45.0f))
            return true;
        CShotManager::CreateGrenade(this, CChara::eWEAPONHANDTYPE::NONE,
                                    static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                    static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), GetNodePos("cannon0"),
                                    glm::vec3(m_ScripteFTmp[0], m_ScripteFTmp[1], m_ScripteFTmp[2]), true);
        PlayFlapSE();
        SetBackStabStiff();
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ActFShot1_ENEMY3C()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(0);
        SetExclamation();
        PlayAnim("fshot2", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        if (CEffectInstance* e = CEffectManager::Create(EFT::CONVERGE, GetNodePos("cannon0"), GetTransform()->GetRotation()))
        {
            e->SetTime(20.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, static_cast<int>(eMOTGFXTYPE::BODY), "cannon0", glm::vec3(0.0f),
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
        }
        AddActStep(1);
    }
    // Steps 1 to 4: one ray each.
    while (m_ActStep >= 1 && m_ActStep <= 4)
    {
        // The loop lets one call fire several rays when time has jumped: going from 84 straight to
        // 96 releases those of 85, 90 and 95 together, and the one of 100 waits for its turn.
        const sRay& r = FAN[m_ActStep - 1];
        if (!IsActionTime(r.time))
            return true;
        CShotManager::CreateRay(this, CChara::eWEAPONHANDTYPE::NONE, GetNodePos(r.node), r.angle, 1.0f, 45.0f);
        PlaySE(SE::LASER, false);
        if (m_ActStep == 1)
            PlayFlapSE();
        if (m_ActStep == 4)
            SetBackStabStiff();
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

void CChara_Enemy003::CreateThunderLineAttack()
{
    const glm::vec3 cannon = GetNodePos("cannon0");
    glm::vec3 target = GetPos();
    if (const CChara* player = GetControlChara())
    {
        const glm::vec3 q = player->GetPos();
        // The aim is held to 6 either side of the cannon before the scatter is added. With the
        // cannon at x 10 and the player at 20 it is cut to 16 and ends between 15 and 17. Height
        // is not limited; without a player the flyer's own position is the aim.
        target = glm::vec3(std::clamp(q.x, cannon.x - 6.0f, cannon.x + 6.0f) + Rand(-1.0f, 1.0f), q.y + Rand(-1.0f, 1.0f),
                           q.z);
    }
    // Slots 1 to 3 carry the end point to the lightning in ActFShot1_ENEMY3D, whose timers sit in
    // slots 0 and 4; the two uses must not overlap.
    m_ScripteFTmp[1] = target.x;
    m_ScripteFTmp[2] = target.y;
    m_ScripteFTmp[3] = target.z;
    // The line starts ahead of the cannon, whichever way the flyer faces.
    const glm::vec3 ahead = cannon + glm::vec3(IsRev() ? -1.5f : 1.5f, 0.0f, 0.0f);
    if (CShotInstance* s = CShotManager::CreateLineShot(this, CChara::eWEAPONHANDTYPE::NONE, ahead, target,
                                                        ATK::NBACK | ATK::UKI | ATK::POW_W, 0.4f, 0.0f, 90.0f,
                                                        GetAttackId(), -1, 8.0f))
    {
        s->m_WeaponElement = CEquipData::ELEC;
        s->m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::PARALYSIS);
    }
}

bool CChara_Enemy003::ActFShot1_ENEMY3D()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(0);
        SetExclamation();
        PlayAnim("fshot2", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // Primed so that the first line comes at 85 and the lightning 2 ticks after.
        m_ScripteFTmp[0] = 3.0f;
        m_ScripteFTmp[4] = 5.0f;
        m_ScripteTmp[0] = 0;
        // This sound needs a matching stop. Step 1 gives it at 85, and DestoryCallback and
        // ActDestroyDamage give it when the charge is cut short.
        SE_CONVERGE();
        if (CEffectInstance* e = CEffectManager::Create(EFT::CONVERGE, GetNodePos("cannon0"), GetTransform()->GetRotation()))
        {
            e->SetTime(20.0f, CEffectInstance::LOOP_OFF);
            e->SetMotGfxNodeLink(m_UniqueId, static_cast<int>(eMOTGFXTYPE::BODY), NODE_BODY, glm::vec3(0.0f),
                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f), 0);
        }
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(85.0f))
            return true;
        PlaySE(SE::ENEMYVOICE1, false);
        STOP_CONVERGE(0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        // The line has to come before the lightning, which reads the end point it stores. At one
        // tick a call, lines come at 85, 90, 95 and 100 and lightning at 87, 92 and 97. Taking off
        // 5 instead of clearing the timer keeps the remainder, so uneven frames do not slow the
        // pace.
        if (m_ScripteFTmp[4] >= 5.0f)
        {
            CreateThunderLineAttack();
            m_ScripteFTmp[4] -= 5.0f;
        }
        if (m_ScripteFTmp[0] >= 5.0f)
        {
            if (GetControlChara())
            {
                const glm::vec3 from = GetNodePos("cannon0");
                const glm::vec3 to(m_ScripteFTmp[1], m_ScripteFTmp[2], m_ScripteFTmp[3]);
                for (int i = 0; i < 2; ++i)
                {
                    CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
                    const glm::vec3 end = to + glm::vec3(Rand(-1.0f, 1.0f), Rand(-1.0f, 1.0f), Rand(-1.0f, 1.0f));
                    const glm::vec3 dir(Rand(-1.0f, 1.0f), Rand(-1.0f, 1.0f), Rand(-1.0f, 1.0f));
                    th->SetupTargetThunder(20, dir, from, end, CShaderManager::DEFAULT_ADD);
                    th->SetTime(static_cast<float>(engine::Random::Global().Range(15, 25)));
                }
            }
            // The timer is paid down even when there is no player to strike at, so missed bolts do
            // not pile up.
            m_ScripteFTmp[0] -= 5.0f;
        }
        const float dt = Dt();
        m_ScripteFTmp[0] += dt;
        m_ScripteFTmp[4] += dt;
        if (!IsActionTime(100.0f))
            return true;
        SetBackStabStiff();
        AddActStep(1);
        [[fallthrough]];
    }
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ArriveAtPlayPlane(int dir)
{
    const float z = GetPos().z;
    const float next = z + m_ZSpd * Dt();
    // The test uses the place of the next tick, so the flyer is put on z 0 before it can cross.
    // From z 0.3 at -0.35 the next place is -0.05, which counts as arrived. Here dir 0 means
    // coming from positive z, and other values mean coming from the negative side.
    if (dir == 0 ? next > 0.0f : next < 0.0f)
        return false;
    glm::vec3 p = GetPos();
    p.z = 0.0f;
    SetPos(p);
    SetZSpd(0.0f, 0.0f);
    ClearBackCharaSeetting();
    return true;
}

bool CChara_Enemy003::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::FORWARD | AF::ATTACK);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        PlayAnim("run", 1.0f, 0.0f);
        m_bForceNumCount = true;
        // The side is stored at the start because ArriveAtPlayPlane needs it on later calls. A
        // flyer already at z 0 takes 1 and arrives on the first call.
        m_ScripteTmp[0] = GetPos().z > 0.0f ? 0 : 1;
        SetZSpd(m_ScripteTmp[0] == 0 ? -0.35f : 0.35f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
        PlayAnim("run", 1.0f, 0.0f);
    if (!ArriveAtPlayPlane(m_ScripteTmp[0]))
        return true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Enemy003::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // The fade lasts 35 ticks, the same as the wait below; keep the two equal, or the hover
        // takes over with the fade unfinished.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), glm::vec4(0.5f), 35.0f,
                               0.0f, true);
        AddActStep(1);
    }
    if (!IsActionTime(35.0f))
        return true;
    NextAction(A::KAMAE);
    return false;
}

bool CChara_Enemy003::ActEvent3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        orNOTFLG(NOT::DAMAGE);
        SetYSpd(0.0f, 0.0f);
        PlayAnim("event1", 1.0f, 0.0f);
        m_bNotZFix = m_bForceNumCount = true;
        m_ScripteTmp[0] = GetPos().z > 0.0f ? 0 : 1;
        SetZSpd(m_ScripteTmp[0] == 0 ? -0.15f : 0.15f, 0.0f);
        // The forward speed would run out after about 51 ticks. From z 6 the plane is reached in
        // 40, with about 0.04 left, which step 1 then clears.
        SetXSpd(0.18f, -0.0035f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!ArriveAtPlayPlane(m_ScripteTmp[0]))
            return true;
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy003::ActDead()
{
    enemy_frame::BlowApart(*this, GetNodePos(NODE_BODY), WINGS);
    return true;
}

bool CChara_Enemy003::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        // A finishing blow can interrupt d in its charge, so the sound is stopped here and does
        // not wait for DestoryCallback.
        if (m_CodeTypeIndex == 3)
            STOP_CONVERGE(0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsActionTime(14.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE1, false);
        SHAKE_S();
        // The id of the finishing action is looked up afresh for each cut, from the last one to
        // deal damage, and goes to both wing parts of that side.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        BreakParts("l_frontwing_0", finisher);
        BreakParts("l_frontwing_1", finisher);
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
    {
        if (!IsActionTime(21.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE1, false);
        SHAKE_S();
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        BreakParts("r_frontwing_0", finisher);
        BreakParts("r_frontwing_1", finisher);
        SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        // Moving to step 3 lands in the default case, which just holds the action, so the
        // explosion and the DESTROY flag come once.
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}

bool CChara_Enemy003::ActExceedDestroyDamage()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT | AF::DAMAGE | AF::TDOWN);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("exceeddestroydamage", 1.0f, 0.0f);
        ResetSpdAll();
        AddActStep(1);
    }
    // The step test makes the flag go up once, after 100 ticks. The action never hands over to
    // another; it holds its pose until the character is removed.
    if (m_ActStep == 1 && IsActionTime(100.0f))
    {
        orFLG(FLAG::DESTROY);
        AddActStep(1);
    }
    return true;
}
