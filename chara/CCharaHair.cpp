// Hair chains: physics cubes under the head model's object, the first following its animated node,
// the others swinging under physics and the field's wind, written back into the head's hair nodes.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CField.h"
#include "mission/CSceneManager.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

const std::array<std::array<const char*, 6>, 3> CChara::ms_HairCubeNameArray = {{
    {"hairCube_0", "hairCube_0_1", "hairCube_0_2", "hairCube_0_3", "hairCube_0_4", "hairCube_0_5"},
    {"hairCube_1", "hairCube_1_1", "hairCube_1_2", "hairCube_1_3", "hairCube_1_4", "hairCube_1_5"},
    {"hairCube_2", "hairCube_2_1", "hairCube_2_2", "hairCube_2_3", "hairCube_2_4", "hairCube_2_5"},
}};

namespace
{
int NodeIdx(const CMotGfx2& mg, const char* name)
{
    return mg.GetNodeIndexFromName(name, lib::libdef::MakeHash(name));
}
} // namespace

const char* CChara::GetHairName(int no, int idx)
{
    if (no < 0 || no > 2 || idx < 0 || idx > 5)
        return nullptr;
    return ms_HairCubeNameArray[no][idx];
}

engine::Transform* CChara::FindHairCube(int no, int idx) const
{
    const CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD);
    const char* name = GetHairName(no, idx);
    if (!head || !name)
        return nullptr;
    return lib::libdef::FindChildAll(name, &head->GetGameObject()->GetTransform());
}

void CChara::PhysicsInit(bool bInit)
{
    if (MotGfx(eMOTGFXTYPE::HEAD))
    {
        const glm::vec3 pos = GetPos();
        for (int n = 0; n < 2; ++n)
            for (int i = 0; i < m_HairChainNumTbl[n]; ++i)
            {
                engine::Transform* cube = FindHairCube(n, i);
                if (!cube)
                    continue;
                auto* rb = cube->GetGameObject()->GetComponent<engine::RigidBody>();
                if (bInit)
                {
                    cube->SetPosition(pos);
                    if (rb)
                        rb->SetKinematic(true);
                }
                else if (rb)
                    rb->SetKinematic(false);
            }
    }
    // The hand weapons' chains join here once weapons are objects of their own.
    if (bInit)
        orFLG(FLAG::PHYSICSINIT);
    else
        clrFLG(FLAG::PHYSICSINIT);
}

void CChara::AddPhysicsPos(const glm::vec3& add)
{
    if (!MotGfx(eMOTGFXTYPE::HEAD))
        return;
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < m_HairChainNumTbl[n]; ++i)
            if (engine::Transform* cube = FindHairCube(n, i))
                cube->SetPosition(cube->GetPosition() + add);
}

void CChara::UpdatePhysics()
{
    const CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD);
    if (!head)
        return;
    for (int n = 0; n < 2; ++n)
    {
        if (m_HairChainNumTbl[n] == 0)
            continue;
        const int node = NodeIdx(*head, GetHairNodeName(n, 0));
        if (node < 0)
            continue;
        if (engine::Transform* anchor = FindHairCube(n, 0))
            anchor->SetPosition(glm::vec3(head->GetWorldMatrix(node)[3]));
    }
}

void CChara::UpdatePhysicsMotGfx()
{
    CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD);
    const CField* field = head ? CSceneManager::GetField() : nullptr;
    for (int n = 0; head && n < 2; ++n)
        for (int i = 1; i < m_HairChainNumTbl[n]; ++i)
        {
            engine::Transform* cube = FindHairCube(n, i);
            if (!cube)
                continue;
            // Once per late frame: the physics layer keeps a force until its next step, and
            // forces of frames without a step add up, so the wind acts per frame, not per step.
            if (auto* rb = cube->GetGameObject()->GetComponent<engine::RigidBody>(); rb && field)
                rb->AddForce(field->m_WindVector);
            const int node = NodeIdx(*head, GetHairNodeName(n, i));
            if (node >= 0)
                head->SetWorldMatrix(node, glm::translate(glm::mat4(1.0f), cube->GetPosition()) *
                                               glm::mat4_cast(cube->GetRotation()));
        }
    if (tstFLG(FLAG::PHYSICSINIT))
        PhysicsInit(false);
}
