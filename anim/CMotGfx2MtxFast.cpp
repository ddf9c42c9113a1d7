// The vector walk of the runtime puppet's matrix pass, for a puppet whose every parent comes
// before its children: four nodes a step, their turns' sines and cosines at once, and the usual
// node (a turn about z alone under a computed parent) built and multiplied in one step. Each node
// gives the same bits as the plain walk (CMotGfx2Mtx.cpp), which a test holds node by node.
#include "anim/CMotGfx2.h"

#include "anim/CMotGfx2MtxSteps.h"
#include "anim/MotGfxMath.h"

#if MOTGFX_SIMD

#include <cstdint>

using MotGfxMath::MulAffine;

struct CMotGfx2::sFlatWalk
{
    CMotGfx2& m_Mg;
    const glm::mat4& m_Base;
    sMotGfxNode* const m_Nodes;
    sMotGfxNode* const* const m_Parent; // each node's parent (null: none)
    const uint8_t* const m_HasParent;   // by four nodes, a bit for each with a parent
    const int m_N;
    // Every node this walk has passed has its world matrix unless it is LAYPRIM: until the first
    // LAYPRIM node a parent needs no test (Checked: one was met).
    bool m_bLayprimSeen = false;

    [[gnu::always_inline]] void Run()
    {
        int g = 0;
        for (; g + 4 <= m_N && !m_bLayprimSeen; g += 4)
            Group<true, false>(g);
        for (; g + 4 <= m_N; g += 4)
            Group<true, true>(g);
        if (g < m_N && !m_bLayprimSeen)
            Group<false, false>(g);
        else if (g < m_N)
            Group<false, true>(g);
    }

    // The sines and cosines of one group, and which of its nodes turn about z alone.
    struct sTurns
    {
        __m128 m_CsLo, m_CsHi; // (cz, sz) of lanes 0 and 1, then of lanes 2 and 3
        __m128 m_NcLo, m_NcHi; // (-sz, cz) the same way
        int m_FlatAll;         // a bit for each lane that turns about z alone (x and y 0, of either sign)
        int m_Flat;            // of those, the lanes with a parent
    };

    // Nodes g to g + 3 (Full: all four exist).
    template <bool Full, bool Checked>
    [[gnu::always_inline]] void Group(int g)
    {
        auto rotOf = [&](int i) __attribute__((always_inline))
        {
            return Full || i < m_N ? MotGfxMath::Load3(m_Nodes[i].m_Param.m_Rot) : _mm_setzero_ps();
        };
        __m128 r0 = rotOf(g), r1 = rotOf(g + 1), r2 = rotOf(g + 2), r3 = rotOf(g + 3);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        __m128 sn, cs;
        MotGfxMath::SinCosDeg4(r2, sn, cs);
        sTurns t;
        const __m128i xy = _mm_slli_epi32(_mm_or_si128(_mm_castps_si128(r0), _mm_castps_si128(r1)), 1);
        t.m_FlatAll = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(xy, _mm_setzero_si128())));
        t.m_Flat = t.m_FlatAll & m_HasParent[g / 4];
        const __m128 nsn = _mm_xor_ps(sn, _mm_set1_ps(-0.0f));
        t.m_CsLo = _mm_unpacklo_ps(cs, sn);
        t.m_CsHi = _mm_unpackhi_ps(cs, sn);
        t.m_NcLo = _mm_unpacklo_ps(nsn, cs);
        t.m_NcHi = _mm_unpackhi_ps(nsn, cs);
        // Each lane its own call, so its place in the turns is a constant.
        Lane<Full, Checked, 0>(g, t);
        Lane<Full, Checked, 1>(g, t);
        Lane<Full, Checked, 2>(g, t);
        Lane<Full, Checked, 3>(g, t);
    }

    template <bool Full, bool Checked, int L>
    [[gnu::always_inline]] void Lane(int g, sTurns& t)
    {
        const int i = g + L;
        if (!Full && i >= m_N)
            return;
        sMotGfxNode& node = m_Nodes[i];
        sMotGfxNode* const parent = m_Parent[i];
        // The usual node: flat, under a computed parent, changed: local and world in one step.
        const bool changed = node.m_bDirty && !(node.m_Param.m_Flag & LAYPRIM);
        const bool usual = (t.m_Flat & (1 << L)) && changed && (!Checked || parent->m_bCalcWorldMtx);
        if (usual || (!parent && (t.m_FlatAll & (1 << L)) && changed))
        {
            node.m_TmpColorAlpha = 1.0f;
            node.m_bDirty = false;
            node.m_bFlatLocal = true;
            node.m_bCalcWorldMtx = true;
            // (cz, sz, 0, 0) and (-sz, cz, 0, 0) of this lane, as the plain build sets them up; a
            // turn of 0 or -0 gives exactly (0, 1), what it uses for none.
            const __m128 z = _mm_setzero_ps();
            const __m128 lo2 = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, 0, 0));
            const __m128 csz = L == 0   ? _mm_and_ps(t.m_CsLo, lo2)
                               : L == 1 ? _mm_movehl_ps(z, t.m_CsLo)
                               : L == 2 ? _mm_and_ps(t.m_CsHi, lo2)
                                        : _mm_movehl_ps(z, t.m_CsHi);
            const __m128 ncs = L == 0   ? _mm_and_ps(t.m_NcLo, lo2)
                               : L == 1 ? _mm_movehl_ps(z, t.m_NcLo)
                               : L == 2 ? _mm_and_ps(t.m_NcHi, lo2)
                                        : _mm_movehl_ps(z, t.m_NcHi);
            if (usual) [[likely]]
                MotGfxMath::BuildFlatAndMulCs(node.m_LocalMtx, node.m_WorldMtx, parent->m_WorldMtx, node.m_Param.m_Pos,
                                              csz, ncs, node.m_Param.m_Scale);
            else
            {
                // A root: its local matrix as BuildTRS makes it, under the base.
                MotGfxMath::BuildFlatCs(node.m_LocalMtx, node.m_Param.m_Pos, csz, ncs, node.m_Param.m_Scale);
                MulAffine(node.m_WorldMtx, m_Base, node.m_LocalMtx);
            }
            return;
        }
        m_Mg.LocalStep<false>(node);
        if (!(node.m_Param.m_Flag & LAYPRIM))
            m_Mg.WorldStep<false>(i, m_Base);
        else if (!Checked)
        {
            // The rest of the group takes the tested path.
            m_bLayprimSeen = true;
            t.m_Flat = 0;
        }
    }
};

void CMotGfx2::FlatWalk(const glm::mat4& baseMtx)
{
    const int n = GetNodeNum();
    const CMotGfxData::sNode* layout = m_Data->m_NodeArray.data();
    sMotGfxNode* nodes = m_NodeList.data();
    // Each node's parent, checked, in one compact array, and which of four nodes have one.
    if (m_ParentNode.size() != static_cast<size_t>(n) || m_ParentBase != layout || m_ParentNodeBase != nodes)
    {
        m_ParentNode.resize(n);
        m_HasParent.assign((n + 3) / 4, 0);
        for (int i = 0; i < n; ++i)
        {
            const int p = layout[i].m_ParentIdx;
            const bool has = p >= 0 && p < n;
            m_ParentNode[i] = has ? &nodes[p] : nullptr;
            if (has)
                m_HasParent[i / 4] |= static_cast<uint8_t>(1 << (i % 4));
        }
        m_ParentBase = layout;
        m_ParentNodeBase = nodes;
    }
    sFlatWalk{*this, baseMtx, nodes, m_ParentNode.data(), m_HasParent.data(), n}.Run();
}

#endif
