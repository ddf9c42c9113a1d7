/*
 * Carries a pickup from its drop to its collection. Update runs either the idle wait, which ages
 * the pickup and looks for the controlled character, or the flight to that character's hip, and
 * then follows the height to decide when the pickup has come to rest. Physics moves it while it
 * falls; SetPhysics turns body and box off together for the flight and once it has settled.
 */
#include "mission/CItemGroundInstance.h"

#include "core/libdef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "mission/CItemManager.h"
#include "mission/CItemTaker.h"
#include "mission/CSceneManager.h"

#include <algorithm>

namespace
{
constexpr int LAYER_FIELD = 8;
constexpr int LAYER_FIELDFLOAT = 23;
constexpr float SETTLE_STILL = 120.0f; // ticks not rising before a pickup that stopped settles
constexpr float SETTLE_TOUCH = 60.0f;  // ticks not rising before a touch of the field settles it
} // namespace

void CItemGroundInstance::Awake()
{
    engine::GameObject* go = GetGameObject();
    auto* body = go->GetComponent<engine::RigidBody>();
    if (!body)
        body = go->AddComponent<engine::RigidBody>();
    body->SetUseGravity(true);
    body->SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION);
    // An existing box keeps its size; only an added one becomes a unit cube.
    if (!go->GetComponent<engine::BoxCollider>())
        go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f));
    go->SetLayer(LAYER);
}

engine::RigidBody* CItemGroundInstance::Body() const
{
    return GetComponent<engine::RigidBody>();
}

engine::BoxCollider* CItemGroundInstance::Box() const
{
    return GetComponent<engine::BoxCollider>();
}

void CItemGroundInstance::SetPhysics(bool on)
{
    // Gravity does not move a kinematic body, so UpdateMove can set the position itself.
    if (engine::RigidBody* body = Body())
        body->SetKinematic(!on);
    if (engine::BoxCollider* box = Box())
        box->SetEnabled(on);
}

void CItemGroundInstance::SetMoveStatus()
{
    m_Status = eSTATUS_MOVE;
    SetPhysics(false);
    CItemManager::SetParentManager(GetGameObject());
}

void CItemGroundInstance::Update()
{
    if (!CSceneManager::IsActive() && !CSceneManager::IsEvent())
        return;
    const float dt = lib::libdef::GetDeltaTimeCount();
    // Taken at the first update, so a position set after Awake does not count as a rise or a fall.
    if (!m_bOldPos)
    {
        m_OldPos = GetTransform()->GetPosition();
        m_bOldPos = true;
    }
    if (m_Status == eSTATUS_IDLE)
        UpdateIdle(dt);
    else
        UpdateMove(dt);
    // The step above may just have timed the pickup out or collected it.
    if (!IsDestroyRequested())
        UpdateGround(dt);
}

void CItemGroundInstance::UpdateIdle(float dt)
{
    if (m_Time >= DESTROY_TIME)
    {
        engine::GameObject::Destroy(GetGameObject());
        return;
    }
    m_Time += dt;
    if (!IsIdleMoveReady())
        return;
    // While IsAdsorb holds, distance does not matter.
    bool bNear = CItemTaker::IsAdsorb();
    if (const CItemTaker* player = CItemTaker::Control())
    {
        const glm::vec3 d = player->Pos() - GetTransform()->GetPosition();
        bNear = bNear || glm::dot(d, d) < NEAR_SQ;
    }
    if (bNear)
        SetMoveStatus();
}

void CItemGroundInstance::UpdateMove(float dt)
{
    if (!IsFlightReady(dt))
        return;
    CItemTaker* target = CItemTaker::Control();
    // With nobody to fly to, physics comes back on and the pickup waits as an idle one again.
    if (!target)
    {
        SetPhysics(true);
        m_Status = eSTATUS_IDLE;
        return;
    }
    if (!target->HasBody())
        return; // waits in the air
    m_Spd = std::min(m_Spd + SPD_ACC * dt, SPD_MAX);
    engine::Transform* t = GetTransform();
    const glm::vec3 hip = target->HipPos();
    const glm::vec3 d = hip - t->GetPosition();
    const float len = glm::length(d);
    // Never past the hip: a long frame would otherwise carry it through and back.
    if (len > 0.0f)
        t->SetPosition(t->GetPosition() + d / len * std::min(m_Spd * dt, len));
    // Measured after the move, so a pickup that arrives is collected in the same update.
    const glm::vec3 left = hip - t->GetPosition();
    if (glm::dot(left, left) < GET_SQ)
    {
        Collect(*target);
        engine::GameObject::Destroy(GetGameObject());
    }
}

void CItemGroundInstance::UpdateGround(float dt)
{
    const glm::vec3 pos = GetTransform()->GetPosition();
    // A rise pauses this count rather than clearing it, so the time spent going up after a drop is
    // left out.
    if (pos.y <= m_OldPos.y)
        m_CollCheckCounter += dt;
    // The height must be exactly unchanged, so a pickup still falling after 120 ticks does not
    // freeze in the air.
    if (!m_bHitGround && m_CollCheckCounter >= SETTLE_STILL && pos.y == m_OldPos.y)
        Settle();
    m_OldPos = pos;
}

void CItemGroundInstance::Touch(const engine::Collision& c)
{
    // A touch in the first 60 counted ticks is ignored, which leaves a fresh drop free to bounce.
    // After that, a touch of the field or a floating floor settles it without waiting for the 120.
    if (m_bHitGround || m_CollCheckCounter < SETTLE_TOUCH ||
        (c.m_Layer != LAYER_FIELD && c.m_Layer != LAYER_FIELDFLOAT))
        return;
    Settle();
}

void CItemGroundInstance::Settle()
{
    // Set once, this keeps both UpdateGround and Touch from settling the pickup again.
    m_bHitGround = true;
    SetPhysics(false);
}
