#pragma once

#include <glm/glm.hpp>

namespace lib
{

// Overlap tests for attacks against damage spheres. Stateless; safe on any thread.
class Collision
{
public:
    // Strict: spheres that only touch do not hit. HitPos is written only on a hit.
    static bool SphereCheckSphere(const glm::vec3& v0, const glm::vec3& v1, float r0, float r1, glm::vec3& HitPos);
    // The sphere (v, r0) against the volume of radius r1 that moved from av to bv this step.
    // Touching counts as a hit here. HitPos is written only on a hit.
    static bool CapsuleCheckSphere(const glm::vec3& v, const glm::vec3& av, const glm::vec3& bv, float r0, float r1,
                                   glm::vec3& HitPos);
};

} // namespace lib
