// AI movement: the lever presses of the approach and back-off for walkers, the steering of flyers
// and the wall crawler, and the count of allies between a character and its target that spaces
// an approaching group.
#include "chara/CChara.h"
#include "chara/CCharaAILocal.h"

#include "anim/CMotGfx2.h"

#include <cmath>

namespace
{
using chara_ai::Press;

} // namespace

int CChara::CalcBetweenCharaNum(CChara* target)
{
    if (!target)
        return 0;
    const glm::vec3 pos = GetPos();
    const glm::vec3 tpos = target->GetPos();
    int num = 0;
    for (const CChara* c : ms_ObjectList)
    {
        if (!c || c == this || c->m_No != m_No || !c->m_bAI || c->m_bBack != m_bBack || !c->m_bActive)
            continue;
        const CMotGfx2* body = c->Body();
        if (body && !body->GetDraw() && !body->GetForceUpdate())
            continue;
        const glm::vec3 cpos = c->GetPos();
        const glm::vec3 gap = glm::abs(cpos - pos);
        // Two on one spot: the smaller id stands in front.
        const bool stacked = gap.x <= 0.01f && gap.y <= 0.01f && gap.z <= 0.01f && c->m_Id < m_Id;
        // Inside the sphere whose diameter runs from this character to the target.
        if (stacked || glm::dot(cpos - tpos, cpos - pos) < 0.0f)
            ++num;
    }
    return num;
}

bool CChara::IsPositionRangeX(float min, float max) const
{
    const float x = GetPos().x;
    return min <= x && x <= max;
}

bool CChara::CCharaAI::Move(CChara* chara, CChara* target, float back, float forward, bool bDistX,
                            const DelegateIsMoveEnd& isMoveEnd)
{
    if (isMoveEnd && isMoveEnd(chara, target, back, forward, bDistX))
        return false;
    return MovePos(chara, target->GetPos(), back, forward, bDistX, true);
}

bool CChara::CCharaAI::MovePos(CChara* chara, const glm::vec3& tgtPos, float back, float forward, bool bDistX,
                               bool bUseBetweenNum)
{
    glm::vec3 d = tgtPos - chara->GetPos();
    d.z = 0.0f;
    if (bDistX)
        d.y = 0.0f;
    // Each ally in between pushes the standing distance out by one more step.
    const float extra = bUseBetweenNum ? static_cast<float>(chara->m_AI.m_BetweenNum) * forward : 0.0f;
    const float len = glm::length(d);
    if (len > extra + forward)
    {
        Press(*chara, ePAD::FORWARD);
        return true;
    }
    if (len < extra + back)
    {
        const CMotGfx2* body = chara->Body();
        if (body && body->IsAnimation("back") && !chara->tstPRGFLG(PRG_FLAG::KABE) && chara_ai::GroundBehind(*chara))
        {
            Press(*chara, ePAD::BACK | ePAD::DIRLOCK);
            return true;
        }
    }
    return false;
}

bool CChara::CCharaAI::MoveTgt(CChara* chara, const glm::vec3& tgtPos)
{
    const glm::vec3 pos = chara->GetPos();
    glm::vec3 v = tgtPos - pos;
    v.z = 0.0f;
    const float len = glm::length(v);
    if (len > 0.0f)
        v /= len;
    // Screen-side bits: a flyer steers by world x, whatever its facing.
    Press(*chara, tgtPos.x > pos.x ? ePAD::RIGHT : ePAD::LEFT);
    chara->m_Pad.analogx = v.x;
    chara->m_Pad.analogy = -v.y;
    return true;
}

bool CChara::CCharaAI::FreeMovePos(CChara* chara, const glm::vec3& tgtPos, float dist, float floorY)
{
    const glm::vec3 pos = chara->GetPos();
    glm::vec3 v = tgtPos - pos;
    v.z = 0.0f;
    glm::vec3 goal = tgtPos;
    // High enough already: close the horizontal distance only.
    if (v.y > 0.0f && pos.y > chara->m_FloorY + floorY)
    {
        v.y = 0.0f;
        goal.y = pos.y;
    }
    if (glm::length(v) < dist)
        return false;
    MoveTgt(chara, goal);
    return true;
}

bool CChara::CCharaAI::FreeMoveAxis(CChara* chara, const glm::vec3& tgtPos, float distX, float distY)
{
    const glm::vec3 pos = chara->GetPos();
    const bool inX = std::abs(tgtPos.x - pos.x) < distX;
    const bool inY = std::abs(tgtPos.y - pos.y) < distY;
    if (inX && inY)
        return false;
    glm::vec3 goal = tgtPos;
    if (inX)
        goal.x = pos.x;
    if (inY)
        goal.y = pos.y;
    MoveTgt(chara, goal);
    return true;
}

bool CChara::CCharaAI::KabeMove(CChara* chara, CChara*, int LeftorRight, const glm::vec3& Min, const glm::vec3& Max,
                                float dist)
{
    const glm::vec3 pos = chara->GetPos();
    const glm::vec3 goal = LeftorRight != 0 ? Max : Min;
    if (LeftorRight != 0 ? pos.x > Max.x - dist : pos.x < Min.x + dist)
        return false;
    Press(*chara, chara->IsFrontVector(goal) ? ePAD::FORWARD : ePAD::BACK);
    return true;
}

void CChara::PadRideOnJump()
{
    chara_ai::Press(*this, ePAD::A);
}
