#pragma once

#include "engine/render/Bounds.h"

#include <array>
#include <glm/glm.hpp>

namespace engine
{

// A plane n . p + distance = 0; points with n . p + distance > 0 lie on its positive side.
struct Plane
{
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

// Six planes in the order left, right, bottom, top, near, far, normals pointing inward.
using FrustumPlanes = std::array<Plane, 6>;

// The planes of a view-projection matrix (clip depth -1..1), in world space when the matrix
// takes world points.
FrustumPlanes CalculateFrustumPlanes(const glm::mat4& viewProjection);

// True when the box is inside or crosses every plane (on the positive side of each);
// false when it lies wholly on the negative side of any one of them.
bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);

} // namespace engine
