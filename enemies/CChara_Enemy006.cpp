/*
 * Drives a four-footed beast that bites, pounces, fires lasers from its tail and shoots or
 * breathes from its mouth. UpdateAIAction weighs three counters and the distance, walks to the
 * range the chosen type needs and presses pad bits, which OPERATORS turns into actions. The action
 * bodies step through m_ActStep and mostly finish through ToStance. The enemy code picks the laser
 * and the mouth shot, while the script scratch fields carry the timers of the running body, so two
 * users of one slot must not meet in the same action.
 */
#include "enemies/CChara_Enemy006.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <string>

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

// The rows ask for STAND, which is why the AI holds its attack presses back while the beast is in
// the air.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},  {ePAD::X, ePAD::UP, AF::STAND, A::UPATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::STARTUP1, false}, {ePAD::Y, ePAD::NONE, AF::STAND, A::SHOT1, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK3, false},  {ePAD::Y, ePAD::UP, AF::STAND, A::ATTACK4, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},
};
constexpr sSphere BODY_SPHERES[] = {
    {"hip", 0.75f, {0.0f, 0.0f, 0.0f}},  {"hip", 0.75f, {0.75f, 0.0f, 0.0f}}, {"hip", 0.75f, {0.0f, 0.75f, 0.0f}},
    {"hip", 0.75f, {-0.75f, 0.0f, 0.0f}}, {"neck", 0.5f, {0.0f, 0.0f, 0.0f}},
};
// Unlike BODY_SPHERES there is no sphere above the hip, but the head is added, so the head can be
// hit without blocking movement as part of the body.
constexpr sSphere DAMAGE_SPHERES[] = {
    {"hip", 0.75f, {0.0f, 0.0f, 0.0f}},   {"hip", 0.75f, {0.75f, 0.0f, 0.0f}}, {"hip", 0.75f, {-0.75f, 0.0f, 0.0f}},
    {"neck", 0.5f, {0.0f, 0.0f, 0.0f}},   {"head", 0.5f, {0.0f, 0.0f, 0.0f}},
};
constexpr sSphere BITE_SPHERES[] = {
    {"head", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"neck", 0.75f, {0.0f, 0.0f, 0.0f}},
};
// The same two feet that ActUpAttack1 draws trails for; the other two feet do not strike.
constexpr sSphere CLAW_SPHERES[] = {
    {"front_f_foot3", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"back_f_foot3", 0.75f, {0.0f, 0.0f, 0.0f}},
};
constexpr const char* FEET[] = {"front_f_foot3", "front_b_foot3", "back_f_foot3", "back_b_foot3"};
// ActDead throws these off together. ActDestroyDamage breaks the same three by name, the head
// first, so a new part has to be added there too.
constexpr const char* ALL_PARTS[] = {"hip", "neck", "head"};
constexpr const char* NODE_HIP = "hip";
constexpr const char* NODE_HEAD = "head";
constexpr const char* NODE_MOUTH = "mouth";
constexpr const char* NODE_TAIL_TOP = "tail_top";
constexpr float RUN_SPD = 0.1725f;
constexpr float GRAVITY = -0.00786f;
// The homing shots of "b": one each 12 ticks; the breath of the others renews its attack id each
// 10 ticks (a target is hit at most once in that time); either fires for 60 ticks.
constexpr float INDUCTOR_INTERVAL = 12.0f;
constexpr float BREATH_REHIT = 10.0f;
constexpr float SHOT_LENGTH = 60.0f;
// The claws hit only in the ticks after the landing.
constexpr float CLAW_WINDOW = 5.0f;

void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Taken from the effect manager so that it can be tuned there, with 4 ticks when there is no
// manager.
float BreathInterval()
{
    const CEffectManager* em = CEffectManager::GetInstance();
    return em ? em->m_BreathEmitFrame : 4.0f;
}
void SmokeTakeOn(CChara& c)
{
    c.CreateEffectAtChara(EFT::SMOKE_TAKEON);
}
void Voice(CChara& c)
{
    c.PlaySE(SE::ENEMYVOICE2, false);
}
bool IsCode(const CChara& c, const char* code)
{
    return c.m_BaseParam.m_Code == code;
}
bool IsRicochetCode(const CChara& c)
{
    return IsCode(c, CChara_Enemy006::CODE_ENEMY006B) || IsCode(c, CChara_Enemy006::CODE_ENEMY006C) ||
           IsCode(c, CChara_Enemy006::CODE_ENEMY006D);
}
// Returns false, as the bodies do after NextAction, so a body can switch and finish in one
// expression.
bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy006::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    // Down through a drop-through floor.
    AddAttackOperator(ePAD::NONE, ePAD::R_DOWN, AF::STAND, A::GETDOWN, false).floatfloorcheck = true;
    enemy_frame::AddBodySpheres(*this, BODY_SPHERES);
    enemy_frame::AddDamageSpheres(*this, DAMAGE_SPHERES);
}

void CChara_Enemy006::InitCharaCallback()
{
    // The parts a defeat broke off come back with a re-pop.
    EnableNodeVisibility();
}

void CChara_Enemy006::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_HIP, 15.0f);
}

// The beast enters through EVENT2, which runs ActZJumpMove like a re-pop does.
CChara::eENDCONTENTRET CChara_Enemy006::GetEndContentStartAct(eACT& act)
{
    act = A::EVENT2;
    return eENDCONTENTRET::BACKZ;
}

// ---- AI ----

bool CChara_Enemy006::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// What it does when an attack is held back: within 2 units it leaps away, otherwise it plays the
// voice-only STARTUP1. Both count towards the breath, so three refused turns bring on ATTACK_SP_1,
// which does not ask gated().
bool CChara_Enemy006::Fallback(float d)
{
    Press(*this, d < 2.0f ? ePAD::B : ePAD::X | ePAD::DOWN);
    ++m_AIEnemy006BreathCount;
    return false;
}

// Goes home if too far out, turns to the target, picks a type when idle, then plays that type.
// True keeps the type for the next frame, false ends the turn.
bool CChara_Enemy006::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 ofs = target->GetPos() - GetPos();
    ofs.y = 0.0f;
    const float d = glm::length(ofs);
    // Overrides whatever type was running, so leaving the home area breaks off an approach or a
    // special.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::SPACE))
        m_AI.SetActionType(AT::RETURN);
    // RETURN is left out because it faces home and does its own turning below; turning to the
    // target here would work against it.
    if (m_AI.m_ActionType != AT::RETURN && m_AI.m_ActionType != AT::MOVE_TARGET && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // The breath is tested first. Without refused turns, attacks 1 to 3 bring the breath;
        // attacks 4 and 5 then raise the laser count to 5 with the breath count at 2, so the
        // lasers come next. Each special clears its own counter and leaves the other.
        if (m_AIEnemy006BreathCount >= 3)
        {
            m_AI.m_bOneTimeEscStop = true;
            m_AI.SetActionType(AT::ATTACK_SP_1);
            m_AIEnemy006BreathCount = 0;
        }
        else if (m_AIEnemy006LaserCount >= 5)
        {
            m_AI.m_bOneTimeEscStop = true;
            m_AI.SetActionType(AT::ATTACK_SP_0);
            m_AIEnemy006LaserCount = 0;
        }
        else
        {
            AT next = AT::MOVE_M, type = AT::MOVE_M;
            // Despite its name this counts bites. After two of them the roll is skipped and the
            // far type is taken, which ends in the pounce; below two, a roll above 4 picks the
            // near type.
            if (m_AIEnemy006JumpAttackCount < 2 && engine::Random::Global().Range(1, 11) > 4)
            {
                next = AT::MOVE_S;
                // Within 3 units it bites without walking first. The follow-up for a detour stays
                // MOVE_S, since the distance has to be closed again afterwards.
                type = d < 3.0f ? AT::ATTACK_S : AT::MOVE_S;
            }
            // A nonzero result means the way to the target needs a detour, and
            // SetupDifferCollisionMove then sets the type in place of this choice.
            if (const int differ = CheckDifferCollision(target); differ != 0)
                SetupDifferCollisionMove(differ, target, next, next);
            else
                m_AI.SetActionType(type);
        }
    }
    // Read once before the switch. The attack types wait on it, as their presses would find no
    // matching row in the air.
    const bool airborne = tstPRGFLG(PRG::FLOAT) != 0;
    // Any one of these holds an attack back. A single attacker already at work is enough, so these
    // beasts take turns.
    const auto gated = [&] {
        return IsAddEffBlindness() || target->tstACTFLG(AF::THROW | AF::TDOWN) || GetNoDamageCharaIdx(this, target) >= 1 ||
               GetAIAttackCharaNum() >= 1;
    };
    // Walks until the distance fits, then switches to the attack type. It returns true on each
    // path, so the attack is pressed in a later frame, after the tests at the top have run again.
    const auto move = [&](float back, float forward, AT through, AT attack) {
        if (CCharaAI::Move(this, target, back, forward, true))
            return true;
        if (const int differ = CheckDifferCollision(target); differ != 0)
            SetupDifferCollisionMove(differ, target, through, attack);
        else
            m_AI.SetActionType(attack);
        return true;
    };
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 p = GetPos();
        const glm::vec3 home = m_DefaultArrangementPos;
        // Home counts as reached within half a unit on the ground plane, height ignored; false
        // then ends the return.
        if (glm::length(glm::vec2(home.x - p.x, home.z - p.z)) <= 0.5f)
            return false;
        if (IsFrontVector(home))
            return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, true);
        Press(*this, ePAD::BACK);
        return true;
    }
    case AT::MOVE_S: return move(2.0f, 2.5f, AT::MOVE_S, AT::ATTACK_S);
    case AT::MOVE_M:
    case AT::MOVE_L: return move(5.0f, 5.5f, AT::MOVE_M, AT::ATTACK_M);
    case AT::JUMP:
        if (!airborne)
        {
            // Pressed for one frame: the type changes to the stored follow-up right away, so the
            // jump is not asked for again on landing.
            Press(*this, ePAD::A);
            m_AI.SetActionType(m_AI.m_NextActionType);
        }
        return true;
    case AT::ATTACK_S:
        if (airborne)
            return true;
        if (gated())
            return Fallback(d);
        SetAIAttackChara(this);
        Press(*this, ePAD::X);
        // A bite raises all three counters, while the pounce below leaves this one out.
        ++m_AIEnemy006JumpAttackCount;
        ++m_AIEnemy006LaserCount;
        ++m_AIEnemy006BreathCount;
        return false;
    case AT::ATTACK_M:
    case AT::ATTACK_L:
        if (airborne)
            return true;
        if (gated())
            return Fallback(d);
        // Cleared only once two bites have been made. A pounce rolled after a single bite leaves
        // the count at 1, so one more bite is enough to force the next pounce.
        if (m_AIEnemy006JumpAttackCount > 1)
            m_AIEnemy006JumpAttackCount = 0;
        SetAIAttackChara(this);
        Press(*this, ePAD::X | ePAD::UP);
        ++m_AIEnemy006LaserCount;
        ++m_AIEnemy006BreathCount;
        return false;
    // The specials share one script: step 0 walks to about 5 units, step 1 fires. The breath is
    // done then, while the lasers go on to step 2 for the upward shot.
    case AT::ATTACK_SP_0:
    case AT::ATTACK_SP_1:
    {
        // Besides the air this waits for the running action, so the second laser is pressed after
        // the first one's body has finished.
        if (airborne || tstPRGFLG(PRG::ACTIVE))
            return true;
        SetAIAttackChara(this);
        const bool laser = m_AI.m_ActionType == AT::ATTACK_SP_0;
        switch (m_AI.m_ActionTypeStep)
        {
        case 0:
            if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
                m_AI.m_ActionTypeStep = 1;
            return true;
        case 1:
            Press(*this, laser ? ePAD::Y | ePAD::DOWN : ePAD::Y);
            m_AI.m_ActionTypeStep = 2;
            // False for the breath, which ends its turn here; true for the lasers, which still owe
            // the second shot.
            return laser;
        case 2:
            if (!laser)
                return true;
            Press(*this, ePAD::Y | ePAD::UP);
            return false;
        default: return true;
        }
    }
    default: return UpdateDefualtActionType();
    }
}

// ---- Shared pieces of the bodies ----

void CChara_Enemy006::SmokeFeet()
{
    const glm::quat rot = GetTransform()->GetRotation();
    for (const char* foot : FEET)
        CEffectManager::Create(EFT::SMOKE_FOOT, GetNodePos(foot), rot);
}

// Draws a trail spanned between two named nodes of the puppet, so it follows the foot as the clip
// moves it. The node indices come from the puppet, hence nothing is made without one.
void CChara_Enemy006::CreateClawTrail(const char* from, const char* to)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    auto* go = engine::GameObject::Create("locus", GetTransform());
    go->GetTransform().SetPosition(GetPos());
    CLocus* trail = go->AddComponent<CLocus>();
    trail->Setup(CLocus::NODE2, 2, 40, 4, CShaderManager::DEFAULT_ADD);
    trail->SetMotGfx(body);
    trail->SetMotGfxNodeIdx(body->GetNodeIndexFromName(from, 0), body->GetNodeIndexFromName(to, 0));
    trail->SetAlphaRate(0.95f);
    trail->SetTime(40.0f);
    trail->SetTexture(CEffectManager::GetTexture(m_BaseParam.m_DefAtkElement));
}

// For "enemy006a" bUp raises the ray to 30 degrees and changes its last argument from 45 to 65.
// Codes b to d ignore bUp, and with any other code the action plays without a ray.
void CChara_Enemy006::FireTailLaser(bool bUp)
{
    const glm::vec3 tail = GetNodePos(NODE_TAIL_TOP);
    if (IsCode(*this, CODE_ENEMY006A))
        CShotManager::CreateRay(this, HAND::NONE, tail, bUp ? 30.0f : 0.0f, 1.0f, bUp ? 65.0f : 45.0f);
    else if (IsRicochetCode(*this))
        // Straight ahead with a random rise, the upward laser as the forward one.
        CShotManager::CreateRicochetRay(this, HAND::NONE, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                        static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), tail, 1.25f);
}

void CChara_Enemy006::ShotInit()
{
    // Every code primes the emission timer, so the first shot leaves at once.
    m_ScripteFTmp[1] = IsCode(*this, CODE_ENEMY006B) ? INDUCTOR_INTERVAL : BreathInterval();
}

// Runs once per frame from ActShot1, which advances the timers afterwards. Slot 1 times the
// emission and slot 2 the renewal of the attack id kept in m_ScripteTmp[0]. One call emits at most
// one shot or puff.
void CChara_Enemy006::ShotFire()
{
    if (IsCode(*this, CODE_ENEMY006B))
    {
        if (m_ScripteFTmp[1] < INDUCTOR_INTERVAL)
            return;
        // Aimed along the facing: the scratch of the running body is no aim of this beast.
        if (CShotInstance* s = CShotManager::CreateInductor(this, HAND::NONE, CEquipData::eELEMENT::NONE,
                                                            CEquipData::eADDEFF::NONE, GetNodePos(NODE_MOUTH), 0.0f,
                                                            0.125f))
        {
            s->m_AddMoveAngle = 2.5f;
            s->m_TimeMax = 120.0f;
        }
        PlaySE(SE::ENGUN, false);
        // Keeps the remainder, so the 12-tick rhythm holds with uneven frames. The subtraction
        // happens even when no shot could be created, which avoids a new try in each frame.
        m_ScripteFTmp[1] -= INDUCTOR_INTERVAL;
        return;
    }
    // Done before the emission, so a puff leaving in this frame already carries the new id. Over
    // 60 ticks the id from ActShot1 and the renewals at 10, 20, 30, 40 and 50 make six ids, so one
    // target can take up to six hits.
    if (m_ScripteFTmp[2] >= BREATH_REHIT)
    {
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        m_ScripteFTmp[2] = 0.0f;
    }
    const float interval = BreathInterval();
    // An interval of zero would pass the second test in each frame, so it is taken as no breath at
    // all.
    if (interval > 0.0f && m_ScripteFTmp[1] >= interval)
    {
        CShotManager::CreateBREATH(this, static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement), HAND::NONE,
                                   GetNodePos(NODE_MOUTH), glm::vec3(0.125f, 0.0f, 0.0f), 0.0f, 0.35f, GetYaw() + 180.0f,
                                   static_cast<unsigned int>(m_ScripteTmp[0]), 1);
        m_ScripteFTmp[1] -= interval;
    }
}

// ---- Action bodies ----

bool CChara_Enemy006::ActRun()
{
    // Step 0 picks a start clip with acceleration or goes straight to full speed; steps 2 and 3
    // then loop, one footfall and one clip end per round.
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
            SetXSpd(RUN_SPD, 0.0f);
        }
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 1:
        // Waits for whichever clip step 0 began. A run without the start clip therefore plays its
        // first round without the footfall shake.
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(RUN_SPD, 0.0f);
        SmokeFeet();
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        return true;
    case 2:
        // A timer of its own, because the loop stays inside one action and the action time does
        // not restart with the clip. It goes back to zero with each new round, which keeps the
        // footfall at 19 ticks into the clip.
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] < 19.0f)
            return true;
        SmokeFeet();
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        AddActStep(1);
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("run", 1.0f, 0.0f);
        SmokeFeet();
        m_ScripteFTmp[0] = 0.0f;
        // Set directly to step 2, so the start clip and its acceleration are not played again.
        m_ActStep = 2;
        return true;
    default: return true;
    }
}

bool CChara_Enemy006::ActBack()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND | AF::BACK);
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(-0.1f, 0.0f);
        AddActStep(1);
        return true;
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::BACK);
    return false;
}

bool CChara_Enemy006::ActJump()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::JUMP);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // Unlike the pounce and the escape, which name themselves here, the jump leaves its
        // landing to the ordinary TAKEON action.
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(AF::FLOAT);
        SetFloat();
        // The rise slows by 0.025 a tick and ends after about 23 ticks (0.565 / 0.025 = 22.6).
        SetYSpd(0.565f, -0.025f);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("jump", 1.0f, 0.0f);
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        AddPos(glm::vec3(0.0f, 1.8f, 0.0f), true, false);
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing starts TAKEON
    }
}

bool CChara_Enemy006::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        float angle = 0.0f;
        // The range is so large that it hardly limits the search; if no character is found the
        // facing stays as it was.
        if (const CChara* near = CCharaManager::GetNearCharaFromDistRange(this, 9999.9f, 180.0f, angle))
            SetTargetRoll(near);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

// Plays a clip with the voice at tick 49 and sets no attack time or spheres, which makes it a
// pause that strikes nothing. The AI uses it in Fallback.
bool CChara_Enemy006::ActStartup1()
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
        if (!IsActionTime(49.0f))
            return true;
        Voice(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy006::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        // The bite hits from tick 25 to 27; the smoke and voice in step 1 come at its first tick
        // and have to move with it.
        SetAttackTime(25.0f, 27.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, BITE_SPHERES);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(25.0f))
            return true;
        SmokeTakeOn(*this);
        Voice(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// The common body of both tail lasers. They differ in clip, in firing time (34 or 9 ticks) and in
// the direction passed to FireTailLaser, which runs once because the step moves on.
bool CChara_Enemy006::ActTailLaser(const char* clip, float fireTime, bool bUp)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim(clip, 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(fireTime))
            return true;
        SmokeTakeOn(*this);
        Voice(*this);
        FireTailLaser(bUp);
        SetBackStabStiff(); // the attack counts as ended here
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy006::ActAttack3()
{
    return ActTailLaser("attack3", 34.0f, false);
}

bool CChara_Enemy006::ActAttack4()
{
    return ActTailLaser("attack4", 9.0f, true);
}

// The pounce in four stages: an armoured wind-up, the leap, a capped flight, and a landing that
// strikes.
bool CChara_Enemy006::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::TATAB | ATK::POW_S);
        orPRGFLG(PRG::ATKSPARM); // armour while it winds up
        PlayAnim("upattack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -25.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        // Names this action for its own landing, so that step 3 can handle it; with NONE the
        // ordinary TAKEON would take over and the claws would not strike.
        m_ActTakeOnRev = A::UPATTACK1;
        SetExclamation();
        enemy_frame::AddAttackSpheres(*this, CLAW_SPHERES);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        setACTFLG(AF::FLOAT_ATTACK);
        // The armour ends at take-off, so the beast can be stopped in flight.
        clrPRGFLG(PRG::ATKSPARM);
        SetFloat();
        SetTakeOnOffset(2.0f, false);
        SetTakeOnOffsetY(2.0f, false);
        PlayAnim("upattack1_1", 0.2f, 0.0f);
        Voice(*this);
        SetYSpd(0.1f, GRAVITY);
        SetXSpd(0.115f, 0.015f);
        AddActStep(1);
        return true;
    case 2:
        // Forward speed grows by 0.015 a tick from 0.115 and passes 0.165 at the fourth tick,
        // where it is fixed. The rise alone takes about 13 ticks (0.1 / 0.00786), so this is over
        // well before the landing.
        if (m_XSpd <= 0.165f)
            return true;
        SetXSpd(0.165f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        // The FLOAT flag set at take-off is cleared by the landing, which may come early or late
        // depending on the floor below.
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        CreateClawTrail("front_f_foot3", "front_f_foot_top");
        CreateClawTrail("back_f_foot3", "back_f_foot_top");
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("upattack1_2", 0.2f, 0.0f);
        CreateEffectAtChara(EFT::SMOKE_DOWN);
        PlaySE(SE::DOWN, false);
        SHAKE_S();
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // The flight time varies, so the window is laid from the current time: a landing at tick
        // 70 hits until 75. The spheres were added in step 0 but do not hit before this.
        SetAttackTime(m_ActionTime, m_ActionTime + CLAW_WINDOW);
        m_ActStep = 4;
        return true;
    case 4: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy006::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S);
        PlayAnim("shot1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(44.0f))
            return true;
        SmokeTakeOn(*this);
        Voice(*this);
        // The first attack id has to be in place before ShotFire runs, since the breath passes it
        // on with its first puff.
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        m_ScripteFTmp[2] = 0.0f;
        m_ScripteFTmp[3] = 0.0f;
        ShotInit();
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        // Called before the timers move, so the primed first shot leaves in this frame. At one
        // tick per frame the homing shots of "b" go at 0, 12, 24, 36 and 48, five in all, before
        // the 60 ticks are up.
        ShotFire();
        const float dt = Dt();
        m_ScripteFTmp[1] += dt;
        m_ScripteFTmp[2] += dt;
        m_ScripteFTmp[3] += dt;
        if (m_ScripteFTmp[3] >= SHOT_LENGTH)
        {
            SetBackStabStiff();
            AddActStep(1);
        }
        return true;
    }
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

// Leaps over the opponent or hops back, and cannot be damaged from the crouch until it lands.
bool CChara_Enemy006::ActEscape()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        SetForceUpdate();
        // Stays set through the flight and is cleared in step 2 at the landing, so the recovery
        // clip can be punished.
        orNOTFLG(NOT::DAMAGE);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("escsit", 1.0f, 0.0f);
        SetNearAttackTargetRoll();
        m_ActTakeOnRev = A::ESCAPE;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        // Airborne from the take-off, so the wait below ends at the landing and not at once.
        SetFloat();
        SetTakeOnOffset(FOOT_OFFSET, false);
        SmokeTakeOn(*this);
        PlaySE(SE::JUMP, false);
        Voice(*this);
        // With a wall behind, the roll is skipped and it goes forward, as a hop back would have no
        // room.
        if (tstPRGFLG(PRG::BACKKABE) || engine::Random::Global().Range(1, 11) <= 4)
        {
            // Forward, over the opponent (always with a wall behind).
            PlayAnim("esc", 0.2f, 0.0f);
            SetYSpd(0.245f, -0.015f);
            SetXSpd(0.245f, -0.0025f);
        }
        else
        {
            PlayAnim("fall", 0.2f, 0.0f);
            SetYSpd(0.2f, -0.015f);
            // The backward speed fades by 0.0045 a tick and would take 50 ticks to reach zero,
            // longer than the 13 ticks of the rise, so the hop is still moving when it comes down.
            SetXSpd(-0.225f, 0.0045f);
        }
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        clrNOTFLG(NOT::DAMAGE);
        PlayAnim("takeon", 0.2f, 0.0f);
        SmokeTakeOn(*this);
        PlaySE(SE::DOWN, false);
        // Both leaps end in the same backward slide, which slows to zero in 30 ticks (0.15 /
        // 0.005).
        SetXSpd(-0.15f, 0.005f);
        SetYSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy006::ActEvent1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event1", 1.0f, 0.0f);
        // Enters at running speed and brakes to zero in about 49 ticks (0.1725 / 0.0035).
        SetXSpd(RUN_SPD, -0.0035f);
        AddActStep(1);
        return true;
    }
    if (IsAnimEnd(0))
    {
        // Played again at each clip end, so the beast keeps backing off for as long as the event
        // lasts.
        PlayAnim("back", 1.0f, 0.0f);
        SetXSpd(-0.1f, 0.0f);
    }
    return true; // a script ends it
}

bool CChara_Enemy006::ActEvent2()
{
    return ActZJumpMove(static_cast<int>(SE::DOWN));
}

// The same jump and landing sound as the entrance in ActEvent2; change one and the two ways of
// appearing no longer match.
bool CChara_Enemy006::ActRePop()
{
    return ActZJumpMove(static_cast<int>(SE::DOWN));
}

bool CChara_Enemy006::ActDead()
{
    enemy_frame::BlowApart(*this, GetNodePos(NODE_HIP), ALL_PARTS);
    return true;
}

// The finishing scene breaks the beast in two stages: the head at tick 91, then the hip and neck
// when the clip ends.
bool CChara_Enemy006::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(91.0f))
            return true;
        BreakParts(NODE_HEAD, GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_HEAD),
                               engine::Transform::EulerToQuat(glm::vec3(0.0f, GetYaw(), 0.0f)));
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
    {
        if (!IsAnimEnd(0))
            return true;
        // The rest goes to the finisher that broke the head.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        SetBossBreakDamageExplosion(GetNodePos(NODE_HIP));
        BreakParts(NODE_HIP, finisher);
        BreakParts("neck", finisher);
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        // Leads to the idle default case, so the explosion and the break-up happen once.
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
