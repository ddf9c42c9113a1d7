/*
 * Answers the camera's questions about a character from that character's live fields, reached
 * through a weak reference. Install plugs functions into the camera's hooks. After that, the
 * follow hook turns an id into a character and For hands back the one view cached for it. The view
 * stores only the reference, so each Cam method looks the character up again and falls back to a
 * neutral answer (zeros, false, or action number -1) once it is gone.
 */
#include "chara/CCameraCharaTarget.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "chara/CCharaManager.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CFieldFloatColl.h"
#include "mission/CSceneManager.h"
#include "stage/CCameraTestTarget.h"

#include <map>
#include <memory>

namespace
{
const CMotGfx2* Body(const CChara* c)
{
    return c ? c->m_MotGfx[CChara::eMOTGFXTYPE::BODY].Get() : nullptr;
}

// An id of -1 means the character under pad control. If no character matches, the same id goes on
// to the test targets, so -1 reaches that lookup as well.
CCameraTarget* FindCharaOrTestTarget(int followId)
{
    CChara* c = followId == -1 ? CChara::GetControlChara() : CChara::GetObjectFromId(followId);
    if (c)
        return CCameraCharaTarget::For(c);
    return CCameraTestTarget::Find(followId);
}

// The hook has no side argument, so side 1 is bound here, the same side that EnemyNum counts.
bool FarEnemy(const glm::vec3& pos, bool versus, float& distance, glm::vec3& far)
{
    return CChara::FindFarCharaX(1, pos, versus, distance, far);
}
} // namespace

CCameraCharaTarget::CCameraCharaTarget(CChara* chara) : m_Chara(chara) {}

CCameraTarget* CCameraCharaTarget::For(CChara* chara)
{
    // Main thread only. Views of characters that are gone are dropped on the way.
    static std::map<const CChara*, std::pair<engine::WeakRef<CChara>, std::unique_ptr<CCameraCharaTarget>>> views;
    if (!chara)
        return nullptr;
    // Sweeping on each call destroys the views of gone characters. A pointer returned earlier is
    // therefore good only while its character lives, and should be fetched again through For
    // rather than stored.
    std::erase_if(views, [](const auto& v) { return !v.second.first.Get(); });
    auto& slot = views[chara];
    // The key is a bare address, which a new character can reuse after an old one is freed.
    // Comparing the weak reference catches that, and both halves of the slot are replaced
    // together.
    if (!slot.second || slot.first.Get() != chara)
        slot = {chara, std::make_unique<CCameraCharaTarget>(chara)};
    return slot.second.get();
}

void CCameraCharaTarget::Install()
{
    CCameraWorld::FindTarget = FindCharaOrTestTarget;
    CCameraWorld::IsEvent = [] { return CSceneManager::IsEvent(); };
    CCameraWorld::IsFieldLockCollision = [] { return CSceneManager::IsFieldLockCollision(); };
    CCameraWorld::IsBossChara = [] { return CChara::IsBossChara(); };
    CCameraWorld::EnemyNum = [] { return CCharaManager::GetNum(1); };
    CCameraWorld::FarEnemyDistanceX = FarEnemy;
}

glm::vec3 CCameraCharaTarget::CamPosition() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->GetPos() : glm::vec3(0.0f);
}

glm::vec3 CCameraCharaTarget::CamFootPos() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->GetFootPos() : glm::vec3(0.0f);
}

float CCameraCharaTarget::CamFloorY() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->m_FloorY : 0.0f;
}

// offsetY is written only when the result is true, so the caller's value survives otherwise.
bool CCameraCharaTarget::CamFloatFloorOffset(float& offsetY) const
{
    const CChara* c = m_Chara.Get();
    const CFieldFloatColl* f = c ? c->GetFloorFloatColl() : nullptr;
    if (!f)
        return false;
    offsetY = f->m_CameraOffsetY;
    return true;
}

// A missing body or an unknown name ends as a negative index, and out is then left untouched.
bool CCameraCharaTarget::CamBodyNodePos(std::string_view name, glm::vec3& out) const
{
    const CMotGfx2* body = Body(m_Chara.Get());
    const int idx = body ? body->GetNodeIndexFromName(name, lib::libdef::MakeHash(name)) : -1;
    return idx >= 0 && CamBodyNodePos(idx, out);
}

bool CCameraCharaTarget::CamBodyNodePos(int index, glm::vec3& out) const
{
    const CMotGfx2* body = Body(m_Chara.Get());
    if (!body || index < 0 || index >= body->GetNodeNum())
        return false;
    // Column 3 of the world matrix is the node's translation.
    out = glm::vec3(body->GetWorldMatrix(index)[3]);
    return true;
}

glm::vec2 CCameraCharaTarget::CamSpeed() const
{
    const CChara* c = m_Chara.Get();
    return c ? glm::vec2(c->m_XSpd, c->m_YSpd) : glm::vec2(0.0f);
}

float CCameraCharaTarget::CamRollZ() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->m_RollZ : 0.0f;
}

float CCameraCharaTarget::CamRoll() const
{
    const CChara* c = m_Chara.Get();
    if (!c || !c->GetTransform())
        return 0.0f;
    float y = engine::Transform::QuatToEuler(c->GetTransform()->GetRotation()).y;
    // Folds the upper half turn to negative angles: 270 becomes -90, while exactly 180 stays 180.
    return y > 180.0f ? y - 360.0f : y;
}

bool CCameraCharaTarget::CamIsThrown() const
{
    const CChara* c = m_Chara.Get();
    // Either bit is enough: the mask is 4096 + 8192, and a nonzero remainder counts as true.
    return c && c->tstACTFLG(CChara::ACT_FLAG::THROW | CChara::ACT_FLAG::TDOWN);
}

bool CCameraCharaTarget::CamIsFloat() const
{
    const CChara* c = m_Chara.Get();
    return c && c->tstPRGFLG(CChara::PRG_FLAG::FLOAT);
}

int CCameraCharaTarget::CamActNo() const
{
    const CChara* c = m_Chara.Get();
    return c ? static_cast<int>(c->m_ActNo) : -1;
}

uint32_t CCameraCharaTarget::CamActionId() const
{
    const CChara* c = m_Chara.Get();
    return c ? c->m_ActionId : 0u;
}
