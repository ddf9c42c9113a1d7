#pragma once

// Engine-internal: a sphere against an oriented box in closed form, the hot path of sphere casts
// on field boxes (a general convex sweep costs several GJK runs).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::SphereBox
{

// The box: centre, rotation and half extents.
struct Box
{
    glm::vec3 m_Center{0.0f};
    glm::quat m_Rotation{1, 0, 0, 0};
    glm::vec3 m_Half{0.5f};
};

// Whether a sphere at c of radius r overlaps the box (touching does not count). Then point is the
// box's point nearest c (on the nearest face when c is inside) and normal the way out of the box.
bool Overlap(const Box& box, const glm::vec3& c, float r, glm::vec3& point, glm::vec3& normal);

// The first touch of a sphere of radius r moving from p along the unit direction d for up to len,
// for a sphere that starts clear of the box: distance along d, the box's point touched and the
// normal away from the box.
bool Sweep(const Box& box, const glm::vec3& p, const glm::vec3& d, float len, float r, float& distance,
           glm::vec3& point, glm::vec3& normal);

} // namespace engine::SphereBox
