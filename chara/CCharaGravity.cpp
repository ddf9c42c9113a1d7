// The gravity change: the action that turns a character's roll (the volume that starts it is
// chara/field/CFieldGravityChangeBox).
#include "chara/CChara.h"

#include "core/libdef.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace
{
// Degrees a tick (a 60th of a second, one frame at the game's rate). Scaled by the frame's ticks,
// so a slow frame or slowed time keeps the turn in step with the timed rise and fall around it,
// and stopped time stops it.
constexpr float TURN_PER_TICK = 6.0f;
constexpr float TURN_WAIT = 32.0f; // ticks of the rise before the turn

// 360 is upright as 0 is.
float Upright(float roll)
{
    return lib::libdef::IsDelta(roll, 360.0f) ? 0.0f : roll;
}
} // namespace

bool CChara::ActGravityChange()
{
    const float dt = lib::libdef::GetDeltaTimeCount();
    switch (m_ActStep)
    {
    case 0:
        if (!tstPRGFLG(PRG_FLAG::FLOAT))
        {
            SetTakeOnOffset(FOOT_OFFSET, false);
            SetFloat();
        }
        setACTFLG(ACT_FLAG::FLOAT_ATTACK);
        orNOTFLG(NOT_FLAG::DAMAGE);
        setATKFLG(0);
        PlayAnim("gravitychange", 1.0f, 0.0f);
        SetWeaponDefaultAnim();
        SetHeadAnim(eHEADANIMTYPE::ATTACK, false);
        m_XSpd = m_XAcc = 0.0f;
        SetYSpd(0.05f, -0.001f);
        m_ActTakeOnRev = eACT::GRAVITYCHANGE;
        m_ActStep = 1;
        return true;
    case 1:
        if (m_ActionTime < TURN_WAIT)
            return true;
        orNOTFLG(NOT_FLAG::SHADOW);
        SetShadow(false);
        SetYSpd(0.0f, 0.0f);
        m_StartRollZ = m_RollZ;
        m_ActStep = 2;
        [[fallthrough]];
    case 2:
    {
        const bool up = m_TargetRollZ > m_StartRollZ;
        m_RollZ += (up ? TURN_PER_TICK : -TURN_PER_TICK) * dt;
        const bool done = up ? m_RollZ >= m_TargetRollZ : m_RollZ <= m_TargetRollZ;
        if (done)
        {
            m_ActTakeOnRev = eACT::NONE;
            m_YAcc = -0.00786f;
            // A full turn is upright again: the gravity tests know 0, not 360.
            m_RollZ = m_TargetRollZ = Upright(m_TargetRollZ);
            SetDefaultCharacterControllerSetting();
            SetTakeOnOffsetY(FOOT_OFFSET, false);
            clrNOTFLG(NOT_FLAG::SHADOW);
            SetShadow(false);
            m_ActStep = 3;
        }
        // Keeps its facing while it rolls.
        engine::Transform* t = GetTransform();
        const float yaw = engine::Transform::QuatToEuler(t->GetRotation()).y;
        t->SetRotation(engine::Transform::EulerToQuat(glm::vec3(0.0f, yaw, m_RollZ)));
        return true;
    }
    case 3:
        if (!IsAnimEnd(0))
            return true;
        setACTFLG(ACT_FLAG::FLOAT);
        SetXSpd(0.1f, 0.0f);
        m_FloatDirXSpd = 0.0f;
        PlayAnim("fall", 1.0f, 0.0f);
        m_ActStep = 4;
        return true;
    case 4:
        if (!IsAnimEnd(0))
            return true;
        // Falls on in place: the fall's own start does not run.
        m_ActNo = m_ActNoOld = eACT::FALL;
        return true;
    default: return true;
    }
}
