#pragma once

// The node steps of the runtime puppet's matrix pass, shared by its plain walk and its vector walk
// (anim's own; not for other folders). Plain: with the plain math forms, the reference ones.
#include "anim/CMotGfx2.h"
#include "anim/MotGfxMath.h"

// A changed node's local matrix; every node leaves with no world matrix yet and its own alpha.
template <bool Plain>
[[gnu::always_inline]] inline void CMotGfx2::LocalStep(sMotGfxNode& node)
{
    node.m_TmpColorAlpha = 1.0f;
    node.m_bCalcWorldMtx = false;
    if (node.m_bDirty)
    {
        const sNodeParam& p = node.m_Param;
        node.m_bFlatLocal = Plain ? MotGfxMath::Plain::BuildTRS(node.m_LocalMtx, p.m_Pos, p.m_Rot, p.m_Scale)
                                  : MotGfxMath::BuildTRS(node.m_LocalMtx, p.m_Pos, p.m_Rot, p.m_Scale);
        node.m_bDirty = false;
    }
}

// A node's world matrix: the parent's when it is computed, else the local matrices up to the
// nearest computed ancestor or the base (a parent later in the array, or a LAYPRIM parent).
template <bool Plain>
[[gnu::always_inline]] inline void CMotGfx2::WorldStep(int i, const glm::mat4& baseMtx)
{
    auto mulAffine = [](glm::mat4& out, const glm::mat4& l, const glm::mat4& r) {
        Plain ? MotGfxMath::Plain::MulAffine(out, l, r) : MotGfxMath::MulAffine(out, l, r);
    };
    const int n = GetNodeNum();
    const CMotGfxData::sNode* layout = m_Data->m_NodeArray.data();
    sMotGfxNode* nodes = m_NodeList.data();
    auto parentOf = [&](int k) {
        const int p = layout[k].m_ParentIdx;
        return (p >= 0 && p < n) ? p : -1;
    };
    sMotGfxNode& node = nodes[i];
    int p = parentOf(i);
    if (p == -1)
        mulAffine(node.m_WorldMtx, baseMtx, node.m_LocalMtx);
    else if (nodes[p].m_bCalcWorldMtx)
    {
        if (!node.m_bFlatLocal)
            mulAffine(node.m_WorldMtx, nodes[p].m_WorldMtx, node.m_LocalMtx);
        else if (Plain)
            MotGfxMath::Plain::MulFlat(node.m_WorldMtx, nodes[p].m_WorldMtx, node.m_LocalMtx);
        else
            MotGfxMath::MulFlat(node.m_WorldMtx, nodes[p].m_WorldMtx, node.m_LocalMtx);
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
                mulAffine(w, nodes[p].m_WorldMtx, w);
                reachedComputed = true;
                break;
            }
            mulAffine(w, nodes[p].m_LocalMtx, w);
            p = parentOf(p);
        }
        if (!reachedComputed)
            mulAffine(w, baseMtx, w);
        node.m_WorldMtx = w;
    }
    node.m_bCalcWorldMtx = true;
}
