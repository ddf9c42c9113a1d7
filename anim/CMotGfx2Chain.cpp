// Chains (hair strands, weapon chains): one ribbon through consecutive nodes, drawn into the
// buffer puppet's open batch like a PRIM node.
#include "anim/CMotGfx2.h"

#include "anim/CMotGfxChainShared.h"

#include <vector>

namespace
{
std::vector<glm::vec3> s_ChainPoints; // reused: chains draw on the main thread only

glm::vec3 NodePoint(const CMotGfx2& mg, int idx)
{
    return glm::vec3(mg.m_NodeList[idx].m_WorldMtx[3]);
}
} // namespace

void CMotGfx2::DrawChain(CMotGfx2* mg, CMotGfx2* buffMg, int nodeIdx, int /*prwNo*/, bool /*bEdit*/, int param)
{
    if (!mg || !buffMg || !mg->m_Data || nodeIdx < 0)
        return;
    // The chain's nodes follow the first one in the node array; a chain running past the end is cut.
    const int nodeCount = static_cast<int>(mg->m_NodeList.size());
    if (nodeIdx >= nodeCount || nodeIdx >= static_cast<int>(mg->m_Data->m_NodeArray.size()))
        return;
    const sMotGfxNode& first = mg->m_NodeList[nodeIdx];
    int bnk = -1;
    const sTextureAtlas* atlas = mg->FindAtlas(first.m_Param.m_AtlasName, &bnk);
    if (first.m_Param.m_AtlasName.empty() || !atlas || !atlas->m_bVaild)
        return;
    CMotGfx2* owner = mg->m_bCallbackDraw ? mg : buffMg;
    buffMg->FlushDrawMesh(owner, eNODETYPE::PRIM, first.m_Param.m_Flag, bnk, -1);
    const int N = std::min(param, nodeCount - nodeIdx) - 1;
    if (N < 1 || !buffMg->HasDrawRoom(2 + 2 * N, 6 * N))
        return;

    CMotGfxChainShared::sRibbon r = CMotGfxChainShared::RibbonFromAtlas(*atlas, ms_BaseScale);
    r.m_Color = first.DrawColor();
    r.m_bAverageUV = (mg->m_Data->m_NodeArray[nodeIdx].m_Param.m_Flag & CHAINAVERAGEUV) != 0;
    r.m_bStretchLast = true;
    r.m_Param = param;
    std::vector<glm::vec3>& points = s_ChainPoints;
    points.clear();
    for (int i = 0; i <= N; ++i)
        points.push_back(NodePoint(*mg, nodeIdx + i));
    CMotGfxChainShared::Build(points, r,
                              {buffMg->m_MeshVertices.data(), buffMg->m_MeshUV.data(), buffMg->m_MeshColors.data(),
                               buffMg->m_Triangles.data(), buffMg->m_MeshPushVtxCount, buffMg->m_MeshPushIdxCount});
}
