// AI floor detours: when the target stands on another floor, the AI plans a climb onto the
// target's floating platform or a drop through its own, then runs those plans.
#include "chara/CChara.h"
#include "chara/CCharaAILocal.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CSceneManager.h"

namespace
{
using ACTIONTYPE = CChara::eACTIONTYPE;

// A null floor counts as not floating, so CheckDifferCollision answers -1 for a target without a
// floor when this character has one.
bool IsFloatFloor(const engine::GameObject* floor)
{
    return floor && CSceneManager::GetFloatCollParamFromList(&floor->GetTransform()) != nullptr;
}
} // namespace

namespace chara_ai
{
// Only floating floors are probed; on other ground the back step is allowed. MovePos asks this
// before it presses BACK.
bool GroundBehind(const CChara& chara)
{
    const engine::GameObject* floor = chara.m_FloorTransform.Get();
    if (!IsFloatFloor(floor))
        return true;
    // Behind is +x for a reversed character and -x otherwise. The probe point is raised by 1.
    const glm::vec3 behind(chara.IsRev() ? 0.5f : -0.5f, 1.0f, 0.0f);
    return chara.IsGroundHit(chara.GetPos() + behind, floor);
}
} // namespace chara_ai

// Gives 1 for a climb to the target's floating floor, -1 for a drop, and 0 for no detour.
// m_bNotGetDown yields 0 for climbs too.
int CChara::CheckDifferCollision(CChara* target)
{
    if (!target || m_bNotGetDown || m_FloorTransform.Get() == target->m_FloorTransform.Get())
        return 0;
    return IsFloatFloor(target->m_FloorTransform.Get()) ? 1 : -1;
}

void CChara::SetupDifferCollisionActionType(CChara* target, eACTIONTYPE nextType, eACTIONTYPE throughAction)
{
    const int differ = CheckDifferCollision(target);
    if (differ == 0)
        m_AI.SetActionType(throughAction);
    else
        SetupDifferCollisionMove(differ, target, nextType, throughAction);
}

void CChara::SetupDifferCollisionMove(int differ, CChara* target, eACTIONTYPE nextType, eACTIONTYPE throughAction)
{
    // The drop itself is done by UpdateDefualtActionType, which then hands over to nextType.
    if (differ == -1)
    {
        m_AI.m_NextActionType = nextType;
        m_AI.SetActionType(ACTIONTYPE::GETDOWN);
        return;
    }
    if (differ != 1 || !target)
        return;
    engine::Log::Info("up");
    const glm::vec3 tpos = target->GetPos();
    // The two candidates for the run-up lie 5 to either side of the target. With the target at 10
    // they are 5 and 15; a lock starting at x 6 moves the first to 8.6.
    float a = tpos.x - 5.0f;
    float b = tpos.x + 5.0f;
    // Keep the run-up inside a closed arena. The bounds keep their last values after a lock
    // ends, so they only count while one is up.
    if (CSceneManager::IsFieldLockCollision())
    {
        const CSceneManager* sm = CSceneManager::GetInstance();
        if (a <= sm->m_LockAreaMin.x + 2.6f)
            a = sm->m_LockAreaMin.x + 2.6f;
        else if (b >= sm->m_LockAreaMax.x - 2.6f)
            b = sm->m_LockAreaMax.x - 2.6f;
    }
    const engine::GameObject* floor = target->m_FloorTransform.Get();
    const float y = tpos.y + 2.0f;
    // Both points are tested against the target's own floor, so ground belonging to another floor
    // does not qualify.
    const bool groundB = IsGroundHit(glm::vec3(b, y, 0.0f), floor);
    const bool groundA = IsGroundHit(glm::vec3(a, y, 0.0f), floor);
    float x = 0.0f;
    if (groundA && groundB)
    {
        // The floor already spans this character's own x, so it jumps from where it stands.
        if (IsGroundHit(glm::vec3(GetPos().x, y, 0.0f), floor))
        {
            m_AI.SetActionType(ACTIONTYPE::JUMP);
            m_AI.m_NextActionType = nextType;
            m_AI.m_TimeOut += 180.0f;
            return;
        }
        x = RANDAI(10) > 5 ? a : b;
    }
    else if (groundB)
        x = b;
    else if (groundA)
        x = a;
    else
    {
        // Neither side offers that floor, so the detour is dropped and the caller's fallback type
        // is used.
        m_AI.SetActionType(throughAction);
        return;
    }
    m_AI.m_MoveTarget = GetPos();
    m_AI.m_MoveTarget.x = x;
    m_AI.SetActionType(ACTIONTYPE::MOVE_TARGET);
    m_AI.m_NextActionType = nextType;
    // The detour comes on top of the action's normal budget; without the extension UpdateAI could
    // time it out on the way.
    m_AI.m_TimeOut += 180.0f;
}

bool CChara::UpdateDefualtActionType()
{
    switch (m_AI.m_ActionType)
    {
    case ACTIONTYPE::MOVE_TARGET:
        // Nothing is pressed in the air; the plan waits for the landing.
        if (tstPRGFLG(PRG_FLAG::FLOAT))
            break;
        if (!IsFrontVector(m_AI.m_MoveTarget))
        {
            chara_ai::Press(*this, ePAD::BACK);
            m_AI.m_TimeOut += 180.0f;
            break;
        }
        // With a back distance of 0 and no ally spacing it only closes in, and arrives once within
        // 0.5 in x. Only then is the jump pressed and the next type taken.
        if (CCharaAI::MovePos(this, m_AI.m_MoveTarget, 0.0f, 0.5f, true, false))
            break;
        PadRideOnJump();
        m_AI.SetActionType(m_AI.m_NextActionType);
        break;
    case ACTIONTYPE::GETDOWN:
        if (tstPRGFLG(PRG_FLAG::FLOAT))
            break;
        chara_ai::Press(*this, ePAD::R_DOWN);
        m_AI.SetActionType(m_AI.m_NextActionType);
        break;
    default: break;
    }
    // Returning true throughout leaves the end of the action to the type that follows or to the
    // timeout.
    return true;
}
