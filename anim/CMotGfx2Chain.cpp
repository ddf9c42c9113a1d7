// Chains (hair strands, weapon chains): one ribbon through consecutive nodes, drawn into the
// buffer puppet's open batch like a PRIM node.
#include "anim/CMotGfx2.h"

namespace
{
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

    const float uLeft = atlas->m_UV[0].x;
    const float uRight = atlas->m_UV[3].x;
    const float vTop = 1.0f - atlas->m_UV[0].y;
    const float vBottom = 1.0f - atlas->m_UV[3].y;
    const float h = atlas->m_Size.x * m_BaseScale * 0.5f;
    const float L = atlas->m_Size.y * m_BaseScale;
    const glm::vec4 color = first.m_Param.m_Color;
    const bool average = (mg->m_Data->m_NodeArray[nodeIdx].m_Param.m_Flag & CHAINAVERAGEUV) != 0;

    const glm::vec3 up(0.0f, 0.0f, -1.0f);
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    // Direction that goes with lastSide; a zero-length segment keeps the one before it.
    glm::vec3 lastDir(0.0f, -1.0f, 0.0f);
    float s = 0.0f;
    float v = vTop;
    glm::vec3 prev = NodePoint(*mg, nodeIdx);

    auto emit = [&](const glm::vec3& p, const glm::vec3& side, float vv) {
        const int k = buffMg->m_MeshPushVtxCount;
        buffMg->m_MeshVertices[k] = p - side * h;
        buffMg->m_MeshUV[k] = glm::vec2(uLeft, vv);
        buffMg->m_MeshColors[k] = color;
        buffMg->m_MeshVertices[k + 1] = p + side * h;
        buffMg->m_MeshUV[k + 1] = glm::vec2(uRight, vv);
        buffMg->m_MeshColors[k + 1] = color;
        buffMg->m_MeshPushVtxCount += 2;
    };

    for (int n = 0; n < N; ++n)
    {
        const glm::vec3 cur = NodePoint(*mg, nodeIdx + n + 1);
        const glm::vec3 d = cur - prev;
        const float len = glm::length(d);
        glm::vec3 side = lastSide;
        if (d != glm::vec3(0.0f))
        {
            lastDir = d / len;
            side = glm::cross(lastDir, up);
            lastSide = side;
        }
        if (n == 0)
            emit(prev, side, v);
        glm::vec3 e = cur;
        bool cut = false;
        if (average)
            v += (vBottom - vTop) / static_cast<float>(param);
        else
        {
            const float t = s + len;
            const float vAt = vTop + (vBottom - vTop) * t / L;
            if (t > L)
            {
                e = prev + lastDir * (L - s);
                v = vBottom;
                cut = true;
            }
            else if (n == N - 1)
            {
                // The last segment is stretched or shortened to end at the picture's length.
                e = prev + lastDir * (L - s);
                v = vBottom;
            }
            else
                v = vAt;
            s = t;
        }
        const int k = buffMg->m_MeshPushVtxCount - 2;
        emit(e, side, v);
        int32_t* tri = buffMg->m_Triangles.data() + buffMg->m_MeshPushIdxCount;
        tri[0] = k;
        tri[1] = k + 1;
        tri[2] = k + 2;
        tri[3] = k + 1;
        tri[4] = k + 2;
        tri[5] = k + 3;
        buffMg->m_MeshPushIdxCount += 6;
        prev = e;
        if (cut)
            break;
    }
}
