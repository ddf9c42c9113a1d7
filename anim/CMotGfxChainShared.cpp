/*
 * Turns a line of points into a textured ribbon of quads lying along it. The first segment stages
 * a pair of vertices at its start, then every segment adds a pair at its end and six indices
 * joining the two pairs, so neighbouring quads share an edge. The texture runs down the ribbon
 * either in even steps or by distance travelled, and in the second mode the ribbon is cut where
 * the picture's length is used up. The target's counters are references, so the caller's batch
 * grows as the pairs are written.
 */
#include "anim/CMotGfxChainShared.h"

#include "engine/render/Mesh.h"

void CMotGfxChainShared::Build(std::span<const glm::vec3> points, const sRibbon& r, const sTarget& out)
{
    const int N = static_cast<int>(points.size()) - 1;
    if (N < 1)
        return;
    const glm::vec3 up(0.0f, 0.0f, -1.0f);
    glm::vec3 lastSide(1.0f, 0.0f, 0.0f);
    // Direction that goes with lastSide; a zero-length segment keeps the one before it.
    glm::vec3 lastDir(0.0f, -1.0f, 0.0f);
    float s = 0.0f;
    float v = r.m_VTop;
    glm::vec3 prev = points[0];

    auto emit = [&](const glm::vec3& p, const glm::vec3& side, float vv) {
        const int k = out.m_VtxCount;
        out.m_Vertices[k] = p - side * r.m_HalfWidth;
        out.m_UV[k] = glm::vec2(r.m_ULeft, vv);
        out.m_Colors[k] = r.m_Color;
        out.m_Vertices[k + 1] = p + side * r.m_HalfWidth;
        out.m_UV[k + 1] = glm::vec2(r.m_URight, vv);
        out.m_Colors[k + 1] = r.m_Color;
        out.m_VtxCount += 2;
    };

    for (int n = 0; n < N; ++n)
    {
        const glm::vec3 cur = points[n + 1];
        const glm::vec3 d = cur - prev;
        const float len = glm::length(d);
        glm::vec3 side = lastSide;
        if (d != glm::vec3(0.0f))
        {
            lastDir = d / len;
            // With up at -z, a segment pointing down (0, -1, 0) gives side (1, 0, 0), the same
            // pair lastSide and lastDir start with. A zero-length segment skips this, which also
            // avoids dividing by zero.
            side = glm::cross(lastDir, up);
            lastSide = side;
        }
        if (n == 0)
            emit(prev, side, v);
        glm::vec3 e = cur;
        bool cut = false;
        if (r.m_bAverageUV)
            v += (r.m_VBottom - r.m_VTop) / static_cast<float>(r.m_Param);
        else
        {
            const float t = s + len;
            const float vAt = r.m_VTop + (r.m_VBottom - r.m_VTop) * t / r.m_Length;
            if (t > r.m_Length)
            {
                // With a length of 10, s = 8 and a segment of 5, t is 13, so the end moves to 2
                // units past prev and the ribbon stops there.
                e = prev + lastDir * (r.m_Length - s);
                v = r.m_VBottom;
                cut = true;
            }
            else if (r.m_bStretchLast && n == N - 1)
            {
                // Stretched or shortened to end at the picture's length.
                e = prev + lastDir * (r.m_Length - s);
                v = r.m_VBottom;
            }
            else
                v = vAt;
            s = t;
        }
        // Taken before emit adds the new pair, so the quad starts at the previous pair.
        const int k = out.m_VtxCount - 2;
        emit(e, side, v);
        engine::WriteQuadIndices(out.m_Triangles + out.m_IdxCount, k);
        out.m_IdxCount += 6;
        prev = e;
        if (cut)
            break;
    }
}
