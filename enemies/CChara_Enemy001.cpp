/*
 * Runs one enemy through pad presses and step machines. UpdateAIAction settles on an action type,
 * turns or walks, and for an attack ORs pad bits into m_Pad.normal; the OPERATORS rows tie those
 * bits to a slam, a taunt, a shot and so on. An action body then moves m_ActStep past time and
 * clip marks, and ends by naming the next action and returning false. m_CodeTypeIndex, set in
 * SetupAtkOperator, later selects the kind of shot. The m_ScripteTmp and m_ScripteFTmp slots keep
 * ids and timers between ticks, and their meaning changes from action to action.
 */
#include "enemies/CChara_Enemy001.h"

#include "anim/CMotGfx2.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CSceneManager.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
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

// PressAttackS and PressAttackM count on these pairs: X is the slam, X with DOWN the taunt, Y the
// shot. Changing a row changes what the AI does without touching the AI code. The rows carry
// AF::STAND, the flag ActKamae raises.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::X, ePAD::DOWN, AF::STAND, A::STARTUP1, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK2, false},   {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},
};
constexpr sSphere BODY_SPHERES[] = {
    {"hip", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"hip", 0.5f, {0.0f, 0.45f, 0.0f}},
    {"body", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"head", 0.5f, {0.0f, -0.25f, 0.0f}},
};
// Matches BODY_SPHERES except for the first entry, which sits at the hip node's origin instead of
// 0.25 below it. Keep the two tables in step when the model changes.
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 0.5f, {0.0f, 0.0f, 0.0f}},
    {"hip", 0.5f, {0.0f, 0.45f, 0.0f}},
    {"body", 0.5f, {0.0f, -0.25f, 0.0f}},
    {"head", 0.5f, {0.0f, -0.25f, 0.0f}},
};
// Strung every 0.25 along the node's local x, from 0 to 1.25, so the hit volume covers the length
// of the weapon arm and not one joint.
constexpr sSphere WEAPON_SPHERES[] = {
    {"l_arml", 0.25f, {0.0f, 0.0f, 0.0f}}, {"l_arml", 0.25f, {0.25f, 0.0f, 0.0f}},
    {"l_arml", 0.25f, {0.5f, 0.0f, 0.0f}}, {"l_arml", 0.25f, {0.75f, 0.0f, 0.0f}},
    {"l_arml", 0.25f, {1.0f, 0.0f, 0.0f}}, {"l_arml", 0.25f, {1.25f, 0.0f, 0.0f}},
};
// The order is the variant number: a is 0, b is 1, c is 2, d is 3. SetupAtkOperator, ActShot1 and
// the switch in ShotEmit compare against these positions, so a new code belongs at the end.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy001::CODE_ENEMY001A, CChara_Enemy001::CODE_ENEMY001B,
                                                   CChara_Enemy001::CODE_ENEMY001C, CChara_Enemy001::CODE_ENEMY001D};
constexpr const char* NODE_WEAPON = "l_weapon";
constexpr const char* NODE_WEAPON_TOP = "l_weapon_top";
// Speed change per tick, negative for down. Flight-time sums need the magnitude, so they negate it
// first.
constexpr float GRAVITY = -0.00786f;
// The leaping slam's flight: up at 0.345 and down under 0.01286.
constexpr float LEAP_YSPD = 0.345f;
constexpr float LEAP_YACC = -0.01286f;
constexpr float ATTACK7_YSPD = 0.245f;

// ORs the bits in, so presses already set in the same tick survive and a combination such as X
// with DOWN can arrive in one call.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy001::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
    // Has to come before the test below, which reads the m_CodeTypeIndex it sets.
    enemy_frame::SetCodeTypeIndex(*this, CODES);
    // Only c and d may dodge.
    if (m_CodeTypeIndex > 1)
        m_bEscAction = true;
}

void CChara_Enemy001::InitCharaCallback()
{
    // Broken parts come back with a re-pop.
    EnableNodeVisibility();
}

void CChara_Enemy001::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("body", 15.0f);
}

// par works as a percentage: the roll starts at 1, so par 0 fails every time and par 30 passes on
// rolls 1 to 30, about three times in ten. Beyond 4 units the answer is no, whatever the roll.
bool CChara_Enemy001::IsEsc(float par, const glm::vec3& playerVec)
{
    const int roll = engine::Random::Global().Range(1, 100);
    return par >= static_cast<float>(roll) && glm::length(playerVec) <= 4.0f;
}

// ---- AI ----

bool CChara_Enemy001::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

bool CChara_Enemy001::UpdateAIAction()
{
    switch (m_AIType)
    {
    case eAITYPE::RIDE: return UpdateAIAction_RIDE();
    case eAITYPE::TYPE1: return UpdateAIAction_TYPE1();
    default: return true;
    }
}

// Two kinds of refusal. A blinded or background enemy, one ranked third or later, or a thrown or
// downed target leads to a taunt; two attackers already registered lead to no press at all.
// Otherwise rank 0 slams and rank 1 shoots.
void CChara_Enemy001::PressAttackS(CChara* target)
{
    const int rank = GetNoDamageCharaIdx(this, target);
    if (m_bBack || IsAddEffBlindness() || rank > 1 || target->tstACTFLG(AF::THROW | AF::TDOWN))
    {
        Press(*this, ePAD::X | ePAD::DOWN); // the taunt
        return;
    }
    // Tested before registering: with one attacker on the list this enemy still joins as the
    // second, with two it stays out.
    if (GetAIAttackCharaNum() > 1)
        return;
    SetAIAttackChara(this);
    Press(*this, rank == 0 ? ePAD::X : ePAD::Y);
}

// The mid-range turn tests the same conditions as PressAttackS but gives up silently in every
// case, with no taunt, and its one attack is the shot.
void CChara_Enemy001::PressAttackM(CChara* target)
{
    if (m_bBack || IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) ||
        GetNoDamageCharaIdx(this, target) > 1 || GetAIAttackCharaNum() > 1)
        return;
    SetAIAttackChara(this);
    Press(*this, ePAD::Y);
}

// False goes with a turn that is over: no target, home reached, or an attack turn handled, even if
// nothing was pressed. True means it is still turning, walking or waiting. The type is drawn from
// NONE and then kept over the following calls.
bool CChara_Enemy001::UpdateAIAction_TYPE1()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    // Distance along x only; a target straight overhead counts as 0 away and draws the close
    // attack.
    const float d = std::abs(target->GetPos().x - GetPos().x);
    // Runs ahead of the choice below and overrides whatever type is set, so leaving the home area
    // cuts a chase short.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        m_AI.SetActionType(AT::RETURN);
    // RETURN is exempt because it walks away from the target and does its own turning towards
    // home; without the exemption the two would turn it back and forth.
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // Under 3 units it attacks at once. Farther off, rolls 1 to 4 send it in close for the
        // slam range, and 5 upwards stop it at the longer range for the shot.
        if (d < 3.0f)
            m_AI.SetActionType(AT::ATTACK_S);
        else
            m_AI.SetActionType(engine::Random::Global().Range(1, 11) < 5 ? AT::MOVE_S : AT::MOVE_M);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 p = GetPos();
        const glm::vec3 home = m_DefaultArrangementPos;
        // Measured on the x and z plane, so a home point on another height still counts as reached
        // within 0.5.
        if (glm::length(glm::vec2(home.x - p.x, home.z - p.z)) <= 0.5f)
            return false;
        if (IsFrontVector(home))
            return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, true);
        Press(*this, ePAD::BACK);
        return true;
    }
    case AT::MOVE_S:
        // When Move reports nothing left to walk the type becomes an attack, but this call still
        // returns true: the press follows on the next one.
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            m_AI.SetActionType(AT::ATTACK_S);
        return true;
    case AT::MOVE_M:
    case AT::MOVE_L:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            m_AI.SetActionType(AT::ATTACK_M);
        return true;
    case AT::ATTACK_S: PressAttackS(target); return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L: PressAttackM(target); return false;
    default: return true;
    }
}

// For a carried enemy: it aims at the controlled character, has no home to return to and never
// chooses a walk. Rolls 1 to 4 take the close attack turn, the rest the mid-range one, whatever
// the distance.
bool CChara_Enemy001::UpdateAIAction_RIDE()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    if (!IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
        m_AI.SetActionType(engine::Random::Global().Range(1, 11) < 5 ? AT::ATTACK_S : AT::ATTACK_M);
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S: PressAttackS(target); return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L: PressAttackM(target); return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy001::SetWeaponSpheres()
{
    enemy_frame::AddAttackSpheres(*this, WEAPON_SPHERES);
}

// Spans the ribbon between the hand node and the weapon node, so it sweeps the weapon's length.
// Without a body there is no trail and the attack simply goes on. The slam asks for 40 ticks, the
// leap for 80.
void CChara_Enemy001::CreateWeaponTrail(float time)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    auto* go = engine::GameObject::Create("locus", GetTransform());
    CLocus* trail = go->AddComponent<CLocus>();
    trail->Setup(CLocus::NODE2, 2, 40, 4, CShaderManager::DEFAULT_ADD);
    trail->SetMotGfx(body);
    // Both indices come from names, so the trail survives a reordering of the model's nodes but
    // not a renaming.
    trail->SetMotGfxNodeIdx(body->GetNodeIndexFromName(NODE_L_HAND, 0), body->GetNodeIndexFromName(NODE_WEAPON, 0));
    trail->SetAlphaRate(0.95f);
    trail->SetTime(time);
    // The texture follows the character's default attack element, so variants with different
    // elements need no code here.
    trail->SetTexture(CEffectManager::GetTexture(m_BaseParam.m_DefAtkElement));
}

// ---- Action bodies ----

bool CChara_Enemy001::ActKamae()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Enemy001::ActRun()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.0475f, 0.0f);
        AddActStep(1);
    }
    // The time is truncated, so anything from 10.0 up to 11 counts as 10: a puff of dust about
    // every 10 ticks, the first at the start of the stride.
    if (static_cast<int>(m_ActionTime) % 10 == 0)
        enemy_frame::SmokeFoot(*this);
    if (IsAnimEnd(0))
    {
        NextAction(A::RUN);
        return false;
    }
    return true;
}

bool CChara_Enemy001::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        enemy_frame::GroundBreak(*this);
        SHAKE_S();
        PlaySE(SE::DOWN, false);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

// Shared by both taunts, which differ in clip and in the tick of the cry. The cases fall through
// on purpose: when one long tick passes several marks, all of them are handled in that tick and no
// cue is lost.
bool CChara_Enemy001::ActStartup(const char* clip, float voiceTime)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim(clip, 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(voiceTime))
            return true;
        PlaySE(SE::ENEMYVOICE2, false);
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

bool CChara_Enemy001::ActStartup1()
{
    return ActStartup("startup1", 24.0f);
}

bool CChara_Enemy001::ActStartup2()
{
    return ActStartup("startup2", 18.0f);
}

// A long wind-up and a very short hit: trail at 81, cry and lunge at 91, hit window from 93 to 94,
// dust at 94, then the rest of the clip as recovery. The marks fit the clip, so a retimed
// animation needs all of them moved together.
bool CChara_Enemy001::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::NOFFSET | ATK::CANCEL | ATK::JCANCEL);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        // One tick wide, and step 4 shakes the ground at the same 93. Move both or the blow and
        // its impact drift apart.
        SetAttackTime(93.0f, 94.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        SetExclamation(); // the slam cannot be offset: a warning mark
        SetWeaponSpheres();
        CheckTutorialNOffset();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(20.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(81.0f))
            return true;
        CreateWeaponTrail(40.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(91.0f))
            return true;
        PlaySE(SE::ENEMYVOICE2, false);
        // The second value is added every tick: 0.4, then 0.2, then 0, so the push is spent by 93,
        // just as the window opens.
        SetXSpd(0.4f, -0.2f); // a short lunge into the slam
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(93.0f))
            return true;
        // A carried enemy's slam does not shake the ground.
        if (!m_bRide)
        {
            SHAKE_S();
            PlaySE(SE::DOWN, false);
        }
        AddActStep(1);
        [[fallthrough]];
    case 5:
        if (!IsActionTime(94.0f))
            return true;
        // Same rule as for the shake above: while carried there is no ground under it to raise
        // dust from.
        if (!m_bRide)
        {
            enemy_frame::SmokeDownUnder(*this, NODE_WEAPON);
            enemy_frame::SmokeFoot(*this);
        }
        AddActStep(1);
        [[fallthrough]];
    case 6:
        if (!IsActionTime(124.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 7:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// A slam, then a leap with a second hit on landing. The flight has no fixed length, so everything
// after the landing is timed from the moment stored in m_ScripteFTmp[0] and not from the start of
// the action.
bool CChara_Enemy001::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::NOFFSET | ATK::CANCEL | ATK::JCANCEL);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(91.0f, 94.0f);
        SetAttackStiff(-5.0f);
        SetXSpd(0.0f, 0.0f);
        // Names the action to carry on with after touching down. It has to be this one, or step 3
        // with the landing hit would be replaced by the ordinary landing.
        m_ActTakeOnRev = A::ATTACK2;
        SetWeaponSpheres();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(20.0f))
            return true;
        CreateWeaponTrail(80.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("attack2_2", 1.0f, 0.0f);
        enemy_frame::SmokeFoot(*this);
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        SetTakeOnOffset(FOOT_OFFSET, false);
        SetYSpd(LEAP_YSPD, LEAP_YACC);
        // Timed to come down on the player's x.
        float x = 0.075f;
        // Up and back to the launch height takes 2 * 0.345 / 0.01286, about 53.7 ticks. A player 8
        // units away gives 8 / 53.7, about 0.149 per tick. The distance is taken without sign
        // because x speed runs along the facing. With no player the 0.075 above stands.
        if (const CChara* player = GetControlChara())
            x = std::abs(player->GetPos().x - GetPos().x) / (2.0f * LEAP_YSPD / -LEAP_YACC);
        SetXSpd(x, 0.0f);
        AddActStep(1);
        // Returns instead of falling through, so step 3 first looks at the FLOAT flag on a later
        // tick, with the leap under way.
        return true;
    }
    case 3:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        // Replaces the flags of the first slam. NOFFSET is gone, so the landing hit, unlike the
        // first, does not carry it.
        setATKFLG(ATK::POW_S | ATK::TATAB);
        SetAtkPowRate(1.5f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -30.0f);
        SetAttackStiff(-5.0f);
        // Touching down at action time 150 opens the window from 150 to 153; step 4 then raises
        // the dust at 152.
        SetAttackTime(m_ActionTime, m_ActionTime + 3.0f);
        m_ScripteFTmp[0] = m_ActionTime;
        PlayAnim("attack2_3", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsActionTime(m_ScripteFTmp[0] + 2.0f))
            return true;
        enemy_frame::SmokeDownUnder(*this, NODE_WEAPON);
        enemy_frame::SmokeFoot(*this);
        AddActStep(1);
        [[fallthrough]];
    case 5:
        if (!IsActionTime(33.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 6:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// Crouches, then jumps to a spot set off from the player by m_TargetPos.x. It has no landing step
// of its own.
bool CChara_Enemy001::ActAttack7()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::JUMP);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // NONE leaves the touchdown to the ordinary landing, in contrast to ActAttack2 and
        // ActEscape, which name themselves here.
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("jump", 1.0f, 0.0f);
        SetFloat();
        SetTakeOnOffset(FOOT_OFFSET, false);
        SetYSpd(ATTACK7_YSPD, GRAVITY);
        if (const CChara* player = GetControlChara())
        {
            float x = player->GetPos().x + m_TargetPos.x;
            // Inside a locked arena it lands clear of the barriers.
            const CSceneManager* sm = CSceneManager::GetInstance();
            if (sm && CSceneManager::IsFieldLockCollision())
            {
                // Keeps 1.1 units from either barrier: a lock area from 10 to 30 allows 11.1 to
                // 28.9, so a goal of 30 becomes 28.9.
                const float lo = sm->m_LockAreaMin.x + 1.1f, hi = sm->m_LockAreaMax.x - 1.1f;
                // std::clamp is undefined when the lower bound exceeds the upper, which an area
                // narrower than 2.2 would cause; the goal is then left as it is.
                if (lo <= hi)
                    x = std::clamp(x, lo, hi);
            }
            // The flight lasts 2 * 0.245 / 0.00786, about 62.3 ticks, if it lands at launch
            // height; a goal 6 units off gives about 0.096 per tick. With no player the zero speed
            // from step 0 stays and it jumps on the spot.
            SetXSpd(std::abs(x - GetPos().x) / (2.0f * ATTACK7_YSPD / -GRAVITY), 0.0f);
        }
        AddActStep(1);
        return true;
    }
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing ends it
    }
}

// Fills both outputs before anything can fail: the early returns leave the node's position with
// the character's own rotation, so the caller can use the result without a check.
void CChara_Enemy001::MuzzlePose(glm::vec3& pos, glm::quat& rot) const
{
    pos = GetNodePos(NODE_WEAPON_TOP);
    rot = GetTransform()->GetRotation();
    const CMotGfx2* body = Body();
    const int idx = body ? body->GetNodeIndexFromName(NODE_WEAPON_TOP, lib::libdef::MakeHash(NODE_WEAPON_TOP)) : -1;
    if (idx < 0)
        return;
    // The node's x axis is the barrel; its y axis, made square to it, the up of the flash.
    const glm::mat3 m(body->GetWorldMatrix(idx));
    // A node scaled to nothing has no direction, and normalizing a zero vector would put NaN into
    // the rotation.
    if (glm::length(m[0]) <= 0.0f)
        return;
    const glm::vec3 x = glm::normalize(m[0]);
    // Takes out the part of y that lies along x. With x (1,0,0) and a y axis of (0.5,1,0) the dot
    // product is 0.5, which leaves (0,1,0).
    const glm::vec3 up = m[1] - glm::dot(m[1], x) * x;
    if (glm::length(up) <= 0.0f)
        return;
    const glm::vec3 y = glm::normalize(up);
    // quat_cast expects unit axes at right angles. The cross product supplies the third and keeps
    // the frame right-handed; scale or shear left in the node matrix would distort the turn.
    rot = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
}

// Emits at most one shot per call. m_ScripteFTmp[1] is the time since the last one, advanced by
// ActShot1 after the call; m_ScripteTmp[0] and m_ScripteFTmp[2] hold the breath's attack id and
// its age. The interval is subtracted, not zeroed, so the overshoot carries over and the pace
// holds at uneven tick lengths.
void CChara_Enemy001::ShotEmit(int variant)
{
    float& timer = m_ScripteFTmp[1];
    const glm::vec3 top = GetNodePos(NODE_WEAPON_TOP);
    switch (variant)
    {
    case 1:
    {
        // A target may be hit again every 10 ticks.
        if (m_ScripteFTmp[2] >= 10.0f)
        {
            // Puffs made within the same 10 ticks share this id and count as one attack; the fresh
            // id is what lets the next ones hit again.
            m_ScripteTmp[0] = static_cast<int>(GetAttackId());
            m_ScripteFTmp[2] = 0.0f;
        }
        const CEffectManager* em = CEffectManager::GetInstance();
        const float step = em ? em->m_BreathEmitFrame : 4.0f;
        if (timer >= step)
        {
            // The element is fixed to FIRE here, whereas the bubbles take theirs from m_BaseParam.
            CShotManager::CreateBREATH(this, CEquipData::eELEMENT::FIRE, CChara::eWEAPONHANDTYPE::NONE, top,
                                       glm::vec3(0.125f, 0.0f, 0.0f), m_RollZ, 0.35f, GetYaw() + 180.0f,
                                       static_cast<unsigned int>(m_ScripteTmp[0]), 1);
            timer -= step;
        }
        m_ScripteFTmp[2] += Dt();
        break;
    }
    case 2:
        if (timer >= 10.0f)
        {
            // The sound depends on a bubble really being created, but the timer is charged either
            // way: a failed creation waits a full 10 ticks before the next try.
            if (CShotManager::CreateBUBBLE(this, CChara::eWEAPONHANDTYPE::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                           static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), top, 0.0f,
                                           0.35f, 45.0f))
                PlaySE(SE::BUBBLE, GetPos(), 1.0f, false);
            timer -= 10.0f;
        }
        break;
    case 3:
        if (timer >= 15.0f)
        {
            if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::SHINE,
                                                                    CEquipData::eADDEFF::DEFDOWN, top, 0.0f, 0.185f))
            {
                s->m_AddMoveAngle = 0.75f;
                // Starts at top speed, and with m_Acc at zero it stays at that pace; only its
                // direction is left to change.
                s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
                s->m_TimeMax = 600.0f;
                s->m_Acc = glm::vec3(0.0f);
                s->m_bReflect = true;
                PlaySE(SE::MISSILE, false);
            }
            timer -= 15.0f;
        }
        break;
    default: break;
    }
}

// Two separate step machines share m_ActStep. Variant 0 creates no projectile and strikes through
// repeated range windows; the others spawn shots through ShotEmit. Both fire between 55 and 120
// and recover until the clip ends, so the step numbers mean different things in the two halves.
bool CChara_Enemy001::ActShot1()
{
    if (m_CodeTypeIndex == 0)
    {
        switch (m_ActStep)
        {
        case 0:
            setACTFLG(AF::STAND_ATTACK);
            PlayAnim("shot1", 1.0f, 0.0f);
            setATKFLG(ATK::POW_W | ATK::GRAZE | ATK::RANGE | ATK::SHOT | ATK::NBACK);
            // Held while the gun fires and taken off at 120, where SetBackStabStiff follows.
            orNOTFLG(NOT::BACKSTAB);
            SetAttackAngle(0.0f, 48.0f);
            SetRangeAttack(8.0f, 20.0f);
            SetAttackTime(55.0f, 56.0f);
            SetAttackHitRev(0.25f);
            SetAttackHitSERev(SE::SHOTHIT, SE::NONE);
            SetAtkPowRate(0.09f, 0.09f, eATKTYPE::SHOT);
            SetAttackStiff(-1.0f);
            CheckTutorialOffset();
            AddActStep(1);
            [[fallthrough]];
        case 1:
            if (!IsActionTime(120.0f))
            {
                // Each closed window fires a burst and opens the next 8 ticks: a new attack id each.
                if (IsActionTime(55.0f) && tstPRGFLG(PRG::ATTACKEND))
                {
                    // Placed and turned by the muzzle node itself: facing and gravity roll included.
                    glm::vec3 pos(0.0f);
                    // glm takes w first, so this is the unturned rotation.
                    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
                    MuzzlePose(pos, rot);
                    CEffectManager::Create(EFT::MUZUL_NORMAL, pos, rot);
                    PlaySE(SE::SHOT, GetPos(), 0.5f, false);
                    // The first window, 55 to 56, comes from step 0. When it closes a burst fires
                    // and opens 8 more ticks, so bursts come at roughly 56, 64, 72 and on until
                    // 120.
                    SetAttackTime(m_ActionTime, m_ActionTime + 8.0f);
                    SetAttackHitSERev(SE::SHOTHIT, SE::NONE); // the window's default sound is a blade's
                }
                return true;
            }
            clrNOTFLG(NOT::BACKSTAB);
            SetBackStabStiff();
            AddActStep(1);
            [[fallthrough]];
        case 2:
            if (!IsActionTime(161.0f))
                return true;
            AddActStep(1);
            [[fallthrough]];
        case 3:
            if (!IsAnimEnd(0))
                return true;
            NextAction(A::KAMAE);
            return false;
        default: return true;
        }
    }
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        // The body itself carries no attack here; the spawned shots do the hitting.
        setATKFLG(0);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(55.0f))
            return true;
        // Takes the id and resets its age at the moment of firing, so the first puffs do not
        // inherit what another action left in these slots.
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        if (const CEffectManager* em = CEffectManager::GetInstance())
            m_ScripteFTmp[1] = em->m_BreathEmitFrame;
        m_ScripteFTmp[2] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(120.0f))
        {
            ShotEmit(m_CodeTypeIndex);
            // Advanced after the emission: the timer was loaded with one full breath interval, so
            // the breath starts on its first tick. Bubbles and missiles wait for their own 10 and
            // 15, less that head start.
            m_ScripteFTmp[1] += Dt();
            return true;
        }
        SetBackStabStiff();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(161.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// A hop over the attacker. BODY and DAMAGE are raised at the first step and dropped at the landing
// in step 2, so crouch and flight are covered and the recovery is not.
bool CChara_Enemy001::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        SetForceUpdate();
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        // Brings the landing back to this action; step 2 is what clears the NOT flags, so they
        // depend on this line.
        m_ActTakeOnRev = A::ESCAPE;
        SetNearAttackTargetRoll();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("escape", 1.0f, 0.0f);
        SetTakeOnOffset(FOOT_OFFSET, false);
        // Up and down takes 2 * 0.145 / 0.01, or 29 ticks. The forward speed would need 60 ticks
        // to run out, so it is still moving forward when it lands, nearly 5 units on.
        SetYSpd(0.145f, -0.01f);
        SetXSpd(0.225f, -0.00375f); // forward, over the attacker
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        clrNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnim("escape_1", 1.0f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        PlaySE(SE::DOWN, false);
        // Slides back from the landing; 0.15 shrinking by 0.0075 a tick is used up after 20 ticks.
        SetXSpd(-0.15f, 0.0075f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy001::ActEvent1()
{
    return ActZJumpMove(static_cast<int>(SE::DOWN));
}

bool CChara_Enemy001::ActEvent7()
{
    return ActZJumpMove(static_cast<int>(SE::DOWN));
}

bool CChara_Enemy001::ActRePop()
{
    return ActZJumpMove(static_cast<int>(SE::DOWN));
}

// Fades in on the spot. Only alpha differs between the two colours, rising from 0 to 0.5 over 35
// ticks, and the wait below uses the same 35 so control returns when the fade is done.
bool CChara_Enemy001::ActEvent2()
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
    if (!IsActionTime(35.0f))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// Jumps from the background lane onto z 0. The back-character settings are raised at the start and
// have to be cleared on the ways out, after the landing or after the long wait in the air, because
// the attack presses refuse while m_bBack is set.
bool CChara_Enemy001::ActEvent6()
{
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(0);
        SetFloat();
        m_ActTakeOnRev = A::EVENT6;
        PlayAnim("event6", 1.0f, 0.0f);
        SetXSpd(-engine::Random::Global().Range(0.045f, 0.085f), 0.0f); // backward
        const float spd = 0.275f, acc = -GRAVITY;
        SetYSpd(spd, GRAVITY);
        const glm::vec3 p = GetPos();
        glm::vec3 normal;
        // Looks for the floor at z 0, where it will come down, and not under its present lane; the
        // start is 0.5 higher so a floor level with its feet is still found.
        const glm::vec3 ground = GetGroundPosAndNormal(glm::vec3(p.x, p.y + 0.5f, 0.0f), normal);
        // The rise and return to launch height take 2 * 0.275 / 0.00786, about 70 ticks; t adds
        // the drop below that. From z 5 with level ground, t is about 0 and the z speed about
        // -0.071 per tick.
        const float t = lib::libdef::CalcFallTimeFromLength(std::abs(ground.y - p.y), spd, acc);
        // Down onto z 0 at the landing.
        SetZSpd(-p.z / (t + 2.0f * spd / acc), 0.0f);
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_bNotZFix = m_bBack = m_bForceNumCount = true;
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        return true;
    }
    case 1:
    {
        if (tstPRGFLG(PRG::FLOAT))
        {
            m_ScripteFTmp[0] += Dt();
            // A normal flight is about 70 ticks plus the drop, so 600 is reached only when no
            // floor was met.
            if (m_ScripteFTmp[0] <= 600.0f)
                return true;
            // Lost in the air: put it by the player.
            if (const CChara* player = GetControlChara())
            {
                ClearBackCharaSeetting();
                ResetSpdAll();
                SetPos(player->GetPos());
                ForceTakeOn(true);
            }
            NextAction(A::KAMAE);
            return false;
        }
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("takeon", 1.0f, 0.0f);
        glm::vec3 p = GetPos();
        p.z = 0.0f;
        // Tick steps rarely end exactly on 0, so the rest of the offset is removed here.
        SetPos(p);
        ResetSpdAll();
        ClearBackCharaSeetting();
        CreateEffectAtChara(EFT::SMOKE_TAKEON);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    }
    case 2:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

bool CChara_Enemy001::ActDead()
{
    constexpr const char* PARTS[] = {NODE_BODY, NODE_HEAD};
    enemy_frame::BlowApart(*this, GetNodePos(NODE_BODY), PARTS);
    return true;
}

// The defeat scene: cues at 11, 55 and 75, then the explosion when the clip ends. The last step
// names no next action; it sets the DESTROY flag and the body idles in the default case.
bool CChara_Enemy001::ActDestroyDamage()
{
    const glm::quat yaw = engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f));
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(11.0f))
            return true;
        // Set again ahead of each group of sounds, as the volume is meant for the sounds about to
        // be played and not for the whole scene.
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::REFLECT, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(55.0f))
            return true;
        SHAKE_S();
        CEffectManager::Create(EFT::SMOKE_DOWN, GetNodePos(NODE_WEAPON), GetTransform()->GetRotation());
        enemy_frame::SmokeFoot(*this);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::REFLECT, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
    {
        if (!IsActionTime(75.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE2, false);
        SHAKE_S();
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        // Looked up once, so the three arm pieces break under the same finishing attack.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        for (const char* node : {"l_armu", "l_arml", "l_hand"})
            BreakParts(node, finisher);
        AddActStep(1);
        [[fallthrough]];
    }
    case 4:
        if (!IsAnimEnd(0))
            return true;
        SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
        PlaySE(SE::SLASH2, false);
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), yaw);
        // Shots tied to this character's id are cleared before the DESTROY flag goes up.
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    default: return true;
    }
}
