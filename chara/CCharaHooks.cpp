// The passes that the phases and the manager's pipeline call into the character's other systems:
// the pad, commands, triggers, movement channels, floors, attacks, life and physics. Each answers
// "nothing to do" here until its system is built over it, so the phases run in their full order.
#include "chara/CChara.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"

#include <cmath>

void CChara::ShotVsShotExec() {}
void CChara::ShotExec() {}
void CChara::BreakPartsAttackExec() {}
void CChara::UpdateBulletCollTime(int, bool) {}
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

