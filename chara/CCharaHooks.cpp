// The passes that the phases and the manager's pipeline call into the character's other systems:
// the pad, commands, triggers, movement channels, floors, attacks, life and physics. Each answers
// "nothing to do" here until its system is built over it, so the phases run in their full order.
#include "chara/CChara.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"

#include <cmath>

CChara::eACT CChara::CheckTakeOn()
{
    return eACT::NONE;
}
CChara::eACT CChara::CheckTakeOff()
{
    return eACT::NONE;
}
void CChara::UpdateTakeOn() {}
void CChara::ShotVsShotExec() {}
void CChara::ShotExec() {}
void CChara::BreakPartsAttackExec() {}
void CChara::UpdateBulletCollTime(int, bool) {}
void CChara::UpdateKabeClip() {}
void CChara::ClearTouchId()
{
    m_TouchTreasureBoxId = m_TouchCystalBreakBoxId = m_TouchSwitchId = -1;
}
// Clash and reflect: a melee clash or reflect changes nothing until its results are built.
void CChara::SetAttackReflectResult(CChara*, const glm::vec3&, const glm::vec3&) {}
void CChara::SetOffsetResult(const sAttackResultDesc&, CChara*, const glm::vec3&, const glm::vec3&) {}
// Hit counters and SP gain: counted once their system is built; SP gain is the plain amount.
void CChara::AddHit(float, CChara*, bool) {}
void CChara::AddDmgHit(float) {}
float CChara::CalcAddSp(int add) const
{
    return static_cast<float>(add);
}
// The bow's added power rate joins with weapon access.
float CChara::WeaponCalcAddAtkPowRate(eWEAPONHANDTYPE, CChara*)
{
    return 0.0f;
}
glm::vec3 CChara::GetAddEffectStringPos()
{
    return GetPos() + glm::vec3(0.0f, 0.5f, 0.0f);
}
glm::vec3 CChara::GetTorchLightFliterHeadPos()
{
    return GetPos();
}

// Floor and facing queries of the checks; stand-ins until the floors are built over them.
bool CChara::IsPostionTakeOn(float)
{
    return !tstPRGFLG(PRG_FLAG::FLOAT);
}
void CChara::ForceTakeOn(bool) {}
bool CChara::IsStandFloatFloor() const
{
    return false;
}
glm::vec3 CChara::GetFootPos() const
{
    glm::vec3 p = GetPos();
    if (tstPRGFLG(PRG_FLAG::FLOAT))
    {
        const glm::vec3 d = CalcVectorFromRollZ(glm::vec3(0.0f, m_TakeOnOffsetY, 0.0f));
        p.x -= d.x;
        p.y -= d.y;
    }
    return p;
}
void CChara::RollTargetPos(const glm::vec3& pos)
{
    engine::Transform* t = GetTransform();
    if (!t)
        return;
    const glm::vec3 me = GetPos();
    auto near = [this](float deg) { return std::abs(m_RollZ - deg) < 0.01f; };
    glm::vec3 e;
    if (near(0.0f))
        e = glm::vec3(0.0f, pos.x > me.x ? 0.0f : 180.0f, m_RollZ);
    else if (near(180.0f))
        e = glm::vec3(0.0f, pos.x > me.x ? 180.0f : 0.0f, m_RollZ);
    else if (near(90.0f))
        e = glm::vec3(pos.y > me.y ? 180.0f : 0.0f, 0.0f, m_RollZ);
    else if (near(270.0f))
        e = glm::vec3(pos.y > me.y ? 0.0f : 180.0f, 0.0f, m_RollZ);
    else
        return;
    t->SetRotation(engine::Transform::EulerToQuat(e));
}
