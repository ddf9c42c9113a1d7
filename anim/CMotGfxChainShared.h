#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>

// The ribbon of a chain, shared by the editable and the runtime puppet: it writes straight into a
// buffer puppet's staging arrays, which must have room for 2 + 2 segments vertices and 6 per segment.
class CMotGfxChainShared
{
public:
    struct sRibbon
    {
        float m_ULeft = 0.0f;
        float m_URight = 1.0f;
        float m_VTop = 1.0f;
        float m_VBottom = 0.0f;
        float m_HalfWidth = 0.0f;
        float m_Length = 0.0f; // world length of the picture
        glm::vec4 m_Color{1.0f};
        bool m_bAverageUV = false;
        bool m_bStretchLast = false; // the last segment ends at the picture's length
        int m_Param = 0;             // node count the even spacing divides by
    };
    struct sTarget
    {
        glm::vec3* m_Vertices;
        glm::vec2* m_UV;
        glm::vec4* m_Colors;
        int32_t* m_Triangles;
        int32_t& m_VtxCount;
        int32_t& m_IdxCount;
    };

    // The picture part of a ribbon from an atlas region of either puppet form (uv stored with v
    // from the top, staged as 1 - v; size in layout pixels).
    template <class Atlas>
    static sRibbon RibbonFromAtlas(const Atlas& atlas, float baseScale)
    {
        sRibbon r;
        r.m_ULeft = atlas.m_UV[0].x;
        r.m_URight = atlas.m_UV[3].x;
        r.m_VTop = 1.0f - atlas.m_UV[0].y;
        r.m_VBottom = 1.0f - atlas.m_UV[3].y;
        r.m_HalfWidth = atlas.m_Size.x * baseScale * 0.5f;
        r.m_Length = atlas.m_Size.y * baseScale;
        return r;
    }

    // points: the chain nodes' world positions, first node first (at least two).
    static void Build(std::span<const glm::vec3> points, const sRibbon& ribbon, const sTarget& out);
};
