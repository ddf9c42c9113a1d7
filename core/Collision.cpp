/*
 * Overlap tests between spheres, and between a sphere and one swept along a segment. Both compare
 * squared distances and so need no square root; the swept test falls back on the plain one when
 * nothing moved.
 */
#include "core/Collision.h"

#include <algorithm>

namespace lib
{

bool Collision::SphereCheckSphere(const glm::vec3& v0, const glm::vec3& v1, float r0, float r1, glm::vec3& HitPos)
{
    const glm::vec3 d = v0 - v1;
    const float reach = r0 + r1;
    if (!(glm::dot(d, d) < reach * reach))
        return false;
    // The effect shows half the centre distance beyond v0, away from v1 (not the midpoint).
    HitPos = v0 + d * 0.5f;
    return true;
}

bool Collision::CapsuleCheckSphere(const glm::vec3& v, const glm::vec3& av, const glm::vec3& bv, float r0, float r1,
                                   glm::vec3& HitPos)
{
    const glm::vec3 s = bv - av;
    const float L = glm::dot(s, s);
    // Without movement there is no direction to project on, and the division below would be by
    // zero.
    if (L == 0.0f)
        return SphereCheckSphere(v, av, r0, r1, HitPos);
    // For av = (0,0,0), bv = (10,0,0), v = (4,3,0), t is 0.4 and p is (4,0,0), 3 away from v. The
    // clamp keeps p between the end points.
    const float t = std::clamp(glm::dot(v - av, s) / L, 0.0f, 1.0f);
    const glm::vec3 p = av + s * t;
    const glm::vec3 d = p - v;
    const float reach = r0 + r1;
    if (glm::dot(d, d) > reach * reach)
        return false;
    HitPos = p + d * 0.5f;
    return true;
}

} // namespace lib
