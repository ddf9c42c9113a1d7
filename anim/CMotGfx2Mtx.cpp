// Node matrices of the runtime puppet: base matrix, local and world matrices, alpha inheritance
// and the puppets bound to callback nodes.
#include "anim/CMotGfx2.h"

#include "anim/MotGfxMath.h"
#include "core/libdef.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

using MotGfxMath::MulAffine;

void CMotGfx2::CalcBaseMtx()
{
    // The flip into layout units changes only with the base rotation: made again only then.
    if (!m_b2Dto3DMade || m_2Dto3DRot != m_BaseRot)
    {
        const float s = m_BaseScale;
        m_2Dto3D = MotGfxMath::TRS(glm::vec3(0.0f), m_BaseRot, glm::vec3(s, -s, s));
        m_2Dto3DRot = m_BaseRot;
        m_b2Dto3DMade = true;
        m_bBaseMade = false;
    }
    s_Mtx2Dto3D = m_2Dto3D;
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
        s_CalcBaseMtx = m_BaseMtx;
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
    MotGfxMath::Mul(s_CalcBaseMtx, t, m_2Dto3D);
    m_bBaseMade = !billboard;
    if (m_bBaseMade)
    {
        std::memcpy(m_BaseKey, key, sizeof key);
        m_bBaseKeyTransform = tr != nullptr;
        m_BaseMtx = s_CalcBaseMtx;
    }
}

void CMotGfx2::UpdateMtx()
{
    CalcBaseMtx();
    UpdateTSR(IsAnyPlayAnimation() ? eEDITMODE::ANIMATION : eEDITMODE::LAYOUT);
    CalcHierarchy(s_CalcBaseMtx, false);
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
    CalcHierarchy(s_CalcBaseMtx, bWorldOnly);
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

    // A node's world matrix: the parent's when it is computed, else the local matrices up to the
    // nearest computed ancestor or the base (a parent later in the array, or a LAYPRIM parent).
    auto world = [&](int i) __attribute__((always_inline))
    {
        sMotGfxNode& node = nodes[i];
        int p = parentOf(i);
        if (p == -1)
            MulAffine(node.m_WorldMtx, baseMtx, node.m_LocalMtx);
        else if (nodes[p].m_bCalcWorldMtx)
        {
            if (node.m_bFlatLocal)
                MotGfxMath::MulFlat(node.m_WorldMtx, nodes[p].m_WorldMtx, node.m_LocalMtx);
            else
                MulAffine(node.m_WorldMtx, nodes[p].m_WorldMtx, node.m_LocalMtx);
        }
        else
        {
            // The loader rules out cycles; the step limit keeps hand-built data from spinning.
            glm::mat4 w = node.m_LocalMtx;
            bool reachedComputed = false;
            for (int steps = 0; p != -1 && steps < n; ++steps)
            {
                if (nodes[p].m_bCalcWorldMtx)
                {
                    MulAffine(w, nodes[p].m_WorldMtx, w);
                    reachedComputed = true;
                    break;
                }
                MulAffine(w, nodes[p].m_LocalMtx, w);
                p = parentOf(p);
            }
            if (!reachedComputed)
                MulAffine(w, baseMtx, w);
            node.m_WorldMtx = w;
        }
        node.m_bCalcWorldMtx = true;
    };
    auto local = [&](sMotGfxNode & node) __attribute__((always_inline))
    {
        node.m_TmpColorAlpha = 1.0f;
        node.m_bCalcWorldMtx = false;
        if (node.m_bDirty)
        {
            node.m_bFlatLocal =
                MotGfxMath::BuildTRS(node.m_LocalMtx, node.m_Param.m_Pos, node.m_Param.m_Rot, node.m_Param.m_Scale);
            node.m_bDirty = false;
        }
    };

    if (!bWorldOnly && m_bParentsFirst)
    {
        // Every parent before its children: one walk does the local and the world step, with
        // the same result as the two steps one after the other.
#if defined(__SSE2__)
        // Each node's parent, checked, in one compact array, and which of four nodes have one.
        if (m_ParentNode.size() != static_cast<size_t>(n) || m_ParentBase != layout || m_ParentNodeBase != nodes)
        {
            m_ParentNode.resize(n);
            m_HasParent.assign((n + 3) / 4, 0);
            for (int i = 0; i < n; ++i)
            {
                const int p = parentOf(i);
                m_ParentNode[i] = p >= 0 ? &nodes[p] : nullptr;
                if (p >= 0)
                    m_HasParent[i / 4] |= static_cast<uint8_t>(1 << (i % 4));
            }
            m_ParentBase = layout;
            m_ParentNodeBase = nodes;
        }
        sMotGfxNode* const* const parentNode = m_ParentNode.data();
        const uint8_t* const hasParent = m_HasParent.data();
        // Every node this walk has passed has its world matrix unless it is LAYPRIM: until the
        // first LAYPRIM node a parent needs no test (Checked: one was met).
        bool layprimSeen = false;
        // Four nodes a step (Full: all four exist).
        auto group = [&]<bool Full, bool Checked>(std::bool_constant<Full>, std::bool_constant<Checked>, int g)
            __attribute__((always_inline))
        {
            // The group's turns, their sines and cosines four at a time, and which of them turn
            // about z alone (x and y both zero, of either sign).
            auto rotOf = [&](int i) __attribute__((always_inline))
            {
                return Full || i < n ? MotGfxMath::Load3(nodes[i].m_Param.m_Rot) : _mm_setzero_ps();
            };
            __m128 r0 = rotOf(g), r1 = rotOf(g + 1), r2 = rotOf(g + 2), r3 = rotOf(g + 3);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            __m128 sn, cs;
            MotGfxMath::SinCosDeg4(r2, sn, cs);
            const __m128i xy = _mm_slli_epi32(_mm_or_si128(_mm_castps_si128(r0), _mm_castps_si128(r1)), 1);
            const int flatAll = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(xy, _mm_setzero_si128())));
            int flat = flatAll & hasParent[g / 4];
            // (cz, sz, 0, 0) and (-sz, cz, 0, 0) of each node, as the scalar build sets them up.
            const __m128 lo2 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
            const __m128 nsn = _mm_xor_ps(sn, _mm_set1_ps(-0.0f));
            const __m128 csLo = _mm_unpacklo_ps(cs, sn);
            const __m128 csHi = _mm_unpackhi_ps(cs, sn);
            const __m128 ncLo = _mm_unpacklo_ps(nsn, cs);
            const __m128 ncHi = _mm_unpackhi_ps(nsn, cs);
            auto lane = [&]<int L>(std::integral_constant<int, L>) __attribute__((always_inline))
            {
                const int i = g + L;
                if (!Full && i >= n)
                    return;
                sMotGfxNode& node = nodes[i];
                sMotGfxNode* const parent = parentNode[i];
                // The usual node: flat, under a computed parent, changed: local and world in one step.
                const bool usual = (flat & (1 << L)) && node.m_bDirty && !(node.m_Param.m_Flag & LAYPRIM) &&
                                   (!Checked || parent->m_bCalcWorldMtx);
                if (usual || (!parent && (flatAll & (1 << L)) && node.m_bDirty && !(node.m_Param.m_Flag & LAYPRIM)))
                {
                    node.m_TmpColorAlpha = 1.0f;
                    node.m_bDirty = false;
                    node.m_bFlatLocal = true;
                    node.m_bCalcWorldMtx = true;
                    const __m128 z = _mm_setzero_ps();
                    const __m128 csz = L == 0   ? _mm_and_ps(csLo, lo2)
                                       : L == 1 ? _mm_movehl_ps(z, csLo)
                                       : L == 2 ? _mm_and_ps(csHi, lo2)
                                                : _mm_movehl_ps(z, csHi);
                    const __m128 ncs = L == 0   ? _mm_and_ps(ncLo, lo2)
                                       : L == 1 ? _mm_movehl_ps(z, ncLo)
                                       : L == 2 ? _mm_and_ps(ncHi, lo2)
                                                : _mm_movehl_ps(z, ncHi);
                    // A turn of 0 or -0 gives exactly (0, 1), what the scalar build uses for none.
                    if (usual) [[likely]]
                        MotGfxMath::BuildFlatAndMulCs(node.m_LocalMtx, node.m_WorldMtx, parent->m_WorldMtx,
                                                      node.m_Param.m_Pos, csz, ncs, node.m_Param.m_Scale);
                    else
                    {
                        // A root: its local matrix as BuildTRS makes it, under the base.
                        MotGfxMath::BuildFlatCs(node.m_LocalMtx, node.m_Param.m_Pos, csz, ncs, node.m_Param.m_Scale);
                        MulAffine(node.m_WorldMtx, baseMtx, node.m_LocalMtx);
                    }
                    return;
                }
                local(node);
                if (!(node.m_Param.m_Flag & LAYPRIM))
                    world(i);
                else if (!Checked)
                {
                    // The rest of the group takes the tested path.
                    layprimSeen = true;
                    flat = 0;
                }
            };
            lane(std::integral_constant<int, 0>());
            lane(std::integral_constant<int, 1>());
            lane(std::integral_constant<int, 2>());
            lane(std::integral_constant<int, 3>());
        };
        int g = 0;
        for (; g + 4 <= n && !layprimSeen; g += 4)
            group(std::true_type(), std::false_type(), g);
        for (; g + 4 <= n; g += 4)
            group(std::true_type(), std::true_type(), g);
        if (g < n && !layprimSeen)
            group(std::false_type(), std::false_type(), g);
        else if (g < n)
            group(std::false_type(), std::true_type(), g);
#else
        for (int i = 0; i < n; ++i)
        {
            sMotGfxNode& node = nodes[i];
            local(node);
            if (!(node.m_Param.m_Flag & LAYPRIM))
                world(i);
        }
#endif
    }
    else
    {
        if (!bWorldOnly)
            for (int i = 0; i < n; ++i)
                local(nodes[i]);
        for (int i = 0; i < n; ++i)
            if (!(nodes[i].m_Param.m_Flag & LAYPRIM))
                world(i);
    }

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
