#pragma once

#include <glm/glm.hpp>

namespace engine
{

// An axis-aligned box by centre and half size.
struct Bounds
{
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}

    glm::vec3 Size() const { return extents * 2.0f; }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    static Bounds FromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    // The box around this box after an affine transform.
    Bounds Transformed(const glm::mat4& m) const
    {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
        const glm::mat3 a(m);
        const glm::vec3 e = glm::abs(a[0]) * extents.x + glm::abs(a[1]) * extents.y + glm::abs(a[2]) * extents.z;
        Bounds b;
        b.center = c;
        b.extents = e;
        return b;
    }
};

} // namespace engine
