// The passes that the phases and the manager's pipeline call into the character's other systems:
// the pad, commands, triggers, movement channels, floors, attacks, life and physics. Each answers
// "nothing to do" here until its system is built over it, so the phases run in their full order.
#include "chara/CChara.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"

#include <cmath>

void CChara::ClearTouchId()
{
    m_TouchTreasureBoxId = m_TouchCystalBreakBoxId = m_TouchSwitchId = -1;
}
glm::vec3 CChara::GetAddEffectStringPos()
{
    return GetPos() + glm::vec3(0.0f, 0.5f, 0.0f);
}
