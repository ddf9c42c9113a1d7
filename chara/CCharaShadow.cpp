#include "chara/CCharaShadow.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CCharaShadow::Start()
{
    engine::Transform* t = GetTransform();
    if (engine::Transform* parent = t->GetParent())
        m_Chara = parent->GetGameObject()->GetComponent<CChara>();
    m_PosY = t->GetLocalPosition().y;
}

void CCharaShadow::Update()
{
    CChara* chara = m_Chara.Get();
    if (!chara)
        return;
    engine::Transform* t = GetTransform();
    float x = chara->GetPos().x;
    // The hip's world x: the shadow follows the body, not the object, when a clip moves it.
    if (const CMotGfx2* body = chara->Body(); body && chara->m_NodeHipIdx >= 0)
        x = body->GetWorldMatrix(chara->m_NodeHipIdx)[3].x;
    const glm::vec3 p = t->GetPosition();
    t->SetPosition(glm::vec3(x, p.y, p.z));
    glm::vec3 local = t->GetLocalPosition();
    local.y = m_PosY;
    t->SetLocalPosition(local);
    // A projector casts onto the ground below: in the air the blob stays on the floor underneath
    // (field and floating floors only), at its own small height above it.
    const engine::Transform* parent = t->GetParent();
    if (!parent)
        return;
    const glm::vec3 up = parent->GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 from = t->GetPosition() + up * (CAST_LIFT - m_PosY);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, -up, CAST_LENGTH, hit, ~IGNORE_LAYERS, engine::QueryTriggers::Ignore))
        t->SetPosition(hit.m_Point + up * m_PosY);
}

void CCharaShadowZAbs::Start()
{
    m_BaseZ = GetTransform()->GetLocalPosition().z;
}

void CCharaShadowZAbs::Update()
{
    engine::Transform* t = GetTransform();
    const engine::Transform* parent = t->GetParent();
    if (!parent)
        return;
    float yaw =
        parent->GetRotation() == glm::quat(1, 0, 0, 0) ? 0.0f : engine::Transform::QuatToEuler(parent->GetRotation()).y;
    if (yaw < 0.0f)
        yaw += 360.0f;
    glm::vec3 local = t->GetLocalPosition();
    local.z = yaw > 90.0f ? -m_BaseZ : m_BaseZ;
    t->SetLocalPosition(local);
}
