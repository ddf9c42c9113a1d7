/*
 * Derives the six clip planes of a matrix and tests boxes against them one plane at a time, so a
 * box outside near a corner can still pass.
 */
#include "engine/render/Frustum.h"

namespace engine
{

FrustumPlanes CalculateFrustumPlanes(const glm::mat4& m)
{
    // Rows of the matrix; GLM stores columns.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is in view when -w <= x <= w in clip space, and likewise for y and z; each half of
    // that is a row sum or difference.
    const glm::vec4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i)
    {
        const glm::vec3 n(raw[i]);
        const float len = glm::length(n);
        const float inv = len > 0.0f ? 1.0f / len : 0.0f;
        planes[i].normal = n * inv;
        planes[i].distance = raw[i].w * inv;
    }
    return planes;
}

bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds)
{
    for (const Plane& p : planes)
    {
        // The box's half size along the normal: extents (1, 2, 3) and normal (0, -1, 0) give 2.
        const float reach = glm::dot(glm::abs(p.normal), bounds.extents);
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f)
            return false;
    }
    return true;
}

} // namespace engine
