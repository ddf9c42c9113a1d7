// Queries over the live characters and the housekeeping of field changes and the mission's end.
#include "chara/CCharaManager.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "mission/CSceneManager.h"

#include <algorithm>
#include <cmath>

namespace
{
using NOT = CChara::NOT_FLAG;

// The shared rule of both counts: -1 for no accepts every number, and a character with m_bBack set
// counts only if m_bForceNumCount is set too.
bool Counted(const CChara* c, int no)
{
    return c->IsActive() && c->m_ObjectType == CChara::eOBJTYPE::CHARA && (no == -1 || c->m_No == no) &&
           !c->tstNOTFLG(NOT::AREANUM) && (c->m_bForceNumCount || !c->m_bBack);
}

// The unsigned angle between two vectors, 0 to 180 degrees: (0,2,0) against (1,0,0) gives 90. A
// zero vector gives 0, so a target exactly on the origin passes any positive angle limit.
float AngleDeg(const glm::vec3& a, const glm::vec3& b)
{
    const float la = glm::length(a), lb = glm::length(b);
    if (la == 0.0f || lb == 0.0f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN; the clamp prevents
    // that.
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * 57.29578f;
}
} // namespace

// For the death bookkeeping, which counts the last of a kind without including the manager.
int CCharaManager_GetAreaNum(int no, const std::string& code)
{
    return CCharaManager::GetAreaNum(no, &code);
}

int CCharaManager::GetNum(int no)
{
    return static_cast<int>(std::count_if(CChara::ms_ObjectList.begin(), CChara::ms_ObjectList.end(),
                                          [no](const CChara* c) { return Counted(c, no); }));
}

// Narrower than GetNum: only event characters and mission targets count. A null code accepts every
// character code.
int CCharaManager::GetAreaNum(int no, const std::string* code)
{
    const CSceneManager* sm = CSceneManager::GetInstance();
    const bool lock = CSceneManager::IsFieldLockCollision();
    int n = 0;
    for (const CChara* c : CChara::ms_ObjectList)
    {
        if (!Counted(c, no) || (code && c->m_BaseParam.m_Code != *code) || !(c->m_bEventChara || c->m_bMissionTarget))
            continue;
        if (lock && sm)
        {
            // Under a field lock only x decides, with both edges included: for an area from 10 to
            // 30, x = 30 counts and 30.1 does not.
            const float x = c->GetPos().x;
            if (x < sm->m_LockAreaMin.x || x > sm->m_LockAreaMax.x)
                continue;
        }
        ++n;
    }
    return n;
}

CChara* CCharaManager::FindCharaResCode(const std::string& code)
{
    // Inactive characters match too; the first in registry order wins.
    for (CChara* c : CChara::ms_ObjectList)
        if (c->m_ObjectType == CChara::eOBJTYPE::CHARA && c->m_BaseParam.m_ResCode == code)
            return c;
    return nullptr;
}

CChara* CCharaManager::GetNearCharaFromDistRange(CChara* chara, float dist, float angle, float& result,
                                                 const DelegateGetNearCharaFromDistRange& filter)
{
    if (!chara)
        return nullptr;
    // Passing the character's own number leaves out every character that shares it, not just the
    // caller.
    return GetNearCharaFromDistRange(chara->m_No, chara->GetTransform(), dist, angle, result, filter);
}

// The angle is measured from the right axis of trans, and an angle of 0 means no limit. result is
// written only when someone is found, so on null the caller's old value stays.
CChara* CCharaManager::GetNearCharaFromDistRange(int ignoreNo, const engine::Transform* trans, float dist, float angle,
                                                 float& result, const DelegateGetNearCharaFromDistRange& filter)
{
    if (!trans)
        return nullptr;
    const glm::vec3 origin = trans->GetPosition();
    const glm::vec3 right = trans->GetRight();
    // The nearest by the key that qualifies; on equal keys the earlier in registry order (the
    // first of a stable sort by the key). One pass, nothing allocated: shots ask every frame.
    CChara* best = nullptr;
    float bestAngle = 0.0f;
    for (CChara* c : CChara::ms_ObjectList)
    {
        // The filter runs before the distance is known, so it is also called for characters far
        // out of range.
        const CMotGfx2* body = c->Body();
        if (!c->IsActive() || c->m_ObjectType != CChara::eOBJTYPE::CHARA || c->m_No == ignoreNo || c->m_bBack ||
            !body || !body->GetDraw() || (filter && !filter(c)) || c->IsSquad())
            continue;
        const glm::vec3 d = c->GetPos() - origin;
        // The ranking key leaves z out, but the range test below uses all three axes. An offset of
        // (3,4,12) has key 25, yet at dist 10 it is rejected because 169 is not below 100. The key
        // sits in m_TmpFVal, which UpdateRenderQueue also overwrites, so it holds nothing lasting.
        c->m_TmpFVal = d.x * d.x + d.y * d.y;
        // Whoever is not strictly nearer than the current best cannot win, so the range and angle
        // work is skipped. best changes only after all tests pass, so a near but unsuitable
        // character does not block a farther one.
        if (best && !(c->m_TmpFVal < best->m_TmpFVal))
            continue;
        if (!(glm::dot(d, d) < dist * dist))
            continue;
        const float a2 = AngleDeg(d, right);
        if (angle == 0.0f || a2 < angle)
        {
            best = c;
            bestAngle = a2;
        }
    }
    if (best)
        result = bestAngle;
    return best;
}

CChara* CCharaManager::GetNearCharaDmgCollFromDistRange(CChara* chara, float dist, float angle, float& result,
                                                        glm::vec3& resultPos, int& resultIdx,
                                                        const DelegateGetNearCharaFromDistRange& filter)
{
    if (!chara)
        return nullptr;
    // Distances are taken from half a unit above the feet, while the transform still supplies the
    // axis for the angle.
    return GetNearCharaDmgCollFromDistRange(chara->m_No, chara->GetTransform(),
                                            chara->GetFootPos() + glm::vec3(0.0f, 0.5f, 0.0f), dist, angle, result,
                                            resultPos, resultIdx, filter);
}

// trans gives only the right axis here; position is the point measured from. Each enabled sphere
// is a candidate of its own, so one character may be listed several times. The three result values
// are left alone when nothing is found.
CChara* CCharaManager::GetNearCharaDmgCollFromDistRange(int ignoreNo, const engine::Transform* trans,
                                                        const glm::vec3& position, float dist, float angle,
                                                        float& result, glm::vec3& resultPos, int& resultIdx,
                                                        const DelegateGetNearCharaFromDistRange& filter)
{
    if (!trans)
        return nullptr;
    const glm::vec3 right = trans->GetRight();
    std::vector<CNearCharaDmgColl> found;
    for (CChara* c : CChara::ms_ObjectList)
    {
        const CMotGfx2* body = c->Body();
        if (!c->IsActive() || c->m_ObjectType != CChara::eOBJTYPE::CHARA || c->m_No == ignoreNo || c->m_bBack ||
            !body || !body->GetDraw() || (filter && !filter(c)) || c->IsSquad() ||
            c->tstNOTFLG(NOT::DAMAGE | NOT::AREANUM) || c->m_Muteki > 0.0f)
            continue;
        for (size_t i = 0; i < c->m_DamageCollision.size(); ++i)
        {
            const CChara::CCollision& s = *c->m_DamageCollision[i];
            if (!s.m_bEnable)
                continue;
            // The offset is local to the sphere's node; w = 1 makes the node's translation apply
            // as well as its rotation.
            const glm::vec3 centre = glm::vec3(body->GetWorldMatrix(s.m_NodeIdx) * glm::vec4(s.m_Offset, 1.0f));
            const float dx = centre.x - position.x, dy = centre.y - position.y;
            const float d2 = dx * dx + dy * dy;
            // Depth is ignored, and a sphere that just touches is out: radius 0.5 and dist 2 give
            // a reach of 2.5, so an offset of (1.5, 2) has d2 = 6.25, which is not below 6.25.
            const float reach = s.m_Radius + dist;
            if (!(d2 < reach * reach))
                continue;
            // The index stored below is the position in m_DamageCollision with disabled spheres
            // counted, so it can be used on that list directly.
            const float a2 = AngleDeg(glm::vec3(dx, dy, 0.0f), right);
            if (angle == 0.0f || a2 < angle)
                found.push_back({c, std::sqrt(d2), a2, centre, static_cast<int>(i)});
        }
    }
    if (found.empty())
        return nullptr;
    // By the distance itself: equal distances keep registry and sphere order.
    std::stable_sort(found.begin(), found.end(), [](const CNearCharaDmgColl& a, const CNearCharaDmgColl& b) {
        return a.m_Distance < b.m_Distance;
    });
    result = found.front().m_TgtAngle;
    resultPos = found.front().m_Pos;
    resultIdx = found.front().m_Idx;
    return found.front().m_Chara;
}

bool CCharaManager::GetSSEnemyDist(float& retDist)
{
    // Set before any return, so a caller that gets false still reads a huge distance, about 1e12.
    // Found distances are plain lengths that include z.
    retDist = 999999.9f * 999999.9f;
    const CChara* player = CChara::GetControlChara();
    if (!player)
        return false;
    bool found = false;
    for (const CChara* c : CChara::ms_ObjectList)
        if (c->IsActive() && c->m_ObjectType == CChara::eOBJTYPE::CHARA && c->m_BaseParam.m_SSEnemy > 0)
        {
            retDist = std::min(retDist, glm::length(c->GetPos() - player->GetPos()));
            found = true;
        }
    return found;
}

void CCharaManager::InitFieldParam()
{
    for (CChara* c : CChara::ms_ObjectList)
        if (c->m_ObjectType == CChara::eOBJTYPE::CHARA)
            c->ClearTouchId();
}

void CCharaManager::SetupFieldChange()
{
    // Runs over the whole registry without the object type test that InitFieldParam makes.
    for (CChara* c : CChara::ms_ObjectList)
    {
        c->m_OldTakeOnCheckPos = glm::vec3(9999.0f);
        if (c->Param().m_EquipWeaponType == CCharaData::eEQUIPWEAPONTYPE::SHURIKEN)
        {
            // Both halves go together: the flag says that the weapon is in hand again, and the
            // node shows it.
            c->m_bShurikenOff = false;
            if (CMotGfx2* body = c->Body())
                body->SetNodeVisibilityFromName(CChara::NODE_RWEAPON, true, false);
        }
    }
}

void CCharaManager::ClearFloorTransformFormTransfrom(const engine::GameObject* ts)
{
    // A null ts matches everyone, so all floor references are dropped; otherwise only those to
    // that object are.
    for (CChara* c : CChara::ms_ObjectList)
        if (!ts || c->m_FloorTransform.Get() == ts)
            c->m_FloorTransform.Reset();
}

// The index counts enabled characters only, so it is not a position in ms_ObjectList: with A, a
// disabled B and C, C gets 1. A disabled or unlisted character gets -1.
int CCharaManager::GetListIdx(const CChara* chara)
{
    int idx = 0;
    for (const CChara* c : CChara::ms_ObjectList)
    {
        if (!c->IsEnabled())
            continue;
        if (c == chara)
            return idx;
        ++idx;
    }
    return -1;
}

void CCharaManager::DeleteCharaAll()
{
    // The front is read afresh each time because the list shrinks under the loop. This ends only
    // if DestroyObject takes the character out of the registry at once.
    while (!CChara::ms_ObjectList.empty())
        CChara::ms_ObjectList.front()->DestroyObject();
    CChara::ms_CrtCameraWaitTime = 0.0f;
}
