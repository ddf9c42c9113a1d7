// The gravity change: the volume that starts it and the action that turns a character's roll.
#include "chara/CChara.h"
#include "chara/CCharaOfCollider.h"
#include "chara/CFieldGravityChangeBox.h"

#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldPresence.h"
#include "mission/CFieldTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace
{
// Degrees a tick (a 60th of a second, one frame at the game's rate). Scaled by the frame's ticks,
// so a slow frame or slowed time keeps the turn in step with the timed rise and fall around it,
// and stopped time stops it.
constexpr float TURN_PER_TICK = 6.0f;
constexpr float TURN_WAIT = 32.0f; // ticks of the rise before the turn
// Damage, down, throw and thrown poses.
constexpr int POSE_BLOCKS_CHANGE = 12736;

// 360 is upright as 0 is.
float Upright(float roll)
{
    return lib::libdef::IsDelta(roll, 360.0f) ? 0.0f : roll;
}
} // namespace

std::unique_ptr<engine::Component> CFieldGravityChangeBox::FromSceneFields(const nlohmann::json& j, std::string& error)
{
    auto b = std::make_unique<CFieldGravityChangeBox>();
    try
    {
        b->m_TargetRollZ = j.value("m_TargetRollZ", 0.0f);
        b->m_FlagTbl = j.value("m_FlagTbl", std::vector<int>());
        b->m_bNotAttention = j.value("m_bNotAttention", false);
    }
    catch (const nlohmann::json::exception& e)
    {
        error = std::string("CFieldGravityChangeBox: ") + e.what();
        return nullptr;
    }
    return b;
}

void CFieldGravityChangeBox::Start()
{
    if (m_bNotAttention)
        return;
    const std::string text = CGameManager::GetInstance()
                                 ? CGameManager::StringParam().GetString(CStringParam::eSTRING::ATTENTION_DEGREE)
                                 : std::string();
    m_AttentionEmitter.emplace(GetTransform(), glm::vec3(0.0f, 1.0f, 0.0f),
                               engine::Format(text, {static_cast<int>(m_TargetRollZ)}));
}

void CFieldGravityChangeBox::Update()
{
    if (!m_bNotAttention && m_AttentionEmitter)
        m_AttentionEmitter->Update();
}

bool CFieldGravityChangeBox::IsEnable() const
{
    return FieldFlagsEnabled(m_FlagTbl);
}

void CFieldGravityChangeBox::OnTriggerStay(engine::Collider* other)
{
    CChara* c = CharaOfCollider(other);
    if (!c || c->m_ControlMode != CChara::PAD || !CChara::ms_bControl)
        return;
    using A = CChara::eACT;
    if (c->m_ActNo == A::GRAVITYCHANGE || (c->tstFLG(CChara::FLAG::ACTREQ) && c->m_ActNoReq == A::GRAVITYCHANGE))
        return;
    if (c->tstACTFLG(POSE_BLOCKS_CHANGE) || !IsEnable())
        return;
    if (lib::libdef::IsDelta(Upright(m_TargetRollZ), Upright(c->m_TargetRollZ)))
        return;
    CFieldTrace::Line(GetGameObject()->GetName() + " gravity " + std::to_string(static_cast<int>(c->m_TargetRollZ)) +
                      " to " + std::to_string(static_cast<int>(m_TargetRollZ)));
    c->m_TargetRollZ = m_TargetRollZ;
    c->ActNoReq(A::GRAVITYCHANGE);
}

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
