/*
 * Runs a clawed ground enemy in four variants, from its set-up to its death. UpdateAIAction picks
 * an action type from distance, rolls and an attack counter, then presses pad bits. The operator
 * and combo tables set up here turn those bits into acts. The act bodies are step machines over
 * m_ActStep, called again until a clip end, an action time or a landing moves them on. An act that
 * has work left after a jump names itself in m_ActTakeOnRev, while one that leaves NONE there is
 * ended by the landing. The claw turns raise m_Enemy004_Shot1AttackCount, which decides when the
 * next shot turn is due.
 */
#include "enemies/CChara_Enemy004.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaManager.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "stage/CEffectManager.h"
#include "stage/CLocus.h"
#include "stage/CRadialBlur.h"
#include "stage/CShaderManager.h"
#include "stage/CSoundManager.h"

#include <array>
#include <string>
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

// Outside an attack the last matching row wins, so the lever rows follow the plain ones.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},  {ePAD::X, ePAD::UP, AF::STAND, A::UPATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::DOWNATTACK1, false}, {ePAD::X, ePAD::DOWN, AF::FLOAT, A::FDOWNATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::STAND, A::STARTUP1, false}, {ePAD::Y, ePAD::UP, AF::STAND, A::SHOT1, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ESCAPE, false},   {ePAD::B, ePAD::DOWN, AF::STAND, A::ATTACK3, false},
};
// Used twice in the set-up, as the body spheres and as the damage spheres, so a change here moves
// both together.
constexpr sSphere SPHERES[] = {
    {"hip", 0.5f, {0.0f, 0.0f, 0.0f}},
    {"body", 0.5f, {0.0f, 0.0f, 0.0f}},
    {"head", 0.5f, {0.0f, 0.0f, 0.0f}},
};
// Shared by the claw strikes, the uppercut and the dive: the reach runs along the whole right arm,
// not just the hand.
constexpr sSphere CLAW_SPHERES[] = {
    {"r_hand", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"r_arml", 0.75f, {0.0f, 0.0f, 0.0f}},
    {"r_armu", 0.75f, {0.0f, 0.0f, 0.0f}},
};
// The order matters, because the position in this list is the variant index. Index 0 never picks a
// shot turn, a higher index allows a longer claw chain up to index 2, and index 3 adds a sound to
// its entrance.
constexpr std::array<std::string_view, 4> CODES = {CChara_Enemy004::CODE_ENEMY004A, CChara_Enemy004::CODE_ENEMY004B,
                                                   CChara_Enemy004::CODE_ENEMY004C, CChara_Enemy004::CODE_ENEMY004D};
// Only for the plain death in ActDead; ActDestroyDamage breaks its parts one after another and
// names them itself.
constexpr const char* DEAD_PARTS[] = {"body", "head", "r_arml"};
constexpr const char* NODE_BODY = "body";
constexpr const char* NODE_HAND = "r_hand";
// The y acceleration of the ordinary leaps, the recoils and the mines. With a take-off speed of
// 0.215 the rise ends after about 0.215 / 0.00786 = 27 ticks. The hops, the high jump and the
// take-off of the shot bring steeper values of their own.
constexpr float GRAVITY = -0.00786f;
// A claw chain answers each strike within this many ticks, or the turn ends.
constexpr float CHAIN_TIMEOUT = 180.0f;
// How near the player comes before the hidden one breaks out.
constexpr float AMBUSH_REACH = 2.0f;

// Adds bits to the pad instead of replacing it, so presses made in the same tick combine.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
void Voice(CChara& c)
{
    c.PlaySE(SE::ENEMYVOICE1, false);
}
void SmokeTakeOn(CChara& c)
{
    c.CreateEffectAtChara(EFT::SMOKE_TAKEON);
}
void LiftOff(CChara& c)
{
    c.SetTakeOnOffset(CChara::FOOT_OFFSET, false);
}
// Keeps the yaw alone, so an effect placed with it stays upright whatever pitch or roll the body
// has.
glm::quat YawOf(const CChara& c)
{
    return engine::Transform::EulerToQuat(glm::vec3(0.0f, c.GetYaw(), 0.0f));
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Enemy004::SetupAtkOperator()
{
    // Marks where this table's rows begin, as the list may already hold others. The offsets below
    // count rows of OPERATORS: 1 is X with UP, 3 is X with DOWN in the air. Moving a row in the
    // table means changing these offsets too.
    const size_t first = m_AtkOperator.size();
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    // The uppercut and the dive turn to the lever.
    m_AtkOperator[first + 1].leverdir = true;
    m_AtkOperator[first + 3].leverdir = true;
    // Down through the floor: the right stick down, on a drop-through floor only.
    CAttackOperator& down = AddAttackOperator();
    down.button = ePAD::NONE;
    down.lever = ePAD::R_DOWN;
    down.act_flag = AF::STAND;
    down.actno = A::GETDOWN;
    down.floatfloorcheck = true;
    down.leverdir = false;
    enemy_frame::AddBodySpheres(*this, SPHERES);
    enemy_frame::AddDamageSpheres(*this, SPHERES);
    CreateFingerTrails();
    enemy_frame::SetCodeTypeIndex(*this, CODES);
    // Starting with the counter level with its goal makes the first free choice of a variant above
    // index 0 a shot turn, before it has clawed at all.
    m_Enemy004_Shot1AttackCount = m_Enemy004_Shot1AttackNextCount;
}

void CChara_Enemy004::SetupCommboCommand()
{
    // X during one strike leads to the other, without end: the AI decides how long a chain is.
    AddComboCommand(ePAD::NONE, ePAD::X, 9, -1, A::ATTACK2, true, false, false).AddConnectAct(A::ATTACK1);
    AddComboCommand(ePAD::NONE, ePAD::X, 9, -1, A::ATTACK1, true, false, false).AddConnectAct(A::ATTACK2);
}

// Makes five trails, each spanning a finger node and its tip node, with the texture of the default
// attack element. Without a body it leaves before making anything, so a later set-up can still do
// the work.
void CChara_Enemy004::CreateFingerTrails()
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    // Made once: a second set-up keeps the trails it has.
    for (engine::Transform* child : GetTransform()->GetChildren())
        if (child->GetGameObject()->GetComponent<CLocus>())
            return;
    std::string missing;
    for (int i = 1; i <= 5; ++i)
    {
        const std::string root = "finger_" + std::to_string(i);
        const std::string tip = root + "_1";
        const int a = body->GetNodeIndexFromName(root, lib::libdef::MakeHash(root));
        const int b = body->GetNodeIndexFromName(tip, lib::libdef::MakeHash(tip));
        auto* go = engine::GameObject::Create("locus", GetTransform());
        go->GetTransform().SetPosition(GetPos());
        CLocus* trail = go->AddComponent<CLocus>();
        trail->Setup(CLocus::NODE2, 2, 10, 8, CShaderManager::DEFAULT_ADD);
        trail->SetWidth(2.0f);
        trail->SetAlphaRate(0.96f);
        trail->SetScaleRate(0.96f);
        trail->SetTime(-1.0f);
        trail->SetTexture(CEffectManager::GetTexture(m_BaseParam.m_DefAtkElement));
        if (a < 0 || b < 0)
        {
            // Unbound it samples nothing: a missing node would read the world's origin.
            trail->SetDraw(false);
            // Names one node for each blind trail: the root if that is missing, even when the tip
            // is missing as well, else the tip.
            missing += (missing.empty() ? "" : ", ") + (a < 0 ? root : tip);
            ++m_Enemy004_BlindTrailNum;
            continue;
        }
        trail->SetMotGfx(body);
        trail->SetMotGfxNodeIdx(a, b);
    }
    if (!missing.empty())
        engine::Log::Warning("CChara_Enemy004: the puppet has no " + missing + "; those finger trails draw nothing");
}

void CChara_Enemy004::InitCharaCallback()
{
    // Broken parts come back with a re-pop.
    EnableNodeVisibility();
}

void CChara_Enemy004::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal(NODE_BODY, 15.0f);
}

CChara::eENDCONTENTRET CChara_Enemy004::GetEndContentStartAct(eACT& act)
{
    act = A::EVENT1;
    return eENDCONTENTRET::NORMAL;
}

// B with DOWN fits both B rows of the table; the later one wins, so this gives ATTACK3 and not
// ESCAPE.
void CChara_Enemy004::PadRideOnJump()
{
    // The hop at the end of a route step is the high jump.
    Press(*this, ePAD::B | ePAD::DOWN);
}

// ---- AI ----

bool CChara_Enemy004::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Works in a fixed order: leave for home if too far out, face the target, choose a turn if none is
// set, then run the current one. True keeps the turn going, false gives it up or marks its last
// press as made.
bool CChara_Enemy004::UpdateAIAction()
{
    CChara* target = GetAIBaseTargetChara();
    if (!target)
        return false;
    glm::vec3 v = target->GetPos() - GetPos();
    // Height is dropped, so the reaches compared with d below are measured along the ground.
    v.y = 0.0f;
    const float d = glm::length(v);
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::SPACE))
        m_AI.SetActionType(AT::RETURN);
    // Turning comes before choosing, so an attack is not picked with the back to the target.
    // RETURN is left out because it must face its home instead, and does its own turning below.
    if (m_AI.m_ActionType != AT::RETURN && m_AI.m_ActionType != AT::MOVE_TARGET && !IsFront(target))
    {
        Press(*this, ePAD::BACK);
        return true;
    }
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        AT type;
        AT next;
        // Below the goal, or always for variant index 0, the choice is between clawing and
        // walking; otherwise a shot turn is due.
        if (m_Enemy004_Shot1AttackCount < m_Enemy004_Shot1AttackNextCount || m_CodeTypeIndex == 0)
        {
            const int r = RANDAI(10);
            if (d < 3.0f)
            {
                // type is what starts at once, next is what follows a change of level. Close by, a
                // roll of 4 gives ATTACK_S, but if the target stands on another collision the
                // attack is put off and MOVE_S closes in first.
                type = r < 7 ? AT::ATTACK_S : AT::MOVE_M;
                next = r < 7 ? AT::MOVE_S : AT::MOVE_M;
            }
            else
                type = next = r < 5 ? AT::MOVE_S : AT::MOVE_M;
        }
        else
        {
            // Leaves before the goal below is changed, so waiting in the air does not use up a
            // place in the 3, 2, 1 sequence.
            if (tstPRGFLG(PRG::FLOAT))
                return true;
            type = d < 5.0f ? AT::ATTACK_SP_0 : AT::MOVE_SP_0;
            next = AT::MOVE_SP_0;
            // The shots come after 3, 2, 1 attacks in turn.
            const int n = m_Enemy004_Shot1AttackNextCount;
            m_Enemy004_Shot1AttackNextCount = n == 2 ? 1 : n == 3 ? 2 : 3;
        }
        // A non-zero result means the target cannot simply be walked up to on the same collision,
        // so the route is set up first and the chosen type is not used.
        const int differ = CheckDifferCollision(target);
        if (differ != 0)
            SetupDifferCollisionMove(differ, target, next, next);
        else
            m_AI.SetActionType(type);
    }
    switch (m_AI.m_ActionType)
    {
    case AT::RETURN:
    {
        const glm::vec3 p = GetPos();
        const glm::vec3 home = m_DefaultArrangementPos;
        // Half a unit along the ground counts as home, the same tolerance MovePos is given below.
        if (glm::length(glm::vec2(home.x - p.x, home.z - p.z)) <= 0.5f)
            return false;
        if (!IsFrontVector(home))
        {
            Press(*this, ePAD::BACK);
            return true;
        }
        return CCharaAI::MovePos(this, home, 0.0f, 0.5f, true, false);
    }
    case AT::MOVE_S:
        // Move stays true while it is still closing in. Once it reports false the turn passes on
        // to the attack that belongs to this range; MOVE_M and MOVE_SP_0 work the same way.
        if (!CCharaAI::Move(this, target, 2.0f, 2.5f, true))
            SetupDifferCollisionActionType(target, AT::MOVE_S, AT::ATTACK_S);
        return true;
    case AT::MOVE_M:
        // Step 0 means not rolled yet. The result is kept in the step, 1 for a plain approach and
        // 2 for a bounding one, so the choice is made once and not on each tick.
        if (m_AI.m_ActionTypeStep == 0)
            m_AI.m_ActionTypeStep = RANDAI(10) <= 6 ? 1 : 2;
        // When bounding, A is held on through JUMP and FJUMP. In other acts it is pressed only if
        // the last pad did not have it, so each new jump begins with a fresh press.
        if (CCharaAI::Move(this, target, 5.0f, 5.5f, true))
        {
            // The bounding approach jumps again and again while it closes in.
            if (m_AI.m_ActionTypeStep == 2 &&
                (m_ActNo == A::JUMP || m_ActNo == A::FJUMP || !tstFLG(m_Pad.old, ePAD::A)))
                Press(*this, ePAD::A);
        }
        else
            SetupDifferCollisionActionType(target, AT::MOVE_M, AT::ATTACK_M);
        return true;
    case AT::JUMP:
        // The high jump row needs a standing body, so the press waits for the ground. Only then
        // does the turn change to the type stored for after the jump.
        if (!tstPRGFLG(PRG::FLOAT))
        {
            Press(*this, ePAD::B | ePAD::DOWN);
            m_AI.SetActionType(m_AI.m_NextActionType);
        }
        return true;
    case AT::MOVE_SP_0:
        if (!CCharaAI::Move(this, target, 5.0f, 5.5f, true))
            SetupDifferCollisionActionType(target, AT::MOVE_SP_0, AT::ATTACK_SP_0);
        return true;
    case AT::ATTACK_S: return UpdateAIAction_ATTACK_S(target);
    case AT::ATTACK_M: return UpdateAIAction_ATTACK_M(target);
    case AT::ATTACK_SP_0:
        // Reset as the shot is asked for, so the attacks counted from here on lead to the next
        // one. Y with UP matches the SHOT1 row, which wins over the plain Y row before it.
        m_Enemy004_Shot1AttackCount = 0;
        Press(*this, ePAD::Y | ePAD::UP);
        return false;
    default: return UpdateDefualtActionType();
    }
}

// Step 0 opens the turn with one strike, an uppercut or a startup; the later steps feed a claw
// chain through SetNextCOMBO, one press for each new strike.
bool CChara_Enemy004::UpdateAIAction_ATTACK_S(CChara* player)
{
    if (tstPRGFLG(PRG::FLOAT))
        return false;
    switch (m_AI.m_ActionTypeStep)
    {
    case 0:
    {
        // If it is blinded, the target cannot be hit now, or others are already attacking, Y plays
        // STARTUP1 instead. This leaves before the counter is raised, so it does not bring a shot
        // nearer.
        if (IsAddEffBlindness() || GetNoDamageCharaIdx(this, player) > 0 ||
            player->tstACTFLG(AF::THROW | AF::TDOWN) || GetAIAttackCharaNum() > 1)
        {
            Press(*this, ePAD::Y);
            return false;
        }
        ++m_Enemy004_Shot1AttackCount;
        // Against a target in the air it chains less often and rather uppercuts.
        const int limit = player->tstACTFLG(AF::FLOAT) ? 5 : 8;
        // A roll of 7 shows the difference: above 5 it uppercuts a target in the air, but not
        // above 8 it starts a chain against one on the ground.
        if (RANDAI(10) > limit)
        {
            Press(*this, ePAD::X | ePAD::UP);
            return false;
        }
        SetAIAttackChara(this);
        Press(*this, ePAD::X);
        m_AI.m_ActionTypeStep = 1;
        // Remembers the act from before the first strike. SetNextCOMBO compares against it to tell
        // a strike it has not answered yet from one it has.
        m_AI.m_ComboOldActionId = m_ActionId;
        m_AI.m_TimeOut = CHAIN_TIMEOUT;
        return true;
    }
    // The steps pass 0, 1, 1, 2, 3, and the chain ends with the first value above the variant
    // index. Counting the opening press, an unbroken chain has 3 strikes for index 0, 5 for index
    // 1, and 6 for both 2 and 3, since the steps run out there.
    case 1: return SetNextCOMBO(0);
    case 2:
    case 3: return SetNextCOMBO(1);
    case 4: return SetNextCOMBO(2);
    case 5: return SetNextCOMBO(3);
    default: return false;
    }
}

// Answers each strike once. It gives up when the attack act is gone, for instance after a hit, and
// waits while the strike has not reached its attack phase.
bool CChara_Enemy004::SetNextCOMBO(int idx)
{
    if (!tstACTFLG(AF::ATTACK))
        return false;
    if (!tstPRGFLG(PRG::ATTACK | PRG::ATTACKEND))
        return true;
    // The action id has not changed, so this strike was already answered; pressing again would
    // count one strike as two steps of the chain.
    if (m_ActionId == m_AI.m_ComboOldActionId)
        return true;
    Press(*this, ePAD::X);
    // The last press of the variant's chain still strikes once more.
    if (idx > m_CodeTypeIndex)
        return false;
    // Order matters here: the id is stored after the press, so the next step waits for the strike
    // this press brings. The time-out starts anew with it.
    m_AI.m_ComboOldActionId = m_ActionId;
    ++m_AI.m_ActionTypeStep;
    m_AI.m_TimeOut = CHAIN_TIMEOUT;
    return true;
}

// Either strikes down from the ground at once, or jumps and dives from the top of the jump.
bool CChara_Enemy004::UpdateAIAction_ATTACK_M(CChara* player)
{
    switch (m_AI.m_ActionTypeStep)
    {
    case 0:
    {
        // Already in the air, it needs no jump and goes straight to waiting for the fall. This
        // path does not raise the attack counter.
        if (tstPRGFLG(PRG::FLOAT))
        {
            engine::Log::Info("すでに空中にいる");
            m_AI.m_ActionTypeStep = 1;
            return true;
        }
        if (IsAddEffBlindness() || player->tstACTFLG(AF::THROW | AF::TDOWN) ||
            GetNoDamageCharaIdx(this, player) > 1 || GetAIAttackCharaNum() > 1)
            return true; // the turn waits for the way to clear, or its time-out
        SetAIAttackChara(this);
        ++m_Enemy004_Shot1AttackCount;
        if (engine::Random::Global().Range(1, 11) < 5)
        {
            // X with DOWN gives DOWNATTACK1 on the ground; the same press in step 1, made in the
            // air, gives FDOWNATTACK1.
            Press(*this, ePAD::X | ePAD::DOWN);
            return false;
        }
        Press(*this, ePAD::A);
        m_AI.m_ActionTypeStep = 1;
        m_AI.m_TimeOut = CHAIN_TIMEOUT;
        return true;
    }
    case 1:
        if (m_ActNo == A::JUMP)
            Press(*this, ePAD::A);
        // JUMP is tested as well as FLOAT because the jump act can be running before the body
        // leaves the floor; without it the turn would end during the wind-up.
        if (!tstPRGFLG(PRG::FLOAT) && m_ActNo != A::JUMP)
            return false;
        // The dive is held back until the way down, so the full height of the jump is used.
        if (!tstPRGFLG(PRG::FALL))
            return true;
        Press(*this, ePAD::X | ePAD::DOWN);
        return false;
    default: return false;
    }
}

// ---- Action bodies ----

bool CChara_Enemy004::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_FORWARD);
        if (IsPlayRunStart())
        {
            PlayAnim("run_start", 1.0f, 0.0f);
            SetXSpd(0.05f, 0.005f);
        }
        else
        {
            orPRGFLG(PRG::FITFLOOR);
            PlayAnim("run", 1.0f, 0.0f);
            SetXSpd(0.105f, 0.0f);
        }
        AddActStep(1);
        enemy_frame::SmokeFoot(*this);
        PlayFootSE();
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::STAND_FORWARD);
        PlayAnim("run", 1.0f, 0.0f);
        SetXSpd(0.105f, 0.0f);
        enemy_frame::SmokeFoot(*this);
        PlayFootSE();
        // This slot is the smoke timer of the loop: a puff comes each time 13 ticks have gathered.
        // It must start from 0 here, as other acts use the same slot.
        m_ScripteFTmp[0] = 0.0f;
        AddActStep(1);
        return true;
    case 2:
        m_ScripteFTmp[0] += Dt();
        if (m_ScripteFTmp[0] >= 13.0f)
        {
            enemy_frame::SmokeFoot(*this);
            m_ScripteFTmp[0] = 0.0f;
        }
        // The clip is started again by hand at its end, and the foot sound goes with it, so the
        // sound keeps to the clip while the smoke keeps to its own timer.
        if (IsAnimEnd(0))
        {
            PlayAnim("run", 1.0f, 0.0f);
            PlayFootSE();
        }
        return true;
    default: return true;
    }
}

// Stands still and calls out at tick 18, then goes back to KAMAE. The steps fall through, so a
// long tick can finish more than one of them.
bool CChara_Enemy004::ActStartup1()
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
        if (!IsActionTime(18.0f))
            return true;
        Voice(*this);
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

// A forward leap: crouch, take off when the crouch clip ends, then change to the fall clip.
bool CChara_Enemy004::ActStartup2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::JUMP);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(AF::FLOAT);
        SetFloat();
        PlayAnim("jump", 1.0f, 0.0f);
        LiftOff(*this);
        SetYSpd(0.215f, GRAVITY);
        SetXSpd(0.1f, 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing ends it
    }
}

// The shared body of BACKSTEP and ESCAPE; only ESCAPE can go forward. NOT::DAMAGE is set from the
// crouch on and taken off in the landing step.
bool CChara_Enemy004::ActHop(bool bEscape)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(NOT::DAMAGE);
        setATKFLG(0);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetNearAttackTargetRoll();
        // Naming the running act lets the landing come back to it, so that step 2 can play the
        // landing and clear NOT::DAMAGE.
        m_ActTakeOnRev = bEscape ? A::ESCAPE : A::BACKSTEP;
        if (bEscape)
            SetForceUpdate();
        AddActStep(1);
        [[fallthrough]];
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        // At a wall it always hops forward, and rolls nothing.
        const bool forward =
            bEscape && (tstPRGFLG(PRG::BACKKABE) || engine::Random::Global().Range(1, 11) < 5);
        setACTFLG(AF::FLOAT_ATTACK);
        // Airborne from the take-off: the next step waits for the landing.
        SetFloat();
        LiftOff(*this);
        PlayAnim(forward ? "esc" : "esc2", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        PlaySE(SE::JUMP, false);
        Voice(*this);
        if (forward)
        {
            // Speed and acceleration have opposite signs on x, so the hop slows as it flies. Over
            // level ground it lasts about 2 * 0.225 / 0.015 = 30 ticks, with x falling from 0.215
            // to about 0.14; the backward hop takes about 26.
            SetYSpd(0.225f, -0.015f);
            SetXSpd(0.215f, -0.0025f);
        }
        else
        {
            SetYSpd(0.195f, -0.015f);
            SetXSpd(-0.165f, 0.0025f);
        }
        AddActStep(1);
        return true;
    }
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        clrNOTFLG(NOT::DAMAGE);
        PlayAnim("takeon", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        PlayFootSE();
        SetXSpd(-0.15f, 0.005f); // a slide back, also after a forward hop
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

bool CChara_Enemy004::ActBackStep()
{
    return ActHop(false);
}

bool CChara_Enemy004::ActEscape()
{
    return ActHop(true);
}

// The body of both claw strikes, which differ only in the clip and in how the smoke is turned. X
// during one leads to the other through the combo commands.
bool CChara_Enemy004::ActClaw(const char* clip, bool bRotatedSmoke)
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::OFFSET);
        PlayAnim(clip, 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(12.0f, 15.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        // A landing in either strike goes on as the first.
        m_ActTakeOnRev = A::ATTACK1;
        enemy_frame::AddAttackSpheres(*this, CLAW_SPHERES);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // The lunge starts one tick before the attack time of 12 to 15 opens, so the arm is
        // already being carried forward when it can hit. Its speed of 0.18 is used up in about ten
        // ticks.
        if (!IsActionTime(11.0f))
            return true;
        SetXSpd(0.18f, -0.0175f);
        CEffectManager::Create(EFT::SMOKE_FOOT, GetPos(),
                               bRotatedSmoke ? GetTransform()->GetRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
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

bool CChara_Enemy004::ActAttack1()
{
    return ActClaw("attack1", false);
}

bool CChara_Enemy004::ActAttack2()
{
    return ActClaw("attack2", true);
}

// One set-up and one wait: it stays in place, and the attack time opens late, at 31 to 34, which
// gives a long wind-up.
bool CChara_Enemy004::ActDownAttack1()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::BUTT);
        PlayAnim("downattack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 15.0f);
        SetAttackTime(31.0f, 34.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        enemy_frame::AddAttackSpheres(*this, CLAW_SPHERES);
        AddActStep(1);
    }
    if (!IsAnimEnd(0))
        return true;
    NextAction(A::KAMAE);
    return false;
}

// Three clips in a row: the strike from the ground, the leap and the landing. The attack time of
// 27 to 35 is set once in step 0 and is not set again for the leap.
bool CChara_Enemy004::ActUpAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::POW_S | ATK::UKI);
        PlayAnim("upattack1", 1.0f, 0.0f);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 45.0f);
        SetAttackTime(27.0f, 35.0f);
        SetAttackStiff(0.0f);
        SetXSpd(0.0f, 0.0f);
        // Brings the landing back into this act, where step 2 plays the closing clip.
        m_ActTakeOnRev = A::UPATTACK1;
        enemy_frame::AddAttackSpheres(*this, CLAW_SPHERES);
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        LiftOff(*this);
        PlayAnim("upattack1_1", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        PlaySE(SE::JUMP, false);
        Voice(*this);
        SetYSpd(0.125f, GRAVITY);
        SetXSpd(0.23f, -0.002f);
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("upattack1_2", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        PlayFootSE();
        SetXSpd(0.0f, 0.0f);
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

// Hangs almost still through the strike, then springs back and up, and falls.
bool CChara_Enemy004::ActFDownAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT_ATTACK);
        setATKFLG(ATK::POW_W | ATK::TATA | ATK::OFFSET);
        SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, -45.0f);
        SetAttackTime(31.0f, 34.0f);
        SetAttackStiff(0.0f);
        enemy_frame::AddAttackSpheres(*this, CLAW_SPHERES);
        PlayAnim("fdownattack1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // With no acceleration the sink is steady: by the rebound at tick 53 it has dropped only
        // about 0.53.
        SetYSpd(-0.01f, 0.0f); // it hangs in the air for the strike
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(53.0f))
            return true;
        SetXSpd(-0.15f, 0.003f);
        SetYSpd(0.095f, GRAVITY); // the rebound
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing ends it
    }
}

// The high jump used on routes. It sets no attack time and no attack spheres, so it strikes
// nothing.
bool CChara_Enemy004::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND | AF::JUMP);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::ATTACK3;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        CreateEffectAtChara(EFT::SMOKE_JUMP);
        setACTFLG(AF::FLOAT);
        SetFloat();
        // Straight up, with x at 0: the rise takes about 0.565 / 0.02 = 28 ticks and reaches close
        // to 8 units.
        SetYSpd(0.565f, -0.02f);
        SetXSpd(0.0f, 0.0f);
        PlayAnim("jump", 1.0f, 0.0f);
        LiftOff(*this);
        AddActStep(1);
        return true;
    case 2:
    {
        if (tstPRGFLG(PRG::FLOAT))
        {
            if (IsAnimEnd(0))
                PlayAnim("fall", 1.0f, 0.0f);
            return true;
        }
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // It may come down on the other side of its target, so it turns to the nearest character
        // on landing. With none found it keeps its facing.
        float dist = 0.0f;
        if (const CChara* near = CCharaManager::GetNearCharaFromDistRange(this, 9999.9f, 180.0f, dist))
            SetTargetRoll(near);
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

// Jumps, fires one of three weapons in the air and is thrown back by the recoil.
bool CChara_Enemy004::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("jumpsit", 1.0f, 0.0f);
        SetForceUpdate();
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        LiftOff(*this);
        PlayAnim("shot1", 1.0f, 0.0f);
        SmokeTakeOn(*this);
        SetYSpd(0.255f, -0.01486f);
        // The action time runs on from the start of the act, so the take-off time is kept to count
        // from. If the crouch ends at tick 10, the shot comes at tick 34.
        m_ScripteFTmp[0] = m_ActionTime;
        AddActStep(1);
        return true;
    case 2:
        // By then the rise, about 0.255 / 0.01486 = 17 ticks, is over and it is already sinking;
        // the recoil below lifts it once more.
        if (!IsActionTime(m_ScripteFTmp[0] + 24.0f))
            return true;
        switch (m_Enemy004_Shot1WeaponCount)
        {
        case 0: ActShot1_Mine(); break;
        case 1: ActShot1_Mech(); break;
        default: ActShot1_Grenade(); break;
        }
        // Goes round mine, mech, grenade and back to mine. The count is a member that this act
        // does not reset, so the order carries over from one shot turn to the next.
        m_Enemy004_Shot1WeaponCount = (m_Enemy004_Shot1WeaponCount + 1) % 3;
        SetXSpd(-0.1f, 0.0025f);
        SetYSpd(0.0845f, GRAVITY); // the recoil
        SetBackStabStiff();
        AddActStep(1);
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT);
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing ends it
    }
}

// Throws three mines at once from the hand, with different speeds so that they spread. They carry
// the default attack element and effect of this character.
void CChara_Enemy004::ActShot1_Mine()
{
    const glm::vec3 hand = GetNodePos(NODE_HAND);
    const glm::quat rot = GetTransform()->GetRotation();
    // The start speeds turn with the facing; the drift stays on the world's x.
    const glm::vec3 acc(0.00125f, GRAVITY, 0.0f);
    for (const glm::vec3 spd : {glm::vec3(0.03f, 0.09f, 0.0f), glm::vec3(0.05f, 0.178f, 0.0f),
                                glm::vec3(0.08f, 0.14f, 0.0f)})
        CShotManager::CreateFMine(this, CChara::eWEAPONHANDTYPE::NONE,
                                  static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement),
                                  static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff), hand, rot * spd, acc,
                                  600.0f);
    PlaySE(SE::PARALYSIS, false);
}

void CChara_Enemy004::ActShot1_Mech()
{
    // Unlike the mines and grenades, this shot is given neither element nor added effect. The
    // result is tested before use, and the sound plays either way.
    if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::eELEMENT::NONE, CEquipData::eADDEFF::NONE,
                                                            GetNodePos(NODE_HAND), 15.0f, 0.185f))
    {
        s->m_AddMoveAngle = 0.75f;
        // Start and top speed are set to the same value and the acceleration to zero, so it
        // neither gathers nor gains speed.
        s->m_Spd = s->m_MaxSpd = glm::vec3(0.2f, 0.0f, 0.0f);
        s->m_TimeMax = 600.0f;
        s->m_Acc = glm::vec3(0.0f);
        s->m_bReflect = true;
    }
    PlaySE(SE::MISSILE, false);
}

void CChara_Enemy004::ActShot1_Grenade()
{
    const glm::vec3 hand = GetNodePos(NODE_HAND);
    const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.m_DefAtkElement);
    const auto status = static_cast<CEquipData::eADDEFF>(m_BaseParam.m_DefAtkAddEff);
    engine::Random& rnd = engine::Random::Global();
    struct sThrow
    {
        float x0, x1, y0, y1;
    };
    // One far, high throw and one short, low one. The ranges do not overlap, so the two stay apart
    // whatever is rolled.
    for (const sThrow t : {sThrow{0.105f, 0.125f, 0.3f, 0.4f}, sThrow{0.065f, 0.085f, 0.15f, 0.2f}})
    {
        const float x = rnd.Range(t.x0, t.x1);
        const float y = rnd.Range(t.y0, t.y1);
        CShotManager::CreateGrenade(this, CChara::eWEAPONHANDTYPE::NONE, element, status, hand, glm::vec3(x, y, 0.0f),
                                    true);
    }
}

// Breaks out of the ground and leaps straight up. ActRePop and the end of the ambush in ActEvent3
// run this same body, so it must begin at step 0.
bool CChara_Enemy004::ActEvent1()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("event1", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        Voice(*this);
        if (m_CodeTypeIndex == 3)
            PlaySE(SE::DOWN, false);
        EFT_GroundBreak(GetPos() + glm::vec3(0.0f, 1.0f, 0.0f), true);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("event1_1", 1.0f, 0.0f);
        LiftOff(*this);
        SetYSpd(0.215f, GRAVITY);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    case 2:
        if (!IsAnimEnd(0))
            return true;
        PlayAnim("fall", 1.0f, 0.0f);
        AddActStep(1);
        return true;
    default: return true; // the landing ends it
    }
}

bool CChara_Enemy004::ActRePop()
{
    return ActEvent1();
}

// Enters by falling in from above: everything is set in the first step, and later calls only wait.
bool CChara_Enemy004::ActEvent2()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::FLOAT_ATTACK);
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        SetFloat();
        // A fade-in from invisible.
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f),
                               glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 35.0f, 0.0f, true);
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(-0.225f, GRAVITY);
        SetTakeOnOffsetY(FOOT_OFFSET, false);
        m_ActTakeOnRev = A::NONE;
        AddActStep(1);
    }
    return true; // the landing ends it
}

// Lies hidden until the player comes near, then turns into ActEvent1 for good. m_bEnemy004_HideEnd
// keeps that change, so later calls skip the hiding.
bool CChara_Enemy004::ActEvent3()
{
    if (m_bEnemy004_HideEnd)
        return ActEvent1();
    constexpr int HIDDEN = NOT::BODY | NOT::DAMAGE | NOT::GAUGE | NOT::SHADOW;
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        orNOTFLG(HIDDEN);
        PlayAnim("event3", 1.0f, 0.0f);
        SetShadow(false);
        AddActStep(1);
        return true;
    }
    // Stays hidden while control is off, however near the player is.
    if (!ms_bControl)
        return true;
    // The full distance counts here, height included. With no controlled character there is
    // nothing to wait for and it comes out at once.
    if (const CChara* player = GetControlChara())
        if (glm::length(player->GetPos() - GetPos()) > AMBUSH_REACH)
            return true;
    // ActEvent1 shares m_ActStep, which stands at 1 by now. Without the reset it would skip its
    // clip, voice and ground break and go straight to waiting for the leap.
    m_ActStep = 0;
    clrNOTFLG(HIDDEN);
    m_bEnemy004_HideEnd = true;
    SetShadow(true);
    return ActEvent1();
}

// The blur is centred on the body, so it is set only if the game camera has one and the point can
// be placed on the screen; screen is not read otherwise.
bool CChara_Enemy004::ActDead()
{
    const glm::vec3 p = GetNodePos(NODE_BODY);
    enemy_frame::BlowApart(*this, p, DEAD_PARTS);
    glm::vec2 screen;
    if (CRadialBlur* blur = CRadialBlur::GetGameCameraBlur())
        if (CRadialBlur::GameCameraScreenPoint(p, screen))
            blur->SetBlur(screen, 2.0f, 6.0f, 15.0f, 30.0f);
    return true;
}

// A finishing scene in three beats at ticks 30, 79 and 120, counted from the start of the act: the
// tongue, the head, then the arm with the explosion. The steps fall through, so a late tick still
// plays the beats it passed, in order.
bool CChara_Enemy004::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(30.0f))
            return true;
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos("tongue"), YawOf(*this));
        BreakParts("tongue", GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        // Set again before each slash sound, directly ahead of the PlaySE it is meant for.
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        Voice(*this);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(79.0f))
            return true;
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        SHAKE_S();
        SetXSpd(-0.16f, 0.0065f); // knocked back
        CEffectManager::Create(EFT::HIT_SLASH1, GetNodePos(NODE_BODY), YawOf(*this));
        BreakParts("head", GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId));
        AddActStep(1);
        [[fallthrough]];
    case 3:
    {
        if (!IsActionTime(120.0f))
            return true;
        // Once: the base removes it at its next frame's start.
        const unsigned int finisher = GetLastDestroyAttackActionIdFormUniqueId(m_LastDmgUniqueId);
        SetBossBreakDamageExplosion(GetNodePos(NODE_BODY));
        BreakParts("r_armu", finisher);
        BreakParts("r_arml", finisher);
        // Clears the shots tied to this character's unique id before it is flagged for removal,
        // while that id is still at hand.
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
