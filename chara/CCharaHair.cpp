// Hair chains: physics cubes under the head model's object, the first following its animated node,
// the others swinging under physics and the field's wind, written back into the head's hair nodes;
// then the same for the chains of the two hand weapons.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CCharaChain.h"
#include "chara/actions/CWeapon.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

// Rows are chains and columns the cubes along one, starting at the root. GetHairName tests its
// arguments against these sizes, so the two have to change together.
const std::array<std::array<const char*, 6>, 3> CChara::ms_HairCubeNameArray = {{
    {"hairCube_0", "hairCube_0_1", "hairCube_0_2", "hairCube_0_3", "hairCube_0_4", "hairCube_0_5"},
    {"hairCube_1", "hairCube_1_1", "hairCube_1_2", "hairCube_1_3", "hairCube_1_4", "hairCube_1_5"},
    {"hairCube_2", "hairCube_2_1", "hairCube_2_2", "hairCube_2_3", "hairCube_2_4", "hairCube_2_5"},
}};

namespace
{
using HAND = CChara::eWEAPONHANDTYPE;
} // namespace

const char* CChara::GetHairName(int no, int idx)
{
    if (no < 0 || no > 2 || idx < 0 || idx > 5)
        return nullptr;
    return ms_HairCubeNameArray[no][idx];
}

// Searches below the head's object by name on every call. The result is null without a head puppet
// or for a number outside the name table.
engine::Transform* CChara::FindHairCube(int no, int idx) const
{
    const CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD);
    const char* name = GetHairName(no, idx);
    if (!head || !name)
        return nullptr;
    return lib::libdef::FindChildAll(name, &head->GetGameObject()->GetTransform());
}

// With true, the cubes go to CharaChain::Hold at the character's position and the flag is raised;
// UpdatePhysicsMotGfx sees the flag and calls again with false. After a jump, set the position
// first, since GetPos is read here.
void CChara::PhysicsInit(bool bInit)
{
    if (MotGfx(eMOTGFXTYPE::HEAD))
    {
        const glm::vec3 pos = GetPos();
        for (int n = 0; n < 2; ++n)
            for (int i = 0; i < m_HairChainNumTbl[n]; ++i)
                CharaChain::Hold(FindHairCube(n, i), pos, bInit);
    }
    for (HAND hand : {HAND::LEFT, HAND::RIGHT})
        if (CWeapon* w = GetWeapon(hand))
            w->PhysicsInit(bInit);
    if (bInit)
        orFLG(FLAG::PHYSICSINIT);
    else
        clrFLG(FLAG::PHYSICSINIT);
}

// Moves the cubes by the same step, so a chain keeps its shape while it is shifted.
void CChara::AddPhysicsPos(const glm::vec3& add)
{
    if (MotGfx(eMOTGFXTYPE::HEAD))
        for (int n = 0; n < 2; ++n)
            for (int i = 0; i < m_HairChainNumTbl[n]; ++i)
                if (engine::Transform* cube = FindHairCube(n, i))
                    cube->SetPosition(cube->GetPosition() + add);
    for (HAND hand : {HAND::LEFT, HAND::RIGHT})
        if (CWeapon* w = GetWeapon(hand))
            w->AddPhysicsPos(add);
}

// Carries the animation into the physics: only a chain's root cube is set from its node, and an
// empty chain is skipped.
void CChara::UpdatePhysics()
{
    if (const CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD))
        for (int n = 0; n < 2; ++n)
            if (m_HairChainNumTbl[n] != 0)
                CharaChain::Anchor(FindHairCube(n, 0), *head, GetHairNodeName(n, 0));
    for (HAND hand : {HAND::LEFT, HAND::RIGHT})
        if (CWeapon* w = GetWeapon(hand))
            w->UpdateChainCube();
}

void CChara::UpdatePhysicsMotGfx()
{
    if (CMotGfx2* head = MotGfx(eMOTGFXTYPE::HEAD))
    {
        const CField* field = CSceneManager::GetField();
        // Starts at cube 1, since cube 0 took its place from the animation in UpdatePhysics and
        // has nothing to give back.
        for (int n = 0; n < 2; ++n)
            for (int i = 1; i < m_HairChainNumTbl[n]; ++i)
                CharaChain::WriteBack(FindHairCube(n, i), *head, GetHairNodeName(n, i), field);
    }
    for (HAND hand : {HAND::LEFT, HAND::RIGHT})
        if (CWeapon* w = GetWeapon(hand))
            w->UpdateChainMotGfx();
    // Comes last, so the hold begun by PhysicsInit(true) lasts through this write-back and ends
    // here.
    if (tstFLG(FLAG::PHYSICSINIT))
        PhysicsInit(false);
}
