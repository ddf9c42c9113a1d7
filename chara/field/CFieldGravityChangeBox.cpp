// The gravity change box: the volume that starts a character's gravity change.
#include "chara/field/CFieldGravityChangeBox.h"

#include "chara/CChara.h"
#include "chara/CCharaOfCollider.h"
#include "core/CGameManager.h"
#include "core/data/CStringParam.h"
#include "core/libdef.h"
#include "engine/base/Format.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldPresence.h"
#include "mission/CFieldTrace.h"

#include <nlohmann/json.hpp>

namespace
{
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
        // Every key is optional: a missing one takes the default given here, while a value of the
        // wrong type throws and ends in the catch below, so the caller gets null and the error
        // text.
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
    // Without a game manager there is no string table to read, so the marker is built from an
    // empty text.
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
    // This runs again and again while the character stays inside, so a change already running or
    // requested must not be requested twice.
    if (c->m_ActNo == A::GRAVITYCHANGE || (c->tstFLG(CChara::FLAG::ACTREQ) && c->m_ActNoReq == A::GRAVITYCHANGE))
        return;
    // Refusing stores nothing, so a character still inside turns on a later call, once the pose
    // has ended and the flags are on.
    if (c->tstACTFLG(POSE_BLOCKS_CHANGE) || !IsEnable())
        return;
    // A box of 360 ignores a character at 0, since both fold to 0, but turns one at 270.
    if (lib::libdef::IsDelta(Upright(m_TargetRollZ), Upright(c->m_TargetRollZ)))
        return;
    // Traced before the assignment below, which overwrites the old roll.
    CFieldTrace::Line(GetGameObject()->GetName() + " gravity " + std::to_string(static_cast<int>(c->m_TargetRollZ)) +
                      " to " + std::to_string(static_cast<int>(m_TargetRollZ)));
    // The unfolded value is kept, so 270 goes on to 360 and not back to 0.
    c->m_TargetRollZ = m_TargetRollZ;
    c->ActNoReq(A::GRAVITYCHANGE);
}
