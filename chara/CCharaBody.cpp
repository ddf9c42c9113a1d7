// Body push-out: characters of opposite sides overlapping by their body spheres are pushed apart
// along world X, the lighter one more.
#include "chara/CChara.h"

#include "anim/CMotGfx2.h"
#include "core/libdef.h"
#include "engine/base/Log.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace
{
bool IsDrawnOrForced(const CMotGfx2* mg)
{
    return mg && (mg->GetDraw() || mg->GetForceUpdate());
}
} // namespace

void CChara::SetBodyCollision(const std::string& nodeName, float radius, const glm::vec3& offset)
{
    CMotGfx2* body = Body();
    if (!body)
        return;
    CCollision c;
    c.m_MotGfxType = eMOTGFXTYPE::BODY;
    c.m_bEnable = true;
    c.m_NodeIdx = body->GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (c.m_NodeIdx < 0)
    {
        engine::Log::Info("SetBodyCollision:" + nodeName + " not found");
        return;
    }
    c.m_Radius = radius;
    c.m_Offset = offset * (1.0f / CMotGfx2::ms_BaseScale);
    m_BodyCollision.push_back(c);
}

void CChara::BodyExec()
{
    if (tstNOTFLG(NOT_FLAG::BODY) || IsSquad() || IsAIReturnAction() || !m_bCharaColl ||
        !IsDrawnOrForced(Body()))
        return;
    // By index: a push moves characters but never changes the registry.
    for (size_t i = 0; i < ms_ObjectList.size(); ++i)
    {
        CChara* t = ms_ObjectList[i];
        if (t == this || !t->IsActive() || t->m_ObjectType != eOBJTYPE::CHARA || !t->m_bCharaColl || t->IsSquad() ||
            t->IsAIReturnAction() || t->m_bBack)
            continue;
        if (t->Body() && t->Body()->GetDraw() && CheckBody(*t))
            CheckBodyCollision(*t);
    }
}

bool CChara::CheckBody(const CChara& tChara) const
{
    if (m_No == tChara.m_No || tstACTFLG(ACT_FLAG::DOWN) || tChara.tstACTFLG(ACT_FLAG::DOWN))
        return false;
    return !tChara.tstNOTFLG(NOT_FLAG::BODY);
}

bool CChara::CheckBodyCollision(CChara& tChara)
{
    const CMotGfx2* own = Body();
    const CMotGfx2* other = tChara.Body();
    if (!own || !other || m_BodyCollision.empty() || tChara.m_BodyCollision.empty())
        return false;

    // The overlap is measured in the XY plane; a pair counts only while its squared distance
    // exceeds the depth summed so far.
    float depthSum = 0.0f;
    int count = 0;
    for (const CCollision& a : m_BodyCollision)
    {
        const glm::vec3 pa = CalcCollisionPos(a);
        for (const CCollision& b : tChara.m_BodyCollision)
        {
            glm::vec3 v = pa - tChara.CalcCollisionPos(b);
            v.z = 0.0f;
            const float q = glm::dot(v, v);
            const float r = a.m_Radius + b.m_Radius;
            if (q > depthSum && q < r * r)
            {
                depthSum += r - std::sqrt(q);
                ++count;
            }
        }
    }
    if (count == 0)
        return false;
    const float d = depthSum / static_cast<float>(count);

    // Weights adding to 0 would give no defined split: no push at all.
    const int weightSum = m_BaseParam.m_Weight + tChara.m_BaseParam.m_Weight;
    if (weightSum == 0)
        return false;
    const float w = static_cast<float>(m_BaseParam.m_Weight) / static_cast<float>(weightSum);
    float s = 1.0f - w;
    float t = 1.0f - s;
    if (s < 0.01f)
        s = 0.0f;
    if (t < 0.01f)
        t = 0.0f;

    float ownMove = 0.0f;
    float otherMove = 0.0f;
    if (m_bDirBodyExtrustion)
    {
        const float fx = GetTransform()->GetRight().x;
        ownMove = -d * s * fx;
        otherMove = d * t * fx;
    }
    else if (tChara.m_bDirBodyExtrustion)
    {
        const float fx = tChara.GetTransform()->GetRight().x;
        ownMove = d * s * fx;
        otherMove = -d * t * fx;
    }
    else
    {
        // Two characters at one point have no line between them: the normalised zero is zero,
        // so neither moves.
        const glm::vec3 diff = GetPos() - tChara.GetPos();
        const float len = glm::length(diff);
        const float nx = len > 0.0f ? diff.x / len : 0.0f;
        ownMove = d * s * nx;
        otherMove = -d * t * nx;
    }
    if (s != 0.0f)
        AddPos(glm::vec3(ownMove, 0.0f, 0.0f), false, false);
    if (t != 0.0f)
        tChara.AddPos(glm::vec3(otherMove, 0.0f, 0.0f), false, false);
    return false;
}
