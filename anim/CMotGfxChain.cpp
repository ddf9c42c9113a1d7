// Chains of the editable puppet: the chain nodes are found by name, and the ribbon ends at the
// last node (no stretching of the last segment).
#include "anim/CMotGfx.h"

#include "anim/CMotGfxChainShared.h"

#include <vector>

namespace
{
std::vector<glm::vec3> s_ChainPoints; // reused: chains draw on the main thread only
} // namespace

void CMotGfx::DrawChain(CMotGfx* mg, CMotGfx* buffMg, CMotGfxNode* node, int /*prwNo*/, bool /*bEdit*/, int param)
{
    if (!mg || !buffMg || !node || node->m_AtlasName.empty())
        return;
    CTextureAtlasBnk* bank = nullptr;
    int bnk = -1;
    const CTextureAtlas* atlas = mg->GetAtlasFromName(node->m_AtlasName, bank, bnk);
    if (!atlas)
        return;
    CMotGfx* owner = mg->m_bCallbackDraw ? mg : buffMg;
    buffMg->FlushDrawMesh(owner, eNODETYPE::PRIM, node->m_Flag, bnk, -1);

    std::vector<glm::vec3>& points = s_ChainPoints;
    points.clear();
    points.push_back(glm::vec3(node->m_WorldMtx[3]));
    for (int k = 1; k < param; ++k)
    {
        ms_StrBuilder.clear();
        ms_StrBuilder.append(node->m_Name);
        ms_StrBuilder.push_back('_');
        ms_StrBuilder.append(std::to_string(k));
        const CMotGfxNode* c = mg->GetNodeFromName(ms_StrBuilder);
        if (!c)
            break; // a chain with a missing node ends before it
        points.push_back(glm::vec3(c->m_WorldMtx[3]));
    }
    const int N = static_cast<int>(points.size()) - 1;
    if (N < 1 || !buffMg->HasDrawRoom(2 + 2 * N, 6 * N))
        return;

    CMotGfxChainShared::sRibbon r = CMotGfxChainShared::RibbonFromAtlas(*atlas, ms_BaseScale);
    r.m_Color = node->DrawColor();
    r.m_bAverageUV = (node->m_Flag & CHAINAVERAGEUV) != 0;
    r.m_bStretchLast = false;
    r.m_Param = param;
    CMotGfxChainShared::Build(points, r,
                              {buffMg->m_MeshVertices.data(), buffMg->m_MeshUV.data(), buffMg->m_MeshColors.data(),
                               buffMg->m_Triangles.data(), buffMg->m_MeshPushVtxCount, buffMg->m_MeshPushIdxCount});
}
