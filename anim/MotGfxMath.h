#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

// Matrix building for the puppet passes. These run for every node of every puppet each frame,
// so they build straight from position, rotation and scale and skip the work an affine matrix
// does not need.
namespace MotGfxMath
{
// T(pos) x Ry x Rx x Rz x S(scale), Euler angles in degrees (z first, then x, then y).
// Zero angles skip their sine and cosine.
inline void BuildTRS(glm::mat4& m, const glm::vec3& pos, const glm::vec3& rotDeg, const glm::vec3& scale)
{
    constexpr float toRad = 3.14159265358979323846f / 180.0f;
    float sx = 0.0f, cx = 1.0f, sy = 0.0f, cy = 1.0f, sz = 0.0f, cz = 1.0f;
    if (rotDeg.x != 0.0f)
        ::sincosf(rotDeg.x * toRad, &sx, &cx);
    if (rotDeg.y != 0.0f)
        ::sincosf(rotDeg.y * toRad, &sy, &cy);
    if (rotDeg.z != 0.0f)
        ::sincosf(rotDeg.z * toRad, &sz, &cz);
    // Columns of Ry * Rx * Rz, each scaled by its axis scale.
    const float sysx = sy * sx;
    const float cysx = cy * sx;
    m[0][0] = (cy * cz + sysx * sz) * scale.x;
    m[0][1] = (cx * sz) * scale.x;
    m[0][2] = (-sy * cz + cysx * sz) * scale.x;
    m[0][3] = 0.0f;
    m[1][0] = (-cy * sz + sysx * cz) * scale.y;
    m[1][1] = (cx * cz) * scale.y;
    m[1][2] = (sy * sz + cysx * cz) * scale.y;
    m[1][3] = 0.0f;
    m[2][0] = (sy * cx) * scale.z;
    m[2][1] = (-sx) * scale.z;
    m[2][2] = (cy * cx) * scale.z;
    m[2][3] = 0.0f;
    m[3][0] = pos.x;
    m[3][1] = pos.y;
    m[3][2] = pos.z;
    m[3][3] = 1.0f;
}

// out = l x r where r is affine (bottom row 0, 0, 0, 1); l may be any matrix. out may be l or r.
inline void MulAffine(glm::mat4& out, const glm::mat4& l, const glm::mat4& r)
{
#if defined(__SSE2__)
    const __m128 l0 = _mm_loadu_ps(&l[0][0]);
    const __m128 l1 = _mm_loadu_ps(&l[1][0]);
    const __m128 l2 = _mm_loadu_ps(&l[2][0]);
    const __m128 l3 = _mm_loadu_ps(&l[3][0]);
    __m128 c[4];
    for (int j = 0; j < 4; ++j)
    {
        __m128 v = _mm_mul_ps(l0, _mm_set1_ps(r[j][0]));
        v = _mm_add_ps(v, _mm_mul_ps(l1, _mm_set1_ps(r[j][1])));
        v = _mm_add_ps(v, _mm_mul_ps(l2, _mm_set1_ps(r[j][2])));
        c[j] = v;
    }
    c[3] = _mm_add_ps(c[3], l3);
    for (int j = 0; j < 4; ++j)
        _mm_storeu_ps(&out[j][0], c[j]);
#else
    glm::mat4 res;
    for (int j = 0; j < 3; ++j)
        res[j] = l[0] * r[j][0] + l[1] * r[j][1] + l[2] * r[j][2];
    res[3] = l[0] * r[3][0] + l[1] * r[3][1] + l[2] * r[3][2] + l[3];
    out = res;
#endif
}

// TRS of a quaternion rotation (the puppet object's transform and the base rotation).
inline glm::mat4 TRS(const glm::vec3& pos, const glm::quat& rot, const glm::vec3& scale)
{
    glm::mat4 m = glm::mat4_cast(rot);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(pos, 1.0f);
    return m;
}
} // namespace MotGfxMath
