// Node matrices of the runtime puppet: base matrix, local and world matrices, alpha inheritance
// and the puppets bound to callback nodes. The walk in two steps (every local matrix, then every
// world matrix) is the plain form, the reference of the vector walk (CMotGfx2MtxFast.cpp).
#include "anim/CMotGfx2.h"

#include "anim/CMotGfx2MtxSteps.h"
#include "anim/MotGfxMath.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

using MotGfxMath::MulAffine;

template <bool Plain>
void CMotGfx2::TwoStepWalk(const glm::mat4& baseMtx, bool bWorldOnly)
{
    const int n = GetNodeNum();
    if (!bWorldOnly)
        for (int i = 0; i < n; ++i)
            LocalStep<Plain>(m_NodeList[i]);
    for (int i = 0; i < n; ++i)
        if (!(m_NodeList[i].m_Param.m_Flag & LAYPRIM))
            WorldStep<Plain>(i, baseMtx);
}

void CMotGfx2::CalcBaseMtx()
{
    // The flip into layout units changes only with the base rotation: made again only then.
    if (!m_b2Dto3DMade || m_2Dto3DRot != m_BaseRot)
    {
        const float s = ms_BaseScale;
        m_2Dto3D = MotGfxMath::TRS(glm::vec3(0.0f), m_BaseRot, glm::vec3(s, -s, s));
        m_2Dto3DRot = m_BaseRot;
        m_b2Dto3DMade = true;
        m_bBaseMade = false;
    }
    ms_Mtx2Dto3D = m_2Dto3D;
    float key[10] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Transform* tr = GetTransform();
    if (tr)
    {
        const glm::vec3 pos = tr->GetPosition();
        const glm::quat rot = tr->GetRotation();
        const glm::vec3& scale = tr->GetLocalScale();
        const float k[10] = {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, rot.w, scale.x, scale.y, scale.z};
        std::memcpy(key, k, sizeof key);
    }
    const bool billboard = m_bUsedBuildboardMtx && ms_GetCamView;
    if (!billboard && m_bBaseMade && (tr != nullptr) == m_bBaseKeyTransform &&
        std::memcmp(key, m_BaseKey, sizeof key) == 0)
    {
        ms_CalcBaseMtx = m_BaseMtx;
        return;
    }
    glm::mat4 t(1.0f);
    if (tr)
        t = MotGfxMath::TRS(glm::vec3(key[0], key[1], key[2]), glm::quat(key[6], key[3], key[4], key[5]),
                            glm::vec3(key[7], key[8], key[9]));
    if (billboard)
    {
        sCamView view;
        if (ms_GetCamView(view))
            t = view.m_BillboardMtx * t;
    }
    MotGfxMath::Mul(ms_CalcBaseMtx, t, m_2Dto3D);
    m_bBaseMade = !billboard;
    if (m_bBaseMade)
    {
        std::memcpy(m_BaseKey, key, sizeof key);
        m_bBaseKeyTransform = tr != nullptr;
        m_BaseMtx = ms_CalcBaseMtx;
    }
}

void CMotGfx2::UpdateMtx()
{
    CalcBaseMtx();
    UpdateTSR(IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
    CalcHierarchy(ms_CalcBaseMtx, false);
}

void CMotGfx2::UpdateMtx(const glm::mat4& baseMtx, eEDITMODE mode, bool bWorldOnly)
{
    UpdateTSR(mode);
    CalcHierarchy(baseMtx, bWorldOnly);
}

void CMotGfx2::UpdateMtx2(const glm::mat4& baseMtx)
{
    UpdateTSR(IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
    CalcHierarchy(baseMtx, false);
}

void CMotGfx2::UpdateHierarchyMtx(bool bWorldOnly)
{
    CalcBaseMtx();
    CalcHierarchy(ms_CalcBaseMtx, bWorldOnly);
}

void CMotGfx2::CalcHierarchy(const glm::mat4& baseMtx, bool bWorldOnly)
{
    if (!HasNodes() || !(m_bDraw || m_bCallbackDraw || m_bForceUpdate))
        return;
    const int n = GetNodeNum();
    const CMotGfxData::sNode* layout = m_Data->m_NodeArray.data();
    sMotGfxNode* nodes = m_NodeList.data();
    auto parentOf = [&](int i) {
        const int p = layout[i].m_ParentIdx;
        return (p >= 0 && p < n) ? p : -1;
    };

#if MOTGFX_SIMD
    // Every parent before its children: the vector walk does the local and the world step in one.
    if (!bWorldOnly && m_bParentsFirst && !m_bPlainPose)
        FlatWalk(baseMtx);
    else if (!m_bPlainPose)
        TwoStepWalk<false>(baseMtx, bWorldOnly);
    else
#endif
        TwoStepWalk<true>(baseMtx, bWorldOnly);
    m_bPosed = true;

    if (!bWorldOnly && m_bAlphaInheritance)
        for (int j = 0; j < n; ++j)
        {
            // An ancestor earlier in the list passes on the alpha it is drawn with, a later one its own.
            sMotGfxNode& node = nodes[j];
            int p = parentOf(j);
            for (int steps = 0; p != -1 && steps < n; ++steps)
            {
                if (layout[p].m_Param.m_Flag & ALPHAINHERITANCE)
                    node.m_TmpColorAlpha *= p < j ? nodes[p].DrawColor().a : nodes[p].m_Param.m_Color.a;
                p = parentOf(p);
            }
        }

    if (!m_NodeOverrider.empty())
        for (int i = 0; i < n && i < static_cast<int>(m_NodeOverrider.size()); ++i)
        {
            if (nodes[i].m_Type != static_cast<int32_t>(eNODETYPE::CALLBACK))
                continue;
            // Liveness is read from the child's life token, which only the main thread clears, and only
            // at the end of a frame, never while the workers run.
            CMotGfx2* child = m_NodeOverrider[i].m_MotGfx.Get();
            if (!child || child == this)
                continue;
            if (!bWorldOnly)
            {
                child->UpdateTSR(child->IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
                child->CalcHierarchy(nodes[i].m_WorldMtx, false);
            }
            else
                child->CalcHierarchy(nodes[i].m_WorldMtx, true);
        }
}

glm::mat4 CMotGfx2::GetLocalMatrix(int idx) const
{
    return (idx >= 0 && idx < GetNodeNum()) ? m_NodeList[idx].m_LocalMtx : glm::mat4(1.0f);
}

glm::mat4 CMotGfx2::GetWorldMatrix(int idx) const
{
    return (idx >= 0 && idx < GetNodeNum()) ? m_NodeList[idx].m_WorldMtx : glm::mat4(1.0f);
}

void CMotGfx2::SetWorldMatrix(int idx, const glm::mat4& mtx)
{
    if (idx >= 0 && idx < GetNodeNum())
        m_NodeList[idx].m_WorldMtx = mtx;
}

glm::vec3 CMotGfx2::GetNodePos(std::string_view nodeName) const
{
    const int idx = GetNodeIndexFromName(nodeName, lib::libdef::MakeHash(nodeName));
    if (idx < 0)
        return glm::vec3(0.0f);
    return glm::vec3(m_NodeList[idx].m_WorldMtx[3]);
}
