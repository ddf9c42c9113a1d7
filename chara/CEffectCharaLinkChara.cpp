/*
 * Answers the effects' questions about characters by copying live state into plain records, so
 * effects need not hold character pointers. Lookups go by unique id at the time of the call, and a
 * character that is gone gives false with the output untouched. The single lookup and the walk
 * over the registry share one fill routine, so both deliver the same fields. The link has no state
 * of its own.
 */
#include "chara/CEffectCharaLinkChara.h"

#include "anim/CMotGfx2.h"
#include "chara/CChara.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"

namespace
{
// Resetting the record first matters in ForEach, which reuses one record: fields skipped below
// would otherwise keep the previous character's values.
void Fill(CChara& c, sEffectChara& out)
{
    out = sEffectChara{};
    out.m_UniqueId = c.m_UniqueId;
    out.m_ActionId = c.m_ActionId;
    out.m_ActFlag = c.m_ActFlag;
    out.m_PrgFlag = c.m_PrgFlag;
    out.m_bActive = c.IsActive();
    CMotGfx2* body = c.Body();
    out.m_bBodyDraw = body && body->GetDraw();
    out.m_Position = c.GetPos();
    out.m_FootPos = c.GetPos();
    // Without a transform, rotation and scale keep the record's defaults.
    if (const engine::Transform* t = c.GetTransform())
    {
        out.m_Rotation = t->GetRotation();
        out.m_LocalScale = t->GetLocalScale();
    }
    out.m_TorchLightFilterMin = c.m_BaseParam.m_TorchLightFilterMin;
    out.m_TorchLightFilterRange = c.m_BaseParam.m_TorchLightFilterRange;
    out.m_TorchLightFilterHeadMin = c.m_BaseParam.m_TorchLightFilterHeadMin;
    out.m_TorchLightFilterHeadRange = c.m_BaseParam.m_TorchLightFilterHeadRange;
    out.m_TorchLightRate = c.m_TorchLightRate;
    out.m_TorchLightHeadRate = c.m_TorchLightHeadRate;
    // The head position is worked out just for characters whose head filter is in use; the others
    // keep the default.
    if (out.m_TorchLightFilterHeadMin > 0.0f)
        out.m_TorchLightHeadPos = c.GetTorchLightFliterHeadPos();
    out.m_AttackSnakeUniqueId = c.m_AttackSnakeUniqueId;
    out.m_AttackSnakeNodeIdx = c.m_AttackSnakeNodeIdx;
}
} // namespace

bool CEffectCharaLinkChara::Find(uint32_t uniqueId, sEffectChara& out) const
{
    CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
    if (!c)
        return false;
    Fill(*c, out);
    return true;
}

bool CEffectCharaLinkChara::GetNodePos(uint32_t uniqueId, int motGfxType, std::string_view nodeName,
                                       glm::vec3& out) const
{
    CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
    CMotGfx2* mg = c ? c->MotGfx(motGfxType) : nullptr;
    // The node is looked up by name and hash first, so an unknown name is reported as false
    // instead of yielding a position.
    if (!mg || mg->GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName)) < 0)
        return false;
    out = mg->GetNodePos(nodeName);
    return true;
}

bool CEffectCharaLinkChara::GetDamageSpherePos(uint32_t uniqueId, int idx, glm::vec3& out) const
{
    CChara* c = CChara::GetObjectFromUniqueId(uniqueId);
    // The index is checked against the current list, so one that no longer fits gives false.
    if (!c || idx < 0 || idx >= static_cast<int>(c->m_DamageCollision.size()))
        return false;
    out = c->m_DamageCollision[static_cast<size_t>(idx)]->m_CalcNodePos;
    return true;
}

void CEffectCharaLinkChara::ForEach(const std::function<void(const sEffectChara&)>& fn) const
{
    // Copied: a callback never changes the registry, but the copy keeps the walk safe if one did.
    const std::vector<CChara*> list = CChara::ms_ObjectList;
    sEffectChara rec;
    for (CChara* c : list)
    {
        Fill(*c, rec);
        fn(rec);
    }
}

// With no ground below, the query answers the point itself, and so does this.
bool CEffectCharaLinkChara::GetGroundPos(const glm::vec3& from, glm::vec3& out) const
{
    glm::vec3 normal;
    out = CChara::_GetGroundPosAndNormal(from, normal);
    return true;
}

CEffectCharaLinkChara& CEffectCharaLinkChara::Default()
{
    // Created on the first call and shared from then on; callers get a reference and do not own
    // it.
    static CEffectCharaLinkChara link;
    return link;
}
