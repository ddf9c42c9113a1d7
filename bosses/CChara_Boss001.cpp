/*
 * Drives a three-headed boss: it chooses the next attack, turns that choice into pad presses and
 * plays each attack as a body of numbered steps. UpdateAIAction presses buttons that OPERATORS
 * ties to actions, so the AI reaches its attacks through the pad. A body returns true while it
 * goes on and false once it hands over; m_ActStep holds its place while it waits for an action
 * time, the end of an animation or a landing. Timers, counters and attack ids live between calls
 * in m_ScripteTmp and m_ScripteFTmp, whose slots mean something different in each body, so each
 * body has to set its own before reading them.
 */
#include "bosses/CChara_Boss001.h"

#include "anim/CMotGfx2.h"
#include "bosses/CBossFrame.h"
#include "chara/actions/CShotInstance.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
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
using HEAD = CChara_Boss001::eBOSS001ATKHEADTYPE;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// UpdateAIAction presses these same combinations, so a row changed here must be changed there too.
// ATTACK4 (X with DOWN) is the AI's move, ATTACK3 the fire breath, ATTACK5 the left head's ice,
// ATTACK6 the right head's thunder and ATTACK7 the high jump.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false}, {ePAD::Y, ePAD::NONE, AF::STAND, A::ATTACK2, false},
    {ePAD::Y, ePAD::DOWN, AF::STAND, A::ATTACK3, false}, {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK4, false},
    {ePAD::X, ePAD::UP, AF::STAND, A::ATTACK5, false},   {ePAD::Y, ePAD::UP, AF::STAND, A::ATTACK6, false},
    {ePAD::B, ePAD::NONE, AF::STAND, A::ATTACK7, false},
};
// The order matters, because the bodies compare m_CodeTypeIndex with positions in this list: 2 and
// 4 fire missiles in ActAttack5, 1 and up aim again in mid-jump, 2 and up raise geysers on
// landing, and the thunder's reach grows with the index.
constexpr std::array<std::string_view, 5> CODES = {CChara_Boss001::CODE_BOSS001A, CChara_Boss001::CODE_BOSS001B,
                                                   CChara_Boss001::CODE_BOSS001C, CChara_Boss001::CODE_BOSS001D,
                                                   CChara_Boss001::CODE_BOSS001E};
constexpr const char* NODE_LHEAD = "l_head";
constexpr const char* NODE_RHEAD = "r_head";
constexpr const char* NODE_LMOUTH = "l_mouth";
constexpr const char* NODE_RMOUTH = "r_mouth";
constexpr const char* NODE_LFOOT = "l_frontfoot_1";
constexpr const char* NODE_RFOOT = "r_frontfoot_1";

// With JUMP_YACC the high jump rises about 13.8 (0.595 squared over twice 0.01286) and lasts about
// 92.5 ticks; the hop rises about 1.5 and lasts about 30.3.
constexpr float HIGH_YSPD = 0.595f;
constexpr float HOP_YSPD = 0.195f;
constexpr float JUMP_YACC = -0.01286f;
constexpr float SLAM_YACC = -0.021f;
// The ticks over which the slam covers its x distance. It is a constant of its own and does not
// follow a change to SLAM_YACC or HIGH_YSPD.
constexpr float SLAM_TIME = 28.333336f;
constexpr float JUMP_TAKEON = 1.8f;

// The ticks to rise and come back to the start height.
constexpr float FlightTime(float yspd, float yacc)
{
    // Signs are dropped, so an upward speed and a downward acceleration can be passed as they are:
    // 0.195 and -0.01286 give 0.39 / 0.01286, about 30.3 ticks. The acceleration must not be zero,
    // and the result holds only when the landing is as high as the take-off.
    return 2.0f * (yspd < 0 ? -yspd : yspd) / (yacc < 0 ? -yacc : yacc);
}

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
// Adds to the buttons already held instead of replacing them, so a direction and a button can be
// given in one call.
void Press(CChara& c, ePAD bits)
{
    c.m_Pad.normal |= bits;
}
float RandF(float lo, float hi)
{
    return engine::Random::Global().Range(lo, hi);
}
// The upper bound is left out: RandI(1, 11) gives 1 to 10.
int RandI(int lo, int hiExclusive)
{
    return engine::Random::Global().Range(lo, hiExclusive);
}
// glm's quaternion constructor takes w first, so this is no rotation.
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);

// Marks an effect as belonging to a character. The test lets callers pass the result of Create
// straight in, even when no effect was made.
void Tag(CEffectInstance* e, unsigned int uid)
{
    if (e)
        e->m_CharaUniqueId = uid;
}
} // namespace

// ---- Set-up and callbacks ----

void CChara_Boss001::SetupAtkOperator()
{
    // The centre head gets a hit zone without a part life of its own, while each side head gets a
    // quarter of the total HP, cut down to a whole number: 1001 HP gives 250. UpdateLifeCallback
    // later looks for side heads whose share is spent. The code index set at the end is read by
    // the attack bodies.
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    SetDamageCollision(NODE_HEADCENTER, 1.5f, glm::vec3(0.0f));
    const int part = static_cast<int>(static_cast<float>(GetTotalHp()) * 0.25f);
    for (const char* head : {NODE_LHEAD, NODE_RHEAD})
        if (CCollision* c = SetDamageCollision(head, 1.5f, glm::vec3(0.0f)))
            c->m_Life = c->m_LifeMax = part;
    enemy_frame::SetCodeTypeIndex(*this, CODES);
}

// Puts the fight back to its start: both attack counters at zero, the breath locked again and the
// nodes shown. The nodes matter to the AI, which takes a visible side head for one that can still
// attack.
void CChara_Boss001::InitCharaCallback()
{
    m_AIType = eAITYPE::TYPE1;
    m_bEnableBoss001_AIBreathAttack = false;
    m_Boss001_AIBreathAttackCount = 0;
    m_Boss001_AIJumpAttackCount = 0;
    ResetDamageCollision();
    EnableNodeVisibility();
}

// The flag makes this happen once, so losing the second head does not force another breath.
// Filling the counter to its limit is what makes the test in UpdateAIAction pass at once;
// afterwards the breath has to be earned again by other attacks.
void CChara_Boss001::UpdateLifeCallback()
{
    if (boss_frame::BreakSpentParts(*this) > 0 && !m_bEnableBoss001_AIBreathAttack)
    {
        // The first lost head makes the next decision the fire breath.
        m_bEnableBoss001_AIBreathAttack = true;
        m_Boss001_AIBreathAttackCount = BOSS001_AIBREATHATTACKCOUNT_MAX;
    }
}

void CChara_Boss001::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("body", 75.0f);
}

CChara::eENDCONTENTRET CChara_Boss001::GetEndContentStartAct(eACT& act)
{
    act = A::NONE;
    return eENDCONTENTRET::BOSS;
}

// ---- AI ----

bool CChara_Boss001::IsBusy() const
{
    // True when at least one of the four flags is set; UpdateAIAction makes no new choice during
    // that time.
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Works in two stages: first an action type is chosen, but only when none is set and the boss is
// free, then the switch presses the buttons for the type that is set. A type still set from an
// earlier call skips the choice and goes straight to the presses. Without a target nothing is
// pressed.
bool CChara_Boss001::UpdateAIAction()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const float dx = target->GetPos().x - GetPos().x;
    m_Pad.analogx = dx;
    m_Pad.analogy = 0.0f;
    // The side heads' state is read from the puppet's visible nodes, so hiding a node is enough to
    // take its attack out of the choice. Without a body puppet both count as lost.
    const CMotGfx2* body = Body();
    const bool l = body && body->IsNodeVisibilityFromName(NODE_LHEAD);
    const bool r = body && body->IsNodeVisibilityFromName(NODE_RHEAD);
    // With both side heads gone nothing covers the middle distance, so claw and bite are tried
    // from further away. At a distance of 3 a boss with both heads uses a side head or hops, and
    // one with none attacks.
    const float nearDist = l || r ? 1.5f : 4.0f;
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // The side head's attack, or half of the time the hop when the target is well inside.
        const auto sideOrHop = [&](HEAD head)
        {
            const CSceneManager* sm = CSceneManager::GetInstance();
            const float tx = target->GetPos().x;
            const bool inside = sm && tx > sm->m_LockAreaMin.x + 4.0f && tx < sm->m_LockAreaMax.x - 4.0f;
            if (inside && RandI(1, 11) > 5)
                m_AI.SetActionType(AT::MOVE_S);
            else
            {
                m_AI.SetActionType(AT::ATTACK_S);
                m_Boss001_AtkHeadType = head;
            }
        };
        // The order of the tests is the priority: a breath that is due, then a jump that is due,
        // then the distance. Both limits are tested with >=, so an attack that had to wait for the
        // other one is still due at the next choice.
        if (m_bEnableBoss001_AIBreathAttack && m_Boss001_AIBreathAttackCount >= BOSS001_AIBREATHATTACKCOUNT_MAX)
            m_AI.SetActionType(AT::ATTACK_M);
        else if (m_Boss001_AIJumpAttackCount >= BOSS001_AIJUMPATTACKCOUNT_MAX)
            m_AI.SetActionType(AT::ATTACK_L);
        else if (std::abs(dx) < nearDist)
        {
            // CENTER here means no particular side head: the switch below then draws from a list
            // that can still include the side heads' attacks.
            m_AI.SetActionType(AT::ATTACK_S);
            m_Boss001_AtkHeadType = HEAD::CENTER;
        }
        else if (std::abs(dx) < 6.0f && dx < 0.0f && l)
            sideOrHop(HEAD::LEFT);
        else if (std::abs(dx) < 6.0f && dx > 0.0f && r)
            sideOrHop(HEAD::RIGHT);
        else
            m_AI.SetActionType(AT::MOVE_S);
    }
    // The types stand for button combinations: every MOVE type is the hop, ATTACK_S a claw, bite
    // or side head, ATTACK_M the fire breath and ATTACK_L the high jump.
    switch (m_AI.m_ActionType)
    {
    case AT::MOVE_S:
    case AT::MOVE_M:
    case AT::MOVE_L: Press(*this, ePAD::X | ePAD::DOWN); return false;
    case AT::ATTACK_S:
    {
        SetAIAttackChara(this);
        if (m_Boss001_AtkHeadType == HEAD::RIGHT)
            Press(*this, ePAD::Y | ePAD::UP);
        else if (m_Boss001_AtkHeadType == HEAD::LEFT)
            Press(*this, ePAD::X | ePAD::UP);
        else
        {
            // Claw and bite, and the side heads still there; the last entry has one value less.
            std::array<ePAD, 4> list{ePAD::X, ePAD::Y, ePAD::NONE, ePAD::NONE};
            // The first c entries are valid, and the side heads are added only while they are
            // there. With the left head alone c is 3 and n runs from 1 to 14: 1 to 5 claws, 6 to
            // 10 bites, 11 to 14 uses the left head.
            int c = 2;
            if (l)
                list[static_cast<size_t>(c++)] = ePAD::X | ePAD::UP;
            if (r)
                list[static_cast<size_t>(c++)] = ePAD::Y | ePAD::UP;
            const int n = RandI(1, 5 * c);
            for (int i = 0; i < c; ++i)
                if (5 * (i + 1) >= n)
                {
                    Press(*this, list[static_cast<size_t>(i)]);
                    break;
                }
        }
        // The two counters pace the big attacks. Short attacks raise both, while the breath and
        // the jump each reset their own and raise the other's, so neither can hold the other back
        // for good.
        ++m_Boss001_AIBreathAttackCount;
        ++m_Boss001_AIJumpAttackCount;
        return false;
    }
    case AT::ATTACK_M:
        SetAIAttackChara(this);
        Press(*this, ePAD::Y | ePAD::DOWN);
        m_Boss001_AIBreathAttackCount = 0;
        ++m_Boss001_AIJumpAttackCount;
        return false;
    case AT::ATTACK_L:
        SetAIAttackChara(this);
        Press(*this, ePAD::B);
        m_Boss001_AIJumpAttackCount = 0;
        ++m_Boss001_AIBreathAttackCount;
        return false;
    default: return true;
    }
}

// ---- Shared pieces of the bodies ----

float CChara_Boss001::Facing() const
{
    // An x of exactly zero counts as facing right, so the result is always 1 or -1 and can be used
    // as a factor.
    return GetTransform()->GetRight().x < 0.0f ? -1.0f : 1.0f;
}

// Gives the steady speed that covers the distance to targetX in the given number of ticks, which
// must not be zero. Facing left, going from x 4 to x 10 in 30 ticks gives -1 * 6 / 30 = -0.2. The
// acceleration is cleared because any left over would make the boss miss the spot.
void CChara_Boss001::SetXToward(float targetX, float time)
{
    // x speed runs along the facing: a world offset turns with it.
    m_XSpd = Facing() * (targetX - GetPos().x) / time;
    m_XAcc = 0.0f;
    m_FloatDirXSpd = 1.0f;
}

// Common start of the body attacks; start and end are action times that bound the hit window, and
// callers add their own hit zones afterwards. The second window is put at -9999, out of reach of
// the action time. The flags are cleared before NATTACK and NATTACK2 are set, because the other
// order would wipe those two again. It also stops the x movement, so a recoil has to be set after
// this call.
void CChara_Boss001::AttackStart(int atkFlag, float dir, float angle, float start, float end)
{
    setACTFLG(AF::STAND_ATTACK);
    setATKFLG(atkFlag);
    SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(dir, angle);
    SetAttackTime(start, end);
    SetAttackTime2(-9999.0f, -9999.0f);
    clrPRGFLG(PRG::ATTACK | PRG::ATTACKEND | PRG::NATTACK | PRG::NATTACK2);
    orPRGFLG(PRG::NATTACK | PRG::NATTACK2);
    SetDefaultAttackSe();
    m_FloatDirXSpd = 1.0f;
    SetXSpd(0.0f, 0.0f);
}

// Gathers light at a mouth before a shot. The link to the node keeps the effect on the head while
// the animation moves it; the position given to Create is only where it starts. The bodies end it
// themselves with STOP_CONVERGE when the shot begins.
void CChara_Boss001::Charge(const char* node, float time)
{
    SE_CONVERGE();
    if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(node), GetTransform()->GetRotation()))
    {
        e->SetTime(time, CEffectInstance::LOOP_OFF);
        e->SetMotGfxNodeLink(m_UniqueId, eMOTGFXTYPE::BODY, node, glm::vec3(0.0f), IDENTITY, 0);
    }
}

void CChara_Boss001::FootSmoke()
{
    const glm::quat rot = GetTransform()->GetRotation();
    EFT::Create(EFT::SMOKE_DOWN, GetNodePos(NODE_LFOOT) + glm::vec3(0.0f, -0.5f, 0.0f), rot);
    EFT::Create(EFT::SMOKE_DOWN, GetNodePos(NODE_RFOOT) + glm::vec3(0.0f, -1.5f, 0.0f), rot);
    PlaySE(SE::DOWN, false);
}

// Starts the small jump shared by the breath, the move and the way home. It sets only the vertical
// part: callers add x or z speed afterwards, worked out over FlightTime(HOP_YSPD, JUMP_YACC), and
// then wait for PRG::FLOAT to clear.
void CChara_Boss001::Hop()
{
    setACTFLG(AF::FLOAT_ATTACK);
    PlayAnim("fall_sml", 1.0f, 0.0f);
    SetFloat();
    SetYSpd(HOP_YSPD, JUMP_YACC);
    SetTakeOnOffset(JUMP_TAKEON, false);
}

// Sets the slots that Breath reads, so it must run once before the first Breath call.
// m_ScripteTmp[1] holds the attack id and [2] the phase; m_ScripteFTmp[0] is the time since the
// last flame, [1] the time since the last new id, and [2] and [3] the angles of the sideways and
// vertical sweep.
void CChara_Boss001::BreathStart()
{
    PlayAnim("attack3", 1.0f, 0.0f);
    setACTFLG(AF::STAND_ATTACK);
    m_ScripteTmp[1] = static_cast<int>(GetAttackId());
    const CEffectManager* em = CEffectManager::GetInstance();
    m_ScripteFTmp[0] = em ? em->m_BreathEmitFrame : 4.0f;
    m_ScripteFTmp[1] = 0.0f;
    m_ScripteFTmp[2] = 180.0f;
    m_ScripteFTmp[3] = 0.0f;
    m_ScripteTmp[2] = 0;
}

// Plays the breath over many calls and returns true once it has ended: charge at 10, roar at 40,
// flames until 270, then the rest of the animation. These are action times, so the action time
// must start near zero together with the breath. The sweep turns by stepA and stepB per flame: 8
// degrees every 4 ticks is a full swing in 180 ticks, and the vertical one at 16 degrees takes 90.
bool CChara_Boss001::Breath(float interval, float stepA, float stepB, float yBias)
{
    int& phase = m_ScripteTmp[2];
    if (phase == 0)
    {
        if (!IsActionTime(10.0f))
            return false;
        Charge(NODE_CENTERMOUTH, 20.0f);
        phase = 1;
    }
    if (phase == 1)
    {
        if (!IsActionTime(40.0f))
            return false;
        STOP_CONVERGE(0.0f);
        boss_frame::RadialBlurAt(GetNodePos(NODE_CENTERMOUTH), 2.0f, 6.0f, 30.0f, 15.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        phase = 2;
    }
    if (phase == 2)
    {
        if (m_ActionTime < 270.0f)
        {
            float* f = m_ScripteFTmp.data();
            // A new attack id every 10 ticks: a target in the flame is hit again.
            if (f[1] >= 10.0f)
            {
                m_ScripteTmp[1] = static_cast<int>(GetAttackId());
                f[1] = 0.0f;
            }
            if (f[0] >= interval)
            {
                const glm::vec3 spd(std::sin(glm::radians(f[2])) * 0.4f,
                                    std::sin(glm::radians(f[3])) * 0.15f + yBias, -0.75f);
                CShotManager::CreateBREATH(this, CEquipData::FIRE, eWEAPONHANDTYPE::NONE, GetNodePos(NODE_CENTERMOUTH),
                                           spd, 0.0f, 0.5f, GetYaw() + 180.0f,
                                           static_cast<unsigned int>(m_ScripteTmp[1]), 1);
                // Taking the interval off, instead of setting zero, carries the spare time over
                // and keeps the average rate steady when frames are uneven. At most one flame
                // leaves per call.
                f[0] -= interval;
                f[2] += stepA;
                f[3] += stepB;
            }
            const float dt = Dt();
            f[0] += dt;
            f[1] += dt;
            return false;
        }
        phase = 3;
    }
    return IsAnimEnd(0);
}

// The jump back to the home depth, as a run of four steps that a body can put at its end. first is
// the caller's step number where it begins: with 5 it uses steps 5 to 8. The caller must keep
// calling it for all of them, which is why both callers do so from their default label.
bool CChara_Boss001::ReturnHome(int first)
{
    const int s = m_ActStep - first;
    if (s == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::KIRI | ATK::POW_S);
        PlayAnim("jump_sml", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // Two actions share these steps, so the running action is stored; the other jumps name
        // their own action.
        m_ActTakeOnRev = m_ActNo;
        AddActStep(1);
        return false;
    }
    if (s == 1)
    {
        if (!IsAnimEnd(0))
            return false;
        Hop();
        // Spreads the way to HOME_Z evenly over the hop: a gap of 6 over about 30.3 ticks is about
        // 0.2 a tick.
        m_ZSpd = (HOME_Z - GetPos().z) / FlightTime(HOP_YSPD, JUMP_YACC);
        m_ZAcc = 0.0f;
        AddActStep(1);
        return false;
    }
    if (s == 2)
    {
        if (tstPRGFLG(PRG::FLOAT))
            return false;
        const glm::vec3 p = GetPos();
        // The flight ends on a whole frame, so the depth reached can be slightly off. Setting it
        // exactly keeps such errors from adding up over many jumps.
        SetPos(glm::vec3(p.x, p.y, HOME_Z));
        setACTFLG(AF::STAND_ATTACK);
        SetYSpd(0.0f, 0.0f);
        SetZSpd(0.0f, 0.0f);
        PlayAnim("takeon", 1.0f, 0.0f);
        boss_frame::HeavyLanding(*this, NODE_HEADCENTER);
        FootSmoke();
        AddActStep(1);
        return false;
    }
    return IsAnimEnd(0);
}

// ---- Action bodies ----

bool CChara_Boss001::ActKamae()
{
    // The idle stance starts itself again when its animation ends, so it lasts until another
    // action takes over.
    if (m_ActStep == 0)
    {
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        setACTFLG(AF::STAND);
        AddActStep(1);
    }
    if (IsAnimEnd(0))
    {
        NextAction(A::KAMAE);
        return false;
    }
    return true;
}

bool CChara_Boss001::ActRun()
{
    return true; // the beast has no run
}

bool CChara_Boss001::ActTakeOn()
{
    if (m_ActStep == 0)
    {
        setACTFLG(AF::SIT | AF::JUMP);
        PlayAnim("takeon", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        boss_frame::HeavyLanding(*this, NODE_HEADCENTER);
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

bool CChara_Boss001::ActStartup1()
{
    // Each time step falls through to the next test, so a long frame that passes several marks
    // still does their work in order and in the same call. The other bodies with timed steps do
    // the same.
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
        if (!IsActionTime(38.0f))
            return true;
        boss_frame::Howl(*this, NODE_HEADCENTER, glm::vec3(0.0f));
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

// The entrance: a high leap from where the boss stands down to the arena floor, then the howl of
// ActStartup1.
bool CChara_Boss001::ActStartup2()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(0);
        PlayAnim("jump", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::STARTUP2;
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f),
                               glm::vec4(0.5f, 0.5f, 0.5f, 0.0f), 1.0f, 0.0f, true);
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        return true;
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        SetFloat();
        PlayAnim("fall", 1.0f, 0.0f);
        SetYSpd(HIGH_YSPD, JUMP_YACC);
        SetXSpd(0.0f, 0.0f);
        const glm::vec3 p = GetPos();
        glm::vec3 normal;
        // The floor may lie lower than the take-off, so the drop below the start height is added
        // to the 92.5 ticks of rising and coming back. It uses m_YSpd and m_YAcc and therefore has
        // to come after SetYSpd.
        const glm::vec3 g = GetGroundPosAndNormal(glm::vec3(p.x, p.y, 0.0f), normal);
        const float h = std::abs(g.y - p.y);
        const float fall = lib::libdef::CalcFallTimeFromLength(h, std::abs(m_YSpd), std::abs(m_YAcc));
        // It lands on the home depth, where its attacks start from.
        m_ZSpd = (HOME_Z - p.z) / (fall + FlightTime(HIGH_YSPD, JUMP_YACC));
        m_ZAcc = 0.0f;
        SetTakeOnOffset(FOOT_OFFSET, false);
        m_ScripteFTmp[0] = m_ActionTime;
        m_ColorAnim[0].SetAnim(CColorAnim::eTYPE::NORMAL, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f),
                               glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 5.0f, 0.0f, true);
        AddActStep(1);
        return true;
    }
    case 2:
    {
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("takeon", 1.0f, 0.0f);
        const glm::vec3 p = GetPos();
        // The exact depth is set before the smoke is made, since the smoke takes its place from
        // GetPos.
        SetPos(glm::vec3(p.x, p.y, HOME_Z));
        SetYSpd(0.0f, 0.0f);
        SetZSpd(0.0f, 0.0f);
        EFT::Create(EFT::SMOKE_BOSS, GetPos(), GetTransform()->GetRotation());
        ClearBackCharaSeetting();
        m_bNotZFix = true;
        PlaySE(SE::BOSSTAKEON, false);
        AddActStep(1);
        return true;
    }
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::STARTUP1);
        return false;
    default: return true;
    }
}

// Being hit can come in mid-air, so the boss is put on the ground and all speeds are cleared
// before the animation starts. Unlike the attacks, it names no next action when it ends.
bool CChara_Boss001::ActDamage()
{
    if (m_ActStep == 0)
    {
        ForceTakeOn(true);
        setACTFLG(AF::STAND | AF::DAMAGE);
        PlayAnim("damage", 1.0f, 0.0f);
        ResetSpdAll();
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
    }
    return !IsAnimEnd(0);
}

bool CChara_Boss001::ActDead()
{
    orFLG(FLAG::DESTROY);
    return true;
}

// The claw: its hit zone is on the right front foot and counts from 55 to 60. The claw effect
// starts earlier, at 48, while shake, voice and recoil come as the window opens.
bool CChara_Boss001::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        AttackStart(ATK::NOFFSET | ATK::BUTT | ATK::POW_S, 180.0f, 10.0f, 55.0f, 60.0f);
        SetAttackStiff(-5.0f);
        PlayAnim("attack1", 1.0f, 0.0f);
        SetAttackCollision(NODE_RFOOT, 2.0f, glm::vec3(0.0f));
        CheckTutorialNOffset();
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(48.0f))
            return true;
        Tag(EFT::Create(EFT::HIT_CLAW, GetNodePos("hip"), IDENTITY), m_UniqueId);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(55.0f))
            return true;
        boss_frame::Shake(0.9f, 60.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        // The recoil of the swipe.
        m_FloatDirXSpd = 1.0f;
        // The negative speed goes against the facing. The acceleration uses it up in about 11
        // ticks (0.38 / 0.03475), by which time the boss has slid back about 2.1.
        m_XSpd = -0.38f;
        m_XAcc = 0.03475f;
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

// The bite: hit zones on the centre head count from 71 to 77. The effect starts at 11, long before
// the hit, and the shake at 74 falls in the middle of the window.
bool CChara_Boss001::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        AttackStart(ATK::NOFFSET | ATK::UKI | ATK::POW_S, 0.0f, 90.0f, 71.0f, 77.0f);
        SetAttackStiff(-5.0f);
        PlayAnim("attack2", 1.0f, 0.0f);
        SetAttackCollision(NODE_HEADCENTER, 2.0f, glm::vec3(0.0f));
        for (const glm::vec3 o : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0)})
            SetAttackCollision(NODE_HEADCENTER, 1.0f, o);
        CheckTutorialNOffset();
        SetExclamation();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(11.0f))
            return true;
        Tag(EFT::Create(EFT::HIT_BITE, GetNodePos(NODE_HEADCENTER), IDENTITY), m_UniqueId);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(74.0f))
            return true;
        boss_frame::Shake(0.9f, 60.0f);
        PlaySE(SE::ENEMYVOICE4, false);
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

// Hop to the back lane, land, breathe, then hop home. Steps 0 to 4 belong to this body and from 5
// on ReturnHome counts them, so a step added before the return must also move the number passed to
// it.
bool CChara_Boss001::ActAttack3()
{
    switch (m_ActStep)
    {
    case 0:
        orNOTFLG(NOT::DAMAGE); // no head breaks while it breathes from the back
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::KIRI | ATK::POW_S);
        PlayAnim("jump", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::ATTACK3;
        AddActStep(1);
        return true;
    case 1:
    {
        if (!IsAnimEnd(0))
            return true;
        Hop();
        // The back lane's landing stays 8 inside the arena.
        const float x = GetPos().x;
        // Inside the margin tx stays equal to x and the hop goes straight back. With the left edge
        // at -20 and the boss at -15, tx is -12, so it drifts 3 to the right during the flight.
        float tx = x;
        if (const CSceneManager* sm = CSceneManager::GetInstance())
        {
            if (x < sm->m_LockAreaMin.x + 8.0f)
                tx = sm->m_LockAreaMin.x + 8.0f;
            else if (x > sm->m_LockAreaMax.x - 8.0f)
                tx = sm->m_LockAreaMax.x - 8.0f;
        }
        const float t = FlightTime(HOP_YSPD, JUMP_YACC);
        SetXToward(tx, t);
        m_ZSpd = (BREATH_Z - GetPos().z) / t;
        m_ZAcc = 0.0f;
        AddActStep(1);
        return true;
    }
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SetZSpd(0.0f, 0.0f);
        PlayAnim("takeon", 1.0f, 0.0f);
        boss_frame::HeavyLanding(*this, NODE_HEADCENTER);
        FootSmoke();
        AddActStep(1);
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        // Jump and landing have already used up action time, while Breath counts from zero.
        // Without this reset its charge and flame marks would come too early or be skipped.
        m_ActionTime = 0.0f;
        BreathStart();
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!Breath(4.0f, 8.0f, 16.0f, 0.0f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!ReturnHome(5))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// The same breath without the jump to the back, started where the boss stands. Half the interval
// with half the angle steps keeps the sweep's speed but makes the flames twice as dense, and the
// bias of -0.1 tilts them down: their vertical speed runs from -0.25 to 0.05. No reset of the
// action time is needed because the breath is the first thing it does.
bool CChara_Boss001::ActShot1()
{
    switch (m_ActStep)
    {
    case 0:
        orNOTFLG(NOT::DAMAGE);
        BreathStart();
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!Breath(2.0f, 4.0f, 8.0f, -0.1f))
            return true;
        AddActStep(1);
        [[fallthrough]];
    default:
        if (!ReturnHome(2))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// The boss's way of moving: a hop toward where the player stood at take-off, kept 4 inside the
// arena. Without a player the x speed stays zero and it hops on the spot.
bool CChara_Boss001::ActAttack4()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        setATKFLG(ATK::KIRI | ATK::POW_S);
        PlayAnim("jump_sml", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::ATTACK4;
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        Hop();
        if (const CChara* player = GetControlChara())
            SetXToward(boss_frame::ArenaClamp(player->GetPos().x, 4.0f), FlightTime(HOP_YSPD, JUMP_YACC));
        AddActStep(1);
        return true;
    case 2:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        setACTFLG(AF::STAND_ATTACK);
        SetXSpd(0.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        PlayAnim("takeon_sml", 1.0f, 0.0f);
        boss_frame::HeavyLanding(*this, NODE_HEADCENTER);
        FootSmoke();
        AddActStep(1);
        return true;
    case 3:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// The left head's attack: codes 2 and 4 launch four homing ice missiles, the others drop a curtain
// of ice. m_ScripteTmp[0] is the attack id for the curtain but the count for the missiles, and so
// it is set to zero when missiles begin.
bool CChara_Boss001::ActAttack5()
{
    const bool missiles = m_CodeTypeIndex == 2 || m_CodeTypeIndex == 4;
    float* f = m_ScripteFTmp.data();
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack4", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ScripteTmp[0] = static_cast<int>(GetAttackId());
        const CEffectManager* em = CEffectManager::GetInstance();
        f[0] = em ? em->m_BreathEmitFrame : 4.0f;
        f[1] = f[2] = f[3] = 0.0f;
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsActionTime(18.0f))
            return true;
        Charge(NODE_LMOUTH, 50.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(91.0f))
            return true;
        if (missiles)
        {
            f[0] = 7.0f; // the first missile 3 ticks on
            m_ScripteTmp[0] = 0;
        }
        STOP_CONVERGE(0.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
    {
        // Tested before anything is fired, so the end of the animation cuts off whatever missiles
        // or ice are still due.
        if (IsAnimEnd(0))
        {
            NextAction(A::KAMAE);
            return false;
        }
        const float dt = Dt();
        const glm::vec3 mouth = GetNodePos(NODE_LMOUTH);
        if (missiles)
        {
            if (m_ScripteTmp[0] < 4)
            {
                if (f[0] >= 10.0f)
                {
                    if (CShotInstance* s = CShotManager::CreateInductorMech(this, CEquipData::ICE,
                                                                            CEquipData::eADDEFF::FREEZE, mouth,
                                                                            RandF(160.0f, 200.0f), 0.125f))
                    {
                        s->m_AddMoveAngle = 3.5f;
                        s->m_TimeMax = 600.0f;
                        s->m_bReflect = true;
                    }
                    PlaySE(SE::MISSILE, false);
                    ++m_ScripteTmp[0];
                    // Missiles leave at 10, so this puts the timer back to about -10 and the next
                    // one follows 20 ticks later.
                    f[0] -= 20.0f;
                }
                f[0] += dt;
            }
            return true;
        }
        // The ice curtain: wider by 0.2 and reaching 0.2 lower with each shot, down to 5 under the mouth.
        if (f[1] >= 10.0f)
        {
            m_ScripteTmp[0] = static_cast<int>(GetAttackId());
            f[1] = 0.0f;
        }
        if (f[0] >= 4.0f)
        {
            // From 0 the depth grows by 0.2 a shot and meets its limit after 25 shots, about 100
            // ticks; the half width in f[2] has no such limit. The first shot has no sideways
            // spread, because f[2] grows only after it.
            f[3] = std::min(f[3] + 0.2f, 5.0f);
            const float ox = RandF(-f[2], f[2]);
            const float oy = -RandF(f[3] - 0.25f, f[3]);
            const glm::vec3 spd(RandF(-0.05f, 0.05f), 0.0f, 0.0f);
            if (CShotInstance* s = CShotManager::CreateBREATH(
                    this, CEquipData::ICE, eWEAPONHANDTYPE::NONE, mouth + glm::vec3(ox, oy, 0.0f), spd, 0.0f, 0.5f,
                    GetYaw() + 180.0f, static_cast<unsigned int>(m_ScripteTmp[0]), 1))
                s->m_bIgnoreHitZPos = true;
            f[2] += 0.2f;
            f[0] -= 4.0f;
        }
        f[0] += dt;
        f[1] += dt;
        return true;
    }
    default: return true;
    }
}

// Fires one line from the right mouth and returns true when a decoy drew it. A decoy is preferred
// to the player at practically any distance and angle. The end point is left in m_ScripteFTmp[1]
// to [3], where ActAttack6 reads it for the bolts and the ground strike.
bool CChara_Boss001::CreateThunderLineAttack()
{
    glm::vec3 end = GetPos();
    bool decoy = false;
    float angle = 0.0f;
    const glm::vec3 mouth = GetNodePos(NODE_RMOUTH);
    // How far to either side of the mouth the line may end: 4 for index 0, 12 for index 4. With
    // the mouth at x 10 and index 1 the reach is 6, so a target at 20 is struck at only 16.
    const float reach = static_cast<float>(m_CodeTypeIndex) * 2.0f + 4.0f;
    if (CShotInstance* d = CShotManager::GetNearDecoyFromDistRange(m_No, *GetTransform(), 9999.9f, 360.0f, angle))
    {
        const glm::vec3 t = d->GetTransform()->GetPosition();
        end = glm::vec3(std::clamp(t.x, mouth.x - reach, mouth.x + reach), t.y, t.z);
        decoy = true;
    }
    else if (const CChara* player = GetControlChara())
    {
        const glm::vec3 t = player->GetPos();
        // The height is the boss's own and not the player's, so the line ends at the same level
        // even when the player is in the air.
        end = glm::vec3(std::clamp(t.x, mouth.x - reach, mouth.x + reach), GetPos().y, t.z);
    }
    m_ScripteFTmp[1] = end.x;
    m_ScripteFTmp[2] = end.y;
    m_ScripteFTmp[3] = end.z;
    const glm::vec3 start = mouth + glm::vec3(1.5f * Facing(), 0.0f, 0.0f);
    if (CShotInstance* s = CShotManager::CreateLineShot(this, eWEAPONHANDTYPE::NONE, start, end,
                                                        ATK::NBACK | ATK::UKI | ATK::POW_W, 0.4f, 0.0f, 90.0f,
                                                        GetAttackId(), -1, 8.0f))
    {
        s->m_WeaponElement = CEquipData::ELEC;
        s->m_WeaponAddEff = static_cast<int>(CEquipData::eADDEFF::PARALYSIS);
    }
    return decoy;
}

// The right head's thunder. From 93 to 122 two timers run side by side: f[4] fires the hitting
// line every 8 ticks, about four times, and f[0] draws two bolts every 6 ticks. f[1] to f[3] hold
// the line's end, which is why the second timer sits in f[4].
bool CChara_Boss001::ActAttack6()
{
    float* f = m_ScripteFTmp.data();
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("attack5", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        // f[4] starts full, so the first line leaves at once, and f[0] starts at half, so the
        // first bolts follow 3 ticks later. The line must come first because it sets the end point
        // that the bolts use.
        f[0] = 3.0f;
        f[4] = 8.0f;
        m_ScripteTmp[0] = 0;
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(18.0f))
            return true;
        Charge(NODE_RMOUTH, 50.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(93.0f))
            return true;
        STOP_CONVERGE(0.0f);
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (m_ActionTime < 122.0f)
        {
            if (f[4] >= 8.0f)
            {
                const bool decoy = CreateThunderLineAttack();
                // The strike on the ground shows once, and not where a decoy took it.
                if (m_ScripteTmp[0] == 0 && !decoy)
                {
                    EFT_GroundBreak(glm::vec3(f[1], f[2], f[3]), true);
                    m_ScripteTmp[0] = 1;
                }
                f[4] -= 8.0f;
            }
            if (f[0] >= 6.0f)
            {
                if (GetControlChara())
                {
                    const glm::vec3 end(f[1] + RandF(-0.25f, 0.25f), f[2], f[3] + RandF(-0.25f, 0.25f));
                    for (int i = 0; i < 2; ++i)
                    {
                        const glm::vec3 dir(static_cast<float>(RandI(-1, 1)), static_cast<float>(RandI(-1, 1)),
                                            static_cast<float>(RandI(-1, 1)));
                        CThunder* th = engine::GameObject::Create("thunder")->AddComponent<CThunder>();
                        th->SetupTargetThunder(20, dir, GetNodePos(NODE_RMOUTH), end, CShaderManager::DEFAULT_ADD);
                        th->SetTime(static_cast<float>(RandI(15, 25)));
                    }
                }
                // Taken off even when there is no player to draw bolts for, so the timer does not
                // pile up.
                f[0] -= 6.0f;
            }
            const float dt = Dt();
            f[0] += dt;
            f[4] += dt;
            return true;
        }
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

// The high jump onto the player. Code 0 keeps the aim it took at take-off, the others aim again at
// the top; codes 0 and 1 end with the landing blow, and from 2 on geysers run outward from the
// feet.
bool CChara_Boss001::ActAttack7()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("jump", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        m_ActTakeOnRev = A::ATTACK7;
        SetExclamation();
        AddActStep(1);
        return true;
    case 1:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(AF::FLOAT_ATTACK);
        PlayAnim("fall", 1.0f, 0.0f);
        SetFloat();
        SetYSpd(HIGH_YSPD, JUMP_YACC);
        SetTakeOnOffset(JUMP_TAKEON, false);
        if (const CChara* player = GetControlChara())
            SetXToward(boss_frame::ArenaClamp(player->GetPos().x, 4.0f), FlightTime(HIGH_YSPD, JUMP_YACC));
        AddActStep(1);
        return true;
    case 2:
        if (!tstPRGFLG(PRG::FALL))
            return true;
        // Past the top, b to e slam down faster onto where the player stands now.
        if (m_CodeTypeIndex >= 1)
            if (const CChara* player = GetControlChara())
            {
                m_YAcc = SLAM_YACC;
                SetXToward(boss_frame::ArenaClamp(player->GetPos().x, 4.0f), SLAM_TIME);
            }
        AddActStep(1);
        return true;
    case 3:
        if (tstPRGFLG(PRG::FLOAT))
            return true;
        SetYSpd(0.0f, 0.0f);
        PlayAnim("takeon", 1.0f, 0.0f);
        // The landing time varies, so the hit window is set from the current action time: it opens
        // at once and closes 5 ticks later. AttackStart also ends the sideways flight.
        AttackStart(ATK::NOFFSET | ATK::TATAB | ATK::POW_S, 0.0f, -90.0f, m_ActionTime, m_ActionTime + 5.0f);
        SetAttackCollision(NODE_HEADCENTER, 3.0f, glm::vec3(0.0f));
        SetAttackCollision(NODE_HEADCENTER, 3.0f, glm::vec3(0.0f, -2.0f, 0.0f));
        CheckTutorialNOffset();
        boss_frame::HeavyLanding(*this, NODE_HEADCENTER);
        boss_frame::BossSmoke(*this);
        m_ScripteTmp[0] = 0;
        m_ScripteFTmp[0] = 0.0f;
        if (m_CodeTypeIndex <= 1)
        {
            // Skips the geyser step; 5 has no case of its own and lands in the default label,
            // which waits for the animation.
            m_ActStep = 5;
            return true;
        }
        AddActStep(1);
        [[fallthrough]];
    case 4:
    {
        // One pair a frame; the delays spread them outward from both front feet.
        const int n = m_ScripteTmp[0];
        // The first pair is the zero point, so time is added only from the second one on.
        if (n > 0)
            m_ScripteFTmp[0] += Dt();
        const CShotManager* sm = CShotManager::GetInstance();
        const float o = (sm ? sm->m_GeyserGenerateOffsetX : 2.0f) * Facing();
        const float gen = sm ? sm->m_GeyserGenerateTime : 6.0f;
        // Each pair is made early and waits out the rest, so pair n erupts n * gen ticks after the
        // first however the frames fall. With gen 6 and one tick a frame, pair 3 is made at tick 3
        // and waits 18 - 3 = 15.
        const float delay = static_cast<float>(n) * gen - m_ScripteFTmp[0];
        const auto element = static_cast<CEquipData::eELEMENT>(m_BaseParam.GetDefAtkElement());
        const auto addeff = static_cast<CEquipData::eADDEFF>(m_BaseParam.GetDefAtkAddEff());
        // With an offset of 2 the eight pairs stand from 2 to 16 away from each foot. The offset
        // carries the sign of the facing, so the two rows swap directions when the boss turns
        // around.
        const float reach = o + o * static_cast<float>(n);
        for (const glm::vec3 at : {GetNodePos(NODE_RFOOT) + glm::vec3(reach, 0.0f, 0.0f),
                                   GetNodePos(NODE_LFOOT) + glm::vec3(-reach, 0.0f, 0.0f)})
            if (CShotInstance* s = CShotManager::CreateGeyser(this, eWEAPONHANDTYPE::NONE, element, addeff, at, false))
                s->m_Delay = delay;
        if (++m_ScripteTmp[0] > 7)
            m_ActStep = 5;
        return true;
    }
    default:
        if (!IsAnimEnd(0))
            return true;
        NextAction(A::KAMAE);
        return false;
    }
}

// The defeat scene, timed to its animation: a blow at 47, the head lost at 154, light gathering at
// 174 and the blast when the animation ends.
bool CChara_Boss001::ActDestroyDamage()
{
    switch (m_ActStep)
    {
    case 0:
        enemy_frame::BeginDestroyDamage(*this);
        // The boss can fall while it is charging an attack, whose body then no longer runs to end
        // the effect.
        STOP_CONVERGE(0.0f);
        SetRoll(0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(47.0f))
            return true;
        CGIndPlayerGauge::SetShake();
        boss_frame::Shake(0.9f, 20.0f);
        CSoundManager::SetSeInstanceVolume(0.35f);
        PlaySE(SE::SLASH2, false);
        PlaySE(SE::ENEMYVOICE4, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(154.0f))
            return true;
        // The centre head is cut off.
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(NODE_HEADCENTER, false, false);
        EFT::Create(EFT::EXPLOSION_S, GetNodePos(NODE_HEADCENTER) + glm::vec3(0.0f, 0.5f, 0.0f), IDENTITY);
        PlaySE(SE::EXPLOSION1, false);
        CGIndPlayerGauge::SetShake();
        SHAKE_L();
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (!IsActionTime(174.0f))
            return true;
        SE_CONVERGE();
        if (CEffectInstance* e = EFT::Create(EFT::CONVERGE, GetNodePos(NODE_HEADCENTER), GetTransform()->GetRotation()))
            e->SetTime(50.0f, CEffectInstance::LOOP_OFF);
        AddActStep(1);
        [[fallthrough]];
    case 4:
        if (!IsAnimEnd(0))
            return true;
        STOP_CONVERGE(0.0f);
        boss_frame::DefeatBlast(*this, GetNodePos("body") + glm::vec3(0.0f, 0.5f, 0.0f));
        // The step after the blast only returns true, so this body never asks for another action.
        AddActStep(1);
        return true;
    default: return true;
    }
}
