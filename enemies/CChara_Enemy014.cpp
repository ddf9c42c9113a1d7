/*
 * Drives a rooted tentacle that waits for the controlled character to come close and then slams
 * the ground. UpdateAIAction draws a single or a double slam and presses the matching buttons,
 * which the operator rows turn into ATTACK1 or ATTACK2. Both attacks open through BeginSlam, which
 * sets the clip, power and hit window, and then time their own ground breaks. ActRePop goes on to
 * the stance when its clip ends, while ActDead ends by raising DESTROY.
 */
#include "enemies/CChara_Enemy014.h"

#include "chara/actions/CShotManager.h"
#include "enemies/CEnemyFrame.h"
#include "stage/CSoundManager.h"

#include <cmath>

namespace
{
using A = CChara::eACT;
using AF = CChara::ACT_FLAG;
using ATK = CChara::ATK_FLAG;
using PRG = CChara::PRG_FLAG;
using AT = CChara::eACTIONTYPE;
using SE = eSoundID;
using enemy_frame::sOperatorRow;
using enemy_frame::sSphere;

// Both rows use X, so the DOWN lever alone tells the double slam from the single one.
// UpdateAIAction has to press the same combinations.
constexpr sOperatorRow OPERATORS[] = {
    {ePAD::X, ePAD::NONE, AF::STAND, A::ATTACK1, false},
    {ePAD::X, ePAD::DOWN, AF::STAND, A::ATTACK2, false},
};
// Its whole length is where it is hit and, in a slam, what hits.
constexpr sSphere TENTACLE_SPHERES[] = {
    {"r_tentacle1", 0.4f, {0.8f, 0.0f, 0.0f}}, {"r_tentacle1", 0.4f, {0.0f, 0.0f, 0.0f}},
    {"r_tentacle2", 0.4f, {0.0f, 0.0f, 0.0f}}, {"r_tentacle2_1", 0.4f, {0.0f, 0.0f, 0.0f}},
    {"r_tentacle2_2", 0.4f, {0.0f, 0.0f, 0.0f}}, {"r_tentacle3", 0.4f, {0.0f, 0.0f, 0.0f}},
};
constexpr const char* NODE_SLAM = "r_tentacle2";
constexpr float REACH = 4.0f;
// Each ground break falls on the end of a hit window: 39 closes 37 to 39, and 62 closes 60 to 62.
constexpr float SLAM_AT = 39.0f;
constexpr float SECOND_SLAM_AT = 62.0f;
constexpr float SINK_AT = 52.0f;

bool ToStance(CChara& c)
{
    c.NextAction(A::KAMAE);
    return false;
}
} // namespace

void CChara_Enemy014::SetupAtkOperator()
{
    enemy_frame::AddAttackOperators(*this, OPERATORS);
    enemy_frame::AddDamageSpheres(*this, TENTACLE_SPHERES);
}

void CChara_Enemy014::DestoryCallback(CChara* tChara)
{
    (void)tChara;
    DropDestoryGassCrystal("hip", 15.0f);
}

// ---- AI ----

bool CChara_Enemy014::UpdateAIAction()
{
    CChara* target = GetControlChara();
    if (!target)
        return false;
    const float dx = target->GetPos().x - GetPos().x;
    // Tested ahead of everything else, so leaving the home area replaces an attack type already
    // chosen. RETURN then skips the turn and presses nothing.
    if (enemy_frame::OutsideHome(*this, *target, enemy_frame::eHomeMeasure::PLANE))
        m_AI.SetActionType(AT::RETURN); // it cannot move: the turn runs out
    if (m_AI.m_ActionType != AT::RETURN && !IsFront(target))
    {
        m_Pad.normal |= ePAD::BACK;
        return true;
    }
    // The flags and the range only hold back a new choice; a type already set still reaches the
    // switch. With dx at -3.5 the distance is 3.5 and a slam is drawn: below 10 gives the single
    // one, otherwise the double.
    if (!tstPRGFLG(PRG::ACTIVE | PRG::GUARD | PRG::TAKEONREV | PRG::COLLIDERTAKEON) && !IsDamageAction() &&
        m_AI.m_ActionType == AT::NONE && std::abs(dx) < REACH)
        m_AI.SetActionType(RANDAI(15) < 10 ? AT::ATTACK_S : AT::ATTACK_M);
    switch (m_AI.m_ActionType)
    {
    case AT::ATTACK_S:
        SetAIAttackChara(this); // dropped when every slot is taken; it slams all the same
        m_Pad.normal |= ePAD::X;
        return false;
    case AT::ATTACK_M:
        SetAIAttackChara(this);
        m_Pad.normal |= ePAD::X | ePAD::DOWN;
        return false;
    default: return true;
    }
}

// ---- Bodies ----

void CChara_Enemy014::BeginSlam(const char* clip)
{
    // Called from step 0 of both attacks, which differ here only in the clip. The step is left
    // alone, so the caller has to advance it or the slam would be set up again on the next update.
    setACTFLG(AF::STAND_ATTACK);
    setATKFLG(ATK::POW_S);
    PlayAnim(clip, 1.0f, 0.0f);
    SetAtkPowRate(1.0f, 1.0f, eATKTYPE::NORMAL);
    SetAttackAngle(0.0f, 45.0f);
    SetAttackTime(37.0f, 39.0f);
    enemy_frame::AddAttackSpheres(*this, TENTACLE_SPHERES);
    SetXSpd(0.0f, 0.0f);
}

bool CChara_Enemy014::ActAttack1()
{
    switch (m_ActStep)
    {
    case 0:
        BeginSlam("attack1");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(SLAM_AT))
            return true;
        enemy_frame::GroundBreakUnder(*this, NODE_SLAM);
        AddActStep(1);
        [[fallthrough]];
    case 2: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy014::ActAttack2()
{
    switch (m_ActStep)
    {
    case 0:
        BeginSlam("attack2");
        AddActStep(1);
        [[fallthrough]];
    case 1:
        if (!IsActionTime(SLAM_AT))
            return true;
        // Moved only once the first slam has landed at 39. Setting it in step 0 would leave that
        // slam without a window.
        SetAttackTime(60.0f, 62.0f); // the second slam's window, in place of the first
        enemy_frame::GroundBreakUnder(*this, NODE_SLAM);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsActionTime(SECOND_SLAM_AT))
            return true;
        enemy_frame::GroundBreakUnder(*this, NODE_SLAM);
        AddActStep(1);
        [[fallthrough]];
    case 3: return IsAnimEnd(0) ? ToStance(*this) : true;
    default: return true;
    }
}

bool CChara_Enemy014::ActRePop()
{
    // The ground break and the sound belong to step 0, so they come once, as the clip starts.
    if (m_ActStep == 0)
    {
        setACTFLG(AF::STAND_ATTACK);
        PlayAnim("startup1", 1.0f, 0.0f);
        enemy_frame::GroundBreak(*this);
        PlaySE(SE::DOWN, false);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        return true;
    }
    return IsAnimEnd(0) ? ToStance(*this) : true;
}

bool CChara_Enemy014::ActDead()
{
    switch (m_ActStep)
    {
    case 0:
        setACTFLG(AF::STAND_DAMAGE);
        PlayAnim("dead", 1.0f, 0.0f);
        SetXSpd(0.0f, 0.0f);
        AddActStep(1);
        [[fallthrough]];
    case 1:
        // The ground breaks a second time, in effect, as the body goes under: the clip runs on
        // after 52, and removal waits for its end.
        if (!IsActionTime(SINK_AT))
            return true;
        enemy_frame::GroundBreak(*this);
        PlaySE(SE::DOWN, false);
        AddActStep(1);
        [[fallthrough]];
    case 2:
        if (!IsAnimEnd(0))
            return true;
        if (CShotManager* shots = CShotManager::GetInstance())
            shots->ClearFromTargetCharaUniqueId(m_UniqueId);
        // Advancing to step 3 afterwards keeps the cleanup and the flag from being repeated if the
        // body is called again.
        orFLG(FLAG::DESTROY);
        AddActStep(1);
        return true;
    default: return true;
    }
}
