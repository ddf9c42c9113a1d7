#include "bosses/CEventShadowProjector.h"

#include "chara/CCharaShadow.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CEventShadowProjector::LateUpdate()
{
    engine::Transform* t = GetTransform();
    engine::Transform* blob = t->Find(BLOB);
    if (!blob)
        return;
    const float y = t->GetLocalPosition().y;
    const float s = BlobScale(y);
    // Flattened: it lies on the ground, seen from the side.
    blob->SetLocalScale(glm::vec3(s, s * FLAT, 1.0f));
    // Onto the ground straight below; with none found the blob stays under the projector at the
    // boss's own height.
    const glm::vec3 from = t->GetPosition();
    engine::RaycastHit hit;
    glm::vec3 at = from - glm::vec3(0.0f, y, 0.0f);
    if (engine::Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), y + CCharaShadow::CAST_LENGTH, hit,
                                 ~CCharaShadow::IGNORE_LAYERS, engine::QueryTriggers::Ignore))
        at = hit.m_Point;
    blob->SetPosition(at + glm::vec3(0.0f, LIFT, 0.0f));
}
