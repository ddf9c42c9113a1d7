#include "chara/CCharaChain.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CField.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace
{
int NodeIdx(const CMotGfx2& mg, const char* name)
{
    return name ? mg.GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
}
} // namespace

void CharaChain::Hold(engine::Transform* cube, const glm::vec3& pos, bool bInit)
{
    if (!cube)
        return;
    auto* rb = cube->GetGameObject()->GetComponent<engine::RigidBody>();
    if (bInit)
        cube->SetPosition(pos);
    if (rb)
        rb->SetKinematic(bInit);
}

void CharaChain::Anchor(engine::Transform* cube, const CMotGfx2& mg, const char* nodeName)
{
    const int node = NodeIdx(mg, nodeName);
    if (cube && node >= 0)
        cube->SetPosition(glm::vec3(mg.GetWorldMatrix(node)[3]));
}

void CharaChain::WriteBack(engine::Transform* cube, CMotGfx2& mg, const char* nodeName, const CField* field)
{
    if (!cube)
        return;
    // Once per late frame: the physics layer keeps a force until its next step, and forces of
    // frames without a step add up, so the wind acts per frame, not per step.
    if (auto* rb = cube->GetGameObject()->GetComponent<engine::RigidBody>(); rb && field)
        rb->AddForce(field->m_WindVector);
    const int node = NodeIdx(mg, nodeName);
    if (node >= 0)
        mg.SetWorldMatrix(node,
                          glm::translate(glm::mat4(1.0f), cube->GetPosition()) * glm::mat4_cast(cube->GetRotation()));
}
