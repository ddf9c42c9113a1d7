/*
 * Flies a long jointed body along routes of field locators and draws it as a trail behind its
 * leading point. The AI picks a flight or a ram, turns the heading by a limited angle toward the
 * next locator and passes it on as stick input, while the action bodies set the speed and the turn
 * limit. UpdateMtxAfterCallback then records the position in a ring and lays the visible joints
 * along it. The end of a route can change the AI type, and locator 15 hands the fight to a partner
 * body. The defeat lays the body out straight and blows it off joint by joint from the front.
 */
#include "bosses/CChara_Boss002.h"

#include "anim/CMotGfx2.h"
#include "anim/CMotGfxCore.h"
#include "bosses/CBossFrame.h"
#include "chara/actions/CShotManager.h"
#include "core/libdef.h"
#include "enemies/CEnemyFrame.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"
#include "hud/CGIndPlayerGauge.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraHelper.h"
#include "stage/CEffectManager.h"
#include "stage/CSoundManager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using NOT = CChara::NOT_FLAG;
using AT = CChara::eACTIONTYPE;
using AIT = CChara::eAITYPE;
using SE = eSoundID;
using EFT = CEffectManager;
using enemy_frame::sOperatorRow;

// On an attack turn the AI presses X together with RIGHT, which is meant for the first row, the
// ram of ActFAttack1.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::FLOAT, A::FATTACK1, false},
    {ePAD::Y, ePAD::NONE, AF::FLOAT, A::FATTACK2, false},
    {ePAD::X, ePAD::DOWN, AF::FLOAT, A::FATTACK3, false},
};
// Top speed of plain flight. ActRun climbs to it from 0.035 in about 60 ticks (0.14 / 0.00234375),
// and the glide in ActKamae uses it up in about 120 (0.175 / 0.0014583).
constexpr float CRUISE = 0.175f;
// Top speed of the ram's strike. Braking by 0.0025 a tick takes it to zero in 120 ticks, as long
// as the colour fade started with it.
constexpr float RAM_CAP = 0.3f;
constexpr glm::quat IDENTITY(1.0f, 0.0f, 0.0f, 0.0f);
// Where the defeat lays the body out, in the open air of its field.
constexpr glm::vec2 DEFEAT_POS(-5.0f, 7.665488f);

const boss_frame::WaitTable WAIT_TYPE5 = {{60, 120}, {60, 120}, {60, 120}};
const boss_frame::WaitTable WAIT_OTHER = {{190, 300}, {120, 240}, {60, 90}};

float Dt()
{
    return lib::libdef::GetDeltaTimeCount();
}
std::string Joint(int i)
{
    return "joint" + std::to_string(i);
}
// Without a field this gives the world origin, so callers always get a point to steer at.
glm::vec3 Locator(int id)
{
    const CField* field = CSceneManager::GetField();
    return field ? field->GetLocator(id) : glm::vec3(0.0f);
}
} // namespace

// The ring starts with all its points at the origin; SetupAtkOperator lays it out behind the body
// through ResetZanPos before the joints are to follow it.
CChara_Boss002::CChara_Boss002() : m_ZanPos(ZAN_NUM, glm::vec3(0.0f)), m_ZanRot(ZAN_NUM, 0.0f)
{
    // Each route is a list of locator ids flown in order. UpdateAIAction gives each AI type a
    // contiguous range of these indices, so moving a route to another index also changes who flies
    // it.
    m_MovePath[0] = {1, 2, 5, 7};
    m_MovePath[1] = {6, 4, 8, 1, 3};
    m_MovePath[2] = {11, 10, 12, 14, 13, 9};
    m_MovePath[3] = {16, 15, 18};
    m_MovePath[4] = {1, 3};
    m_MovePath[5] = {11, 19, 13, 14, 2, 5, 7, 17, 15};
    m_MovePath[6] = {6, 4};
    m_MovePath[7] = {13};
    m_MovePath[8] = {100};
    // Three laps through 101 to 108 with a visit to 100 before and after: 1 + 24 + 1 = 26 points.
    for (int k = 0; k < 3; ++k)
        for (int id = 101; id <= 108; ++id)
            m_MovePath[8].push_back(id);
    m_MovePath[8].push_back(100);
    for (int k = 0; k < 3; ++k)
        for (int id : {100, 102, 101, 108, 100, 104, 105, 106})
            m_MovePath[9].push_back(id);
    m_MovePath[9].push_back(100);
    m_MovePath[10] = {11, 10, 12, 7};
    m_MovePath[11] = {200};
    m_MovePath[12] = {201};
    m_MovePath[13] = {202};
}

// ---- Set-up and callbacks ----

void CChara_Boss002::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    ResetZanPos(0.0f);
    for (int i = 0; i < JOINT_NUM; ++i)
        if (CCollision* c = SetDamageCollision(Joint(i), 3.0f, glm::vec3(0.0f)); c && i >= 1 && i <= 22)
            c->m_Life = c->m_LifeMax = GetTotalHp(); // marks its hits; its own life decides nothing
    SetDamageCollision(Joint(0), 3.0f, glm::vec3(3.0f, 0.0f, 0.0f)); // the head's front
    m_bPartsBreak.fill(false);
}

// A body of TYPE5 has left the fight, so it breaks no joints. The others check their life against
// BREAK_RATES each time it changes.
void CChara_Boss002::UpdateLifeCallback()
{
    if (m_AIType == AIT::TYPE5)
        return;
    // BreakAtThresholds works on an array as long as BREAK_RATES, so the leading flags are copied
    // out and back. m_bPartsBreak must therefore hold at least that many entries; any beyond them
    // stay untouched.
    std::array<bool, BREAK_RATES.size()> fired{};
    std::copy_n(m_bPartsBreak.begin(), fired.size(), fired.begin());
    if (boss_frame::BreakAtThresholds(*this, BREAK_RATES, fired) > 0)
        CShotManager::ClearFromTargetCharaUniqueId(m_UniqueId); // the shots stuck in the lost joint
    std::copy(fired.begin(), fired.end(), m_bPartsBreak.begin());
}

void CChara_Boss002::UpdateJointLifeCallback()
{
    boss_frame::RelayJointLife(*this, PARTNERS);
}

void CChara_Boss002::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("move", 15.0f);
}

int CChara_Boss002::GetAIWaitTime(int level, int idx)
{
    if (m_AIType == AIT::NPCTYPE1)
        return boss_frame::WaitTime(nullptr, level, idx);
    return boss_frame::WaitTime(m_AIType == AIT::TYPE5 ? &WAIT_TYPE5 : &WAIT_OTHER, level, idx);
}

// ---- The trail ----

void CChara_Boss002::ResetZanPos(float roll)
{
    // Rebuilds the ring as a straight line running backwards from the current position, opposite
    // to the roll, with points JOINT_GAP apart. With roll 0 the body stretches toward -x.
    const float r = glm::radians(roll);
    const glm::vec2 d(-JOINT_GAP * std::cos(r), -JOINT_GAP * std::sin(r));
    m_ZanPosOfs = 0;
    const glm::vec3 p = GetPos();
    for (int i = 0; i < ZAN_NUM; ++i)
    {
        // The next write goes to slot 0, so the newest point belongs in the last slot and older
        // ones in the slots below: i = 0 gives ZAN_NUM - 1, i = 1 gives ZAN_NUM - 2.
        // UpdateMtxAfterCallback reads them back in that order.
        const size_t k = static_cast<size_t>(lib::libdef::MOD(-1 - i, ZAN_NUM));
        m_ZanPos[k] = p + glm::vec3(d.x * static_cast<float>(i), d.y * static_cast<float>(i), 0.0f);
        m_ZanRot[k] = roll;
    }
}

// Records the movement since m_OldPos, then walks the ring from its newest point to older ones and
// sets the world matrix of each visible joint. Hidden joints take up no length, so when one is
// lost those behind it close the gap, and the first visible one always sits at the newest point.
void CChara_Boss002::UpdateMtxAfterCallback()
{
    const glm::vec3 pos = GetPos();
    if (pos != m_OldPos)
    {
        const glm::vec3 v = pos - m_OldPos;
        // In NORMAL mode each move adds a point and overwrites the oldest, so the body snakes
        // along the flown path. In any other mode the whole trail shifts by the move and the body
        // keeps its shape. Standing still adds nothing, or the joints would run out of trail.
        if (m_ZanType == eZANTYPE::NORMAL)
        {
            const float a = glm::length(v) > 0.0f ? glm::degrees(std::atan2(v.y, v.x)) : 0.0f;
            m_ZanPos[static_cast<size_t>(m_ZanPosOfs)] = pos;
            m_ZanRot[static_cast<size_t>(m_ZanPosOfs)] = a;
            m_ZanPosOfs = (m_ZanPosOfs + 1) % ZAN_NUM;
        }
        else
            for (glm::vec3& z : m_ZanPos)
                z += v;
    }
    CMotGfx2* body = Body();
    if (!body)
        return;
    const float s = CMotGfxCore::ms_BaseScale;
    // Counts back from the write slot: 1 is the newest point. It is shared by all joints and only
    // grows, so each joint resumes where the one before it stopped.
    int j = 1;
    bool placed = false;
    glm::vec3 prev(0.0f);
    const auto slot = [&](int k) { return static_cast<size_t>(lib::libdef::MOD(k, ZAN_NUM)); };
    for (int i = 0; i < JOINT_NUM; ++i)
    {
        const int idx = body->GetNodeIndexFromName(Joint(i), 0);
        if (idx < 0 || !body->IsNodeVisibility(idx))
            continue;
        glm::vec3 p = pos;
        float h = 0.0f;
        // The trail is used up: the remaining joints all stack on the last point the walk can
        // reach, the slot after the write slot.
        if (j >= ZAN_NUM)
        {
            p = m_ZanPos[slot(m_ZanPosOfs + 1)];
            h = m_ZanRot[slot(m_ZanPosOfs + 1)];
        }
        else
        {
            float acc = 0.0f;
            bool found = false;
            while (j < ZAN_NUM)
            {
                const size_t k = slot(m_ZanPosOfs - j);
                const glm::vec3 q = m_ZanPos[k];
                ++j;
                // The leading joint takes the newest point as it is, with no gap to measure.
                if (!placed)
                {
                    p = q;
                    h = m_ZanRot[k];
                    found = true;
                    break;
                }
                const float dist = glm::length(q - prev);
                // Distance is summed along the path, not straight from joint to joint. The joint
                // goes on the segment where the sum reaches JOINT_GAP: with 0.5 still to go and a
                // segment 2 long, it lands a quarter of the way along. A zero-length segment takes
                // the point itself, which avoids a division by zero.
                if (acc + dist >= JOINT_GAP)
                {
                    p = dist > 0.0f ? prev + (q - prev) * ((JOINT_GAP - acc) / dist) : q;
                    h = m_ZanRot[k];
                    found = true;
                    break;
                }
                prev = q;
                acc += dist;
                p = q;
            }
            if (!found)
                h = 0.0f; // the ring ran out: the last point read
        }
        prev = p;
        placed = true;
        // Scale applies first, then the heading about z, then the position. The negative y scale
        // mirrors the joint vertically.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
        m = glm::rotate(m, glm::radians(h), glm::vec3(0.0f, 0.0f, 1.0f));
        m = glm::scale(m, glm::vec3(s, -s, s));
        body->SetWorldMatrix(idx, m);
    }
}

// Prepares the body for the defeat: of joints 0 to 22 just the first six stay visible, whatever
// had broken off before, and one damage collision is enabled for each of them.
void CChara_Boss002::FixJoint()
{
    for (auto& c : m_DamageCollision)
        c->m_bEnable = false;
    CMotGfx2* body = Body();
    if (!body)
        return;
    for (int i = 0; i <= 22; ++i)
    {
        const int idx = body->GetNodeIndexFromName(Joint(i), 0);
        if (idx < 0)
            continue;
        body->SetNodeVisibility(idx, i <= 5, false);
        if (i > 5)
            continue;
        // Stops at the first match. Joint 0 has two collisions from SetupAtkOperator, and just one
        // of them comes back on.
        for (auto& c : m_DamageCollision)
            if (c->m_NodeIdx == idx)
            {
                c->m_bEnable = true;
                break;
            }
    }
}

// ---- AI ----

int CChara_Boss002::GetPathLocatorId(int typeIdx, int pathIdx) const
{
    // A route or step outside the table gives id 0 here and length 0 in GetPathMax, so a bad index
    // ends the route at the next arrival and reads nothing out of bounds.
    if (typeIdx < 0 || typeIdx >= PATH_NUM)
        return 0;
    const std::vector<int>& path = m_MovePath[static_cast<size_t>(typeIdx)];
    return pathIdx >= 0 && static_cast<size_t>(pathIdx) < path.size() ? path[static_cast<size_t>(pathIdx)] : 0;
}

int CChara_Boss002::GetPathMax(int typeIdx) const
{
    return typeIdx < 0 || typeIdx >= PATH_NUM ? 0 : static_cast<int>(m_MovePath[static_cast<size_t>(typeIdx)].size());
}

bool CChara_Boss002::IsBusy() const
{
    return tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) != 0;
}

// Gives each AI type its routes as a half-open range: (8, 10) means routes 8 and 9. TYPE5 is the
// parked state, where the body switches itself off.
bool CChara_Boss002::UpdateAIAction()
{
    switch (m_AIType)
    {
    case AIT::TYPE1: return UpdateAIAction_TYPE(0, 6);
    case AIT::TYPE2: return UpdateAIAction_TYPE(6, 8);
    case AIT::TYPE3: return UpdateAIAction_TYPE(8, 10);
    case AIT::TYPE4: return UpdateAIAction_TYPE(11, 14);
    case AIT::NPCTYPE1: return UpdateAIAction_TYPE(10, 11);
    case AIT::TYPE5: SetActive(false); return false;
    default: return false;
    }
}

// Runs one AI tick: starts a turn if none is on, checks for arrival at the current locator, then
// turns the heading and writes the pad. Returning false at a route's end or at the handover skips
// the steering for that tick.
bool CChara_Boss002::UpdateAIAction_TYPE(int minPath, int maxPath)
{
    if (!GetControlChara())
        return false;
    if (!IsBusy() && !IsDamageAction() && m_AI.m_ActionType == AT::NONE)
    {
        // Flights and rams alternate: a flight raises the count to 1, the next turn rams and
        // clears it. TYPE2 never rams but still counts, so after it the first turn as TYPE3 is a
        // ram.
        if (m_AIType != AIT::TYPE2 && m_Boss002_AttackCount >= 1.0f)
        {
            m_AI.SetActionType(AT::ATTACK_S);
            m_Boss002_AttackCount = 0.0f;
        }
        else
        {
            m_AI.SetActionType(AT::MOVE_S);
            m_Boss002_AttackCount += 1.0f;
        }
        if (m_AIType == AIT::TYPE1)
            m_Boss002_MoveAngle = 0.0f;
        m_PathIdx = 0;
        // Forgets a dash left on by the last route, so that the first plain locator does not bring
        // back stale saved speeds.
        m_bBoss002_ChangeXSpd = false;
        m_AI.m_TimeOut = -1.0f; // the turn lasts until the route ends
    }
    const AT type = m_AI.m_ActionType;
    const bool attack = type == AT::ATTACK_S || type == AT::ATTACK_M || type == AT::ATTACK_L;
    if (!attack && type != AT::MOVE_S && type != AT::MOVE_M && type != AT::MOVE_L)
        return true;
    const int id = GetPathLocatorId(m_PathTypeIdx, m_PathIdx);
    const glm::vec3 t = Locator(id);
    const glm::vec3 pos = GetPos();
    glm::vec3 v = t - pos;
    glm::vec3 w = t - m_OldPos;
    v.z = w.z = 0.0f;
    // Arrival means being within one and a half ticks of travel, or having passed the locator
    // since m_OldPos, when the two vectors to it point in opposite directions. At speed 1.0 the
    // reach is 1.5 and at cruise about 0.26. Without the second test a fast body could overshoot
    // and circle back.
    if (glm::length(v) < m_XSpd * 1.5f || glm::dot(v, w) < 0.0f)
    {
        m_Boss002_NowLocator = id;
        if (id == 11 || id == 16 || id == 17)
        {
            // From these locators it dashes at speed 1.0 and may turn a full circle per tick, so
            // it heads straight for the next point. The flag keeps a second dash locator in a row
            // from saving the dash values over the real ones; the next plain locator restores
            // them.
            if (!m_bBoss002_ChangeXSpd)
            {
                m_Boss002_XSpd_Bak = m_XSpd;
                m_Boss002_XAcc_Bak = m_XAcc;
                m_Boss002_AddDeltaRot_Bak = m_Boss002_AddDeltaRot;
                m_XSpd = 1.0f;
                m_XAcc = 0.0f;
                m_Boss002_AddDeltaRot = 360.0f;
                m_bBoss002_ChangeXSpd = true;
            }
        }
        else if (id == 15)
        {
            // The fight goes on with body 101.
            CSceneManager::AddCharaActReq(PARTNERS[0], static_cast<int>(A::STARTUP1));
            // The next UpdateAIAction then switches this body off.
            m_AIType = AIT::TYPE5;
            return false;
        }
        else if (m_bBoss002_ChangeXSpd)
        {
            m_XSpd = m_Boss002_XSpd_Bak;
            m_XAcc = m_Boss002_XAcc_Bak;
            m_Boss002_AddDeltaRot = m_Boss002_AddDeltaRot_Bak;
            m_bBoss002_ChangeXSpd = false;
        }
        if (++m_PathIdx >= GetPathMax(m_PathTypeIdx))
        {
            // Route ends drive the phases: TYPE2 goes on to TYPE3 at route 8, NPCTYPE1 becomes
            // TYPE1 at route 1, and TYPE4 retires. The other types step to their next route and
            // wrap: after route 9, TYPE3 gets 10, its maxPath, and returns to 8.
            switch (m_AIType)
            {
            case AIT::TYPE2:
                m_PathTypeIdx = 8;
                m_PathIdx = 0;
                m_AIType = AIT::TYPE3;
                break;
            case AIT::TYPE4: m_AIType = AIT::TYPE5; break;
            case AIT::NPCTYPE1:
                m_PathTypeIdx = 1;
                m_PathIdx = 0;
                m_AIType = AIT::TYPE1;
                break;
            default:
                // Past the last route (13) there is none: the routes start over.
                if (++m_PathTypeIdx == maxPath || m_PathTypeIdx < 0 || m_PathTypeIdx >= PATH_NUM)
                    m_PathTypeIdx = minPath;
                break;
            }
            return false;
        }
        v = Locator(GetPathLocatorId(m_PathTypeIdx, m_PathIdx)) - pos;
    }
    const float g = std::atan2(v.y, v.x);
    // The heading closes the gap to the target by at most m_Boss002_AddDeltaRot degrees per tick.
    // With a limit of 2, a 90 degree turn takes 45 ticks, which gives the wide curves that the
    // trail then follows.
    const float gap = glm::degrees(lib::libdef::GapAngle(g, glm::radians(m_Boss002_MoveAngle)));
    const float limit = m_Boss002_AddDeltaRot * Dt();
    m_Boss002_MoveAngle += std::clamp(gap, -limit, limit);
    while (m_Boss002_MoveAngle > 360.0f)
        m_Boss002_MoveAngle -= 360.0f;
    while (m_Boss002_MoveAngle < -360.0f)
        m_Boss002_MoveAngle += 360.0f;
    Steer();
    if (attack)
        m_Pad.normal |= ePAD::X;
    return true;
}

// Turns the heading into stick input. The y axis is negated: 90 degrees, toward +y, gives analogy
// -1. RIGHT is pressed whatever the heading, so only the analogue pair tells the direction.
void CChara_Boss002::Steer()
{
    const float h = glm::radians(m_Boss002_MoveAngle);
    m_Pad.analogx = std::cos(h);
    m_Pad.analogy = -std::sin(h);
    m_Pad.normal |= ePAD::RIGHT;
}

// Degrees per tick. At cruise speed, 2 makes a circle of about 5 units radius (0.175 / 0.0349) and
// 4 one of about 2.5.
float CChara_Boss002::TurnCap() const
{
    return m_AIType == AIT::TYPE3 ? 4.0f : 2.0f;
}

// ---- Action bodies ----

bool CChara_Boss002::ActKamae()
{
    switch (m_ActStep)
    {
    case 0:
        PlayAnim("stand", 1.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        // FORWARD left over from the previous action tells the two entries apart. ActRun and
        // ActStartup1 leave it set and get the glide; ActFAttack1 drops it just before it hands
        // over.
        if (!tstACTFLG(AF::FORWARD))
        {
            // From a ram: it stops at once.
            setACTFLG(AF::FLOAT);
            SetXSpd(0.0f, 0.0f);
            m_ActStep = 2;
            if (IsAnimEnd(0))
            {
                NextAction(A::KAMAE);
                return false;
            }
            return true;
        }
        // From a flight: it glides on for about 120 ticks.
        setACTFLG(AF::FLOAT | AF::FORWARD);
        SetXSpd(CRUISE, -0.0014583f);
        m_ActStep = 1;
        [[fallthrough]];
    case 1:
        if (m_XSpd <= 0.0f)
        {
            setACTFLG(AF::FLOAT);
            SetXSpd(0.0f, 0.0f);
            m_ActStep = 2;
            return true;
        }
        // Keeps the stick on the current heading while the speed runs out; TYPE1 glides without
        // this input.
        if (m_AIType != AIT::TYPE1)
            Steer();
        return true;
    default:
        if (IsAnimEnd(0))
        {
            NextAction(A::KAMAE);
            return false;
        }
        return true;
    }
}

bool CChara_Boss002::ActRun()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::FORWARD);
        PlayAnim("stand", 1.0f, 0.0f);
        SetXSpd(0.035f, 0.00234375f);
        SetYSpd(0.0f, 0.0f);
        // The turn limit starts small and grows by 0.1 a tick, so the flight begins nearly
        // straight: from 0.1 to a cap of 2 takes 19 ticks. Once past CRUISE, speed and limit are
        // pinned.
        m_Boss002_AddDeltaRot = 0.1f;
        AddActStep(1);
        return true;
    case 1:
        m_Boss002_AddDeltaRot = std::min(m_Boss002_AddDeltaRot + 0.1f * Dt(), TurnCap());
        if (m_XSpd > CRUISE)
        {
            m_Boss002_AddDeltaRot = TurnCap();
            SetXSpd(CRUISE, 0.0f);
            AddActStep(1);
        }
        return true;
    // Flight has no end of its own; it loops the animation until another action replaces it.
    default:
        if (IsAnimEnd(0))
            PlayAnim("stand", 1.0f, 0.0f);
        return true;
    }
}

// The entrance of the body that takes over, requested at locator 15. It flies at cruise speed
// along its heading, howls at 38 ticks and leaves FORWARD set, so ActKamae lets it glide on.
bool CChara_Boss002::ActStartup1()
{
    Steer();
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::FLOAT | AF::FORWARD | AF::ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        SetYSpd(0.0f, 0.0f);
        SetXSpd(CRUISE, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(38.0f))
            return true;
        _EFT_Howling(Joint(0), glm::vec3(1.0f, 5.5f, 0.0f), -1);
        PlaySE(SE::ENEMYVOICE4, false);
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

// Opens a new hit window of 10 ticks from now and parks the second one at a time that is never
// reached.
void CChara_Boss002::RamWindow()
{
    SetAttackTime(m_ActionTime, m_ActionTime + 10.0f);
    SetAttackTime2(-9999.0f, -9999.0f);
    // ATTACKEND must be cleared here: ActFAttack1 reopens the window when it sees that flag, and a
    // stale one would restart it every tick.
    clrPRGFLG(PRG::ATTACK | PRG::ATTACKEND | PRG::NATTACK | PRG::NATTACK2);
    orPRGFLG(PRG::NATTACK | PRG::NATTACK2);
    SetDefaultAttackSe();
}

// The ram in four steps: set-up, a slow charge of 120 ticks, the strike for as long as X is held,
// then braking. The AI holds X while its attack route lasts, so the end of the route also ends the
// strike.
bool CChara_Boss002::ActFAttack1()
{
    using CA = CColorAnim::eTYPE;
    if (m_ActStep >= 1 && IsAnimEnd(0))
        PlayAnim("stand", 1.0f, 0.0f);
    switch (m_ActStep)
    {
    case 0:
    {
        setACTFLG(AF::FLOAT | AF::FORWARD | AF::ATTACK);
        setATKFLG(ATK::NOFFSET | ATK::KIRI | ATK::POW_S);
        PlayAnim("stand", 1.0f, 0.0f);
        SetAtkPowRate(0.1f, 1.0f, eATKTYPE::NORMAL);
        SetAttackAngle(0.0f, 10.0f);
        SetAttackStiff(0.0f);
        m_Boss002_AddDeltaRot = 0.1f;
        // The joints visible now get an attack collision, so the whole remaining body hurts and
        // not just the head.
        if (CMotGfx2* body = Body())
            for (int i = 0; i < JOINT_NUM; ++i)
                if (body->IsNodeVisibilityFromName(Joint(i)))
                    SetAttackCollision(Joint(i), 3.0f, glm::vec3(0.0f));
        SetAttackCollision(Joint(0), 3.0f, glm::vec3(3.0f, 0.0f, 0.0f));
        m_ColorAnim[1].SetAnim(CA::NORMAL, glm::vec4(0.5f), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), 60.0f, 0.0f, true);
        SetXSpd(0.0f, 0.0005f);
        AddActStep(1);
        return true;
    }
    case 1:
        // The charge gains just 0.0005 a tick, about 0.06 by its end, while the turn limit rises
        // to its cap; from 0.1 to 2 takes some 48 ticks. That leaves time to aim before the
        // strike.
        m_Boss002_AddDeltaRot = std::min(m_Boss002_AddDeltaRot + 0.04f * Dt(), TurnCap());
        if (!IsActionTime(120.0f))
            return true;
        // The charge is over: the ram turns red and strikes.
        m_Boss002_AddDeltaRot = TurnCap() * 2.0f;
        // Only the acceleration changes, so the strike builds on the speed of the charge and needs
        // about 24 more ticks to reach RAM_CAP.
        m_XAcc = 0.01f;
        PlaySE(SE::ENEMYVOICE4, false);
        RamWindow();
        m_ColorAnim[1].SetAnim(CA::NORMAL, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f), glm::vec4(1.0f, 0.5f, 0.5f, 0.5f), 8.0f,
                               0.0f, true);
        AddActStep(1);
        return true;
    case 2:
        // A dash set by the AI runs at 1.0 on purpose; the cap would cut it short, so it waits
        // until the dash is over.
        if (m_XSpd > RAM_CAP && !m_bBoss002_ChangeXSpd)
            SetXSpd(RAM_CAP, 0.0f);
        if (tstPRGFLG(PRG::ATTACKEND))
            RamWindow(); // again every 10 ticks
        if (tstFLG(m_Pad.normal, ePAD::X))
            return true;
        m_ColorAnim[1].SetAnim(CA::NORMAL, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f), glm::vec4(0.5f), 120.0f, 0.0f, true);
        SetXSpd(RAM_CAP, -0.0025f);
        AddActStep(1);
        [[fallthrough]];
    case 3:
        if (m_AIType != AIT::TYPE1)
            Steer();
        if (m_XSpd > 0.0f)
            return true;
        // Replaces the flags and so drops FORWARD, which makes ActKamae stop at once instead of
        // gliding.
        setACTFLG(AF::ATTACK);
        NextAction(A::KAMAE);
        return false;
    default: return true;
    }
}

// ---- Defeat ----

int CChara_Boss002::ActDestroyDamage_GetEnableJoint() const
{
    // Joints count from the head, so the lowest visible one is the front of what is left. Gives -1
    // when there is no body or no visible joint, which callers must check before using it as a
    // name.
    const CMotGfx2* body = Body();
    if (!body)
        return -1;
    for (int i = 0; i < JOINT_NUM; ++i)
        if (body->IsNodeVisibilityFromName(Joint(i)))
            return i;
    return -1;
}

// Blows off the foremost visible joint. The effects need its position, so they come before it is
// hidden; from then on the joint behind it leads.
void CChara_Boss002::ActDestoryDamage_Explosion()
{
    CGIndPlayerGauge::SetShake();
    SHAKE_L();
    const int j = ActDestroyDamage_GetEnableJoint();
    if (j >= 0)
    {
        const glm::vec3 p = GetNodePos(Joint(j));
        EFT::Create(EFT::EXPLOSION_S, p, IDENTITY);
        EFT::Create(EFT::EXCEED_THRUST, p + glm::vec3(0.0f, -0.9f, 0.0f),
                    glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
        if (CMotGfx2* body = Body())
            body->SetNodeVisibilityFromName(Joint(j), false, false);
    }
    CSoundManager::SetSeInstanceVolume(0.35f);
    PlaySE(SE::EXPLOSION1, false);
    PlaySE(SE::SLASH2, false);
    // The next joint would otherwise jump forward to the newest trail point. Moving the body back
    // 3 units and laying the trail out again from there makes up for the lost front.
    SetPos(GetPos() + glm::vec3(-3.0f, 0.0f, 0.0f));
    ResetZanPos(0.0f);
}

// The defeat runs on action time: animation at 157, howl at 190, six explosions from 347 to 397
// and the final blast at 407. Steps fall through, so a step whose time has already come runs in
// the same tick.
bool CChara_Boss002::ActDestroyDamage()
{
    if (m_ActStep > 0 && IsAnimEnd(0))
        PlayAnim("stand", 1.0f, 0.0f);
    switch (m_ActStep)
    {
    case 0:
    {
        CEffectManager::ClearCharaUniqueIdInstance(m_UniqueId);
        CShotManager::ClearCharaUniqueIdInstance(m_UniqueId);
        for (int id : PARTNERS)
            if (const CChara* c = GetObjectFromId(id))
                CShotManager::ClearFromTargetCharaUniqueId(c->m_UniqueId);
        SetRoll(0.0f);
        setACTFLG(AF::TDOWN | AF::DAMAGE | AF::FLOAT);
        SetFloat();
        orNOTFLG(NOT::BODY | NOT::DAMAGE);
        PlayAnimNotBaseMtxUpdate("stand", 1.0f, 0.0f);
        ResetSpdAll();
        SetPos(glm::vec3(DEFEAT_POS.x, DEFEAT_POS.y, GetPos().z));
        // NORMAL mode is needed for the joints to follow a recorded path again. Matching m_OldPos
        // to the new place keeps the jump from being recorded as a move, which would add a point
        // with the heading of the jump.
        m_ZanType = eZANTYPE::NORMAL;
        m_OldPos = GetPos();
        ResetZanPos(0.0f);
        FixJoint();
        AddActStep(1);
        [[fallthrough]];
    }
    case 1:
        if (!IsActionTime(157.0f))
            return true;
        PlayAnim("destroydamage", 1.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(190.0f))
            return true;
        _EFT_Howling(Joint(0), glm::vec3(5.5f, -1.0f, 0.0f), -1);
        PlaySE(SE::ENEMYVOICE4, false);
        CCameraHelper::ClearBlur();
        AddActStep(1);
        [[fallthrough]];
    // The step number picks the time: step 3 waits for 347, step 8 for 397. The loop lets one long
    // tick catch up on several explosions, and step 9 follows once all six have gone off.
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // Six joints blown off from the head backwards, 10 ticks apart from 347.
        while (m_ActStep <= 8 && IsActionTime(347.0f + 10.0f * static_cast<float>(m_ActStep - 3)))
        {
            ActDestoryDamage_Explosion();
            AddActStep(1);
        }
        if (m_ActStep <= 8)
            return true;
        [[fallthrough]];
    case 9:
    {
        if (!IsActionTime(407.0f))
            return true;
        // The blast is centred on the foremost joint still visible, or on the body's own position
        // when none is left.
        const int j = ActDestroyDamage_GetEnableJoint();
        CCameraHelper::SetPGCameraParamVec(glm::vec3(3.0f, 2.0f, -38.0f));
        boss_frame::DefeatBlast(*this, j >= 0 ? GetNodePos(Joint(j)) : GetPos());
        AddActStep(1);
        return true;
    }
    default: return true;
    }
}
